// Equations: reading OMML into trees with their linear text, and laying a tree out as boxes
// (done for every measuring and every drawing of the paragraph that holds it).
//
// The equation is a typical display formula: a sum with limits over a fraction with a radical
// and scripts, followed by a 3 x 3 matrix in brackets.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "docx/math/math.h"
#include "model/document.h"
#include "pdf/writer.h"
#include "platform/xml/xml.h"
#include "render/options.h"
#include "render/renderer.h"
#include "render/text/atoms.h"
#include "render/text/builtin_font.h"
#include "render/text/called_above.h"
#include "render/text/fonts.h"

namespace {

using namespace tessaro;

// Generates n copies of one formula as OMML and times two stages separately. The first benchmark
// turns each m:oMath into a tree with its linear text; the second extracts the trees beforehand
// and times only turning them into boxes. Both run over the same equations and count them as
// items, so their costs per equation can be compared directly.
std::string run(const std::string& t) { return "<m:r><m:t>" + t + "</m:t></m:r>"; }

// The matrix rows are written first and inserted at the end; cell (i, j) is numbered i * 3 + j, so
// row 1, column 2 reads a5. Only the fraction is the operand of the sum: the equals sign and the
// bracketed matrix follow as siblings. The empty degree, with degHide set, makes the radical a
// plain square root.
std::string formula() {
    std::string m;
    for (int i = 0; i < 3; ++i) {
        m += "<m:mr>";
        for (int j = 0; j < 3; ++j) m += "<m:e>" + run("a" + std::to_string(i * 3 + j)) + "</m:e>";
        m += "</m:mr>";
    }
    return "<m:nary><m:naryPr><m:chr m:val=\"∑\"/></m:naryPr><m:sub>" + run("i=1") +
           "</m:sub><m:sup>" + run("n") + "</m:sup><m:e><m:f><m:num><m:sSup><m:e>" + run("x") +
           "</m:e><m:sup>" + run("2") + "</m:sup></m:sSup>" + run("+1") +
           "</m:num><m:den><m:rad><m:radPr><m:degHide/></m:radPr><m:deg/><m:e><m:sSub><m:e>" +
           run("y") + "</m:e><m:sub>" + run("i") + "</m:sub></m:sSub></m:e></m:rad></m:den></m:f>"
           "</m:e></m:nary>" + run("=") +
           "<m:d><m:dPr><m:begChr m:val=\"[\"/><m:endChr m:val=\"]\"/></m:dPr><m:e><m:m>" + m +
           "</m:m></m:e></m:d>";
}

// Each child of the root is one equation, so a loop over the root's children meets exactly n of
// them.
std::string equations(int n) {
    std::string xml = "<w:body xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                      "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">";
    for (int i = 0; i < n; ++i) xml += "<m:oMath>" + formula() + "</m:oMath>";
    return xml + "</w:body>";
}

void BM_ExtractMathTree(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    xml::Part part(equations(n));
    for (auto _ : state) {
        std::size_t bytes = 0;
        // Only the length of the linear text is summed, but the tree is built and released within
        // the iteration too, so the timing includes both.
        for (pugi::xml_node el : part.root().children())
            bytes += docx::ExtractMathTree(el, nullptr).Linear.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExtractMathTree)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BuildMathBox(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    xml::Part part(equations(n));
    // Holds the trees for the whole benchmark, because the layout call below receives only raw
    // pointers to them.
    std::vector<model::MathNodeRef> trees;
    for (pugi::xml_node el : part.root().children())
        trees.push_back(docx::ExtractMathTree(el, nullptr).Tree);
    model::Document doc;
    pdf::Writer writer{pdf::Config{}};
    render::Options opts;
    opts.FontRegular = std::string(render::builtinFontPath);
    opts.DefaultFontSize = 11;
    render::renderer r(writer, doc, opts, render::fieldVars{});
    // Boxes are measured with the registered fonts, so this must come before the loop; outside it,
    // font loading is not timed.
    render::registerFonts(r);
    for (auto _ : state) {
        double width = 0;
        // The size passed, 11, matches the default font size set in the options. Summing the
        // widths makes every box's result count towards a value the optimizer must keep.
        for (const auto& t : trees) width += render::buildMathBox(r, t.get(), 11).w;
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildMathBox)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
