// Headers, footers, page backgrounds and the page-number line of the decoration
// pass, read back from the rendered PDF.
#include "render/flow/decorations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"
#include "support/render_harness.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// Page sizes are given in twentieths of a point, so 16838 becomes 841.9 points and 11906 becomes
// 595.3. The tests compare these with word boxes whose Y grows down from the top edge of the page.
constexpr double kA4H = 16838 / 20.0;
constexpr double kA4W = 11906 / 20.0;

model::Blocks blocks(const std::string& text) { return {para(text)}; }

// A section of `pages` pages whose paragraphs "BodyN" each start a new page.
model::Section pagedSection(int pages, int first = 1, const std::string& type = "nextPage") {
    // With `first` set to the number of pages before the section, "BodyN" stands on physical page
    // N even across sections, so a misplaced page shows up in the body word alone. A section with
    // `pages` 1 gets no break at all.
    model::Blocks body;
    for (int i = 0; i < pages; ++i) {
        auto b = para("Body" + std::to_string(first + i));
        // The first paragraph carries no break of its own; the section's type decides where it
        // lands. pagedSection(2, 3, "") gives Body3 without a break and Body4 with one.
        std::get<model::Paragraph>(*b).PageBreak = i > 0;
        body.push_back(b);
    }
    return section(type, body);
}

// The first word on `page` whose text starts with `prefix`.
std::optional<test::PdfWord> wordOn(const test::PdfReader& pdf, int page,
                                    const std::string& prefix) {
    // rfind with position 0 can match only at the start of the word, so "Head" finds "HeadFirst"
    // or "HeadEven" and the caller then compares the full text to see which story was drawn.
    for (const auto& w : pdf.words(page)) {
        if (w.Text.rfind(prefix, 0) == 0) return w;
    }
    // Callers must check the result before using it: an empty one is also how the tests show that
    // a page has no header or footer.
    return std::nullopt;
}

// The default stories are set in every case, so a page that shows nothing shows that a missing
// first or even story is left blank and not replaced by the default one. Header and footer follow
// the same choice.
TEST(Decorations, HeaderAndFooterChoicePerPage) {
    struct Case {
        const char* name;
        // `titlePg` belongs to the section and `settingsEvenOdd` to the document's settings, while
        // `withFirst` and `withEven` say which stories exist. Keeping flags and stories apart lets
        // a case have one without the other.
        bool titlePg, settingsEvenOdd, withFirst, withEven;
        // Header word on pages 1-3 (the footer word mirrors it); nullptr: neither is shown.
        const char* want[3];
    };
    // In the first case both extra stories exist but neither flag is on, so they stay unused. In
    // the last, both flags are on: page 1 takes the first-page story, page 2 the even one and page
    // 3 the default again.
    const Case cases[] = {
        {"default only", false, false, true, true, {"Default", "Default", "Default"}},
        {"title page", true, false, true, false, {"First", "Default", "Default"}},
        {"title page without a first header", true, false, false, false,
         {nullptr, "Default", "Default"}},
        {"even and odd", false, true, false, true, {"Default", "Even", "Default"}},
        {"even and odd, not in the settings", false, false, false, true,
         {"Default", "Default", "Default"}},
        {"even and odd without an even header", false, true, false, false,
         {"Default", nullptr, "Default"}},
        {"title page and even", true, true, true, true, {"First", "Even", "Default"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = pagedSection(3);
        s.HeaderBlocks = blocks("HeadDefault");
        s.FooterBlocks = blocks("FootDefault");
        if (c.withFirst) {
            s.HeaderFirstBlocks = blocks("HeadFirst");
            s.FooterFirstBlocks = blocks("FootFirst");
        }
        if (c.withEven) {
            s.HeaderEvenBlocks = blocks("HeadEven");
            s.FooterEvenBlocks = blocks("FootEven");
        }
        s.TitlePg = c.titlePg;
        // The section's flag follows the even story, not the settings. The settings alone decide:
        // section on with settings off gives "Default" on page 2, and settings on with section off
        // leaves page 2 blank.
        s.EvenAndOddHeaders = c.withEven;
        auto doc = document({s});
        doc.Settings.EvenAndOddHeaders = c.settingsEvenOdd;
        test::PdfReader pdf(renderBytes(doc));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            SCOPED_TRACE(p);
            const auto head = wordOn(pdf, p, "Head");
            const auto foot = wordOn(pdf, p, "Foot");
            const auto body = wordOn(pdf, p, "Body");
            ASSERT_TRUE(body);
            // Checks that the stories did not push body paragraphs onto another page.
            EXPECT_EQ(body->Text, "Body" + std::to_string(p));
            // The body starts at the top margin: a one-line header leaves it room.
            EXPECT_NEAR(body->Box.Y, 72, 1.5);
            if (c.want[p - 1] == nullptr) {
                EXPECT_FALSE(head);
                EXPECT_FALSE(foot);
                // The remaining checks read through `head` and `foot`, which are empty on such a
                // page.
                continue;
            }
            ASSERT_TRUE(head && foot);
            EXPECT_EQ(head->Text, std::string("Head") + c.want[p - 1]);
            EXPECT_EQ(foot->Text, std::string("Foot") + c.want[p - 1]);
            // The header from half an inch below the top edge, the footer ending half an inch
            // above the bottom edge (the distances not given); both at the left margin.
            EXPECT_NEAR(head->Box.X, 72, 1.5);
            EXPECT_NEAR(foot->Box.X, 72, 1.5);
            EXPECT_NEAR(head->Box.Y, 36, 1.5);
            // The footer is placed by its bottom edge, so Y plus height is compared: 841.9 - 36 =
            // 805.9.
            EXPECT_NEAR(foot->Box.Y + foot->Box.H, kA4H - 36, 1.5);
        }
    }
}

// Stories are not inherited in the model: a section with no header blocks shows none, even after a
// section that has some. The title page is counted within the section, so the second section's
// first-page header appears on physical page 3.
TEST(Decorations, EverySectionHasItsOwnHeaders) {
    auto s1 = pagedSection(2);
    s1.HeaderBlocks = blocks("HeadOne");
    // An empty type also starts a new page, which gives the 2 + 2 + 1 = 5 pages expected below.
    auto s2 = pagedSection(2, 3, "");
    s2.HeaderBlocks = blocks("HeadTwo");
    s2.TitlePg = true;
    s2.HeaderFirstBlocks = blocks("HeadTwoFirst");
    auto s3 = section("", blocks("Body5"));  // no header at all
    test::PdfReader pdf(renderBytes(document({s1, s2, s3})));
    ASSERT_EQ(pdf.pageCount(), 5);
    const char* want[] = {"HeadOne", "HeadOne", "HeadTwoFirst", "HeadTwo", nullptr};
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        const auto head = wordOn(pdf, p, "Head");
        if (want[p - 1] == nullptr) {
            EXPECT_FALSE(head);
        } else {
            ASSERT_TRUE(head);
            EXPECT_EQ(head->Text, want[p - 1]);
        }
    }
}

// Header, footer and body must move together. On page 1 the text starts at 72 + 36 = 108; on page
// 2 the sides swap, so it starts at the right margin, 144, with the gutter now on the far side. A
// result of 72 would mean the gutter was lost, and 180 that it was added on the wrong side.
TEST(Decorations, MirrorMarginsSwapSidesOnEvenPages) {
    auto s = pagedSection(2);
    s.Margins.Left = 1440;   // 72 pt
    s.Margins.Right = 2880;  // 144 pt
    s.GutterTwips = 720;     // 36 pt
    s.MirrorMargins = true;
    s.HeaderBlocks = blocks("HeadM");
    s.FooterBlocks = blocks("FootM");
    test::PdfReader pdf(renderBytes(document({s})));
    ASSERT_EQ(pdf.pageCount(), 2);
    const double wantX[] = {108, 144};  // odd: gutter + left; even: the right margin
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const auto head = wordOn(pdf, p, "HeadM");
        const auto foot = wordOn(pdf, p, "FootM");
        const auto body = wordOn(pdf, p, "Body");
        ASSERT_TRUE(head && foot && body);
        EXPECT_NEAR(head->Box.X, wantX[p - 1], 1.5);
        EXPECT_NEAR(foot->Box.X, wantX[p - 1], 1.5);
        EXPECT_NEAR(body->Box.X, wantX[p - 1], 1.5);
    }
}

// The line is drawn per page from that page's own size and bottom margin, so the document mixes A4
// and Letter pages.
TEST(Decorations, PageNumberLine) {
    struct Case {
        const char* name;
        int bottomTwips;
        double wantTop;  // the text cell's top
    };
    // With a 1440-twip margin the top is 14 points below the text area: 841.9 - 72 + 14 = 783.9.
    // With no margin the same rule would give 855.9, off the page, so the line is held at 841.9 -
    // 15 = 826.9.
    const Case cases[] = {
        {"below the bottom margin", 1440, kA4H - 72 + 14},
        {"no bottom margin: kept on the page", 0, kA4H - 6 - 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s1 = pagedSection(2);
        s1.Margins.Bottom = c.bottomTwips;
        auto s2 = pagedSection(1, 3, "");
        s2.PageSize = {12240, 15840};  // Letter: the line centres on the page's own width
        s2.Margins.Bottom = c.bottomTwips;
        s2.PageNumber.Start = 10;      // the line shows physical numbers, not field values
        Options o = testOptions();
        o.PageNumbers = true;
        test::PdfReader pdf(renderBytes(document({s1, s2}), o));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            SCOPED_TRACE(p);
            const double pageW = p < 3 ? kA4W : 612;
            const double pageH = p < 3 ? kA4H : 792;
            // `wantTop` is worked out for A4, and the distance to the bottom edge is what carries
            // over to Letter: 783.9 - 841.9 + 792 = 734, and 777 without a margin.
            const double top = p < 3 ? c.wantTop : c.wantTop - kA4H + pageH;
            std::vector<test::PdfWord> line;
            for (const auto& w : pdf.words(p)) {
                // Takes only words that begin in the lowest 62 points of the page. The body words
                // stand at the top and the sections have no footers, so just the number line is
                // left.
                if (w.Box.Y > pageH - 72 + 10) {
                    line.push_back(w);
                }
            }
            // The count must stop the test when wrong, because the checks below index three words:
            // the page, the slash and the total.
            ASSERT_EQ(line.size(), 3u);
            EXPECT_EQ(line[0].Text + " " + line[1].Text + " " + line[2].Text,
                      std::to_string(p) + " / 3");
            // The line's centre is the midpoint between the first word's left edge and the last
            // word's right edge: 297.65 on A4 and 306 on Letter.
            const double left = line[0].Box.X;
            const double right = line[2].Box.X + line[2].Box.W;
            EXPECT_NEAR((left + right) / 2, pageW / 2, 1.0);
            // 9-point text whose cell top is `top`: its glyphs end above the page's bottom edge.
            EXPECT_NEAR(line[1].Box.Y, top, 1.0);
            EXPECT_LE(line[1].Box.Y + line[1].Box.H, pageH - 5);
        }
    }
}

// The body words hold no slash, so finding one could only mean that the line was drawn.
TEST(Decorations, NoPageNumberLineWithoutTheOption) {
    test::PdfReader pdf(renderBytes(document({pagedSection(2)})));
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(pdf.text(p).find('/'), std::string::npos);
}

// The colour sits on the section, but whether it is painted depends on the document's settings;
// with the flag off the page must stay white although the colour is set.
TEST(Decorations, PageBackgroundLiesBeneathTheText) {
    struct Case {
        const char* name;
        bool display;
        unsigned wantCorner;
    };
    const Case cases[] = {{"shown", true, 0xFF0000}, {"not displayed", false, 0xFFFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::RunProps big;
        big.FontSize = 48;
        auto s = section("", {para("MMMM", big)});
        s.BackgroundColor = "FF0000";
        auto doc = document({s});
        doc.Settings.DisplayBackgroundShape = c.display;
        test::PdfReader pdf(renderBytes(doc));
        const auto raster = pdf.render(1);
        // The two samples lie near opposite corners, well outside the margins, so they show that
        // the fill covers the whole sheet and not just the text area.
        EXPECT_EQ(raster.at(2, 2), c.wantCorner);
        EXPECT_EQ(raster.at(raster.Width - 3, raster.Height - 3), c.wantCorner);
        // The text stays visible: some pixel of the first line is dark.
        bool dark = false;
        // The scanned area starts at the one-inch margins, taking one pixel per point, and both
        // loops stop at the first dark pixel.
        for (int y = 72; y < 72 + 40 && !dark; ++y) {
            for (int x = 72; x < 72 + 150 && !dark; ++x) {
                const unsigned px = raster.at(x, y);
                // Red and green must both be low. The red background fails on its red channel
                // (255) and white fails on both, so neither can pass for text.
                dark = ((px >> 16) & 0xFF) < 80 && ((px >> 8) & 0xFF) < 80;
            }
        }
        EXPECT_TRUE(dark);
    }
}

TEST(Decorations, LeadingHeadingNumber) {
    struct Case {
        const char* text;
        const char* want;
    };
    // The digits are read up to the first other character, so "3.1 Terms" gives "3". Outer white
    // space and the letter case of the leading word don't matter, but two spaces after that word
    // give no number, and neither do roman numerals.
    const Case cases[] = {
        {"Chapter 12. Scope", "12"}, {"3.1 Terms", "3"},      {"Part IV", ""},
        {"  Section 7 Appendix", "7"}, {"CHAPTER 4", "4"},    {"Introduction", ""},
        {"", ""},                     {"chapter  5", ""},     {"\t42\n", "42"},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingHeadingNumber(c.text), c.want) << c.text;
}


// The chapter is the last heading of the asked level whose bookmark lies on or before the page.
// Its leading number is used if it has one, otherwise its position among the bookmarked headings
// of that level.
TEST(Decorations, ChapterNumberFromHeadingsBeforeThePage) {
    Harness h(document({pagedSection(1)}), testOptions(), kA4Page, 1);
    // The entries are filled by position, the sixth value being the bookmark that is looked up in
    // `bookmarkPages`; reordering the fields of tocEntry would break these lists.
    h.r->fields.headings = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{
        {1, "Chapter 7 Start", "Heading1", "", 0, "h1", {}, nullptr},
        {2, "Sub", "Heading2", "", 0, "h2", {}, nullptr},
        {1, "Appendix", "Heading1", "", 0, "h3", {}, nullptr},  // no number: the count of level-1 headings
        {1, "Chapter 9", "Heading1", "", 0, "", {}, nullptr},   // no bookmark: never counted
    });
    *h.r->fields.bookmarkPages = {{"h1", 2}, {"h2", 3}, {"h3", 5}};
    struct Case {
        int page, level;
        const char* want;
    };
    // On page 4 "h3" (page 5) is still ahead, so chapter 7 holds. From page 5 "Appendix" applies
    // as the second level-1 heading, giving "2", and page 9 stays there because "Chapter 9" has no
    // bookmark. Page 0, level 10 and a page before the first heading give an empty string.
    const Case cases[] = {{1, 1, ""}, {2, 1, "7"},  {4, 1, "7"}, {5, 1, "2"},
                          {9, 1, "2"}, {3, 2, ""},  // "Sub" has no number: its count
                          {0, 1, ""}, {5, 10, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.level));
        // The table's empty value for page 3, level 2 is replaced here: "Sub" is the first level-2
        // heading, so its count is "1".
        const std::string want = c.page == 3 && c.level == 2 ? "1" : c.want;
        EXPECT_EQ(resolveChapterNumber(*h.r, c.page, c.level), want);
    }
}

// Works out a page's field values from the section starts alone, in a document of 7 pages. The
// body is not laid out, so the cases can place sections on whatever pages they like.
TEST(Decorations, PageFieldValues) {
    struct Case {
        const char* name;
        // The physical page each section starts on; `true` marks a continuous start, whose page
        // still belongs to the section before.
        std::vector<sectionStart> starts;
        int secondStart;  // PageNumber.Start of the second section
        int page;
        int wantPage, wantSection, wantSectionPages;
    };
    // A restart counts from the first page the section owns: starting at 10 on page 5, page 6 is
    // 11. A section that starts on page 5 has pages 5 to 7, so 3. A continuous start on page 3
    // counts that page for both sections: the first has 1 to 3, the second 3 to 7, which is 5,
    // though its numbering begins with 10 on page 4.
    const Case cases[] = {
        {"first section", {1, 5}, 0, 4, 4, 1, 4},
        {"second section counts on", {1, 5}, 0, 6, 6, 2, 3},
        {"second section from 10", {1, 5}, 10, 6, 11, 2, 3},
        {"its first page", {1, 5}, 10, 5, 10, 2, 3},
        {"two sections start on one page: the later owns it", {1, 3, 3}, 0, 4, 4, 3, 5},
        {"a restart carries on into a section without a start", {1, 3, 5}, 10, 6, 13, 3, 3},
        {"the section before ends a page earlier", {1, 3, 3}, 0, 2, 2, 1, 2},
        {"no start reaches the page: the first section", {3, 5}, 0, 1, 1, 1, 4},
        {"a continuous start leaves its page to the section before", {1, {3, true}}, 10, 3, 3, 1,
         3},
        // Its numbering restarts on the first page it owns.
        {"and owns the pages after it", {1, {3, true}}, 10, 4, 10, 2, 5},
        {"two continuous starts on one page: the later owns the next page",
         {1, {3, true}, {3, true}}, 0, 4, 4, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<model::Section> sections(c.starts.size(), pagedSection(1));
        // Index 1 is valid because each case lists at least two starts. With one start the write
        // would go past the end of the vector.
        sections[1].PageNumber.Start = c.secondStart;
        sections[1].PageNumber.Fmt = "lowerRoman";
        Harness h(document(sections), testOptions(), kA4Page, 7);
        h.r->fields.author = "Ann";
        const fieldVars v = pageFieldVars(*h.r, h.doc.Sections, c.starts, c.page);
        EXPECT_EQ(v.page, c.wantPage);
        EXPECT_EQ(v.section, c.wantSection);
        EXPECT_EQ(v.numSectionPages, c.wantSectionPages);
        EXPECT_EQ(v.numPages, 7);
        // Only the second section has a number format, so this shows that the format comes from
        // the section that owns the page.
        EXPECT_EQ(v.pageFmt, c.wantSection == 2 ? "lowerRoman" : "");
        EXPECT_EQ(v.author, "Ann");
        EXPECT_EQ(v.bookmarkPages, h.r->fields.bookmarkPages);  // shared, not copied
    }
}

// `ChapStyle` is the heading level to look for. The heading stands on page 2, so page 1 has no
// chapter number yet and page 3 takes "4" from "Chapter 4 Scope".
TEST(Decorations, PageFieldChapterNumber) {
    auto s = pagedSection(1);
    s.PageNumber.ChapStyle = 1;
    s.PageNumber.ChapSep = "hyphen";
    Harness h(document({s}), testOptions(), kA4Page, 3);
    h.r->fields.headings = std::make_shared<const std::vector<tocEntry>>(
        std::vector<tocEntry>{{1, "Chapter 4 Scope", "Heading1", "", 0, "h", {}, nullptr}});
    *h.r->fields.bookmarkPages = {{"h", 2}};
    EXPECT_EQ(pageFieldVars(*h.r, h.doc.Sections, {1}, 1).chapNumber, "");
    const fieldVars v = pageFieldVars(*h.r, h.doc.Sections, {1}, 3);
    EXPECT_EQ(v.chapNumber, "4");
    EXPECT_EQ(v.chapStyle, 1);
    EXPECT_EQ(v.chapSep, "hyphen");
}

// The pass fills in page values for each page it stamps. Afterwards the page and page count must
// be back at 0 and the document-wide values unchanged, while the page geometry is not put back.
TEST(Decorations, FieldStateAndGeometryAfterThePass) {
    auto s1 = pagedSection(1);
    s1.HeaderBlocks = blocks("HeadOne");
    auto s2 = pagedSection(1, 2, "");
    s2.PageSize = {12240, 15840};
    s2.FooterBlocks = blocks("FootTwo");
    auto doc = document({s1, s2});
    Harness h(doc, testOptions(), kA4Page, 2);
    h.r->fields.author = "Ann";
    const auto counters = h.r->fields.seqCounters;
    // The starts match the two one-page sections: page 1 is A4 and page 2 is Letter, 12240 / 20 =
    // 612 by 15840 / 20 = 792 points.
    stampPageDecorations(*h.r, h.doc.Sections, {1, 2});
    EXPECT_EQ(h.r->fields.page, 0);
    EXPECT_EQ(h.r->fields.numPages, 0);
    EXPECT_EQ(h.r->fields.author, "Ann");
    EXPECT_EQ(h.r->fields.seqCounters, counters);
    // The geometry is the last page's.
    EXPECT_DOUBLE_EQ(h.r->page.pageW, 612);
    EXPECT_DOUBLE_EQ(h.r->page.pageH, 792);
}

TEST(Decorations, PageBordersShownByTheirDisplayRule) {
    struct Case {
        const char* display;
        bool first, last;  // the page is its section's first, last
        bool want;
    };
    // On the only page of a section both flags are true, and "notLastPage" then hides the border,
    // since being the last page decides.
    const Case cases[] = {
        {"", true, true, true},
        {"allPages", false, false, true},
        {"unknown", false, true, true},
        {"firstPage", true, false, true},
        {"firstPage", false, false, false},
        {"notFirstPage", true, false, false},
        {"notFirstPage", false, true, true},
        {"lastPage", false, true, true},
        {"lastPage", true, false, false},
        {"notLastPage", true, true, false},
        {"notLastPage", true, false, true},
    };
    for (const auto& c : cases) {
        // An empty or unknown value falls back to AllPages, which is why those rows expect the
        // border to be shown.
        const auto display = model::fromXmlGiven(c.display, model::PageBorderDisplay::AllPages);
        EXPECT_EQ(pageBordersShown(display, c.first, c.last), c.want)
            << c.display << " first " << c.first << " last " << c.last;
    }
}

// A page-number field in a header, with chapter numbers from the headings before each page.
TEST(Decorations, ChapterAndPageNumberInTheHeader) {
    auto s = pagedSection(3);
    s.PageNumber.ChapStyle = 1;
    s.PageNumber.ChapSep = "hyphen";
    model::Paragraph header;
    // Each call appends one run, so the order of the calls below is the order of the runs. A
    // complex field needs it: begin, instruction, separator, stored result, end.
    auto field = [&header](auto set) {
        model::Run r;
        set(r);
        header.Runs.push_back(std::move(r));
    };
    field([](model::Run& r) { r.Text = "Page "; });
    field([](model::Run& r) { r.FieldBegin = true; });
    field([](model::Run& r) { r.editExtra().InstrText = " PAGE "; });
    field([](model::Run& r) { r.FieldSep = true; });
    // The stored result differs from each expected value, so a header that printed it instead of
    // working out the field would fail.
    field([](model::Run& r) { r.Text = "0"; });
    field([](model::Run& r) { r.FieldEnd = true; });
    // The block holds a copy of the paragraph, so it must be made after the last run is added.
    s.HeaderBlocks = {std::make_shared<model::Block>(header)};
    Harness h(document({s}), testOptions(), kA4Page, 3);
    h.r->fields.headings = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{
        {1, "Chapter 3 Methods", "Heading1", "", 0, "c3", {}, nullptr},
        {1, "Chapter 4 Results", "Heading1", "", 0, "c4", {}, nullptr}});
    *h.r->fields.bookmarkPages = {{"c3", 1}, {"c4", 3}};
    // The pass is called directly because the headings and their pages are set by hand in the
    // renderer's fields. The single start says that one section covers all three pages.
    stampPageDecorations(*h.r, h.doc.Sections, {1});
    std::ostringstream out;
    h.writer.write(out);
    test::PdfReader pdf(out.str());
    // Chapter 3 holds on pages 1 and 2, and chapter 4 from page 3. The page number does not
    // restart with the chapter, hence "4-3".
    const char* want[] = {"Page 3-1", "Page 3-2", "Page 4-3"};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_NE(pdf.text(p).find(want[p - 1]), std::string::npos) << pdf.text(p);
    }
}

// Goes the whole way from package parts through the parser to the PDF, where the tests above
// mostly build the model by hand. It ties the references of w:sectPr to the stories they name.
TEST(Decorations, HeaderPartsFromAPackage) {
    const std::string ns = test::DocxBuilder::kNamespaces;
    auto story = [&](const char* root, const char* text) {
        return std::string("<w:") + root + " " + ns + "><w:p><w:r><w:t>" + text +
               "</w:t></w:r></w:p></w:" + root + ">";
    };
    const std::string body =
        R"(<w:p><w:r><w:t>Body1</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>Body2</w:t></w:r></w:p>)"
        R"(<w:sectPr><w:headerReference w:type="default" r:id="rH"/>)"
        R"(<w:headerReference w:type="first" r:id="rF"/>)"
        R"(<w:footerReference w:type="default" r:id="rT"/><w:titlePg/>)"
        R"(<w:pgSz w:w="11906" w:h="16838"/>)"
        R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
        R"(</w:sectPr>)";
    const std::string bytes = test::DocxBuilder::withBody(body)
                                  .part("word/header1.xml", story("hdr", "HeadDefault"))
                                  .part("word/header2.xml", story("hdr", "HeadFirst"))
                                  .part("word/footer1.xml", story("ftr", "FootDefault"))
                                  .rel("rH", test::relType("header"), "header1.xml")
                                  .rel("rF", test::relType("header"), "header2.xml")
                                  .rel("rT", test::relType("footer"), "footer1.xml")
                                  .bytes();
    // The source is given a pointer into `bytes`, so the string is kept in a variable that lives
    // as long as the source.
    MemorySource src(bytes.data(), bytes.size());
    auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    ASSERT_FALSE(doc->Sections.empty());
    // Stops here if the parser did not load the header part, so that such a failure is not taken
    // for a drawing one.
    ASSERT_FALSE(doc->Sections.front().HeaderBlocks.empty());
    test::PdfReader pdf(renderBytes(*doc));
    ASSERT_EQ(pdf.pageCount(), 2);
    const char* wantHead[] = {"HeadFirst", "HeadDefault"};
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const auto head = wordOn(pdf, p, "Head");
        ASSERT_TRUE(head);
        EXPECT_EQ(head->Text, wantHead[p - 1]);
        // Without a first-page footer the title page shows none.
        const auto foot = wordOn(pdf, p, "Foot");
        EXPECT_EQ(foot ? foot->Text : "", p == 1 ? "" : "FootDefault");
    }
}

// Two sections whose headers differ, the second starting with a continuous break on the first
// page: the first page shows the first section's header (the page belongs to the section in
// effect at its top), the pages after it the second's. After a page break the second section
// owns its first page.
TEST(Decorations, EachPageShowsTheHeaderOfTheSectionItBelongsTo) {
    const std::string ns = test::DocxBuilder::kNamespaces;
    auto header = [&](const char* text) {
        return std::string("<w:hdr ") + ns + "><w:p><w:r><w:t>" + text +
               "</w:t></w:r></w:p></w:hdr>";
    };
    // w:type says how the section that holds it begins, although w:sectPr stands at that section's
    // end. The break between the two sections therefore depends on the type given to the second
    // one.
    auto sectPr = [](const char* rel, const char* type) {
        return std::string("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"") + rel +
               "\"/><w:type w:val=\"" + type +
               "\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
               "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
               "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";
    };
    std::string second;
    // Eighty paragraphs don't fit on one page, so even after a continuous break there is a later
    // page on which the second header must appear.
    for (int i = 0; i < 80; ++i) second += "<w:p><w:r><w:t>Line" + std::to_string(i) + "</w:t></w:r></w:p>";
    for (const char* type : {"continuous", "nextPage"}) {
        SCOPED_TRACE(type);
        const std::string body = "<w:p><w:r><w:t>Title</w:t></w:r></w:p><w:p><w:pPr>" +
                                 sectPr("rA", "nextPage") + "</w:pPr></w:p>" + second +
                                 sectPr("rB", type);
        const std::string bytes = test::DocxBuilder::withBody(body)
                                      .part("word/header1.xml", header("HeadA"))
                                      .part("word/header2.xml", header("HeadB"))
                                      .rel("rA", test::relType("header"), "header1.xml")
                                      .rel("rB", test::relType("header"), "header2.xml")
                                      .bytes();
        MemorySource src(bytes.data(), bytes.size());
        auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
        test::PdfReader pdf(renderBytes(*doc));
        ASSERT_GE(pdf.pageCount(), 2);
        const bool continuous = std::string(type) == "continuous";
        const auto first = wordOn(pdf, 1, "Head");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Text, "HeadA");
        const int secondsFirstPage = continuous ? 1 : 2;
        // Both types expect "HeadA" on page 1, so the place of "Line0" is what proves that the
        // break was followed: page 1 after a continuous break, page 2 after a page break.
        ASSERT_TRUE(wordOn(pdf, secondsFirstPage, "Line0"));
        // From page 2 on the second section is in effect at the top of each page for both types,
        // so one expectation serves.
        for (int p = 2; p <= pdf.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const auto head = wordOn(pdf, p, "Head");
            ASSERT_TRUE(head);
            EXPECT_EQ(head->Text, "HeadB");
        }
    }
}

}  // namespace
}  // namespace tessaro::render
