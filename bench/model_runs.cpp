// The model a document of many runs builds: decode time per run and the heap the decoded
// paragraphs keep per run ("bytes_per_run"), for runs of plain formatted text and for
// hyperlinked runs, which carry a side record; and the peak memory of the process.
#include <malloc.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace {

// `paragraphs` paragraphs of 50 runs each, alternating bold and italic text.
std::string bodyXml(int paragraphs, bool linked) {
    std::string xml =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<w:body>";
    for (int i = 0; i < paragraphs; ++i) {
        xml += "<w:p>";
        if (linked) xml += "<w:hyperlink r:id=\"rId5\">";
        for (int r = 0; r < 50; ++r)
            xml += std::string("<w:r><w:rPr>") + (r % 2 ? "<w:b/>" : "<w:i/>") +
                   "<w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\">word </w:t></w:r>";
        if (linked) xml += "</w:hyperlink>";
        xml += "</w:p>";
    }
    return xml + "</w:body></w:document>";
}

void decodeRuns(benchmark::State& state, bool linked) {
    const int paragraphs = static_cast<int>(state.range(0));
    tessaro::xml::Part part(bodyXml(paragraphs, linked));
    pugi::xml_node body = part.root().first_child();
    double bytesPerRun = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        tessaro::model::Document doc;
        tessaro::docx::parseSession session;
        tessaro::docx::parseDocContext ctx;
        ctx.doc = &doc;
        ctx.session = &session;
        std::vector<tessaro::model::Paragraph> kept;
        kept.reserve(static_cast<std::size_t>(paragraphs));
        std::size_t runs = 0;
        for (pugi::xml_node p : body.children()) {
            kept.push_back(tessaro::docx::decodeParagraph(p, ctx));
            runs += kept.back().Runs.size();
        }
        const std::size_t after = mallinfo2().uordblks;
        bytesPerRun = static_cast<double>(after - before) / static_cast<double>(runs);
        benchmark::DoNotOptimize(runs);
    }
    state.SetItemsProcessed(state.iterations() * paragraphs * 50);
    state.counters["bytes_per_run"] = bytesPerRun;
    state.counters["peak_MiB"] = tessaro::bench::peakRssMiB();
}

void BM_DecodeFormattedRuns(benchmark::State& state) { decodeRuns(state, false); }
void BM_DecodeLinkedRuns(benchmark::State& state) { decodeRuns(state, true); }

BENCHMARK(BM_DecodeFormattedRuns)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLinkedRuns)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
