// One render pass over a hand-built document of many paragraphs and sections: the fixed cost
// of a pass (fonts, writer, field state) and the per-block cost of the section loop, with the
// final write included.
#include <benchmark/benchmark.h>

#include <sstream>

#include "model/document.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

model::Document makeDocument(int sections, int paragraphs) {
    model::Document doc;
    for (int s = 0; s < sections; ++s) {
        model::Section sec;
        sec.PageSize = model::DefaultPageSize;
        sec.Margins = model::DefaultMargins;
        for (int p = 0; p < paragraphs; ++p) {
            model::Paragraph para;
            model::Run run;
            run.Text = "The quick brown fox jumps over the lazy dog, paragraph " +
                       std::to_string(p);
            para.Runs.push_back(run);
            sec.Blocks.push_back(std::make_shared<model::Block>(std::move(para)));
        }
        doc.Body.insert(doc.Body.end(), sec.Blocks.begin(), sec.Blocks.end());
        doc.Sections.push_back(std::move(sec));
    }
    return doc;
}

void BM_RenderPass(benchmark::State& state) {
    const auto doc = makeDocument(static_cast<int>(state.range(0)), 200);
    render::Options opts;
    opts.FontRegular = std::string(render::builtinFontPath);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, opts);
        bytes = out.str().size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 200);
}
BENCHMARK(BM_RenderPass)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
