// Text inside shapes, read back from the page: the text area and its anchor, WordArt,
// wrapped paragraphs and tables summed up as grids.
#include "render/shapes/shape_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/limits.h"
#include "render/drawing_fixture.h"
#include "render/shapes/shapes.h"
#include "support/time_budget.h"

namespace tessaro::render {
namespace {

using namespace drawtest;

// The area is 200 pt wide and 100 pt high with its middle at x = 200, and the expected positions
// below are worked out from these numbers.
constexpr shapeBox kBox{100, 100, 300, 200};

// Each string becomes a run of its own, in the order given, so a case can spread one line over
// several runs.
std::shared_ptr<model::Block> paragraph(std::vector<std::string> runs,
                                        model::Alignment align = model::Alignment::Left) {
    model::Paragraph p;
    for (std::string& text : runs) {
        model::Run r;
        r.Text = std::move(text);
        p.Runs.push_back(std::move(r));
    }
    p.Alignment = align;
    return std::make_shared<model::Block>(std::move(p));
}

// One page read two ways: the words with their boxes tell where text landed, the raw content
// stream tells which colours were set.
struct drawnText {
    std::vector<test::PdfWord> words;
    std::string content;
};

template <class Draw>
drawnText drawText(Draw draw) {
    // A fresh pass for each call keeps page 1 free of earlier drawing, so the tests can count
    // words exactly. The bytes are taken after the drawing has run.
    DrawPass p;
    draw(*p.r);
    const test::PdfReader pdf(p.bytes());
    return {pdf.words(1), pdf.pageContent(1)};
}

// Goes through the shape's own entry point, so insets, anchor and the choice between plain text,
// blocks and WordArt take effect. Tests of bare paragraphs call stampShapeBlocks instead, whose
// box is the text area itself.
drawnText boxContent(const model::VMLShape& s, const shapeBox& b = kBox) {
    return drawText([&](renderer& r) { drawShapeBoxContent(r, s, b); });
}

// The fill colours the page sets (rg operators), as 0xRRGGBB.
std::vector<unsigned> fillColours(const std::string& content) {
    std::vector<unsigned> out;
    // Operators are case-sensitive in PDF, so this leaves out RG, which sets the stroke colour.
    static const std::regex rg(R"(([0-9.]+) ([0-9.]+) ([0-9.]+) rg)");
    for (std::sregex_iterator it(content.begin(), content.end(), rg), end; it != end; ++it) {
        unsigned c = 0;
        // Components run from 0 to 1; each is scaled to 255, rounded by adding 0.5 and shifted in
        // from the right. "1 0.5 0 rg" gives 255, 128 and 0, that is 0xFF8000.
        for (int i = 1; i <= 3; ++i)
            c = (c << 8) | static_cast<unsigned>(std::stod((*it)[i]) * 255 + 0.5);
        out.push_back(c);
    }
    return out;
}

// Positions are compared with those of the same word in a default box, so the place of the glyphs
// within their line cancels out and only the shift made by insets and anchor is left.
TEST(ShapeText, InsetsAndAnchor) {
    // One short paragraph: forecast 1.2 x 11 = 13.2 pt high.
    struct Case {
        const char* name;
        std::string anchor;
        double left = 0, top = 0, right = 0, bottom = 0;  // insets; 0 = default
        int paragraphs = 1;
        double dx, dy;  // from the word of the default top-anchored case
    };
    // The default text starts at y = 100 + 3.6 = 103.6. With a bottom inset of 20 the area ends at
    // 180, a 13.2 pt block anchored there starts at 166.8, and the shift is 63.2. With default
    // insets the area is 92.8 pt high, so bottom anchoring shifts by 79.6 and centring by 39.8.
    const Case cases[] = {
        {"explicit defaults are the defaults", "", 7.2, 3.6, 7.2, 3.6, 1, 0, 0},
        {"left and top insets move the text", "", 20, 10, 0, 0, 1, 12.8, 6.4},
        {"bottom: the area's height less the blocks", "b", 0, 0, 0, 0, 1, 0, 100 - 7.2 - 13.2},
        {"bottom inside the insets", "b", 0, 10, 0, 20, 1, 0, 200 - 20 - 13.2 - 103.6},
        {"centre: half of it", "ctr", 0, 0, 0, 0, 1, 0, (100 - 7.2 - 13.2) / 2},
        {"content taller than the area starts at the top", "b", 0, 0, 0, 0, 10, 0, 0},
        {"an anchor the drawer does not know is the top", "t", 0, 0, 0, 0, 1, 0, 0},
    };
    // Because 0 leaves an inset unset here, this helper can't ask for an inset of zero; the next
    // test sets the fields directly for that.
    const auto render = [](const std::string& anchor, double l, double t, double r, double b,
                           int paragraphs) {
        model::VMLShape s;
        s.TextAnchor = model::fromXmlGiven(anchor, model::TextAnchor::Top);
        // 0 stands for an inset not given.
        if (l != 0) s.TextLeftInsetPt = l;
        if (t != 0) s.TextTopInsetPt = t;
        if (r != 0) s.TextRightInsetPt = r;
        if (b != 0) s.TextBottomInsetPt = b;
        for (int i = 0; i < paragraphs; ++i) s.TextBoxBlocks.push_back(paragraph({"Hello"}));
        return boxContent(s).words;
    };
    const auto base = render("", 0, 0, 0, 0, 1);
    ASSERT_EQ(base.size(), 1u);
    // The tolerance is a whole point because a glyph need not begin exactly at the line's edge.
    // The differences below compare the same word, so they can be held to 0.01.
    EXPECT_NEAR(base[0].Box.X, 100 + 7.2, 1.0) << "left inset";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto words = render(c.anchor, c.left, c.top, c.right, c.bottom, c.paragraphs);
        ASSERT_FALSE(words.empty());
        EXPECT_NEAR(words[0].Box.X - base[0].Box.X, c.dx, 0.01);
        EXPECT_NEAR(words[0].Box.Y - base[0].Box.Y, c.dy, 0.01);
        // A line that starts inside the area is drawn whole; the lines below it are cut.
        EXPECT_LT(words.back().Box.Y, kBox.y1);
        // Ten lines need 132 pt and the area has 92.8, so some must be missing. The test leaves
        // open how many.
        if (c.paragraphs > 1) {
            EXPECT_LT(int(words.size()), c.paragraphs) << "cut at the bottom";
        }
    }
}

// Insets given as 0 are none, and a box too low for one line still shows its first line: its
// size was set by another layout's fonts (a page number in a footer, say).
TEST(ShapeText, ZeroInsetsAndABoxLowerThanALine) {
    model::VMLShape s;
    // An explicit 0 must not be read as "not given", which would bring back the 7.2 and 3.6 pt
    // defaults.
    s.TextLeftInsetPt = s.TextTopInsetPt = s.TextRightInsetPt = s.TextBottomInsetPt = 0;
    // Two lines need 26.4 pt in a box of 6. Bottom anchoring taken literally would push the first
    // line above the box; content too tall must start at the top instead.
    s.TextAnchor = model::TextAnchor::Bottom;
    s.TextBoxBlocks = {paragraph({"-2"}), paragraph({"cut"})};
    const auto words = boxContent(s, shapeBox{100, 100, 130, 106}).words;
    // The second paragraph would start about 13 pt down, past the bottom of the box, so only the
    // first is drawn.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, "-2");
    EXPECT_NEAR(words[0].Box.X, 100, 1.0) << "no left inset";
    EXPECT_LT(words[0].Box.Y, 106);
}

TEST(ShapeText, PlainTextAndBlocks) {
    model::VMLShape plain;
    plain.TextBox = "Plain words";
    const auto p = boxContent(plain).words;
    ASSERT_EQ(p.size(), 2u);
    // Measured from the left edge of the first word to the right edge of the second, which takes
    // both to be on one line. The side insets are equal, so the middle of the text is the middle
    // of the box.
    const double centre = (p[0].Box.X + p[1].Box.X + p[1].Box.W) / 2;
    EXPECT_NEAR(centre, 200, 1.0) << "centred in the box";

    model::VMLShape both = plain;
    both.TextBoxBlocks.push_back(paragraph({"Blocks"}));
    const auto b = boxContent(both).words;
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Text, "Blocks") << "the blocks win over the plain text";

    // The insets add up to 210 pt in a box 200 pt wide, which leaves a negative width; nothing may
    // be drawn then.
    model::VMLShape squeezed = plain;
    squeezed.TextLeftInsetPt = 150;
    squeezed.TextRightInsetPt = 60;
    EXPECT_TRUE(boxContent(squeezed).words.empty()) << "no room between the insets";
}

TEST(ShapeText, WordArt) {
    struct Case {
        const char* name;
        std::string fill;
        std::optional<double> opacity;
        bool fit;
        unsigned colour;
    };
    // The fitted case has to come after an unfitted one, since its height is judged against
    // theirs. Opacity is mixed into the colour itself: black at 0.5 over white is 127.5 of 255,
    // expected on the page as 0x7F.
    const Case cases[] = {
        {"no fill is dark red", "", std::nullopt, false, 0xC00000},
        {"auto is dark red", "AUTO", std::nullopt, false, 0xC00000},
        {"a named VML colour", "NAVY", std::nullopt, false, 0x000080},
        {"half opacity is half way to white", "000000", 0.5, false, 0x7F7F7F},
        {"fitted to the shape", "#00ff00", std::nullopt, true, 0x00FF00},
    };
    // Holds the height of unfitted text, taken from the first such case. While it is 0 the check
    // on the fitted text would prove nothing.
    double unitHeight = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::VMLShape s;
        s.TextBox = "Art";
        s.WordArt = true;
        s.WordArtFitShape = c.fit;
        s.FillColor = c.fill;
        s.FillOpacity = c.opacity;
        const drawnText t = boxContent(s);
        ASSERT_EQ(t.words.size(), 1u);
        const test::PdfBox box = t.words[0].Box;
        EXPECT_EQ(t.words[0].Text, "Art");
        const auto colours = fillColours(t.content);
        // Searched for among all the fills, so other colours set on the page do not matter.
        EXPECT_NE(std::ranges::find(colours, c.colour), colours.end());
        if (c.fit) {
            // Stretched over the whole box (200 x 100), without insets: its advance from edge
            // to edge, far taller than the unfitted text.
            EXPECT_NEAR(box.X, kBox.x0, 2);
            EXPECT_NEAR(box.X + box.W, kBox.x1, 2);
            EXPECT_GT(box.H, 4 * unitHeight);
            continue;
        }
        // Later unfitted cases must match the first within 2 percent, so neither colour nor
        // opacity may change the size of the text.
        if (unitHeight == 0) unitHeight = box.H;
        EXPECT_NEAR(box.H, unitHeight, 0.02 * unitHeight) << "1.6 x the default size";
        EXPECT_NEAR(box.X + box.W / 2, 200, 1.5) << "centred";
    }
}

// The area is passed straight to stampShapeBlocks, so no insets apply and the text can be checked
// against its very edges.
TEST(ShapeText, ParagraphLines) {
    struct Case {
        const char* name;
        std::shared_ptr<model::Block> block;
        std::vector<std::string> words;
        int lines;
        const char* where;  // "left", "centre", "right" of the first line
    };
    const Case cases[] = {
        {"left", paragraph({"one two"}), {"one", "two"}, 1, "left"},
        {"centred", paragraph({"one two"}, model::Alignment::Center), {"one", "two"}, 1, "centre"},
        {"right", paragraph({"one two"}, model::Alignment::Right), {"one", "two"}, 1, "right"},
        {"words wider than the area take a line each, overflowing",
         paragraph({"Supercalifragilistic Antidisestablishment"}),
         {"Supercalifragilistic", "Antidisestablishment"}, 2, "left"},
        {"runs join one line, each in its place", paragraph({"ab ", "cd ", "ef"}),
         {"ab", "cd", "ef"}, 1, "left"},
    };
    // A narrow area, 64 pt wide.
    const double left = 100, right = 164;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto words = drawText([&](renderer& r) {
                               stampShapeBlocks(r, {c.block}, shapeBox{left, 100, right, 200});
                           }).words;
        ASSERT_EQ(words.size(), c.words.size());
        std::vector<double> tops;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].Text, c.words[i]);
            // A word more than 1 pt below the last recorded top opens a new line; smaller
            // differences count as the same line. This relies on the words coming in order from
            // top to bottom.
            if (tops.empty() || words[i].Box.Y > tops.back() + 1) tops.push_back(words[i].Box.Y);
        }
        EXPECT_EQ(int(tops.size()), c.lines);
        std::size_t lastOfLine = 0;
        // Finds the last word that shares the first line, to get that line's right edge. For "ab
        // cd ef" it stops at index 2; where two long words take a line each it stays at 0.
        while (lastOfLine + 1 < words.size() && words[lastOfLine + 1].Box.Y < tops[0] + 1)
            ++lastOfLine;
        const double l = words[0].Box.X;
        const double r = words[lastOfLine].Box.X + words[lastOfLine].Box.W;
        const std::string where = c.where;
        if (where == "left") {
            EXPECT_NEAR(l, left, 1.0);
        } else if (where == "centre") {
            EXPECT_NEAR((l + r) / 2, (left + right) / 2, 2.0);
        } else {
            EXPECT_NEAR(r, right, 1.0);
        }
    }
}

TEST(ShapeText, TablesShowCutCellTexts) {
    model::Table t;
    auto row = std::make_shared<model::TableRow>();
    // Seven characters are one too many for a column, six just fit, and the empty cell gives a
    // frame but no word.
    for (const char* text : {"abcdefg", "abcdef", ""}) {
        auto cell = std::make_shared<model::TableCell>();
        cell->Blocks.push_back(paragraph({text}));
        row->Cells.push_back(cell);
    }
    // Both rows point to the same row object, so the second must repeat the texts of the first.
    t.Rows = {row, row};
    // Three columns of 30 pt: at most trunc(0.25 x 26) = 6 characters.
    DrawPass p;
    // The result is the y where the last drawn row ends: two rows of 1.4 x 11 = 15.4 pt from 100
    // give 130.8.
    const double bottom = drawShapeTableSummary(*p.r, 100, 100, 190, 300, t);
    EXPECT_NEAR(bottom, 100 + 2 * 1.4 * 11, 1e-9);
    const test::PdfReader pdf(p.bytes());
    std::vector<std::string> texts;
    for (const auto& w : pdf.words(1)) texts.push_back(w.Text);
    // The ellipsis counts towards the limit of 6, so "abcdefg" keeps five letters before it.
    EXPECT_EQ(texts, (std::vector<std::string>{"abcde…", "abcdef", "abcde…", "abcdef"}));
    const auto grid = test::pageDrawing(pdf, 1).Paths;
    // One path for each cell, two rows of three, the empty cells included.
    ASSERT_EQ(grid.size(), 6u);
    for (const auto& cell : grid) {
        EXPECT_EQ(cell.StrokeRgb, 0x808080u);
        EXPECT_NEAR(cell.bounds().W, 30, 0.01);
    }

    // Rows that do not fit are left out; a table without cells draws nothing.
    DrawPass q;
    // The first row ends at 115.4, inside the limit of 120; the second would end at 130.8 and is
    // dropped whole. The result counts only the row that was drawn.
    EXPECT_NEAR(drawShapeTableSummary(*q.r, 100, 100, 190, 120, t), 100 + 1.4 * 11, 1e-9);
    model::Table empty;
    empty.Rows = {std::make_shared<model::TableRow>()};
    // A row without cells adds no height, so the top comes back unchanged.
    EXPECT_EQ(drawShapeTableSummary(*q.r, 100, 100, 190, 300, empty), 100);
}

TEST(ShapeText, ForecastHeights) {
    DrawPass p;
    model::VMLShape lines;
    lines.TextBox = "a\nb\nc";
    // Plain text counts a line for each newline-separated part, at 1.2 x 11 = 13.2 pt.
    EXPECT_DOUBLE_EQ(predictShapeContentHeight(*p.r, lines, 100), 3 * 13.2);
    model::VMLShape blocks;
    // 20 bytes at 11 pt: 99 pt of text, one line in 100 pt, two in 50 pt.
    blocks.TextBoxBlocks = {paragraph({"abcdefghijklmnopqrst"}),
                            std::make_shared<model::Block>(model::Table{})};
    // The empty table counts as one line, so the totals are 1 + 1 at width 100 and 2 + 1 at width
    // 50. A width of 0 must fall back to a usable one instead of dividing by it.
    EXPECT_DOUBLE_EQ(predictShapeContentHeight(*p.r, blocks, 100), 2 * 13.2);
    EXPECT_DOUBLE_EQ(predictShapeContentHeight(*p.r, blocks, 50), 3 * 13.2);
    EXPECT_DOUBLE_EQ(predictShapeContentHeight(*p.r, blocks, 0), 2 * 13.2) << "width 100";
    EXPECT_DOUBLE_EQ(predictShapeContentHeight(*p.r, model::VMLShape{}, 100), 0);
}

// A text box holds what a paragraph holds: pictures and shapes stand in its lines as in the
// page's lines, anchored ones too (they belong to the box, not to the page around it).
TEST(ShapeText, PicturesAndShapesStandInTheLines) {
    DrawPass p;
    p.doc.Images["pic"] = picture(4, 4, [](int, int) { return 0x00FF00u; });
    model::Paragraph para;
    model::Run pic;
    pic.editExtra().ImageID = "pic";
    pic.editExtra().ImageWidthPt = 40;
    pic.editExtra().ImageHeightPt = 40;
    // Anchored with an offset of 300 pt on purpose: the picture is still expected at the area's
    // left edge, so neither setting may move it out of the line.
    pic.editExtra().ImageAnchored = true;
    pic.editExtra().AnchorOffsetXPt = 300;
    model::Run text;
    text.Text = "beside";
    auto box = std::make_shared<model::VMLShape>();
    box->Kind = "rect";
    box->WidthPt = 20;
    box->HeightPt = 10;
    box->FillColor = "FF0000";
    model::Run shape;
    shape.editExtra().VMLShape = box;
    // The order of the runs is the order across the line: the picture from 100 to 140, then the
    // word, then the red rectangle.
    para.Runs = {pic, text, shape};
    const model::Blocks blocks = {std::make_shared<model::Block>(para)};
    // The tallest item sets the line's height. Measuring on the pass that is drawn on next also
    // shows that it leaves no marks, since one image and one path are found afterwards.
    EXPECT_DOUBLE_EQ(measureShapeBlocks(*p.r, blocks, 300), 40) << "one line, the picture's";
    stampShapeBlocks(*p.r, blocks, shapeBox{100, 100, 400, 400});

    const auto drawing = p.drawing();
    ASSERT_EQ(drawing.Images.size(), 1u);
    const test::PdfBox img = drawing.Images[0].bounds();
    EXPECT_NEAR(img.X, 100, 0.01);
    EXPECT_NEAR(img.Y, 100, 0.01);
    EXPECT_NEAR(img.W, 40, 0.01);
    ASSERT_EQ(drawing.Paths.size(), 1u);
    const test::PdfBox red = drawing.Paths[0].bounds();
    EXPECT_NEAR(red.Y, 100, 0.01) << "in the line";
    const auto words = test::PdfReader(p.bytes()).words(1);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_GE(words[0].Box.X, 140 - 0.01);
    EXPECT_LT(words[0].Box.X + words[0].Box.W, red.X + 0.5);
    EXPECT_GT(words[0].Box.Y, 100);
    EXPECT_LT(words[0].Box.Y + words[0].Box.H, 140) << "the text stands in the line too";
}

// Text boxes nested far deeper than documents nest them: each level is laid out more than
// once, so only limits::kMaxShapeTextNesting of them are, and the drawing ends at once.
TEST(ShapeText, DeeplyNestedTextBoxesStopAtTheLimit) {
    std::shared_ptr<const model::VMLShape> inner;
    // Built from the inside out: each new box takes the one before as a run after its own word, so
    // level 1 ends up outermost and is the one drawn.
    for (int level = 40; level >= 1; --level) {
        auto box = std::make_shared<model::VMLShape>();
        box->Kind = "rect";
        box->WidthPt = 200;
        box->HeightPt = 20;
        // Fitting the height to the text and centring it both need the text's height before it is
        // drawn. Laid out only twice per level, the fortieth box would be laid out 2 to the power
        // of 40 times.
        box->TextAutoFit = "spAutoFit";
        box->TextAnchor = model::TextAnchor::Center;
        model::Paragraph p;
        model::Run word;
        word.Text = "level" + std::to_string(level);
        p.Runs.push_back(std::move(word));
        if (inner) {
            model::Run nested;
            nested.editExtra().VMLShape = inner;
            p.Runs.push_back(std::move(nested));
        }
        box->TextBoxBlocks.push_back(std::make_shared<model::Block>(std::move(p)));
        inner = std::move(box);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto words = drawText([&](renderer& r) { drawVMLShape(r, *inner, 50, 50, 400, 700); })
                           .words;
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(5));
    // Each level holds a single word, so the number of words is the number of levels drawn.
    EXPECT_EQ(int(words.size()), limits::kMaxShapeTextNesting);
}

TEST(ShapeText, ShapesThatFitThemselvesToTheirText) {
    DrawPass p;
    model::VMLShape fit;
    fit.TextAutoFit = "spAutoFit";
    for (int i = 0; i < 5; ++i) fit.TextBoxBlocks.push_back(paragraph({"line"}));
    // Five lines and the default insets.
    const double five = 5 * 13.2 + 3.6 + 3.6;
    struct Case {
        const char* name;
        model::VMLShape shape;
        double h, want;
    };
    // Copies of the fitting shape with one field changed, so a different height can only come from
    // that field.
    model::VMLShape fixed = fit;
    fixed.TextAutoFit = "normAutofit";
    model::VMLShape wordArt = fit;
    wordArt.WordArt = true;
    model::VMLShape plain;
    plain.TextAutoFit = "spAutoFit";
    plain.TextBox = "a\nb";
    // Asks to fit its text but has none; it must keep the height it was given and not shrink to
    // the 7.2 pt of its insets.
    model::VMLShape empty;
    empty.TextAutoFit = "spAutoFit";
    const Case cases[] = {
        {"grows", fit, 20, five},
        {"shrinks to its text", fit, 500, five},
        {"a shape that does not fit itself keeps its height", fixed, 20, 20},
        {"WordArt keeps its height", wordArt, 20, 20},
        {"plain text by its lines", plain, 5, 2 * 13.2 + 7.2},
        {"no text", empty, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(autoFitHeight(*p.r, c.shape, 200, c.h), c.want, 1e-9);
    }
    // The measured height is that of the blocks alone, 66 pt; autoFitHeight is what adds the
    // insets.
    EXPECT_NEAR(measureShapeBlocks(*p.r, fit.TextBoxBlocks, 200), five - 7.2, 1e-9);
}

}  // namespace
}  // namespace tessaro::render
