// The decoration pass on packages: the page colour, header and footer choice, mirrored
// margins, page numbers that restart, and stories holding page breaks, read back from the PDF.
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

std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

std::string para(const std::string& content, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + content + "</w:p>";
}

// A complex PAGE field whose stored result is "0".
const char* const kPageField =
    R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
    R"(<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>)"
    R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>0</w:t></w:r>)"
    R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";

const char* const kPageBreakBefore = "<w:pageBreakBefore/>";

// A sectPr with the given references and extra children, A4 with one-inch margins, the
// gutter on the left.
std::string sectPr(const std::string& inner) {
    return "<w:sectPr>" + inner +
           R"(<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="2880" )"
           R"(w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="720"/>)"
           "</w:sectPr>";
}

std::string reference(const char* kind, const char* type, const char* id) {
    return std::string("<w:") + kind + "Reference w:type=\"" + type + "\" r:id=\"" + id + "\"/>";
}

// `n` body paragraphs "BodyK", each after the first on a new page.
std::string pages(int n, int first = 1) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += para(run("Body" + std::to_string(first + i)), i > 0 ? kPageBreakBefore : "");
    }
    return out;
}

std::optional<test::PdfWord> wordOn(const test::PdfReader& pdf, int page,
                                    const std::string& prefix) {
    for (const auto& w : pdf.words(page)) {
        if (w.Text.rfind(prefix, 0) == 0) return w;
    }
    return std::nullopt;
}

std::string settings(const std::string& inner) {
    return std::string("<w:settings ") + test::DocxBuilder::kNamespaces + ">" + inner +
           "</w:settings>";
}

// The document's w:background colour fills every page where the settings display background
// shapes (Word writes both when a page colour is chosen).
TEST(DecorationsPackage, PageColourFillsEveryPage) {
    for (const bool displayed : {true, false}) {
        SCOPED_TRACE(displayed);
        const test::PdfReader pdf(renderPackage(
            test::DocxBuilder::withBody("")
                .part("word/document.xml",
                      std::string("<w:document ") + test::DocxBuilder::kNamespaces +
                          R"(><w:background w:color="FFF2CC"/><w:body>)" + pages(3) +
                          "</w:body></w:document>")
                .part("word/settings.xml",
                      settings(displayed ? "<w:displayBackgroundShape/>" : ""))
                .rel("rS", test::relType("settings"), "settings.xml")));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int page = 1; page <= 3; ++page) {
            const auto raster = pdf.render(page, 36);
            EXPECT_EQ(raster.at(1, 1), displayed ? 0xFFF2CCu : 0xFFFFFFu) << page;
            EXPECT_EQ(raster.at(raster.Width - 2, raster.Height - 2),
                      displayed ? 0xFFF2CCu : 0xFFFFFFu)
                << page;
        }
    }
}

TEST(DecorationsPackage, HeaderChoiceAndMirroredMargins) {
    struct Case {
        const char* name;
        const char* sectExtra;     // children of w:sectPr beside the references
        const char* settingsXml;   // children of w:settings
        const char* want[3];       // header word on pages 1-3
        double wantX[3];           // where the header starts
    };
    // Left margin 72 plus a 36-point gutter, right margin 144.
    const Case cases[] = {
        {"first page", "<w:titlePg/>", "", {"HeadFirst", "HeadDefault", "HeadDefault"},
         {108, 108, 108}},
        {"even and odd", "", "<w:evenAndOddHeaders/>", {"HeadDefault", "HeadEven", "HeadDefault"},
         {108, 108, 108}},
        {"even and odd, mirrored", "<w:mirrorMargins/>", "<w:evenAndOddHeaders/>",
         {"HeadDefault", "HeadEven", "HeadDefault"}, {108, 144, 108}},
        {"mirrored by the settings", "", "<w:mirrorMargins/>",
         {"HeadDefault", "HeadDefault", "HeadDefault"}, {108, 144, 108}},
        {"mirroring switched off in the settings", "", R"(<w:mirrorMargins w:val="0"/>)",
         {"HeadDefault", "HeadDefault", "HeadDefault"}, {108, 108, 108}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refs = reference("header", "default", "rD") +
                                 reference("header", "first", "rF") +
                                 reference("header", "even", "rE") +
                                 reference("footer", "default", "rT") +
                                 reference("footer", "first", "rT") +
                                 reference("footer", "even", "rT");
        auto b = test::DocxBuilder::withBody(pages(3) + sectPr(refs + c.sectExtra))
                     .part("word/header1.xml", storyPart("hdr", para(run("HeadDefault"))))
                     .part("word/header2.xml", storyPart("hdr", para(run("HeadFirst"))))
                     .part("word/header3.xml", storyPart("hdr", para(run("HeadEven"))))
                     .part("word/footer1.xml", storyPart("ftr", para(run("Foot"))))
                     .part("word/settings.xml", settings(c.settingsXml))
                     .rel("rD", test::relType("header"), "header1.xml")
                     .rel("rF", test::relType("header"), "header2.xml")
                     .rel("rE", test::relType("header"), "header3.xml")
                     .rel("rT", test::relType("footer"), "footer1.xml")
                     .rel("rS", test::relType("settings"), "settings.xml");
        // A mirrored even page moves the body's, the header's and the footer's text box.
        test::PdfReader pdf(renderPackage(b));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            SCOPED_TRACE(p);
            const auto head = wordOn(pdf, p, "Head");
            const auto foot = wordOn(pdf, p, "Foot");
            const auto body = wordOn(pdf, p, "Body");
            ASSERT_TRUE(head && foot && body);
            EXPECT_EQ(head->Text, c.want[p - 1]);
            EXPECT_NEAR(head->Box.X, c.wantX[p - 1], 1.5);
            EXPECT_NEAR(foot->Box.X, c.wantX[p - 1], 1.5);
            EXPECT_NEAR(body->Box.X, c.wantX[p - 1], 1.5);
        }
    }
}

TEST(DecorationsPackage, SectionRestartsPageNumbersAtTen) {
    // Section 1: two pages; section 2: two pages numbered from 10; one footer shows PAGE.
    const std::string refs = reference("footer", "default", "rT");
    const std::string body = pages(2) + para("", sectPr(refs)) +
                             pages(2, 3) +
                             sectPr(refs + R"(<w:pgNumType w:start="10"/>)");
    const auto b = test::DocxBuilder::withBody(body)
                       .part("word/footer1.xml",
                             storyPart("ftr", para(run("Page ") + kPageField)))
                       .rel("rT", test::relType("footer"), "footer1.xml");
    test::PdfReader pdf(renderPackage(b));
    ASSERT_EQ(pdf.pageCount(), 4);
    const char* want[] = {"Page 1", "Page 2", "Page 10", "Page 11"};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NE(pdf.text(p).find(want[p - 1]), std::string::npos) << pdf.text(p);
    }
}

// A header drawn on many pages: its plain paragraphs are built once and placed on every page,
// while the paragraphs with page fields show each page's own values, also where sections
// restart or continue the numbering.
TEST(DecorationsPackage, PlainAndFieldParagraphsOfAHeaderOnEveryPage) {
    const std::string refs = reference("header", "default", "rH");
    const std::string sectionPages =
        R"(<w:fldSimple w:instr=" SECTIONPAGES "><w:r><w:t>0</w:t></w:r></w:fldSimple>)";
    const std::string body = pages(2) + para("", sectPr(refs)) + pages(3, 3) +
                             para("", sectPr(refs + R"(<w:pgNumType w:start="10"/>)")) +
                             pages(2, 6) + sectPr(refs);
    const auto b =
        test::DocxBuilder::withBody(body)
            .part("word/header1.xml",
                  storyPart("hdr", para(run("Plain head")) + para(run("No") + kPageField) +
                                       para(run("Of") + sectionPages) + para(run("Plain tail"))))
            .rel("rH", test::relType("header"), "header1.xml");
    test::PdfReader pdf(renderPackage(b));
    ASSERT_EQ(pdf.pageCount(), 7);
    const char* number[] = {"No1", "No2", "No10", "No11", "No12", "No13", "No14"};
    const char* count[] = {"Of2", "Of2", "Of3", "Of3", "Of3", "Of2", "Of2"};
    std::optional<test::PdfWord> firstHead;
    for (int p = 1; p <= 7; ++p) {
        SCOPED_TRACE(p);
        const auto no = wordOn(pdf, p, "No");
        const auto of = wordOn(pdf, p, "Of");
        ASSERT_TRUE(no && of);
        EXPECT_EQ(no->Text, number[p - 1]);
        EXPECT_EQ(of->Text, count[p - 1]);
        // The plain paragraphs stand where they stood on the first page.
        const auto head = wordOn(pdf, p, "head");
        const auto tail = wordOn(pdf, p, "tail");
        ASSERT_TRUE(head && tail);
        if (!firstHead) firstHead = head;
        EXPECT_DOUBLE_EQ(head->Box.X, firstHead->Box.X);
        EXPECT_DOUBLE_EQ(head->Box.Y, firstHead->Box.Y);
        EXPECT_GT(tail->Box.Y, of->Box.Y);
    }
}

// A header that reads the same on every page is stored in the file once, however many pages
// show it (its links still on each page), while a footer with a PAGE field shows each page's
// own number.
TEST(DecorationsPackage, SameHeaderOnManyPagesIsStoredOnce) {
    std::string words;
    for (int i = 0; i < 300; ++i) words += "w" + std::to_string(i) + " ";
    const std::string header =
        para(run(words)) +
        para(R"(<w:hyperlink w:anchor="Target"><w:r><w:t>Jump</w:t></w:r></w:hyperlink>)");
    const auto render = [&](int n, bool withHeader) {
        const std::string refs = (withHeader ? reference("header", "default", "rH") : "") +
                                 reference("footer", "default", "rT");
        const std::string body =
            para(R"(<w:bookmarkStart w:id="1" w:name="Target"/>)" + run("Aim") +
                 R"(<w:bookmarkEnd w:id="1"/>)") +
            pages(n) + sectPr(refs);
        auto b = test::DocxBuilder::withBody(body)
                     .part("word/header1.xml", storyPart("hdr", header))
                     .part("word/footer1.xml", storyPart("ftr", para(run("Page ") + kPageField)))
                     .rel("rH", test::relType("header"), "header1.xml")
                     .rel("rT", test::relType("footer"), "footer1.xml");
        return renderPackage(b);
    };
    const std::string many = render(40, true);
    // What the header adds to the file on 40 pages, against what it adds on 2.
    const auto added = [&](int n) {
        return static_cast<double>(render(n, true).size()) -
               static_cast<double>(render(n, false).size());
    };
    EXPECT_LT(added(40), 2 * added(2));

    test::PdfReader pdf(many);
    ASSERT_EQ(pdf.pageCount(), 40);
    for (const int p : {1, 2, 39, 40}) {
        SCOPED_TRACE(p);
        const std::string text = pdf.text(p);
        EXPECT_NE(text.find("w0 w1"), std::string::npos) << text;
        EXPECT_NE(text.find("w299"), std::string::npos) << text;
        const auto lines = pdf.lines(p);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Page " + std::to_string(p)), lines.end())
            << text;
    }
    int jumps = 0;
    for (const auto& link : pdf.links()) jumps += link.Dest == "Target" ? 1 : 0;
    EXPECT_EQ(jumps, 40);
}

TEST(DecorationsPackage, PageBreaksInHeadersAndFootersAddNoPages) {
    struct Case {
        const char* name;
        std::string story;
    };
    const Case cases[] = {
        {"a page break run",
         para(run("Head") + R"(<w:r><w:br w:type="page"/></w:r>)" + run("After"))},
        {"page break before", para(run("Head")) + para(run("After"), kPageBreakBefore)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refs =
            reference("header", "default", "rH") + reference("footer", "default", "rT");
        const auto b = test::DocxBuilder::withBody(pages(3) + sectPr(refs))
                           .part("word/header1.xml", storyPart("hdr", c.story))
                           .part("word/footer1.xml", storyPart("ftr", c.story))
                           .rel("rH", test::relType("header"), "header1.xml")
                           .rel("rT", test::relType("footer"), "footer1.xml");
        test::PdfReader pdf(renderPackage(b));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            SCOPED_TRACE(p);
            const std::string text = pdf.text(p);
            EXPECT_NE(text.find("Body" + std::to_string(p)), std::string::npos) << text;
            EXPECT_NE(text.find("After"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace tessaro::render
