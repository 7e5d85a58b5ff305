// Ink: InkML traces read into strokes, and the shape that draws them.
#include "docx/drawing/ink.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace readertest;

// Commas separate points and white space separates the values within one; the first two values are
// x and y and further channels are ignored. So 10,20,30 is three points of one value each, and
// none survives. A leading ! is stripped, while points marked with ' or " are dropped. A bad point
// does not end the trace: a b is skipped and 5 6 is still read.
TEST(InkTrace, PointsOfATrace) {
    struct Case {
        const char* trace;
        std::vector<InkPoint> want;
    };
    const Case cases[] = {
        {"10 20, 30 40", {{10, 20}, {30, 40}}},
        {"10 20 0.5 100, 30 40 0.6 110", {{10, 20}, {30, 40}}},
        {"  !1.5 -2,\n3\t4  ", {{1.5, -2}, {3, 4}}},
        {"10,20,30", {}},
        {"10 20, '3 '4, \"1 \"1", {{10, 20}}},
        {"a b, 5 6", {{5, 6}}},
        {"", {}},
        {"!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        const std::vector<InkPoint> got = parseInkTrace(c.trace);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].X, c.want[i].X);
            EXPECT_DOUBLE_EQ(got[i].Y, c.want[i].Y);
        }
    }
}

InkStroke stroke(std::vector<InkPoint> points) {
    InkStroke s;
    s.Points = std::move(points);
    return s;
}

TEST(InkShape, SizeAndPathFromTheBounds) {
    struct Case {
        const char* name;
        std::vector<InkStroke> strokes;
        // The width is fixed at 80, and the height is 80 times the ratio of the bounds, held
        // between 0.3 and 4. Bounds of 100 by 10 give 0.1, raised to 0.3, hence 24. A zero extent
        // counts as 1, so a single point gives 80 and 2 by 0 gives 80 * 1 / 2 = 40.
        double height;
        // Points are scaled to the common bounds of the strokes, not to the limited ratio, and
        // each stroke opens with its own M. With bounds of 8 by 8 the point (4, 2) becomes 0.5000
        // 0.2500.
        std::string path;
    };
    const Case cases[] = {
        {"one point", {stroke({{5, 5}})}, 80, "M 0.0000 0.0000"},
        {"flat: ratio 0.1 is raised to 0.3", {stroke({{0, 0}, {100, 10}})}, 24,
         "M 0.0000 0.0000 L 1.0000 1.0000"},
        {"tall: ratio 10 is lowered to 4", {stroke({{0, 0}, {10, 100}})}, 320,
         "M 0.0000 0.0000 L 1.0000 1.0000"},
        {"horizontal: a zero height counts as 1", {stroke({{0, 5}, {2, 5}})}, 40,
         "M 0.0000 0.0000 L 1.0000 0.0000"},
        {"two strokes share their bounds",
         {stroke({{0, 0}, {4, 2}}), stroke({{2, 4}, {8, 8}, {4, 6}})}, 80,
         "M 0.0000 0.0000 L 0.5000 0.2500 M 0.2500 0.5000 L 1.0000 1.0000 L 0.5000 0.7500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = inkStrokesToShape(c.strokes);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->Kind, "ink");
        EXPECT_DOUBLE_EQ(shape->WidthPt, 80);
        EXPECT_DOUBLE_EQ(shape->HeightPt, c.height);
        EXPECT_EQ(shape->CustomPath, c.path);
        EXPECT_EQ(shape->StrokeColor, "000000");
        EXPECT_DOUBLE_EQ(shape->StrokeWeightPt, 0.75);
        EXPECT_TRUE(shape->FillColor.empty());
    }
    // No shape comes back when there is no point at all, whether the list or its only stroke is
    // empty, so callers must test the result before using it.
    EXPECT_FALSE(inkStrokesToShape({}));
    EXPECT_FALSE(inkStrokesToShape({stroke({})}));
}

// An ink part related from the document, and a run that shows it.
test::DocxBuilder inkDocument(const std::string& inkXml) {
    // The id rId7 has to agree in three places: this run, the relationship below and the lookup in
    // doc->Inks. The relationship target is relative to the word folder.
    return test::DocxBuilder::withBody("<w:p><w:r><w:contentPart r:id=\"rId7\"/></w:r></w:p>")
        .part("word/ink/ink1.xml", inkXml)
        .rel("rId7", test::relType("customXml"), "ink/ink1.xml");
}

TEST(InkPart, TracesBecomeTheRunsShape) {
    struct Case {
        const char* name;
        std::string ink;
        // Traces count at any depth, under any namespace, by the local names trace and Trace.
        std::size_t strokes;  // 0: the placeholder text
    };
    const Case cases[] = {
        {"traces in the InkML namespace",
         "<ink xmlns=\"http://www.w3.org/2003/InkML\"><trace>0 0, 10 10</trace>"
         "<traceGroup><trace contextRef=\"#c\">5 5, 6 7, 8 9</trace></traceGroup></ink>",
         2},
        {"Trace and a prefixed trace count, TRACE does not",
         "<i:ink xmlns:i=\"urn:x\"><i:trace>1 1, 2 2</i:trace><Trace>3 3</Trace>"
         "<TRACE>4 4</TRACE></i:ink>",
         2},
        {"a trace without points is no stroke", "<ink><trace>1,2,3</trace></ink>", 0},
        {"a part that is not well-formed is dropped", "<ink><trace>0 0, 1 1</trace>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = parseDocx(inkDocument(c.ink));
        const docx::Run& run = std::get<Paragraph>(*doc->Body.at(0)).Runs.at(0);
        // Without strokes the run falls back to text. The loop moves on before Inks.at, which
        // throws if the id has no entry.
        if (c.strokes == 0) {
            EXPECT_EQ(run.Text, "[Ink]");
            EXPECT_FALSE(run.extra().VMLShape);
            continue;
        }
        ASSERT_EQ(doc->Inks.at("rId7").size(), c.strokes);
        ASSERT_TRUE(run.extra().VMLShape);
        EXPECT_EQ(run.extra().VMLShape->Kind, "ink");
        // Each stroke contributes one M to the path, so counting them shows that no stroke was
        // lost or merged on the way into the shape.
        EXPECT_EQ(std::ranges::count(run.extra().VMLShape->CustomPath, 'M'), long(c.strokes));
    }
}

}  // namespace
}  // namespace tessaro::docx
