// Laying out and writing a 100-page text document: pages per second and peak memory.
//
// The document is built in memory (paragraphs of plain words, a few headings kept with their
// paragraphs), so the figure is the renderer's alone: layout, measuring and the PDF write.
#include <benchmark/benchmark.h>


#include <memory>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "model/document.h"
#include "pdf/writer.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

constexpr const char* kWords[] = {"layout", "paragraph", "the",   "of",      "column",
                                  "page",   "text",      "font",  "a",       "measured",
                                  "line",   "breaking",  "width", "justify", "document",
                                  "and",    "to",        "in",    "heading", "section"};

std::string sentenceText(int seed, int words) {
    std::string s;
    for (int i = 0; i < words; ++i) {
        if (i) s += ' ';
        s += kWords[(seed * 7 + i * 13 + i * i) % 20];
    }
    return s + ".";
}

// About 100 A4 pages at 11 pt: 720 paragraphs of 90 words (7 lines each) and 72 headings.
model::Document textDocument() {
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    for (int i = 0; i < 720; ++i) {
        if (i % 10 == 0) {
            model::Paragraph h;
            h.KeepNext = true;
            h.SpacingBefore = 12;
            h.SpacingAfter = 6;
            model::Run run;
            run.Text = "Heading " + std::to_string(i / 10 + 1);
            run.Props.Bold = true;
            run.Props.FontSize = 14;
            h.Runs.push_back(run);
            s.Blocks.push_back(std::make_shared<model::Block>(h));
        }
        model::Paragraph p;
        p.Alignment = i % 2 ? model::Alignment::Justify : model::Alignment::Left;
        p.SpacingAfter = 6;
        model::Run run;
        run.Text = sentenceText(i, 90);
        p.Runs.push_back(run);
        s.Blocks.push_back(std::make_shared<model::Block>(p));
    }
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    return doc;
}

void BM_RenderTextDocument(benchmark::State& state) {
    const auto doc = textDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, bench::builtinFontOptions());
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    std::ostringstream once;
    render::RenderWriter(doc, once, bench::builtinFontOptions());
    const int pages = bench::pdfPageCount(once.str());
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_rss_MiB"] = bench::peakRssMiB();
}
BENCHMARK(BM_RenderTextDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
