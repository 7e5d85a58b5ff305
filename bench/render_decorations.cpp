// The page decoration pass and text wrapped beside floating objects.
//
// BM_DecorationPass: headers and footers with page fields and line numbers stamped on 500
// finished pages (pages per second). BM_WrapBesideTightOutline: 200 paragraphs that each wrap
// around a floating shape with a tight outline, laid out and written (paragraphs per second).
// BM_LineBandAdjust: one line fitted beside a wrap outline of n vertices (the per-line cost).
// BM_SameHeaderOnManyPages: a 500-word header that is the same on 2,000 pages, laid out and
// written (pages per second, bytes per page).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "model/document.h"
#include "pdf/writer.h"
#include "render/flow/decorations.h"
#include "render/flow/frames.h"
#include "render/layout.h"
#include "render/options.h"
#include "render/render.h"
#include "render/renderer.h"
#include "render/text/builtin_font.h"
#include "render/text/fonts.h"

namespace {

using namespace tessaro;

render::Options options() {
    render::Options o = bench::builtinFontOptions();
    o.DefaultFontSize = 11;
    return o;
}

void add(model::Paragraph& p, auto set) {
    model::Run r;
    set(r);
    p.Runs.push_back(std::move(r));
}

// "Page N of M" as complex fields.
model::Paragraph pageOfPages() {
    model::Paragraph p;
    add(p, [](model::Run& r) { r.Text = "Page "; });
    for (const char* code : {" PAGE ", " NUMPAGES "}) {
        add(p, [](model::Run& r) { r.FieldBegin = true; });
        add(p, [&](model::Run& r) { r.editExtra().InstrText = code; });
        add(p, [](model::Run& r) { r.FieldSep = true; });
        add(p, [](model::Run& r) { r.Text = "0"; });
        add(p, [](model::Run& r) { r.FieldEnd = true; });
        if (code[2] == 'A') add(p, [](model::Run& r) { r.Text = " of "; });
    }
    return p;
}

model::Section decoratedSection() {
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    s.HeaderBlocks = {std::make_shared<model::Block>(pageOfPages())};
    s.FooterBlocks = {std::make_shared<model::Block>(pageOfPages())};
    s.LineNumbering.CountBy = 5;
    return s;
}

void BM_DecorationPass(benchmark::State& state) {
    constexpr int kPages = 500;
    model::Document doc;
    doc.Sections.push_back(decoratedSection());
    for (auto _ : state) {
        state.PauseTiming();
        pdf::Writer writer{pdf::Config{}};
        render::renderer r(writer, doc, options(), render::fieldVars{});
        render::registerFonts(r);
        r.page.pageW = 595;
        r.page.pageH = 842;
        for (int i = 0; i < kPages; ++i) render::newPage(r);
        state.ResumeTiming();
        render::stampPageDecorations(r, doc.Sections, {1});
        benchmark::DoNotOptimize(writer.pageCount());
    }
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(kPages) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecorationPass)->Unit(benchmark::kMillisecond);

// A header of 500 plain words (the same on every page) over 2,000 pages of page breaks, laid
// out and written: the header is laid out and stored once, so the cost per page is that of
// an empty page with a placement (pages per second, and the file's bytes per page).
void BM_SameHeaderOnManyPages(benchmark::State& state) {
    constexpr int kPages = 2000;
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    model::Paragraph header;
    add(header, [](model::Run& r) {
        for (int i = 0; i < 500; ++i) r.Text += "w" + std::to_string(i % 100) + " ";
    });
    s.HeaderBlocks = {std::make_shared<model::Block>(std::move(header))};
    model::Paragraph breaks;
    for (int i = 1; i < kPages; ++i) {
        add(breaks, [](model::Run& r) {
            r.IsBreak = true;
            r.Text = "\f";
        });
    }
    s.Blocks = {std::make_shared<model::Block>(std::move(breaks))};
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, options());
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(kPages) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["bytes_per_page"] = static_cast<double>(bytes) / kPages;
}
BENCHMARK(BM_SameHeaderOnManyPages)->Unit(benchmark::kMillisecond);

// A diamond of `n` vertices over the object box, in wrap-polygon units.
std::vector<model::WrapPathPoint> diamond(int n) {
    std::vector<model::WrapPathPoint> out;
    const int quarter = std::max(1, n / 4);
    const auto lerp = [](int a, int b, int i, int k) { return a + (b - a) * i / k; };
    const int corners[5][2] = {{10800, 0}, {21600, 10800}, {10800, 21600}, {0, 10800}, {10800, 0}};
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < quarter; ++i) {
            out.push_back({lerp(corners[side][0], corners[side + 1][0], i, quarter),
                           lerp(corners[side][1], corners[side + 1][1], i, quarter)});
        }
    }
    return out;
}

void BM_WrapBesideTightOutline(benchmark::State& state) {
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    auto shape = std::make_shared<model::VMLShape>();
    shape->Kind = "rect";
    shape->WidthPt = 120;
    shape->HeightPt = 120;
    shape->FillColor = "4472C4";
    std::string text;
    for (int i = 0; i < 120; ++i) text += (i ? " " : "") + std::string(i % 3 ? "wrap" : "beside");
    for (int i = 0; i < 200; ++i) {
        model::Paragraph p;
        add(p, [&](model::Run& r) {
            r.editExtra().VMLShape = shape;
            r.editExtra().ImageAnchored = true;
            r.editExtra().AnchorWrap = model::WrapKind::Tight;
            r.editExtra().AnchorAlignH = i % 2 ? model::AnchorAlign::Right : model::AnchorAlign::Left;
            r.editExtra().AnchorWrapPolygon = diamond(64);
        });
        add(p, [&](model::Run& r) { r.Text = text; });
        s.Blocks.push_back(std::make_shared<model::Block>(std::move(p)));
    }
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, options());
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["paragraphs_per_s"] =
        benchmark::Counter(200.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WrapBesideTightOutline)->Unit(benchmark::kMillisecond);

void BM_LineBandAdjust(benchmark::State& state) {
    model::Document doc;
    pdf::Writer writer{pdf::Config{}};
    render::renderer r(writer, doc, options(), render::fieldVars{});
    const auto outline =
        render::buildWrapPolygon(diamond(static_cast<int>(state.range(0))), 72, 72, 200, 200);
    render::floatWrapBand band;
    band.leftX = 72;
    band.rightX = 272;
    band.topY = 72;
    band.bottomY = 272;
    band.side = "left";
    band.polygon = outline.vertices;
    band.polyMinY = outline.minY;
    band.polyMaxY = outline.maxY;
    r.para.floatBands = {band};
    double y = 72;
    for (auto _ : state) {
        benchmark::DoNotOptimize(render::lineBandAdjust(r, y, 72, 451));
        y = y >= 260 ? 72 : y + 13.2;
    }
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LineBandAdjust)->Arg(8)->Arg(64)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
