// Per-page and per-character costs of the layout: many pages that each show the same header,
// many page breaks in one paragraph, and one word far wider than a line.
//
// Documents are built in memory and laid out without writing the PDF (the writer's cost is
// measured by bench_pdf_writer), so the figures are the layout's: pages or characters per
// second and the peak memory. Each case runs at two sizes, to show that the cost grows
// linearly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "model/document.h"
#include "render/options.h"
#include "render/layout_only.h"

namespace {

using namespace tessaro;
using bench::oneSection;
using bench::paragraph;
using bench::textRun;

void layOut(benchmark::State& state, const model::Document& doc, double units,
            const char* unitName) {
    for (auto _ : state) {
        render::LayOutWithoutWriting(doc, bench::builtinFontOptions());
        benchmark::ClobberMemory();
    }
    state.counters[unitName] = benchmark::Counter(units * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = bench::peakRssMiB();
}

// `pages` pages, each opened by a paragraph with a page break before it, under a header of 40
// plain lines and one line with a PAGE field.
void BM_PagesWithHeader(benchmark::State& state) {
    const auto pages = static_cast<int>(state.range(0));
    model::Section s;
    for (int i = 0; i < 40; ++i) {
        s.HeaderBlocks.push_back(
            paragraph({textRun("header line " + std::to_string(i) + " of plain words")}));
    }
    model::Run begin, instr, sep, result, end;
    begin.FieldBegin = true;
    instr.editExtra().InstrText = " PAGE ";
    sep.FieldSep = true;
    result.Text = "0";
    end.FieldEnd = true;
    s.HeaderBlocks.push_back(paragraph({textRun("Page "), begin, instr, sep, result, end}));
    for (int i = 0; i < pages; ++i) {
        auto body = paragraph({textRun("Body " + std::to_string(i))});
        std::get<model::Paragraph>(*body).PageBreak = i > 0;
        s.Blocks.push_back(std::move(body));
    }
    layOut(state, oneSection(std::move(s)), pages, "pages_per_s");
}
BENCHMARK(BM_PagesWithHeader)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// One paragraph whose single run breaks the page `pages` times.
void BM_PageBreaks(benchmark::State& state) {
    const auto pages = static_cast<int>(state.range(0));
    std::vector<model::Run> runs;
    for (int i = 0; i < pages; ++i) {
        model::Run br;
        br.IsBreak = true;
        br.Text = "\f";
        runs.push_back(std::move(br));
    }
    model::Section s;
    s.Blocks.push_back(paragraph(std::move(runs)));
    layOut(state, oneSection(std::move(s)), pages, "pages_per_s");
}
BENCHMARK(BM_PageBreaks)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One word of `chars` letters without a space, cut into lines.
void BM_LongWord(benchmark::State& state) {
    const auto chars = static_cast<std::size_t>(state.range(0));
    model::Section s;
    s.Blocks.push_back(paragraph({textRun(std::string(chars, 'x'))}));
    layOut(state, oneSection(std::move(s)), static_cast<double>(chars), "chars_per_s");
}
BENCHMARK(BM_LongWord)->Arg(250000)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
