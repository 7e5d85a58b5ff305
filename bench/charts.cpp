// Charts: a package of 20 column charts of 4 series x 250 points parsed whole (chart part
// reader), the same document laid out and written (frame, axes, columns, labels, legend,
// error bars and trendlines), one large chart part of 100,000 values read, and a document of
// line (smoothed, with markers), pie, area, radar, scatter and stock charts laid out.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/source.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"
#include "support/docx_builder.h"

namespace {

// Builds chart packages from the inside out: series writes one c:ser, chartPart wraps several in a
// chart space, and package stores each chart as its own part and refers to it from a drawing in
// the body. The packages are built before timing starts. The parse benchmarks then read the same
// bytes in every iteration, while the render benchmarks parse once and time only RenderWriter on
// the shared document. Items are chart values, that is charts x series x points, so the rates can
// be compared between benchmarks.
constexpr int kCharts = 20;

// Writes one series with its name, categories and values as caches, plus error bars and a moving
// average over 4 points, whatever the chart type. The values are fixed by the formula: for idx 1
// and i 3, (111 + 11) % 100 gives 22.5. As 37 and 100 share no factor, any 100 points in a row
// take each value from 0.5 to 99.5 once, so neighbours jump and the lines are not flat; idx shifts
// the sequence to keep series apart.
std::string series(int idx, int points) {
    std::string cat, val;
    for (int i = 0; i < points; ++i) {
        cat += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>Item " + std::to_string(i) +
               "</c:v></c:pt>";
        val += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" +
               std::to_string((i * 37 + idx * 11) % 100) + ".5</c:v></c:pt>";
    }
    return "<c:ser><c:idx val=\"" + std::to_string(idx) +
           "\"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:pt idx=\"0\"><c:v>Series " +
           std::to_string(idx) +
           "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:errBars><c:errValType "
           "val=\"percentage\"/><c:val val=\"5\"/></c:errBars><c:trendline><c:trendlineType "
           "val=\"movingAvg\"/><c:period val=\"4\"/></c:trendline><c:cat><c:strRef><c:strCache>" +
           cat + "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache>" + val +
           "</c:numCache></c:numRef></c:val></c:ser>";
}

// The type is pasted into both the opening and the closing tag, so it must be the local name of a
// chart element, such as "pieChart".
std::string chartPart(int seriesCount, int points, const std::string& type = "barChart") {
    std::string s;
    for (int i = 0; i < seriesCount; ++i) s += series(i, points);
    // Lines of the other kinds are smoothed and decorated.
    const std::string settings = type == "barChart"
                                     ? "<c:barDir val=\"col\"/>"
                                     : "<c:smooth val=\"1\"/><c:hiLowLines/><c:upDownBars/>";
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart><c:title><c:tx><c:v>Chart</c:v></c:tx></c:title><c:plotArea><c:" +
           type + ">" + settings +
           "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>" +
           s + "</c:" + type +
           "><c:valAx><c:axId val=\"1\"/></c:valAx></c:plotArea><c:legend>"
           "<c:legendPos val=\"r\"/></c:legend></c:chart></c:chartSpace>";
}

// Chart i is of types[i % types.size()].
std::string package(int charts, int seriesCount, int points,
                    const std::vector<std::string>& types = {"barChart"}) {
    std::string body;
    tessaro::test::DocxBuilder b = tessaro::test::DocxBuilder::withBody("");
    for (int i = 0; i < charts; ++i) {
        // The index ties three things together: for i = 7 the drawing names rC7, the relationship
        // rC7 targets charts/chart7.xml, and the part is stored as word/charts/chart7.xml, since
        // targets are relative to the folder of the document part.
        const std::string id = "rC" + std::to_string(i);
        const std::string name = "charts/chart" + std::to_string(i) + ".xml";
        // The extent is in EMU, 12,700 to the point, so each chart is 400 x 250 points.
        body +=
            "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"5080000\" cy=\"3175000\"/>"
            "<wp:docPr id=\"1\" name=\"c\"/><a:graphic><a:graphicData><c:chart "
            "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"" +
            id + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
        // The list must not be empty, or the remainder would divide by zero. With six types and 20
        // charts, the first two types get four charts each and the others three.
        const std::string& type = types[static_cast<std::size_t>(i) % types.size()];
        b.part("word/" + name, chartPart(seriesCount, points, type))
            .rel(id, tessaro::test::relType("chart"), name);
    }
    // The body is complete only after the loop, which is why the builder was started with an empty
    // one.
    b.part("word/document.xml", tessaro::test::DocxBuilder::documentXml(body));
    return b.bytes();
}

std::unique_ptr<tessaro::model::Document> parse(const std::string& bytes) {
    tessaro::MemorySource source(bytes.data(), bytes.size());
    return tessaro::docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
}

void BM_ParseChartDocument(benchmark::State& state) {
    const std::string bytes = package(kCharts, 4, 250);
    for (auto _ : state) {
        auto doc = parse(bytes);
        benchmark::DoNotOptimize(doc->ChartsData.size());
    }
    state.counters["charts"] = kCharts;
    // 20 x 4 x 250 = 20,000 values per iteration.
    state.SetItemsProcessed(state.iterations() * kCharts * 4 * 250);
}
BENCHMARK(BM_ParseChartDocument)->Unit(benchmark::kMillisecond);

void BM_ParseLargeChart(benchmark::State& state) {
    // Four series of 25,000 points put all 100,000 values into a single part, five times what the
    // 20 small charts hold together. Comparing the two rates separates the cost per value from the
    // cost per chart.
    const std::string bytes = package(1, 4, 25'000);
    for (auto _ : state) {
        auto doc = parse(bytes);
        benchmark::DoNotOptimize(doc->ChartsData.size());
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_ParseLargeChart)->Unit(benchmark::kMillisecond);

void BM_RenderChartDocument(benchmark::State& state) {
    // Parsed outside the loop and reused by every iteration, so reading the package is not in the
    // timing.
    const auto doc = parse(package(kCharts, 4, 250));
    tessaro::render::Options o;
    o.FontRegular = std::string(tessaro::render::builtinFontPath);
    for (auto _ : state) {
        // A new stream each time keeps the output from accumulating, and tellp then gives the size
        // of this iteration's PDF alone.
        std::ostringstream out;
        tessaro::render::RenderWriter(*doc, out, o);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.counters["charts"] = kCharts;
    state.SetItemsProcessed(state.iterations() * kCharts * 4 * 250);
}
BENCHMARK(BM_RenderChartDocument)->Unit(benchmark::kMillisecond);

void BM_RenderChartKinds(benchmark::State& state) {
    const std::vector<std::string> types{"lineChart",  "pieChart",     "areaChart",
                                         "radarChart", "scatterChart", "stockChart"};
    // Three series per chart here, not four, so an iteration counts 15,000 values, and the item
    // count below must use the same 3.
    const auto doc = parse(package(kCharts, 3, 250, types));
    tessaro::render::Options o;
    o.FontRegular = std::string(tessaro::render::builtinFontPath);
    for (auto _ : state) {
        std::ostringstream out;
        tessaro::render::RenderWriter(*doc, out, o);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.counters["charts"] = kCharts;
    state.SetItemsProcessed(state.iterations() * kCharts * 3 * 250);
}
BENCHMARK(BM_RenderChartKinds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
