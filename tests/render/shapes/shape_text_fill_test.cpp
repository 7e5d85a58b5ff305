// The height measured for a text box's blocks (which sizes boxes that fit themselves to their
// text, and places bottom- and centre-anchored text) is the height their drawing takes, for
// paragraphs read from a package: wrapping, mixed sizes, spacing, list items, empty paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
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
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");

const std::string kListItem = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";

// The body's paragraphs, read as the blocks of one text box.
model::Blocks textBoxBlocks(const model::Document& doc) { return doc.Body; }

TEST(ShapeTextFill, MeasuredHeightIsTheDrawnHeight) {
    struct Case {
        const char* name;
        std::string body;
        bool oneLine = false;  // a box lower than it still shows its first line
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
    };
    // A text box 150 pt wide at (100, 100), far taller than its text.
    const double left = 100, top = 100, width = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = fixture::parsePackage(
            test::DocxBuilder::withBody(c.body).part("word/numbering.xml", kNumbering));
        const model::Blocks blocks = textBoxBlocks(*doc);
        Harness h(*doc);
        auto& r = *h.r;
        const double measured = measureShapeBlocks(r, blocks, width);
        stampShapeBlocks(r, blocks, shapeBox{left, top, left + width, top + 2000});
        const auto words = test::PdfReader(h.bytes()).words(1);
        ASSERT_FALSE(words.empty());
        double lowest = 0;
        for (const auto& w : words) {
            EXPECT_GE(w.Box.X, left + kShapeBlockPadding - 0.01) << w.Text;
            EXPECT_LE(w.Box.X + w.Box.W, left + width + 0.5) << w.Text;
            lowest = std::max(lowest, w.Box.Y + w.Box.H);
        }
        EXPECT_LE(lowest, top + measured + 0.01);
        // A box exactly as high as measured shows all of it; one a point lower cuts its last
        // line.
        Harness fits(*doc);
        stampShapeBlocks(*fits.r, blocks, shapeBox{left, top, left + width, top + measured});
        EXPECT_EQ(test::PdfReader(fits.bytes()).words(1).size(), words.size());
        Harness lower(*doc);
        stampShapeBlocks(*lower.r, blocks, shapeBox{left, top, left + width, top + measured - 1});
        const std::size_t shown = test::PdfReader(lower.bytes()).words(1).size();
        if (c.oneLine) {
            EXPECT_EQ(shown, words.size());
        } else {
            EXPECT_LT(shown, words.size());
        }
    }
}

}  // namespace
}  // namespace tessaro::render
