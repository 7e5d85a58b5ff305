// Art page borders: the symbol glyph that stands for each picture border, drawn in rows.
#include "render/flow/page_borders.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "render/font_choice.h"
#include "render/text/colours.h"

namespace tessaro::render {
namespace {

// One row of the source table: every border name in names shares the glyph and the colour. The
// colour is six hex digits without a leading sign, the form that parseHexColor receives in
// drawArtBorder.
struct artGroup {
    const char* glyph;
    const char* colour;
    std::initializer_list<const char*> names;
};

// Built on the first call by the lambda and kept for the rest of the run; the language makes that
// first build happen once even when threads race for it. The keys are views of string literals,
// which outlive the table, so no name is copied.
const std::unordered_map<std::string_view, artGlyph>& artTable() {
    static const auto table = [] {
        const artGroup groups[] = {
            {"\u263C", "FFC000", {"sun"}},
            {"\u00A4", "5B5B5B", {"bats"}},
            {"\u00A4", "C00000", {"fans"}},
            {"\u00A4", "000000", {"birds", "scaredCat", "birdsFlight", "shorebirdTracks"}},
            {"\u2698", "00B050", {"vine", "holly", "mapleLeaf", "poinsettias"}},
            {"\u2698",
             "C00060",
             {"flowersTiny", "whiteFlowers", "flowersPansy", "flowersRoses", "flowersTeacup",
              "flowersRedRose", "flowersDaisies", "flowersModern1", "flowersModern2",
              "flowersBlockPrint", "creaturesFish", "creaturesInsects", "creaturesLadyBug",
              "creaturesButterfly"}},
            {"\u263E", "808080", {"moons"}},
            {"\u2605", "FFC000", {"stars", "stars3d", "starsTop", "starsBlack", "starsShadowed"}},
            {"\u26C4", "00B050", {"trees", "christmasTree"}},
            {"\u25CB", "000000", {"ovals", "rings", "circlesLines", "circlesRectangles"}},
            {"\u2618", "C00000", {"apples"}},
            {"\u2641", "0070C0", {"earth1", "earth2", "earth3"}},
            {"\u263A", "000000", {"people", "peopleHats", "peopleWaving"}},
            {"\u2240", "000000", {"zigZag", "zigZagStitch"}},
            {"\u23F0", "000000", {"clocks"}},
            {"\u2665", "C00000", {"hearts", "heartGray", "heartBalloon"}},
            {"\u270E", "000000", {"pencils"}},
            {"\u2316", "000000", {"compass"}},
            {"\u25A1", "000000", {"marquee", "marqueeToothed"}},
            {"\u2044", "000000", {"sawtooth", "sawtoothGray"}},
            {"\u223F", "5B9BD5", {"waveline", "classicalWave"}},
            {"\u2734",
             "C00060",
             {"confetti", "confettiGrays", "confettiWhite", "confettiOutline",
              "confettiStreamers"}},
            {"\u2588", "808080", {"gradient"}},
            {"\u224B", "000000", {"hypnotic", "swirligig"}},
            {"\u25B2",
             "000000",
             {"triangle1", "triangle2", "triangles", "triangleParty", "zanyTriangles",
              "triangleCircle1", "triangleCircle2"}},
            {"\u2600", "FFC000", {"lightBulb"}},
            {"\u25A0",
             "000000",
             {"checkered", "decoBlocks", "checkedBarBlack", "checkedBarColor",
              "basicBlackSquares", "basicWhiteSquares"}},
            {"\u2744", "5B9BD5", {"snowflakes", "snowflakeFancy"}},
            {"\u2042", "808080", {"paperClips"}},
            {"\u266B", "000000", {"musicNotes"}},
            {"\u26A1", "FFC000", {"lightning1", "lightning2"}},
            {"\u25C6", "808080", {"diamondsGray", "doubleDiamonds"}},
            {"\u269D", "000000", {"celticKnotwork"}},
            {"\u2022", "000000", {"basicBlackDots", "basicWhiteDots"}},
            {"\u2500",
             "000000",
             {"basicThinLines", "basicWideInline", "basicWideMidline", "basicWideOutline",
              "basicBlackDashes", "basicWhiteDashes"}},
        };
        std::unordered_map<std::string_view, artGlyph> t;
        for (const auto& g : groups) {
            // Turns the groups inside out, from one glyph with many names to one entry per name,
            // so a lookup costs one hash. Assignment through [] means that a name listed in two
            // groups would keep the later one.
            for (const char* name : g.names) t[name] = {g.glyph, g.colour};
        }
        return t;
    }();
    return table;
}

}  // namespace

// An empty name gives an empty glyph, which drawArtBorder takes as nothing to draw. Names match
// exactly, including case: "scaredCat" is found, "scaredcat" is not.
artGlyph artBorderGlyph(std::string_view art) {
    if (art.empty()) return {};
    const auto& table = artTable();
    const auto it = table.find(art);
    // An unlisted name still gets a border, a row of grey squares, rather than vanishing from the
    // page.
    return it != table.end() ? it->second : artGlyph{"\u25A0", "808080"};
}

// Draws one side as a row of glyphs along the line from (x0, y0) to (x1, y1), which must run
// parallel to a page axis with its smaller coordinate first. The font and text colour it sets are
// shared writer state, so both go back to the defaults at the end.
void drawArtBorder(renderer& r, const model::BorderEdge& edge, double x0, double y0, double x1,
                   double y1) {
    const artGlyph g = artBorderGlyph(edge.Art);
    if (g.glyph.empty()) return;
    std::string colour = "000000";
    // A colour given on the edge wins over the glyph's own; "auto" counts as none given. Black
    // remains where neither supplies one.
    if (!edge.Color.empty() && edge.Color != "auto") {
        colour = edge.Color;
    } else if (!g.colour.empty()) {
        colour = g.colour;
    }
    // A size that is zero, negative or not a number becomes 10 pt here, before the clamp, so a
    // missing size is not reported as clamped. A size of 2 becomes 4 and is reported.
    const double given = edge.Sz > 0 ? edge.Sz : 10;
    const double s = std::clamp(given, 4.0, 36.0);
    if (s != given) r.clamped("page border art size outside 4 to 36 pt taken as the nearest");
    try {
        r.pdf.setFont(std::string(kFontRegular), s);
    } catch (const Error& e) {
        // Without the font there is nothing to draw with, so the side is reported as dropped and
        // the default size is set again for whatever is drawn next.
        r.dropped("page border: " + std::string(e.what()));
        r.pdf.setFont(std::string(kFontRegular), r.opts.DefaultFontSize);
        return;
    }
    r.pdf.setTextColor(parseHexColor(colour));
    // Slightly less than the glyph size, so neighbours stand close: 9.5 pt apart at 10 pt.
    const double step = 0.95 * s;
    // Exact comparison is enough, because drawPageBorders passes the same value as both x0 and x1
    // for a left or right side.
    const bool vertical = x0 == x1;
    const double from = vertical ? y0 : x0;
    // The last position at which a glyph may start, held back from the far corner. For a top side
    // from 24 to 588 at 10 pt it is 585.5: floor(561.5 / 9.5) + 1 gives 60 glyphs, the last one
    // starting at 584.5.
    const double to = vertical ? y1 - 0.5 * s : x1 - 0.25 * s;
    // A NaN or infinite end, or a side too short for one glyph, draws nothing but still reaches
    // the resets below.
    if (std::isfinite(from) && std::isfinite(to) && to >= from) {
        // Glyph positions are counted rather than summed, so no length reaches a loop that
        // never ends; a page is at most kMaxCoordinate long.
        const double count = std::min(std::floor((to - from) / step) + 1,
                                      2 * limits::kMaxCoordinate / step);
        for (double k = 0; k < count; ++k) {
            const double at = from + k * step;
            // Across the line the glyph moves back by half its size, so that the row straddles the
            // edge instead of lying to one side of it.
            r.pdf.setX(vertical ? x0 - 0.5 * s : at);
            r.pdf.setY(vertical ? at : y0 - 0.5 * s);
            // Outlines: a border is no text, so the page's text (search, copying) holds none
            // of its glyphs.
            r.pdf.textPath(g.glyph);
        }
    }
    r.pdf.setTextColor({});
    r.pdf.setFont(std::string(kFontRegular), r.opts.DefaultFontSize);
}

}  // namespace tessaro::render
