// Headers and footers at their distances from the page edges, the body kept between them, and
// the header of each page's kind, on packages read back from the PDF.
#include "render/flow/page_stories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

constexpr double kLetterH = 792;

std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

std::string para(const std::string& content, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + content + "</w:p>";
}

// `n` paragraphs "<prefix>K" without spacing, one line each.
std::string lines(const std::string& prefix, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += para(run(prefix + std::to_string(i)), R"(<w:spacing w:after="0"/>)");
    }
    return out;
}

std::string reference(const char* kind, const char* type, const char* id) {
    return std::string("<w:") + kind + "Reference w:type=\"" + type + "\" r:id=\"" + id + "\"/>";
}

// A Letter sectPr with `refs` and the w:pgMar attributes `margins` (left and right one inch).
std::string sectPr(const std::string& refs, const std::string& margins,
                   const std::string& extra = "") {
    return "<w:sectPr>" + refs + extra + R"(<w:pgSz w:w="12240" w:h="15840"/><w:pgMar )" +
           margins + R"( w:left="1440" w:right="1440"/></w:sectPr>)";
}

// A package whose body is `body` and whose default header and footer hold `header` and
// `footer` (none when empty).
test::DocxBuilder withStories(const std::string& body, const std::string& header,
                              const std::string& footer) {
    auto b = test::DocxBuilder::withBody(body);
    if (!header.empty()) {
        b.part("word/header1.xml", storyPart("hdr", header))
            .rel("rH", test::relType("header"), "header1.xml");
    }
    if (!footer.empty()) {
        b.part("word/footer1.xml", storyPart("ftr", footer))
            .rel("rT", test::relType("footer"), "footer1.xml");
    }
    return b;
}

std::string defaultRefs(bool header, bool footer) {
    return (header ? reference("header", "default", "rH") : "") +
           (footer ? reference("footer", "default", "rT") : "");
}

// The words on `page` whose text starts with `prefix`, top to bottom.
std::vector<test::PdfWord> wordsOn(const test::PdfReader& pdf, int page,
                                   const std::string& prefix) {
    std::vector<test::PdfWord> out;
    for (const auto& w : pdf.words(page)) {
        if (w.Text.rfind(prefix, 0) == 0) out.push_back(w);
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.Box.Y < b.Box.Y; });
    return out;
}

double bottomOf(const test::PdfWord& w) { return w.Box.Y + w.Box.H; }

// Where the header starts, where the footer ends and where the body starts, by the distances
// and margins of w:pgMar and the height of the stories.
TEST(PageStories, HeaderAndFooterStandAtTheirDistances) {
    struct Case {
        const char* name;
        const char* margins;  // w:pgMar attributes but left and right
        int headerLines, footerLines;
        double wantHeadTop, wantFootBottom;
        // Where the body starts: a number, or < 0 for "just below the header's last line".
        double wantBodyTop;
    };
    const Case cases[] = {
        {"distances apart from the margins",
         R"(w:top="2880" w:bottom="1440" w:header="360" w:footer="360")", 1, 1, 18,
         kLetterH - 18, 144},
        {"half an inch when not given", R"(w:top="1440" w:bottom="1440")", 1, 1, 36,
         kLetterH - 36, 72},
        {"a header starting below the top margin pushes the body",
         R"(w:top="1440" w:bottom="1440" w:header="4536" w:footer="709")", 1, 1, 226.8,
         kLetterH - 35.45, -1},
        {"a header taller than the top margin pushes the body",
         R"(w:top="1440" w:bottom="1440" w:header="708" w:footer="708")", 6, 1, 35.4,
         kLetterH - 35.4, -1},
        {"a negative top margin holds the body where it says",
         R"(w:top="-2268" w:bottom="1440" w:header="709" w:footer="709")", 12, 1, 35.45,
         kLetterH - 35.45, 113.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = withStories(lines("Body", 3) + sectPr(defaultRefs(true, true), c.margins),
                                   lines("Head", c.headerLines), lines("Foot", c.footerLines));
        const test::PdfReader pdf(renderPackage(b));
        ASSERT_EQ(pdf.pageCount(), 1);
        const auto head = wordsOn(pdf, 1, "Head");
        const auto foot = wordsOn(pdf, 1, "Foot");
        const auto body = wordsOn(pdf, 1, "Body");
        ASSERT_EQ(head.size(), static_cast<std::size_t>(c.headerLines));
        ASSERT_EQ(foot.size(), static_cast<std::size_t>(c.footerLines));
        ASSERT_EQ(body.size(), 3u);
        EXPECT_NEAR(head.front().Box.Y, c.wantHeadTop, 1.5);
        EXPECT_NEAR(bottomOf(foot.back()), c.wantFootBottom, 1.5);
        if (c.wantBodyTop >= 0) {
            EXPECT_NEAR(body.front().Box.Y, c.wantBodyTop, 1.5);
        } else {
            EXPECT_GE(body.front().Box.Y, bottomOf(head.back()));
            EXPECT_LT(body.front().Box.Y, bottomOf(head.back()) + 4);
        }
    }
}

// Headers and footers taller than the margins: the body runs between them on every page and
// nothing leaves the page; a header that would fill the page leaves the body a quarter of it.
TEST(PageStories, TallStoriesKeepTheBodyBetweenThem) {
    struct Case {
        const char* name;
        int headerLines, footerLines;
        int wantPages;
    };
    const Case cases[] = {
        {"eight lines each", 8, 8, 3},
        {"a footer only", 0, 8, 2},
        {"a header longer than the page", 80, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string margins = R"(w:top="720" w:bottom="720" w:header="720" w:footer="720")";
        const auto b = withStories(
            lines("Body", 80) + sectPr(defaultRefs(c.headerLines > 0, c.footerLines > 0), margins),
            c.headerLines > 0 ? lines("Head", c.headerLines) : "",
            c.footerLines > 0 ? lines("Foot", c.footerLines) : "");
        const test::PdfReader pdf(renderPackage(b));
        EXPECT_EQ(pdf.pageCount(), c.wantPages);
        int bodyLines = 0;
        for (int p = 1; p <= pdf.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const auto body = wordsOn(pdf, p, "Body");
            ASSERT_FALSE(body.empty());
            bodyLines += static_cast<int>(body.size());
            const bool pageTall = c.headerLines >= 20;  // the header itself runs off the page
            for (const auto& w : pageTall ? body : pdf.words(p)) {
                EXPECT_GE(w.Box.Y, 0) << w.Text;
                EXPECT_LE(bottomOf(w), kLetterH) << w.Text;
            }
            const auto head = wordsOn(pdf, p, "Head");
            const auto foot = wordsOn(pdf, p, "Foot");
            if (c.headerLines > 0 && !pageTall) {
                ASSERT_EQ(head.size(), static_cast<std::size_t>(c.headerLines));
                EXPECT_GE(body.front().Box.Y, bottomOf(head.back()));
            }
            if (c.footerLines > 0) {
                ASSERT_EQ(foot.size(), static_cast<std::size_t>(c.footerLines));
                EXPECT_LE(bottomOf(body.back()), foot.front().Box.Y);
                EXPECT_NEAR(bottomOf(foot.back()), kLetterH - 36, 1.5);
            }
            if (pageTall) {
                // The body keeps the bottom quarter of the page (above the half-inch margin).
                EXPECT_GE(body.front().Box.Y, kLetterH * 0.75 - 36 - 2);
            }
        }
        EXPECT_EQ(bodyLines, 80);
    }
}

// A section that starts below another on a page runs on that page above the page's footer,
// which is the earlier section's, and on its own pages above its own.
TEST(PageStories, AContinuousSectionKeepsClearOfThePagesFooter) {
    const std::string margins = R"(w:top="1440" w:bottom="720" w:header="720" w:footer="360")";
    const std::string xml =
        lines("First", 3) + para("", sectPr(reference("footer", "default", "rT"), margins)) +
        lines("Body", 90) +
        sectPr(reference("footer", "default", "rS"), margins, R"(<w:type w:val="continuous"/>)");
    const auto b = test::DocxBuilder::withBody(xml)
                       .part("word/footer1.xml", storyPart("ftr", lines("Tall", 10)))
                       .part("word/footer2.xml", storyPart("ftr", lines("Short", 1)))
                       .rel("rT", test::relType("footer"), "footer1.xml")
                       .rel("rS", test::relType("footer"), "footer2.xml");
    const test::PdfReader pdf(renderPackage(b));
    ASSERT_EQ(pdf.pageCount(), 2);
    const char* footers[] = {"Tall", "Short"};
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const auto body = wordsOn(pdf, p, "Body");
        const auto foot = wordsOn(pdf, p, footers[p - 1]);
        ASSERT_FALSE(body.empty());
        ASSERT_FALSE(foot.empty());
        EXPECT_LE(bottomOf(body.back()), foot.front().Box.Y);
        EXPECT_NEAR(bottomOf(foot.back()), kLetterH - 18, 1.5);
    }
    // The first page's body ends well above where the second page's does.
    EXPECT_LT(bottomOf(wordsOn(pdf, 1, "Body").back()) + 100,
              bottomOf(wordsOn(pdf, 2, "Body").back()));
}

// The header and footer of each page's kind: a kind the section and the sections before it do
// not have shows nothing, never the default ones; a later section without a kind of its own
// shows the earlier section's.
TEST(PageStories, AMissingKindShowsNone) {
    const std::string margins = R"(w:top="1440" w:bottom="1440" w:header="720" w:footer="720")";
    const std::string breakBefore = "<w:pageBreakBefore/>";
    auto pages = [&](int n, int first) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += para(run("Body" + std::to_string(first + i)), i > 0 ? breakBefore : "");
        }
        return out;
    };
    const std::string refs = reference("header", "default", "rD") +
                             reference("footer", "default", "rT");
    struct Case {
        const char* name;
        std::string body;
        const char* settings;
        std::vector<const char*> want;  // header word per page; nullptr: none
    };
    const Case cases[] = {
        {"a title page without a first-page header",
         pages(3, 1) + sectPr(refs, margins, "<w:titlePg/>"), "",
         {nullptr, "HeadDefault", "HeadDefault"}},
        {"even pages without an even header", pages(3, 1) + sectPr(refs, margins),
         "<w:evenAndOddHeaders/>", {"HeadDefault", nullptr, "HeadDefault"}},
        {"a later section takes the earlier one's first-page header",
         pages(2, 1) +
             para("", sectPr(refs + reference("header", "first", "rF"), margins,
                             "<w:titlePg/>")) +
             pages(2, 3) + sectPr("", margins, "<w:titlePg/>"),
         "", {"HeadFirst", "HeadDefault", "HeadFirst", "HeadDefault"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b =
            test::DocxBuilder::withBody(c.body)
                .part("word/header1.xml", storyPart("hdr", para(run("HeadDefault"))))
                .part("word/header2.xml", storyPart("hdr", para(run("HeadFirst"))))
                .part("word/footer1.xml", storyPart("ftr", para(run("FootDefault"))))
                .part("word/settings.xml", std::string("<w:settings ") +
                                               test::DocxBuilder::kNamespaces + ">" +
                                               c.settings + "</w:settings>")
                .rel("rD", test::relType("header"), "header1.xml")
                .rel("rF", test::relType("header"), "header2.xml")
                .rel("rT", test::relType("footer"), "footer1.xml")
                .rel("rS", test::relType("settings"), "settings.xml");
        const test::PdfReader pdf(renderPackage(b));
        ASSERT_EQ(pdf.pageCount(), static_cast<int>(c.want.size()));
        for (int p = 1; p <= pdf.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const auto head = wordsOn(pdf, p, "Head");
            const auto foot = wordsOn(pdf, p, "Foot");
            if (c.want[p - 1] == nullptr) {
                EXPECT_TRUE(head.empty());
                EXPECT_TRUE(foot.empty());  // no first or even footer either
            } else {
                ASSERT_EQ(head.size(), 1u);
                EXPECT_EQ(head.front().Text, c.want[p - 1]);
            }
        }
    }
}

}  // namespace
}  // namespace tessaro::render
