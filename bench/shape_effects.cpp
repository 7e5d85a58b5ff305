// Vector shapes with their effects, pattern fills and text: a document of 300 shapes laid out
// and written (shapes per second), a pattern-filled shape far taller than any page (what the
// drawer does with a box whose size the document chose), and SVG rasterising.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "model/document.h"
#include "platform/image/image.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

constexpr int kShapes = 300;

std::shared_ptr<model::Block> textParagraph(const std::string& text) {
    model::Paragraph p;
    model::Run r;
    r.Text = text;
    p.Runs.push_back(std::move(r));
    return std::make_shared<model::Block>(std::move(p));
}

// Shape i of the document: every fifth one of each kind.
model::VMLShape shapeOf(int i) {
    model::VMLShape s;
    s.Kind = "rect";
    s.WidthPt = 200;
    s.HeightPt = 80;
    s.FillColor = "DAEEF3 [664]";
    s.StrokeColor = "SILVER";
    switch (i % 5) {
    case 0:  // glow and a translucent shadow
        s.Glow = model::GlowEffect{};
        s.Glow->RadiusPt = 6;
        s.Shadow = model::ShadowEffect{};
        s.Shadow->OffsetXPt = s.Shadow->OffsetYPt = 3;
        s.Shadow->BlurPt = 4;
        s.Shadow->Alpha = 0.4;
        break;
    case 1:  // linear gradient
        s.GradientKind = model::GradientKind::Linear;
        s.GradientAngle = 45;
        s.GradientStops = {{0, "FF0000", 0}, {0.5, "00FF00", 0}, {1, "0000FF", 0}};
        break;
    case 2:  // radial gradient
        s.GradientKind = model::GradientKind::Radial;
        s.GradientStops = {{0, "FFFFFF", 0}, {1, "000080", 0}};
        break;
    case 3:  // dotted pattern fill
        s.Pattern = model::PatternFill{};
        s.Pattern->Preset = i % 2 ? "pct20" : "diagCross";
        s.Pattern->FgHex = "404040";
        s.Pattern->BgHex = "FFFFFF";
        break;
    default:  // wrapped text, bottom-anchored
        s.TextAnchor = model::TextAnchor::Bottom;
        s.TextBoxBlocks = {textParagraph("Shape text wraps word by word inside the insets of "
                                         "its box and is cut at the bottom."),
                           textParagraph("A second paragraph.")};
        break;
    }
    return s;
}

model::Document shapeDocument(int shapes, double heightPt) {
    model::Section sec;
    sec.PageSize = model::DefaultPageSize;
    sec.Margins = model::DefaultMargins;
    for (int i = 0; i < shapes; ++i) {
        model::Paragraph p;
        model::Run r;
        auto s = std::make_shared<model::VMLShape>(shapeOf(i));
        if (heightPt > 0) s->HeightPt = heightPt;
        r.editExtra().VMLShape = std::move(s);
        p.Runs.push_back(std::move(r));
        sec.Blocks.push_back(std::make_shared<model::Block>(std::move(p)));
    }
    model::Document doc;
    doc.Body = sec.Blocks;
    doc.Sections.push_back(sec);
    return doc;
}

void BM_ShapeDocument(benchmark::State& state) {
    const auto doc = shapeDocument(kShapes, 0);
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, bench::builtinFontOptions());
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["shapes_per_s"] =
        benchmark::Counter(double(kShapes) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShapeDocument)->Unit(benchmark::kMillisecond);

// One pattern-filled shape a million points tall: only the part on the page is drawn.
void BM_PatternFillOnAHugeBox(benchmark::State& state) {
    model::Document doc = shapeDocument(1, 1e6);
    auto shape = std::make_shared<model::VMLShape>(shapeOf(3));
    shape->HeightPt = 1e6;
    shape->Pattern->Preset = "pct90";
    std::get<model::Paragraph>(*doc.Body[0]).Runs[0].editExtra().VMLShape = shape;
    doc.Sections[0].Blocks = doc.Body;
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, bench::builtinFontOptions());
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_PatternFillOnAHugeBox)->Unit(benchmark::kMillisecond);

// An SVG of 200 coloured, dashed circles on a 400 x 300 view box (an 800 x 600 raster).
void BM_RasterizeSvg(benchmark::State& state) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 300\">";
    for (int i = 0; i < 200; ++i) {
        svg += "<circle cx=\"" + std::to_string(i * 7 % 400) + "\" cy=\"" +
               std::to_string(i * 13 % 300) + "\" r=\"" + std::to_string(5 + i % 30) +
               "\" fill=\"#" + (i % 2 ? "3366cc" : "cc6633") +
               "\" stroke=\"black\" stroke-dasharray=\"3 2\"/>";
    }
    svg += "</svg>";
    const auto bytes = std::as_bytes(std::span(svg.data(), svg.size()));
    for (auto _ : state) {
        const image::Picture p = image::rasterizeSvg(bytes);
        benchmark::DoNotOptimize(p.Rgba.data());
    }
}
BENCHMARK(BM_RasterizeSvg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
