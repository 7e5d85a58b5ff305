// PDF writer throughput: 100 pages of 50 lines of text, recorded and written; 10 such pages
// with every word drawn a second time as glyph outlines, as a fake bold draws it (outlines
// cost far more than text: about 1.3 kB and half a millisecond per word); and recording
// alone, as the layout's pre-pass does; and the finishing pass alone (QPDF reading a written
// 100-page file and writing it again with object streams), the share of the writer's time that
// adding links, information and protection to cairo's file costs. Reports pages per second and
// the process's peak resident memory.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "pdf/finish.h"
#include "pdf/writer.h"

namespace {

constexpr int kPages = 100;
constexpr int kLines = 50;
const char* const kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// `outlineCopies`: every word is drawn once more as outlines 0.3 pt to the right.
tessaro::pdf::Writer record(int pages = kPages, bool outlineCopies = false) {
    tessaro::pdf::Writer w(tessaro::pdf::Config{595, 842, {}});
    w.addFont("doc", kFont);
    w.setFont("doc", 11);
    for (int page = 0; page < pages; ++page) {
        w.addPage();
        for (int line = 0; line < kLines; ++line) {
            // A line is drawn word by word, as the layout draws it.
            double x = 56;
            const std::string words[] = {"Lorem", "ipsum", "dolor", "sit", "amet,", "consectetur",
                                         "adipiscing", "elit,", "sed", "do", "eiusmod", "tempor",
                                         std::to_string(page * kLines + line)};
            for (const std::string& word : words) {
                w.setX(x);
                w.setY(56 + line * 14.5);
                w.textCell(word);
                if (outlineCopies) {
                    w.setX(x + 0.3);
                    w.textPath(word);
                }
                x += w.textWidth(word) + w.textWidth(" ");
            }
        }
    }
    return w;
}

// Args: pages, and 1 when every word has an outline copy.
void BM_RecordAndWrite(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        tessaro::pdf::Writer w = record(pages, state.range(1) != 0);
        std::ostringstream out;
        w.write(out);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_rss_MiB"] = tessaro::bench::peakRssMiB();
}
BENCHMARK(BM_RecordAndWrite)->Args({kPages, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);

void BM_RecordOnly(benchmark::State& state) {
    for (auto _ : state) {
        tessaro::pdf::Writer w = record();
        benchmark::DoNotOptimize(w.pageCount());
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kPages) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = tessaro::bench::peakRssMiB();
}
BENCHMARK(BM_RecordOnly)->Unit(benchmark::kMillisecond);

void BM_FinishPass(benchmark::State& state) {
    std::ostringstream written;
    record().write(written);
    const std::string pdf = std::move(written).str();
    const std::vector<tessaro::pdf::Link> links;
    const std::map<std::string, tessaro::pdf::Anchor> anchors;
    const std::vector<tessaro::pdf::OutlineItem> outline;
    const std::vector<int> roots;
    tessaro::pdf::FinishInput in;
    in.PageHeights.assign(kPages, 842);
    in.Links = &links;
    in.Anchors = &anchors;
    in.Outline = &outline;
    in.OutlineRoots = &roots;
    for (auto _ : state) {
        std::ostringstream out;
        tessaro::pdf::finishDocument(in, pdf, out);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(kPages) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FinishPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
