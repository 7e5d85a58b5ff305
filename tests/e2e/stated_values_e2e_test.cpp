// Small documents of charts, equations, imported chunks and metafiles, converted and read back
// from the PDF: values drawn where and as the document states them, drawing kept inside its
// frame, text decoded, and what is too large or too deep costing only itself.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "support/alt_chunk_docx.h"
#include "support/docx_builder.h"
#include "support/metafile_builder.h"
#include "support/pdf_content.h"
#include "support/pdf_reader.h"
#include "support/scratch_dir.h"

// POSIX leaves it to the program to declare this variable; it hands the test's environment to the
// spawned converter.
extern char** environ;

namespace tessaro {
namespace {

// Exceptions from the conversion pass through to the caller, which turns them into a test failure.
std::string convertToPdf(const std::string& docx) {
    MemorySource source(docx.data(), docx.size());
    std::ostringstream out;
    convert::ConvertReader(source, static_cast<std::int64_t>(docx.size()), out, {});
    return out.str();
}

std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// A chart part: `plot` inside c:plotArea, then one category and one value axis.
std::string chartPart(const std::string& plot, const std::string& title = "",
                      const std::string& afterPlot = "") {
    // Without a title the chart says outright that its title is deleted, so a reader has no cause
    // to supply an automatic one.
    const std::string titleXml =
        title.empty() ? "<c:autoTitleDeleted val=\"1\"/>"
                      : "<c:title><c:tx><c:rich><a:p><a:r><a:t>" + title +
                            "</a:t></a:r></a:p></c:rich></c:tx></c:title>";
    // The two axes name each other through ids 1 and 2, so both must change together. `afterPlot`
    // lands beside the plot area, not in it, which is where chart-wide settings such as
    // c:dispBlanksAs belong.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>" +
           titleXml + "<c:plotArea>" + plot +
           "<c:catAx><c:axId val=\"1\"/><c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId "
           "val=\"2\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx></c:plotArea>" +
           afterPlot + "</c:chart></c:chartSpace>";
}

// The points of a cache: "idx=value" pairs, the count first.
std::string points(int count, const std::vector<std::pair<int, std::string>>& pts) {
    // The count may exceed the number of pairs, and an index left out is a blank. For example, a
    // count of 3 with points at 0 and 2 leaves the second category without a value.
    std::string s = "<c:ptCount val=\"" + std::to_string(count) + "\"/>";
    for (const auto& [idx, v] : pts)
        s += "<c:pt idx=\"" + std::to_string(idx) + "\"><c:v>" + v + "</c:v></c:pt>";
    return s;
}

// A series without a name (so no legend), categories A, B, C and the value points given.
std::string series(int count, const std::vector<std::pair<int, std::string>>& values) {
    // The category cache always holds three points, so `count` should be 3 for values and
    // categories to line up.
    return "<c:ser><c:cat><c:strLit>" + points(3, {{0, "A"}, {1, "B"}, {2, "C"}}) +
           "</c:strLit></c:cat><c:val><c:numLit>" + points(count, values) +
           "</c:numLit></c:val></c:ser>";
}

// A document with "Above" over a 360 x 216 pt chart.
std::string chartDocx(const std::string& part) {
    // Extents are in EMU, 12700 to the point: 4572000 / 12700 = 360 and 2743200 / 12700 = 216.
    // `chartFrame` looks for a box of this size, so the two must change together.
    const std::string drawing =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"4572000\" cy=\"2743200\"/>"
        "<wp:docPr id=\"1\" name=\"Chart 1\"/><a:graphic><a:graphicData><c:chart "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdChart\"/>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    return test::DocxBuilder::withBody(para("Above") + drawing)
        .part("word/charts/chart1.xml", part)
        .rel("rIdChart", test::relType("chart"), "charts/chart1.xml")
        .bytes();
}

// The chart's frame, which the shape drawer strokes around the chart's 360 x 216 pt box.
test::PdfBox chartFrame(const test::PdfReader& pdf) {
    // The frame is recognised by size alone, within half a point, and the first match wins. If
    // none matches, the failure is recorded but the caller goes on with an empty box.
    for (const test::PdfPath& p : test::pageDrawing(pdf, 1).Paths)
        if (p.stroked() && std::abs(p.bounds().W - 360) < 0.5 && std::abs(p.bounds().H - 216) < 0.5)
            return p.bounds();
    ADD_FAILURE() << "no chart frame";
    return {};
}

// Pixels (72 per inch) in the first palette colour (4472C4, also lightened or blended with
// the paper) outside the box, or above `above` when that is given.
int bluePixelsOutside(const test::PdfReader& pdf, const test::PdfBox& box, double above = -1) {
    // At 72 pixels per inch one pixel is one point, so pixel positions compare directly with the
    // PDF boxes below.
    const test::PdfRaster page = pdf.render(1);
    int n = 0;
    for (int y = 0; y < page.Height; ++y) {
        for (int x = 0; x < page.Width; ++x) {
            const unsigned c = page.at(x, y);
            const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 255),
                      b = static_cast<int>(c & 255);
            // Greys have equal channels and are skipped. The full colour 4472C4 has r=68, g=114,
            // b=196, giving differences of 128 and 82; mixed half and half with white they are
            // still about 64 and 41, so soft edges and light fills count too.
            if (b - r < 40 || b - g < 20) continue;
            // One pixel of slack on each side keeps an edge that falls between two pixels from
            // counting as outside.
            const bool inside = x >= box.X - 1 && x <= box.X + box.W + 1 && y >= box.Y - 1 &&
                                y <= box.Y + box.H + 1;
            // With the default of -1 the second test cannot hold, as y starts at 0. When `above`
            // is given, blue pixels inside the box but higher than that line count as well.
            if (!inside || y < above) ++n;
        }
    }
    return n;
}

// Matches the fill colour exactly and returns the bounds of any path filled with it, rectangle or
// not, in the order the page lists its paths.
std::vector<test::PdfBox> filledRects(const test::PdfReader& pdf, unsigned rgb) {
    std::vector<test::PdfBox> out;
    for (const test::PdfPath& p : test::pageDrawing(pdf, 1).Paths)
        if (p.filled() && p.FillRgb == rgb) out.push_back(p.bounds());
    return out;
}

// The box of the first glyph `ch` (one ASCII character) on the page.
test::PdfBox glyph(const test::PdfReader& pdf, char ch) {
    // Byte i of the text is paired with glyph i, which holds only while the characters before it
    // in the word take one byte each. The double bound guards words whose two lengths differ.
    for (const test::PdfWord& w : pdf.words(1))
        for (std::size_t i = 0; i < w.Text.size() && i < w.Glyphs.size(); ++i)
            if (w.Text[i] == ch) return w.Glyphs[i];
    ADD_FAILURE() << "no glyph " << ch;
    return {};
}

// The whole word must be equal, so looking for "5" does not stop at a longer label containing that
// digit.
test::PdfBox word(const test::PdfReader& pdf, const std::string& text) {
    for (const test::PdfWord& w : pdf.words(1))
        if (w.Text == text) return w.Box;
    ADD_FAILURE() << "no word " << text;
    return {};
}

double centre(const test::PdfBox& b) { return b.X + b.W / 2; }

// The paragraphs on either side let a test see whether a troublesome equation takes its
// surroundings down with it.
std::string equationDocx(const std::string& omml) {
    return test::DocxBuilder::withBody(para("Before") + "<w:p><m:oMath>" + omml +
                                       "</m:oMath></w:p>" + para("After"))
        .bytes();
}

std::string mrun(const std::string& t) { return "<m:r><m:t>" + t + "</m:t></m:r>"; }

// The document is a function rather than a string so that it is built inside the loop, under the
// trace that names the case.
struct shownCase {
    const char* what;
    std::function<std::string()> docx;
    std::function<void(const test::PdfReader&)> check;
};

TEST(StatedValues, SmallDocumentsReadBackFromThePdf) {
    const std::vector<shownCase> cases = {
        {"points at idx 0 and 2 of three categories land at the first and third",
         [] {
             return chartDocx(chartPart("<c:barChart><c:barDir val=\"col\"/>" +
                                        series(3, {{0, "2"}, {2, "4"}}) + "</c:barChart>"));
         },
         [](const test::PdfReader& pdf) {
             const std::vector<test::PdfBox> bars = filledRects(pdf, 0x4472C4);
             // An assertion in this lambda leaves only the lambda, which is enough to protect the
             // indexing of `bars` below.
             ASSERT_EQ(bars.size(), 2u);
             // Each bar stands under the category label nearest to it.
             const auto nearest = [&](const test::PdfBox& bar) {
                 std::string best;
                 // The start value is larger than any distance on the page, so the first label is
                 // always taken; on a tie the earlier label stays.
                 double distance = 1e9;
                 for (const char* label : {"A", "B", "C"}) {
                     const double d = std::abs(centre(bar) - centre(word(pdf, label)));
                     if (d < distance) distance = d, best = label;
                 }
                 return best;
             };
             // The second bar must stand under C. If values were placed by their position in the
             // list instead of by idx, it would stand under B.
             EXPECT_EQ(nearest(bars[0]), "A");
             EXPECT_EQ(nearest(bars[1]), "C");
             EXPECT_GT(bars[1].H, bars[0].H);
         }},
        {"a zero blank stays inside the chart's box",
         [] {
             // The NaN point counts as a blank, and the zero setting asks for it to be plotted at
             // 0. If the axis starts above 0, that point lies below the plot, and the line to it
             // must be cut off.
             return chartDocx(chartPart("<c:lineChart>" +
                                            series(3, {{0, "5"}, {1, "NaN"}, {2, "6"}}) +
                                            "</c:lineChart>",
                                        "", "<c:dispBlanksAs val=\"zero\"/>"));
         },
         [](const test::PdfReader& pdf) {
             EXPECT_EQ(bluePixelsOutside(pdf, chartFrame(pdf)), 0);
         }},
        {"a large bubble stays inside the chart's box, below its title",
         [] {
             // The title is there to be overrun: the bubble for 10 must be kept clear of it as
             // well as inside the frame.
             return chartDocx(chartPart("<c:bubbleChart>" + series(3, {{0, "1"}, {1, "10"}}) +
                                            "</c:bubbleChart>",
                                        "Bubbles"));
         },
         [](const test::PdfReader& pdf) {
             // The bottom of the title is the upper limit, so blue beside or over the title fails
             // even though it is inside the frame.
             const test::PdfBox title = word(pdf, "Bubbles");
             EXPECT_EQ(bluePixelsOutside(pdf, chartFrame(pdf), title.Y + title.H), 0);
         }},
        {"a 0..5 axis labels its gridlines 0, 1.67, 3.33, 5",
         [] {
             return chartDocx(chartPart("<c:lineChart>" + series(3, {{0, "0"}, {2, "5"}}) +
                                        "</c:lineChart>"));
         },
         [](const test::PdfReader& pdf) {
             const double zero = word(pdf, "0").Y, five = word(pdf, "5").Y;
             // The labels are rounded (5/3 to 1.67 and 10/3 to 3.33), but their gridlines must sit
             // at exact thirds between the labels 0 and 5. Y grows downwards, so `five - zero` is
             // negative and the sum still moves up the page.
             EXPECT_NEAR(word(pdf, "1.67").Y, zero + (five - zero) / 3, 0.5);
             EXPECT_NEAR(word(pdf, "3.33").Y, zero + 2 * (five - zero) / 3, 0.5);
         }},
        {"a c:bar3DChart draws bars",
         [] {
             return chartDocx(chartPart("<c:bar3DChart><c:barDir val=\"col\"/>" +
                                        series(3, {{0, "1"}, {1, "2"}, {2, "3"}}) +
                                        "<c:shape val=\"box\"/></c:bar3DChart>"));
         },
         [](const test::PdfReader& pdf) {
             // Three values must give exactly three paths in the plain palette colour, so a side
             // face drawn in that same colour would break the count. "Chart" occurs in this
             // document only in the drawing's name, so it must not turn up as printed text.
             EXPECT_EQ(filledRects(pdf, 0x4472C4).size(), 3u);
             EXPECT_EQ(pdf.text(1).find("Chart"), std::string::npos) << pdf.text(1);
         }},
        {"parentheses around a fraction span its numerator's top to its denominator's bottom",
         [] {
             // The delimiter states no characters of its own, which in OMML means round
             // parentheses.
             return equationDocx("<m:d><m:e><m:f><m:num>" + mrun("N") + "</m:num><m:den>" +
                                 mrun("D") + "</m:den></m:f></m:e></m:d>");
         },
         [](const test::PdfReader& pdf) {
             const test::PdfBox open = glyph(pdf, '('), close = glyph(pdf, ')');
             const test::PdfBox num = glyph(pdf, 'N'), den = glyph(pdf, 'D');
             for (const test::PdfBox& fence : {open, close}) {
                 // Y grows downwards, so the fence's top must be at or above the numerator's and
                 // its bottom at or below the denominator's.
                 EXPECT_LE(fence.Y, num.Y);
                 EXPECT_GE(fence.Y + fence.H, den.Y + den.H);
             }
         }},
        {"RTF \\u8364? prints the euro sign and caf\\'e9 prints cafe with an acute e",
         [] {
             // 8364 is the decimal code of U+20AC, and the question mark after it is the fallback
             // for readers without Unicode, so it must not be printed. The \'e9 is a byte in code
             // page 1252, where E9 is the acute e.
             return test::altChunkDocx(
                 "a.rtf", "{\\rtf1\\ansi\\ansicpg1252 Price \\u8364? 5, caf\\'e9}");
         },
         [](const test::PdfReader& pdf) {
             EXPECT_NE(pdf.text(1).find("Price \u20AC 5, caf\u00E9"), std::string::npos)
                 << pdf.text(1);
         }},
        {"HTML font color red is red",
         [] {
             return test::altChunkDocx(
                 "a.htm",
                 "<html><body><p><font color=\"red\">Crimson</font> plain</p></body></html>");
         },
         [](const test::PdfReader& pdf) {
             const test::PdfBox w = word(pdf, "Crimson");
             // 288 pixels per inch is four times 72, hence the factor 4 on the word's box. The
             // finer raster gives the thin strokes solid pixels; only pure FF0000 counts, not the
             // blended edges.
             const test::PdfRaster page = pdf.render(1, 288);
             int red = 0;
             for (int y = static_cast<int>(w.Y * 4); y < static_cast<int>((w.Y + w.H) * 4); ++y)
                 for (int x = static_cast<int>(w.X * 4); x < static_cast<int>((w.X + w.W) * 4);
                      ++x)
                     if (page.at(x, y) == 0xFF0000) ++red;
             EXPECT_GT(red, 20);
         }},
        {"a 10,000-deep equation converts with the text around it",
         [] {
             // Boxes add no width, so however many are laid out the text stays on the page.
             std::string omml;
             // Each round opens two elements, so 5000 rounds make the 10,000 levels. A parser or
             // layout that recurses without a limit could run out of stack here.
             for (int i = 0; i < 5000; ++i) omml += "<m:box><m:e>";
             omml += mrun("deepest");
             for (int i = 0; i < 5000; ++i) omml += "</m:e></m:box>";
             return equationDocx(omml);
         },
         [](const test::PdfReader& pdf) {
             const std::string text = pdf.text(1);
             EXPECT_NE(text.find("Before"), std::string::npos) << text;
             EXPECT_NE(text.find("deepest"), std::string::npos) << text;
             EXPECT_NE(text.find("After"), std::string::npos) << text;
         }},
    };
    for (const shownCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pdf;
        // A throw ends the whole test, so later cases do not run, whereas a failed assertion
        // inside `check` lets the loop go on.
        ASSERT_NO_THROW(pdf = convertToPdf(c.docx()));
        c.check(test::PdfReader(pdf));
    }
}

// Metafile bitmaps are decoded where they are drawn, against the conversion's pixel budget:
// four bitmaps of 9000 x 9000 pixels (1.3 GB as pixels) convert in a few hundred megabytes,
// each shown as the placeholder outline, since every one is past the budget.
class LargeMetafiles : public test::ScratchDirTest {};

TEST_F(LargeMetafiles, AreChargedToThePixelBudgetBeforeTheyAreDecoded) {
    using namespace test::metafile;
    constexpr int kSide = 9000;
    // Rows are padded to 32 bits: (9000 + 31) / 32 = 282 words, or 1128 bytes, so the bitmap takes
    // 10,152,000 bytes. All bits are zero, so every pixel uses the first palette entry.
    const std::string bits(std::size_t{(kSide + 31) / 32 * 4} * kSide, '\0');  // 1 bit a pixel
    const std::string emf =
        header(0, 0, kSide, kSide) + stretchDIBits(dibHeader(kSide, kSide, 1, 0, 2, {0, 0xFFFFFF}), bits);
    std::string body = para("Before");
    // The builder starts with an empty body because the loop adds parts and relationships while it
    // is still collecting the body text; the finished document part is set after it.
    test::DocxBuilder docx = test::DocxBuilder::withBody("");
    // The pictures share the same bytes but have separate parts and relationships, so each one is
    // a picture of its own to the converter.
    for (int i = 1; i <= 4; ++i) {
        const std::string id = "rPic" + std::to_string(i);
        body += "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/>"
                "<wp:docPr id=\"" + std::to_string(i) + "\" name=\"p\"/><a:graphic><a:graphicData>"
                "<pic:pic><pic:blipFill><a:blip r:embed=\"" + id + "\"/></pic:blipFill><pic:spPr/>"
                "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
        docx.part("word/media/image" + std::to_string(i) + ".emf", emf)
            .rel(id, test::relType("image"), "media/image" + std::to_string(i) + ".emf");
    }
    body += para("After");
    docx.part("word/document.xml", test::DocxBuilder::documentXml(body));
    const std::string in = write("big.docx", docx.bytes());
    const std::string out = path("big.pdf");

    // The converter runs as its own process so that the peak memory measured is its own and not
    // that of the test program and the documents it has built.
    std::string exe = TESSARO_EXE;
    std::vector<std::string> args = {exe, "-in", in, "-out", out};
    std::vector<char*> argv;
    // These pointers refer into `args`, which must stay alive and unchanged until the spawn. The
    // null entry after them marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number directly instead of setting errno, so 0 is the only
    // success.
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills in the resource usage of that one process, which the memory
    // check at the end reads.
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    // The exit status has a meaning only if the child ended normally, so a crash by signal must
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    test::PdfReader pdf(read(out));
    const std::string text = pdf.text(1);
    EXPECT_NE(text.find("Before"), std::string::npos) << text;
    EXPECT_NE(text.find("After"), std::string::npos) << text;
    // Placeholders are drawn as outlines, so an image in the PDF would mean that a bitmap was
    // decoded after all.
    EXPECT_TRUE(pdf.images().empty()) << "every bitmap is past the budget";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // ru_maxrss is in kilobytes. Sanitizers keep shadow memory and freed blocks of their own.
    EXPECT_LT(usage.ru_maxrss, 300 * 1024) << "peak resident memory in kB";
#endif
}

}  // namespace
}  // namespace tessaro
