// The height measured for a text box's blocks (which sizes boxes that fit themselves to their
// text, and places bottom- and centre-anchored text) is the height their drawing takes, for
// paragraphs read from a package: wrapping, mixed sizes, spacing, list items and bullets, empty
// paragraphs, a word wider than the box, a line rule inherited from the Normal style. A line
// is drawn when it starts inside the box, also when it ends below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "render/package_fixture.h"
#include "render/shapes/shape_text.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"
#include "support/render_harness.h"
#include "support/wml_text.h"

namespace tessaro::render {
namespace {

using fixture::Harness;

using test::wml::para;
using test::wml::run;
using test::wml::words;

const std::string kNumbering = fixture::numberingPart(
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
    "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
    "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
    "<w:lvlText w:val=\"\u2022\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
    "</w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>");

const std::string kListItem = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";
const std::string kBulletItem = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr>";

// Text of 10 pt whose Normal style sets an exact line of 20 pt.
const std::string kExactNormal =
    std::string("<w:styles ") + test::DocxBuilder::kNamespaces +
    "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"20\"/></w:rPr></w:rPrDefault>"
    "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
    "<w:name w:val=\"Normal\"/><w:pPr><w:spacing w:line=\"400\" w:lineRule=\"exact\"/></w:pPr>"
    "</w:style></w:styles>";

// Far wider than the 150 pt box at 11 pt.
const std::string kLongWord = "Pneumonoultramicroscopicsilicovolcanoconiosis";

// The body's paragraphs, read as the blocks of one text box.
model::Blocks textBoxBlocks(const model::Document& doc) { return doc.Body; }

TEST(ShapeTextFill, MeasuredHeightIsTheDrawnHeight) {
    struct Case {
        const char* name;
        std::string body;
        bool oneLine = false;  // a box lower than it still shows its first line
        std::string shown{};   // a word drawn whole on a line of its own, past the box's side
        double height = 0;     // the height measured, when given
        std::string styles{};  // the styles part, when given
    };
    const Case cases[] = {
        {"one line", para(run("short")), true},
        {"wrapping", para(run(words(40)))},
        {"mixed sizes", para(run(words(12), "<w:sz w:val=\"16\"/>") +
                             run(" big ", "<w:sz w:val=\"48\"/>") + run(words(15)))},
        {"a list item after a spaced paragraph",
         para(run(words(10)), "<w:spacing w:before=\"120\" w:after=\"200\"/>") +
             para(run(words(25)), kListItem)},
        {"an empty paragraph between two", para(run("one")) + "<w:p/>" + para(run(words(20)))},
        {"a word wider than the box", para(run("a " + kLongWord + " b")), false, kLongWord},
        {"a bullet", para(run(words(25)), kBulletItem), false, "\u2022"},
        {"an exact line rule inherited from Normal",
         para(run("one")) + para(run("two")) + para(run("three")), false, "", 3 * 20, kExactNormal},
    };
    // A text box 150 pt wide at (100, 100), far taller than its text.
    const double left = 100, top = 100, width = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto package = test::DocxBuilder::withBody(c.body).part("word/numbering.xml", kNumbering);
        if (!c.styles.empty()) package.part("word/styles.xml", c.styles);
        const auto doc = fixture::parsePackage(package);
        const model::Blocks blocks = textBoxBlocks(*doc);
        Harness h(*doc);
        auto& r = *h.r;
        const double measured = measureShapeBlocks(r, blocks, width);
        if (c.height > 0) {
            EXPECT_NEAR(measured, c.height, 1e-6);
        }
        stampShapeBlocks(r, blocks, shapeBox{left, top, left + width, top + 2000});
        const auto words = test::PdfReader(h.bytes()).words(1);
        ASSERT_FALSE(words.empty());
        double lowest = 0;
        for (const auto& w : words) {
            EXPECT_GE(w.Box.X, left - 0.01) << w.Text;
            if (w.Text != c.shown) {
                EXPECT_LE(w.Box.X + w.Box.W, left + width + 0.5) << w.Text;
            }
            lowest = std::max(lowest, w.Box.Y + w.Box.H);
        }
        EXPECT_LE(lowest, top + measured + 0.01);
        if (!c.shown.empty()) {
            const auto it = std::ranges::find(words, c.shown, &test::PdfWord::Text);
            ASSERT_NE(it, words.end());
            const auto onItsLine = [&](const test::PdfWord& w) {
                return std::abs(w.Box.Y - it->Box.Y) < 1;
            };
            if (it->Box.W > width) {
                EXPECT_EQ(std::ranges::count_if(words, onItsLine), 1) << "on a line of its own";
            }
        }
        // A box as high as measured shows all of it, and so does one a point lower: its last
        // line starts inside. A box 1 pt high shows the first line alone.
        for (const double high : {measured, measured - 1}) {
            Harness fixed(*doc);
            stampShapeBlocks(*fixed.r, blocks, shapeBox{left, top, left + width, top + high});
            EXPECT_EQ(test::PdfReader(fixed.bytes()).words(1).size(), words.size()) << high;
        }
        Harness low(*doc);
        stampShapeBlocks(*low.r, blocks, shapeBox{left, top, left + width, top + 1});
        const auto firstLine = test::PdfReader(low.bytes()).words(1);
        ASSERT_FALSE(firstLine.empty());
        for (const auto& w : firstLine) EXPECT_NEAR(w.Box.Y, firstLine[0].Box.Y, 1) << w.Text;
        if (c.oneLine) {
            EXPECT_EQ(firstLine.size(), words.size());
        } else {
            EXPECT_LT(firstLine.size(), words.size());
        }
    }
}

}  // namespace
}  // namespace tessaro::render
