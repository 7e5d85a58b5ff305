#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "render/render_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// The page and top of every word of the rendered document.
struct Placed {
    int page = 0;
    double x = 0;
    double y = 0;
    double bottom = 0;
};
std::map<std::string, Placed> placeWords(const std::string& bytes, int* pages) {
    test::PdfReader pdf(bytes);
    *pages = pdf.pageCount();
    std::map<std::string, Placed> out;
    for (int p = 1; p <= pdf.pageCount(); ++p) {
        for (const auto& w : pdf.words(p)) out[w.Text] = {p, w.Box.X, w.Box.Y, w.Box.Y + w.Box.H};
    }
    return out;
}

// A document of `firstPages` pages (forced by page breaks before paragraphs), then a
// one-paragraph section "Next" that starts with a break of `type` (a section's type says how
// it starts).
model::Document twoSections(int firstPages, const std::string& type, int nextColumns = 1,
                           int firstColumns = 1) {
    model::Blocks first;
    for (int i = 0; i < firstPages; ++i) {
        auto b = para("P" + std::to_string(i + 1));
        std::get<model::Paragraph>(*b).PageBreak = i > 0;
        first.push_back(b);
    }
    auto s1 = section("", first);
    s1.Columns = firstColumns;
    auto s2 = section(type, {para("Next")});
    s2.Columns = nextColumns;
    return document({s1, s2});
}

TEST(SectionStarts, PageParityAndContinuity) {
    struct Case {
        const char* name;
        int firstPages;
        const char* type;
        int wantPages;
        int wantNextPage;
    };
    const Case cases[] = {
        {"nextPage", 1, "nextPage", 2, 2},
        {"empty type", 1, "", 2, 2},
        {"oddPage after one page adds a blank", 1, "oddPage", 3, 3},
        {"oddPage after two pages", 2, "oddPage", 3, 3},
        {"evenPage after one page", 1, "evenPage", 2, 2},
        {"evenPage after two pages adds a blank", 2, "evenPage", 4, 4},
        {"continuous", 1, "continuous", 1, 1},
        {"nextColumn in one column", 1, "nextColumn", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pages = 0;
        const auto words = placeWords(renderBytes(twoSections(c.firstPages, c.type)), &pages);
        EXPECT_EQ(pages, c.wantPages);
        ASSERT_TRUE(words.count("Next"));
        EXPECT_EQ(words.at("Next").page, c.wantNextPage);
    }
}

// Word writes the break before a section into that section's own properties: a continuous
// first section followed by a plain one is two pages, not one.
TEST(SectionStarts, TheBreakBelongsToTheSectionItOpens) {
    model::Document doc = twoSections(1, "nextPage");
    doc.Sections.at(0).Type = model::SectionStart::Continuous;
    int pages = 0;
    const auto words = placeWords(renderBytes(doc), &pages);
    EXPECT_EQ(pages, 2);
    ASSERT_TRUE(words.count("Next"));
    EXPECT_EQ(words.at("Next").page, 2);
}

TEST(SectionStarts, ContinuousSectionStartsBelowThePreviousOne) {
    int pages = 0;
    const auto words = placeWords(renderBytes(twoSections(1, "continuous")), &pages);
    ASSERT_TRUE(words.count("P1") && words.count("Next"));
    EXPECT_EQ(words.at("Next").page, 1);
    EXPECT_NEAR(words.at("Next").y - words.at("P1").y, 13.2, 0.5);
}

TEST(SectionStarts, NextColumnStaysOnThePageOnlyWhenTheColumnExists) {
    struct Case {
        const char* name;
        int nextColumns;
        int wantPage;
        bool wantRightColumn;
    };
    const Case cases[] = {
        {"two columns both", 2, 1, true},
        {"fewer columns next", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pages = 0;
        const auto words =
            placeWords(renderBytes(twoSections(1, "nextColumn", c.nextColumns, 2)), &pages);
        ASSERT_TRUE(words.count("Next"));
        EXPECT_EQ(words.at("Next").page, c.wantPage);
        EXPECT_EQ(words.at("Next").x > 250, c.wantRightColumn);  // column 1 starts at 297.65
        EXPECT_NEAR(words.at("Next").y, 72, 4);
    }
}

// A continuous section that changes the number of columns starts its columns below what the
// page already holds: every column of it starts there, and a section after it starts below
// its lowest column. Nothing is drawn over earlier text.
TEST(SectionStarts, ContinuousColumnsStartBelowTheContentAbove) {
    model::Blocks title;
    for (int i = 0; i < 5; ++i) title.push_back(para("Title" + std::to_string(i)));
    model::Blocks body;
    for (int i = 0; i < 60; ++i) body.push_back(para("Col" + std::to_string(i)));
    auto s1 = section("", title);
    auto s2 = section("continuous", body);
    s2.Columns = 2;
    s2.ColumnSpaceTwips = 720;
    auto s3 = section("continuous", {para("After")});
    int pages = 0;
    const auto words = placeWords(renderBytes(document({s1, s2, s3})), &pages);
    const double titleBottom = words.at("Title4").bottom;
    // Column 0 runs from below the title to the page bottom, column 1 from the same top.
    EXPECT_GE(words.at("Col0").y, titleBottom - 0.5);
    double col1Top = 1e9, col0Bottom = 0, col1Bottom = 0;
    for (int i = 0; i < 60; ++i) {
        const auto& w = words.at("Col" + std::to_string(i));
        if (w.page != 1) continue;
        if (w.x > 250) {
            col1Top = std::min(col1Top, w.y);
            col1Bottom = std::max(col1Bottom, w.bottom);
        } else {
            col0Bottom = std::max(col0Bottom, w.bottom);
        }
    }
    ASSERT_LT(col1Top, 1e9) << "the text reaches the second column";
    EXPECT_NEAR(col1Top, words.at("Col0").y, 0.5);
    EXPECT_GT(col0Bottom, col1Bottom);  // the first column is the full one
    // The next continuous section starts below the lowest column of the page, the full first
    // one, so on the next page (not below the shorter second column, over the first one).
    EXPECT_EQ(words.at("After").page, 2);
}

TEST(SectionStarts, VerticalAlignment) {
    const double pageH = 841.9, marB = 72, marT = 72, line = 13.2;
    struct Case {
        const char* name;
        const char* valign;
        int blocks;
        double wantFirstTop;
    };
    const double room = pageH - marB - marT;
    const Case cases[] = {
        {"top", "top", 1, marT},
        {"center", "center", 2, marT + (room - 2 * line) / 2},
        {"bottom", "bottom", 2, marT + room - 2 * line},
        {"both with one block", "both", 1, marT},
        {"both with three blocks", "both", 3, marT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Blocks blocks;
        for (int i = 0; i < c.blocks; ++i) blocks.push_back(para("B" + std::to_string(i)));
        auto s = section("", blocks);
        s.VAlign = model::fromXmlGiven(c.valign, model::PageVAlign::Top);
        int pages = 0;
        const auto words = placeWords(renderBytes(document({s})), &pages);
        ASSERT_TRUE(words.count("B0"));
        EXPECT_NEAR(words.at("B0").y, c.wantFirstTop, 4);
        if (std::string(c.valign) == "both" && c.blocks == 3) {
            const double gap1 = words.at("B1").y - words.at("B0").y;
            const double gap2 = words.at("B2").y - words.at("B1").y;
            EXPECT_NEAR(gap1, gap2, 0.01);
            // The last line ends at the bottom margin.
            EXPECT_NEAR(words.at("B2").y + line, pageH - marB, 4);
        }
    }
}

}  // namespace
}  // namespace tessaro::render
