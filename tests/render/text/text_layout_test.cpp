// Text layout read back from the PDF: alignment and justification, word splitting, keep and
// widow moves, page breaks, columns, links, borders and shading, line spacing and notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/package_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using test::PdfReader;

// A4 with one-inch margins: the text box runs from x 72 to 523.3, y 72 to 769.9.
constexpr double kLeft = 72;
constexpr double kRight = 595.3 - 72;
constexpr double kLine = 13.2;  // 1.2 x the default 11 pt

model::Paragraph& paraOf(const std::shared_ptr<model::Block>& b) {
    return std::get<model::Paragraph>(*b);
}

// Distinct words, so every word can be found again in the PDF.
std::string words(int n, const std::string& prefix = "w") {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + prefix + std::to_string(i);
    return s;
}

struct PlacedWord {
    int page = 0;
    test::PdfBox box;
};

std::map<std::string, PlacedWord> place(const PdfReader& pdf) {
    std::map<std::string, PlacedWord> out;
    for (int p = 1; p <= pdf.pageCount(); ++p) {
        for (const auto& w : pdf.words(p)) out.emplace(w.Text, PlacedWord{p, w.Box});
    }
    return out;
}

// The words of page 1 grouped into lines by their top, top to bottom, left to right.
std::vector<std::vector<test::PdfWord>> lines(const PdfReader& pdf, int page = 1) {
    auto ws = pdf.words(page);
    std::sort(ws.begin(), ws.end(), [](const auto& a, const auto& b) {
        return std::abs(a.Box.Y - b.Box.Y) > 0.5 ? a.Box.Y < b.Box.Y : a.Box.X < b.Box.X;
    });
    std::vector<std::vector<test::PdfWord>> out;
    for (auto& w : ws) {
        if (out.empty() || std::abs(out.back().front().Box.Y - w.Box.Y) > 0.5) out.emplace_back();
        out.back().push_back(w);
    }
    return out;
}

TEST(TextLayout, AlignmentPutsLineEndsWhereTheyBelong) {
    struct Case {
        model::Alignment align;
        bool leftFlush, rightFlush, centred;
    };
    const Case cases[] = {
        {model::Alignment::Left, true, false, false},
        {model::Alignment::Right, false, true, false},
        {model::Alignment::Center, false, false, true},
        {model::Alignment::Justify, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        auto b = para(words(60));
        paraOf(b).Alignment = c.align;
        PdfReader pdf(renderBytes(document({section("", {b})})));
        const auto ls = lines(pdf);
        ASSERT_GE(ls.size(), 3u);
        for (std::size_t i = 0; i < ls.size(); ++i) {
            const double left = ls[i].front().Box.X;
            const double right = ls[i].back().Box.X + ls[i].back().Box.W;
            const bool last = i + 1 == ls.size();
            if (c.leftFlush) {
                EXPECT_NEAR(left, kLeft, 0.5) << "line " << i;
            }
            if (c.rightFlush && !(c.align == model::Alignment::Justify && last)) {
                EXPECT_NEAR(right, kRight, 0.5) << "line " << i;
            }
            if (c.centred) {
                EXPECT_NEAR((left + right) / 2, (kLeft + kRight) / 2, 0.5) << i;
            }
            if (c.align == model::Alignment::Justify && last) {
                // The last line keeps its natural spaces (one space of 11 pt is 3.06 wide).
                for (std::size_t k = 1; k < ls[i].size(); ++k) {
                    const auto& a = ls[i][k - 1].Box;
                    EXPECT_NEAR(ls[i][k].Box.X - (a.X + a.W), 3.06, 0.2);
                }
            }
        }
    }
}

TEST(TextLayout, WordWiderThanTheLineIsSplitAcrossLines) {
    const std::string longWord(150, 'm');
    PdfReader pdf(renderBytes(document({section("", {para("short " + longWord + " tail")})})));
    const auto ls = lines(pdf);
    ASSERT_GE(ls.size(), 3u);
    std::string joined;
    for (const auto& l : ls) {
        for (const auto& w : l) {
            EXPECT_LE(w.Box.X + w.Box.W, kRight + 0.5) << w.Text;
            if (w.Text != "short" && w.Text != "tail") joined += w.Text;
        }
    }
    EXPECT_EQ(joined, longWord);
    // "short" ends its line: the split word starts on a line of its own.
    EXPECT_EQ(ls[0].size(), 1u);
}

// `fill` one-line paragraphs, then the blocks under test.
model::Document afterFiller(int fill, model::Blocks tail) {
    model::Blocks blocks;
    for (int i = 0; i < fill; ++i) blocks.push_back(para("filler" + std::to_string(i)));
    blocks.insert(blocks.end(), tail.begin(), tail.end());
    return document({section("", blocks)});
}

TEST(TextLayout, KeepWidowAndPageBreakMovesChooseTheRightPage) {
    // 52 lines fill a page; after 51 there is room for one line, after 50 for two.
    struct Case {
        const char* name;
        int fill;
        bool heading, keepNext, widow, pageBreak;
        int wantPage;  // page of the word "first"
    };
    const Case cases[] = {
        {"heading fits without keep", 51, true, false, true, false, 1},
        {"keep-with-next heading moves with its paragraph", 51, true, true, true, false, 2},
        {"three lines with room for one move whole", 51, false, false, true, false, 2},
        {"three lines with room for two move whole", 50, false, false, true, false, 2},
        {"without widow control two lines stay behind", 50, false, false, false, false, 1},
        {"page break before", 1, false, false, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Blocks tail;
        if (c.heading) {
            auto heading = para("first heading");
            paraOf(heading).KeepNext = c.keepNext;
            tail.push_back(heading);
            tail.push_back(para(words(200, "b")));
        } else {
            // Three lines exactly, each ended by a line break.
            auto b = para("first");
            auto& p = paraOf(b);
            p.WidowControl = c.widow;
            p.PageBreak = c.pageBreak;
            for (const char* t : {"second", "third"}) {
                model::Run br;
                br.IsBreak = true;
                p.Runs.push_back(br);
                model::Run run;
                run.Text = t;
                p.Runs.push_back(run);
            }
            tail.push_back(b);
        }
        PdfReader pdf(renderBytes(afterFiller(c.fill, tail)));
        const auto placed = place(pdf);
        ASSERT_TRUE(placed.count("first"));
        EXPECT_EQ(placed.at("first").page, c.wantPage);
        if (c.wantPage == 2 && !c.pageBreak) {
            EXPECT_NEAR(placed.at("first").box.Y, 72, 3);
        }
    }
}

// The lines of a paragraph that does not fit in what is left of page 1: with widow control
// the last line never stands alone on page 2 (one more line goes with it) and the first never
// stands alone on page 1 (the paragraph goes whole); a paragraph kept whole goes whole.
TEST(TextLayout, WidowAndOrphanMovesLeaveNoLineAlone) {
    const auto fillers = [](int n) {
        std::string body;
        for (int i = 0; i < n; ++i) body += "<w:p><w:r><w:t>filler</w:t></w:r></w:p>";
        return body;
    };
    // One line per word, each ended by a line break.
    const auto paragraph = [](int lines, const std::string& props) {
        std::string body = "<w:p><w:pPr>" + props + "</w:pPr>";
        for (int i = 0; i < lines; ++i) {
            body += "<w:r><w:t>line" + std::to_string(i) + "</w:t></w:r>";
            if (i + 1 < lines) body += "<w:r><w:br/></w:r>";
        }
        return body + "</w:p>";
    };
    const int perPage = static_cast<int>(
        PdfReader(renderPackage(test::DocxBuilder::withBody(fillers(100)))).words(1).size());
    ASSERT_GT(perPage, 10);

    struct Case {
        const char* name;
        int lines;
        int room;  // lines left free on page 1
        const char* props;
        int wantOnFirst;  // lines of the paragraph drawn on page 1
    };
    const Case cases[] = {
        {"all lines fit", 6, 6, "", 6},
        {"the last line alone would pass: two go on", 6, 5, "", 4},
        {"two lines pass by themselves", 6, 4, "", 4},
        {"only the first line fits: all go on", 6, 1, "", 0},
        {"three lines, room for two: all go on", 3, 2, "", 0},
        {"two lines, room for one: all go on", 2, 1, "", 0},
        {"kept whole", 6, 5, "<w:keepLines/>", 0},
        {"without widow control only the last goes on", 6, 5,
         "<w:widowControl w:val=\"0\"/>", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
            fillers(perPage - c.room) + paragraph(c.lines, c.props))));
        ASSERT_EQ(pdf.pageCount(), c.wantOnFirst == c.lines ? 1 : 2);
        const auto placed = place(pdf);
        double previousTop = 0;
        for (int i = 0; i < c.lines; ++i) {
            SCOPED_TRACE(i);
            const auto& w = placed.at("line" + std::to_string(i));
            EXPECT_EQ(w.page, i < c.wantOnFirst ? 1 : 2);
            // The first line moved starts page 2 where page 1 starts.
            if (i == c.wantOnFirst) {
                EXPECT_NEAR(w.box.Y, lines(pdf, 1).front().front().Box.Y, 0.1);
            } else if (i > 0) {
                EXPECT_GT(w.box.Y, previousTop);
            }
            previousTop = w.box.Y;
        }
    }
}

// A paragraph that starts with a page break near the bottom of a page: the break ends that
// page wherever the lines before it stand, and the text after it opens the next page; the
// paragraph's lines are not kept together across the break, which would leave a page empty.
TEST(TextLayout, APageBreakOpeningAParagraphLeavesNoEmptyPage) {
    std::string fillers;
    for (int i = 0; i < 100; ++i) fillers += "<w:p><w:r><w:t>filler</w:t></w:r></w:p>";
    const int perPage = static_cast<int>(
        PdfReader(renderPackage(test::DocxBuilder::withBody(fillers))).words(1).size());
    ASSERT_GT(perPage, 10);
    for (const int room : {0, 1, 2}) {  // lines left free on page 1
        SCOPED_TRACE(room);
        std::string body;
        for (int i = 0; i < perPage - room; ++i) body += "<w:p><w:r><w:t>filler</w:t></w:r></w:p>";
        body += R"(<w:p><w:r><w:br w:type="page"/></w:r><w:r><w:t>next</w:t></w:r></w:p>)";
        PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
        ASSERT_EQ(pdf.pageCount(), 2);
        const auto placed = place(pdf);
        ASSERT_TRUE(placed.count("next"));
        EXPECT_EQ(placed.at("next").page, 2);
        EXPECT_NEAR(placed.at("next").box.Y, lines(pdf, 1).front().front().Box.Y, 0.1);
    }
}

TEST(TextLayout, LongTextBreaksPagesWhereTheBodyIsFull) {
    model::Blocks blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(para(words(60, "p" + std::to_string(i) + "w")));
    PdfReader pdf(renderBytes(document({section("", blocks)})));
    ASSERT_GE(pdf.pageCount(), 3);
    std::string previousLast;
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const auto ls = lines(pdf, page);
        ASSERT_FALSE(ls.empty());
        EXPECT_LT(ls.front().front().Box.Y, 72 + 4);  // every page starts at the top margin
        const auto& lastLine = ls.back();
        const double lastTop = lastLine.front().Box.Y;
        // Full pages: no further line of 13.2 points would have fit under the last one.
        if (page < pdf.pageCount()) {
            EXPECT_GT(lastTop + 2 * kLine, 769.9 - 1);
        }
        EXPECT_LT(lastTop + kLine, 769.9 + 1);
        // Reading order continues across the page turn: paragraph and word numbers grow.
        const std::string first = ls.front().front().Text;
        if (!previousLast.empty()) {
            auto key = [](const std::string& w) {
                const auto at = w.find('w');
                return std::make_pair(std::stoi(w.substr(1, at - 1)), std::stoi(w.substr(at + 1)));
            };
            EXPECT_LT(key(previousLast), key(first)) << previousLast << " " << first;
        }
        previousLast = lastLine.back().Text;
    }
}

TEST(TextLayout, TwoColumnsFlowFromTheFirstIntoTheSecond) {
    model::Blocks blocks;
    for (int i = 0; i < 80; ++i) blocks.push_back(para("line" + std::to_string(i)));
    auto s = section("", blocks);
    s.Columns = 2;
    s.ColumnSpaceTwips = 720;
    s.ColumnEqualWidth = true;
    PdfReader pdf(renderBytes(document({s})));
    EXPECT_EQ(pdf.pageCount(), 1);
    const auto placed = place(pdf);
    const double colW = (kRight - kLeft - 36) / 2;
    EXPECT_NEAR(placed.at("line0").box.X, kLeft, 0.5);
    EXPECT_NEAR(placed.at("line51").box.X, kLeft, 0.5);
    EXPECT_NEAR(placed.at("line52").box.X, kLeft + colW + 36, 0.5);
    EXPECT_NEAR(placed.at("line52").box.Y, placed.at("line0").box.Y, 0.5);
}

TEST(TextLayout, LinksCoverTheirWordsAndPointWhereTheyShould) {
    auto ext = para("visit site");
    paraOf(ext).Runs[0].Text = "visit ";
    model::Run link;
    link.Text = "site";
    link.editExtra().LinkURL = "rId9";
    paraOf(ext).Runs.push_back(link);

    auto jump = para("see ");
    model::Run internal;
    internal.Text = "there";
    internal.editExtra().LinkAnchor = "target";
    paraOf(jump).Runs.push_back(internal);

    auto dest = para("destination");
    paraOf(dest).PageBreak = true;
    model::Run bm;
    bm.editExtra().Bookmark = "target";
    paraOf(dest).Runs.insert(paraOf(dest).Runs.begin(), bm);

    auto doc = document({section("", {ext, jump, dest})});
    doc.Hyperlink["rId9"] = "https://example.com/x";
    const std::string bytes = renderBytes(doc);
    EXPECT_EQ(test::qpdfCheck(bytes), "");
    PdfReader pdf(bytes);
    const auto placed = place(pdf);
    const auto links = pdf.links();
    ASSERT_EQ(links.size(), 2u);
    for (const auto& l : links) {
        const auto& word = placed.at(l.Uri.empty() ? "there" : "site").box;
        EXPECT_EQ(l.Page, 1);
        EXPECT_NEAR(l.Rect.X, word.X, 0.5);
        EXPECT_NEAR(l.Rect.X + l.Rect.W, word.X + word.W, 0.5);
        const double mid = l.Rect.Y + l.Rect.H / 2;
        EXPECT_GT(mid, word.Y);
        EXPECT_LT(mid, word.Y + word.H);
        EXPECT_GT(l.Rect.H, 0.6 * word.H);
        if (l.Uri.empty()) {
            EXPECT_EQ(l.DestPage, 2);
        } else {
            EXPECT_EQ(l.Uri, "https://example.com/x");
        }
    }
}

TEST(TextLayout, ParagraphBordersAndRunShadingArePainted) {
    model::RunProps shaded;
    shaded.editRare().Shading = "00FF00";
    auto b = para("aaaa aaaa", shaded);
    model::BorderEdge red{model::BorderStyle::Single, 1, "FF0000", ""};
    auto& p = paraOf(b);
    p.Borders.Top = p.Borders.Bottom = p.Borders.Left = p.Borders.Right = red;
    PdfReader pdf(renderBytes(document({section("", {b})})));
    const auto r = pdf.render(1, 144);
    auto px = [&](double x, double y) { return r.at(int(x * 2), int(y * 2)); };
    EXPECT_EQ(px(300, 72), 0xFF0000u);            // top edge at the paragraph top
    EXPECT_EQ(px(300, 72 + kLine), 0xFF0000u);    // bottom edge below the one line
    EXPECT_EQ(px(kLeft, 78), 0xFF0000u);          // left edge
    EXPECT_EQ(px(kRight, 78), 0xFF0000u);         // right edge, the whole column wide
    EXPECT_EQ(px(kLeft + 3, 72 + 2), 0x00FF00u);  // shading above the x-height
    EXPECT_EQ(px(400, 78), 0xFFFFFFu);            // nothing beyond the text
}

// Right (or end) indents narrow the lines from the right, beside any left indent: every line
// ends at least the indent inside the margin, and the lines are filled up to it.
TEST(TextLayout, RightIndentNarrowsTheLines) {
    const struct {
        const char* ind;
        double left, right;
    } cases[] = {
        {R"(w:right="1440")", kLeft, kRight - 72},
        {R"(w:end="1440")", kLeft, kRight - 72},
        {R"(w:left="720" w:right="2160")", kLeft + 36, kRight - 108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ind);
        const PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
            std::string("<w:p><w:pPr><w:ind ") + c.ind + "/></w:pPr><w:r><w:t>" + words(120) +
            "</w:t></w:r></w:p>")));
        const auto ls = lines(pdf);
        ASSERT_GE(ls.size(), 4u);
        double widest = 0;
        for (const auto& line : ls) {
            EXPECT_NEAR(line.front().Box.X, c.left, 0.5);
            const double end = line.back().Box.X + line.back().Box.W;
            EXPECT_LE(end, c.right + 0.01) << line.back().Text;
            widest = std::max(widest, end);
        }
        EXPECT_GT(widest, c.right - 30);  // the lines are not narrower than they need be
    }
}

// A shaded paragraph is filled behind its words over its whole box (the column, as its border
// box), line after line and onto the next page; the words stay drawn over the fill.
TEST(TextLayout, ParagraphShadingFillsItsBoxBehindTheWords) {
    const std::string shd = R"(<w:shd w:val="clear" w:color="auto" w:fill="00FF00"/>)";
    const PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
        "<w:p><w:pPr><w:spacing w:before=\"240\"/>" + shd +
        R"(<w:ind w:left="720" w:right="720"/></w:pPr><w:r><w:t>)" + words(1200) +
        "</w:t></w:r></w:p><w:p><w:r><w:t>after</w:t></w:r></w:p>")));
    ASSERT_GE(pdf.pageCount(), 2);
    const auto raster = pdf.render(1, 72);
    EXPECT_EQ(raster.at(int(kLeft + 2), 100), 0x00FF00u);   // left of the indented text
    EXPECT_EQ(raster.at(int(kRight - 2), 100), 0x00FF00u);  // right of it
    EXPECT_EQ(raster.at(int(kLeft + 2), 80), 0xFFFFFFu);    // the spacing before stays bare
    EXPECT_EQ(raster.at(int(kLeft - 4), 100), 0xFFFFFFu);   // the margin too
    // Every line's first word is drawn over the fill: black among its green.
    const auto first = lines(pdf).front().front();
    bool ink = false, green = false;
    for (int x = int(first.Box.X); x < int(first.Box.X + first.Box.W); ++x) {
        for (int y = int(first.Box.Y); y < int(first.Box.Y + first.Box.H); ++y) {
            ink = ink || raster.at(x, y) == 0x000000u;
            green = green || raster.at(x, y) == 0x00FF00u;
        }
    }
    EXPECT_TRUE(ink);
    EXPECT_TRUE(green);
    const auto second = pdf.render(2, 72);
    EXPECT_EQ(second.at(int(kRight - 2), 80), 0x00FF00u);  // the part on the next page
}

TEST(TextLayout, LineSpacingRules) {
    struct Case {
        const char* rule;
        double pt, mul, step;
    };
    const Case cases[] = {
        {"exact", 20, 0, 20},     {"exact", 8, 0, 8},        {"atLeast", 30, 0, 30},
        {"atLeast", 5, 0, kLine}, {"auto", 0, 2, 2 * kLine}, {"auto", 0, 1.5, 1.5 * kLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.pt + c.mul));
        auto b = para("one");
        auto& p = paraOf(b);
        p.LineHeight = {model::fromXml(c.rule, model::HeightRule::Unset), c.pt, c.mul};
        model::Run br;
        br.IsBreak = true;
        model::Run two;
        two.Text = "two";
        p.Runs.push_back(br);
        p.Runs.push_back(two);
        const auto placed = place(PdfReader(renderBytes(document({section("", {b})}))));
        EXPECT_NEAR(placed.at("two").box.Y - placed.at("one").box.Y, c.step, 0.05);
    }
}

// A one-paragraph document "body1" whose "1" refers to footnote 7, "noted".
model::Document withOneFootnote() {
    auto b = para("body");
    model::Run ref;
    ref.Text = "1";
    ref.editExtra().FootnoteID = "7";
    paraOf(b).Runs.push_back(ref);
    auto doc = document({section("", {b})});
    doc.Footnotes["7"] = {para("noted")};
    return doc;
}

TEST(TextLayout, FootnoteIsDrawnAtTheBottomOfItsPage) {
    PdfReader pdf(renderBytes(withOneFootnote()));
    ASSERT_EQ(pdf.pageCount(), 1);
    const auto placed = place(pdf);
    ASSERT_TRUE(placed.count("noted"));
    // One note: its area starts 20 points above the bottom margin (769.9 - 20).
    EXPECT_GT(placed.at("noted").box.Y, 749.9);
    // Labelled by its place among the references, not by its id.
    EXPECT_TRUE(placed.count("1.")) << pdf.text(1);
    EXPECT_FALSE(placed.count("7.")) << pdf.text(1);
}

// A footnote with a custom mark: the mark follows the word in the text and begins the note,
// with no number of the layout's own and nothing left over.
TEST(TextLayout, CustomFootnoteMarkIsTheLabel) {
    const std::string bytes =
        test::DocxBuilder::withBody(
            R"(<w:p><w:r><w:t>Marked</w:t></w:r><w:r><w:rPr><w:vertAlign w:val="superscript"/>)"
            R"(</w:rPr><w:footnoteReference w:customMarkFollows="1" w:id="1"/><w:t>1/</w:t></w:r>)"
            R"(<w:r><w:t xml:space="preserve"> text.</w:t></w:r></w:p>)")
            .part("word/footnotes.xml",
                  std::string("<w:footnotes ") + test::DocxBuilder::kNamespaces +
                      R"(><w:footnote w:id="1"><w:p><w:r><w:t xml:space="preserve">1/ The note.</w:t>)"
                      R"(</w:r></w:p></w:footnote></w:footnotes>)")
            .bytes();
    MemorySource source(bytes.data(), bytes.size());
    const auto doc = docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
    PdfReader pdf(renderBytes(*doc));
    ASSERT_EQ(pdf.pageCount(), 1);
    const std::string text = pdf.rawText(1);
    // The mark stands right after the word it marks.
    const auto placed = place(pdf);
    ASSERT_TRUE(placed.count("Marked") && placed.count("1/")) << text;
    EXPECT_NEAR(placed.at("1/").box.X, placed.at("Marked").box.X + placed.at("Marked").box.W, 1);
    EXPECT_LT(placed.at("1/").box.Y, placed.at("Marked").box.Y + 5);
    EXPECT_NE(text.find("1/ The note."), std::string::npos) << text;
    EXPECT_EQ(text.find("1."), std::string::npos) << text;   // no number label
    EXPECT_EQ(text.find("[1]"), std::string::npos) << text;  // no reference text of its own
    int marks = 0;
    for (auto at = text.find("1/"); at != std::string::npos; at = text.find("1/", at + 1)) ++marks;
    EXPECT_EQ(marks, 2) << text;
}

// Word's separator story is one w:separator mark, which the fonts lack: it is drawn as the
// plain rule, while a story with text of its own is drawn as it stands.
TEST(TextLayout, FootnoteSeparatorOfMarksOnlyIsTheRule) {
    struct Case {
        const char* story;
        bool wantStoryText;
    };
    const Case cases[] = {{"\u23AF", false}, {"\u23AF\u23AF ", false}, {"Notes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        auto doc = withOneFootnote();
        doc.FootnoteSeparators["separator"] = {para(c.story)};
        PdfReader pdf(renderBytes(doc));
        const std::string text = pdf.text(1);
        EXPECT_EQ(text.find("\u23AF"), std::string::npos) << text;
        EXPECT_EQ(text.find("Notes") != std::string::npos, c.wantStoryText) << text;
        EXPECT_NE(text.find("noted"), std::string::npos) << text;
    }
}

TEST(TextLayout, HostileNumbersFinishQuickly) {
    auto many = section("", {para(words(40))});
    many.Columns = 2'000'000'000;
    many.ColumnSeparator = true;
    auto tiny = testOptions();
    tiny.DefaultFontSize = -3;
    struct Case {
        const char* name;
        model::Document doc;
        Options opts;
    };
    Case cases[] = {
        {"more columns than fit", document({many}), testOptions()},
        {"negative default size", document({section("", {para(words(300))})}), tiny},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfReader pdf(renderBytes(c.doc, c.opts));
        EXPECT_GE(pdf.pageCount(), 1);
    }
}

TEST(TextLayout, PackageRoundTripKeepsReadingOrderAndBreaks) {
    const std::string bytes = test::DocxBuilder::withBody(R"(
        <w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>Title words</w:t></w:r></w:p>
        <w:p><w:r><w:t xml:space="preserve">first body </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r></w:p>
        <w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>second page</w:t></w:r></w:p>
    )")
                                  .bytes();
    MemorySource source(bytes.data(), bytes.size());
    const auto doc = docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
    ASSERT_FALSE(doc->Body.empty());
    PdfReader pdf(renderBytes(*doc));
    ASSERT_EQ(pdf.pageCount(), 2);
    const std::string first = pdf.text(1);
    EXPECT_LT(first.find("Title words"), first.find("first body bold"));
    EXPECT_NE(pdf.text(2).find("second page"), std::string::npos);
    const auto title = lines(pdf).front();
    EXPECT_NEAR((title.front().Box.X + title.back().Box.X + title.back().Box.W) / 2,
                (kLeft + kRight) / 2, 0.5);
}

}  // namespace
}  // namespace tessaro::render
