// PDF writer throughput: 100 pages of 50 lines of text, recorded and written; 10 such pages
// with every word drawn a second time as glyph outlines, as a fake bold draws it (outlines
// cost far more than text: about 1.3 kB and half a millisecond per word); and recording
// alone, as the layout's pre-pass does; and the finishing pass alone (QPDF reading a written
// 100-page file and writing it again with object streams), the share of the writer's time that
// adding links, information and protection to cairo's file costs; and the same pass over a
// page holding a 1 MB JPEG, whose data the pass hands to QPDF from the writer's copy;
// thousands of empty pages, whose cost is nearly all the finishing pass's; and thousands of
// pages that each show the same long header. Reports pages per
// second and the process's peak resident memory.

#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "pdf/finish.h"
#include "pdf/writer.h"
#include "platform/image/image.h"
#include "support/jpeg_writer.h"

namespace {

constexpr int kPages = 100;
constexpr int kLines = 50;

// Pages written per second over all of a benchmark's iterations, `pages` in each.
benchmark::Counter pagesPerSecond(const benchmark::State& state, int pages) {
    return benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate);
}
const char* const kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// `outlineCopies`: every word is drawn once more as outlines 0.3 pt to the right.
tessaro::pdf::Writer record(int pages = kPages, bool outlineCopies = false) {
    tessaro::pdf::Writer w(tessaro::pdf::Config{595, 842, {}, {}});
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
    state.counters["pages/s"] = pagesPerSecond(state, pages);
    state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_rss_MiB"] = tessaro::bench::peakRssMiB();
}
BENCHMARK(BM_RecordAndWrite)->Args({kPages, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);

void BM_RecordOnly(benchmark::State& state) {
    for (auto _ : state) {
        tessaro::pdf::Writer w = record();
        benchmark::DoNotOptimize(w.pageCount());
    }
    state.counters["pages/s"] = pagesPerSecond(state, kPages);
    state.counters["peak_rss_MiB"] = tessaro::bench::peakRssMiB();
}
BENCHMARK(BM_RecordOnly)->Unit(benchmark::kMillisecond);

// Baseline JPEG data of a grey noise picture, 1 MB at 1700 x 1000: noise keeps the data as
// large as a photograph's.
std::string noiseJpeg(int width, int height) {
    std::mt19937 random(1);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint8_t& v : grey) v = static_cast<std::uint8_t>(random());
    return tessaro::test::writeJpeg(width, height, 1, grey, false, 80);
}

// Arg: 0 for the 100 pages of text, 1 for one page with the JPEG.
void BM_FinishPass(benchmark::State& state) {
    const bool picture = state.range(0) != 0;
    const auto jpeg = std::make_shared<const std::string>(noiseJpeg(1700, 1000));
    std::ostringstream written;
    if (picture) {
        tessaro::pdf::Writer w(tessaro::pdf::Config{595, 842, {}, {}});
        w.addPage();
        w.image(std::make_shared<const tessaro::image::Picture>(tessaro::image::probe(jpeg)), 56, 56, 483, 345);
        w.write(written);
    } else {
        record().write(written);
    }
    const std::string pdf = std::move(written).str();
    const std::vector<tessaro::pdf::Link> links;
    const std::map<std::string, tessaro::pdf::Anchor> anchors;
    const std::vector<tessaro::pdf::OutlineItem> outline;
    const std::vector<int> roots;
    tessaro::pdf::FinishInput in;
    const int pages = picture ? 1 : kPages;
    in.PageHeights.assign(static_cast<std::size_t>(pages), 842);
    in.Links = &links;
    in.Anchors = &anchors;
    in.Outline = &outline;
    in.OutlineRoots = &roots;
    if (picture) in.Jpegs.push_back({jpeg.get(), false});
    for (auto _ : state) {
        std::ostringstream out;
        tessaro::pdf::finishDocument(in, pdf, out);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.counters["pages/s"] = pagesPerSecond(state, pages);
    state.counters["pdf_KiB"] = static_cast<double>(pdf.size()) / 1024.0;
}
BENCHMARK(BM_FinishPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: pages. Empty pages written, as a flood of page breaks leaves them: each is a few small
// objects in cairo's file, which the finishing pass parses into QPDF's objects and writes
// again, so that pass is most of the time and nearly all of the memory. Run at two sizes to show
// that both grow linearly; the larger runs last, as the peak memory is the process's.
void BM_EmptyPages(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    tessaro::pdf::Writer w(tessaro::pdf::Config{595, 842, {}, {}});
    for (int page = 0; page < pages; ++page) w.addPage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        w.write(out);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages/s"] = pagesPerSecond(state, pages);
    state.counters["bytes_per_page"] = static_cast<double>(bytes) / static_cast<double>(pages);
    state.counters["peak_rss_MiB"] = tessaro::bench::peakRssMiB();
}
BENCHMARK(BM_EmptyPages)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Arg: pages. A header of 2,000 words drawn once as a form and placed on every page, the pages
// otherwise empty: what a long header costs per page beyond the page itself (compare with
// BM_EmptyPages at the same size).
void BM_HeaderPages(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    tessaro::pdf::Writer w(tessaro::pdf::Config{595, 842, {}, {}});
    w.addFont("doc", kFont);
    w.setFont("doc", 5);
    w.addPage();
    const int header = w.beginForm();
    for (int word = 0; word < 2000; ++word) {
        w.setX(20 + (word % 40) * 14);
        w.setY(20 + (word / 40) * 15);
        w.textCell("w" + std::to_string(word));
    }
    w.endForm();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) w.addPage();
        w.placeForm(header);
    }
    for (auto _ : state) {
        std::ostringstream out;
        w.write(out);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["pages/s"] = pagesPerSecond(state, pages);
    state.counters["peak_rss_MiB"] = tessaro::bench::peakRssMiB();
}
BENCHMARK(BM_HeaderPages)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
