// The cost of footnotes that go on over pages: one long note drawn over many pages, and many
// notes of two pages each, one referenced by each body paragraph.
//
// A note continued on the next page takes up from where the page before left it, so a note
// costs its length once however many pages it fills. Documents are built in memory and laid
// out without writing the PDF; each case runs at two sizes, to show that the cost grows
// linearly.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "model/document.h"
#include "render/layout_only.h"
#include "render/options.h"

namespace {

using namespace tessaro;
using bench::oneSection;
using bench::paragraph;
using bench::textRun;

model::Run lineBreak() {
    model::Run run;
    run.IsBreak = true;
    return run;
}

// A paragraph "Body N" followed by a reference to footnote `id`.
std::shared_ptr<model::Block> referencing(int n, const std::string& id) {
    model::Run ref = textRun(id);
    ref.editExtra().FootnoteID = id;
    return paragraph({textRun("Body " + std::to_string(n) + " "), std::move(ref)});
}

// A note of `lines` short lines, each ended by a line break.
model::Blocks noteOfLines(int lines) {
    std::vector<model::Run> runs;
    for (int i = 0; i < lines; ++i) {
        runs.push_back(textRun("note line " + std::to_string(i) + " of a long footnote"));
        runs.push_back(lineBreak());
    }
    return {paragraph(std::move(runs))};
}

void layOut(benchmark::State& state, const model::Document& doc, double lines) {
    for (auto _ : state) {
        render::LayOutWithoutWriting(doc, bench::builtinFontOptions());
        benchmark::ClobberMemory();
    }
    state.counters["note_lines_per_s"] = benchmark::Counter(
        lines * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = bench::peakRssMiB();
}

// One note of `lines` lines, referenced by the first of two body paragraphs: it fills page
// after page (some 75 lines a page).
void BM_ContinuedFootnote(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    model::Section s;
    s.Blocks = {referencing(0, "1"), paragraph({textRun("Body after the note")})};
    model::Document doc = oneSection(std::move(s));
    doc.Footnotes["1"] = noteOfLines(lines);
    layOut(state, doc, lines);
}
BENCHMARK(BM_ContinuedFootnote)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond);

// `notes` notes of 130 lines (about two pages) each, one referenced by each body paragraph.
void BM_TwoPageFootnotes(benchmark::State& state) {
    const auto notes = static_cast<int>(state.range(0));
    constexpr int kLines = 130;
    model::Section s;
    for (int i = 0; i < notes; ++i) s.Blocks.push_back(referencing(i, std::to_string(i + 1)));
    model::Document doc = oneSection(std::move(s));
    for (int i = 0; i < notes; ++i) doc.Footnotes[std::to_string(i + 1)] = noteOfLines(kLines);
    layOut(state, doc, static_cast<double>(notes) * kLines);
}
BENCHMARK(BM_TwoPageFootnotes)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
