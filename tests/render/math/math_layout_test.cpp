// Equations end to end: OMML read from a package, laid out, drawn, and read back from the PDF
// as glyph positions and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "math_fixture.h"
#include "platform/base/source.h"
#include "platform/base/utf8.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using mathtest::run;
using test::PdfBox;
using test::PdfReader;

struct Glyph {
    char32_t c = 0;
    PdfBox box;
    double cx() const { return box.X + box.W / 2; }
    double cy() const { return box.Y + box.H / 2; }
};

std::string renderBody(const std::string& body, Options opts = fixture::testOptions()) {
    const std::string bytes = test::DocxBuilder::withBody(body).bytes();
    MemorySource source(bytes.data(), bytes.size());
    const auto doc = docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
    return fixture::renderBytes(*doc, std::move(opts));
}

// Every glyph of page 1 with its box, in the order poppler reads them.
std::vector<Glyph> glyphs(const PdfReader& pdf) {
    std::vector<Glyph> out;
    for (const auto& w : pdf.words(1)) {
        std::size_t i = 0;
        for (const PdfBox& box : w.Glyphs) {
            if (i >= w.Text.size()) break;
            const auto [c, len] = text::decodeUtf8At(w.Text, i);
            out.push_back({c, box});
            i += len;
        }
    }
    return out;
}

// The first glyph `c` (the test fails when there is none).
Glyph find(const std::vector<Glyph>& gs, char32_t c) {
    for (const Glyph& g : gs)
        if (g.c == c) return g;
    ADD_FAILURE() << "no glyph U+" << std::hex << static_cast<unsigned>(c);
    return {};
}

std::string display(const std::string& omml) {
    return "<w:p><m:oMathPara><m:oMath>" + omml + "</m:oMath></m:oMathPara></w:p>";
}

const std::string kFraction = "<m:num>" + run("a") + "</m:num><m:den>" + run("b") + "</m:den></m:f>";

// The darkest pixel of the row band between y1 and y2 (points) across x1 to x2, at 4 pixels
// per point: 0 is black, 255 white.
int darkestBetween(const PdfReader& pdf, double x1, double x2, double y1, double y2) {
    constexpr double kScale = 4;
    const test::PdfRaster px = pdf.render(1, 72 * kScale);
    int darkest = 255;
    for (int y = static_cast<int>(y1 * kScale); y <= static_cast<int>(y2 * kScale); ++y)
        for (int x = static_cast<int>(x1 * kScale); x <= static_cast<int>(x2 * kScale); ++x)
            darkest = std::min(darkest, static_cast<int>(px.at(x, y) & 0xFF));
    return darkest;
}

TEST(MathLayout, DisplayFractionStacksNumeratorOverBarOverDenominator) {
    PdfReader pdf(renderBody(display("<m:f>" + kFraction)));
    const auto gs = glyphs(pdf);
    const Glyph a = find(gs, U'a'), b = find(gs, U'b');
    EXPECT_LT(a.cy() + 4, b.cy());            // numerator above the denominator
    EXPECT_NEAR(a.cx(), b.cx(), 0.5);         // both centred on the bar
    EXPECT_NEAR(a.cx(), 595.3 / 2, 2.0);      // the display equation is centred
    // The bar lies between them.
    const double mid = (a.cy() + b.cy()) / 2;
    EXPECT_LT(darkestBetween(pdf, a.cx() - 1, a.cx() + 1, mid - 3, mid + 3), 128);

    PdfReader noBar(renderBody(display(R"(<m:f><m:fPr><m:type m:val="noBar"/></m:fPr>)" + kFraction)));
    const auto ns = glyphs(noBar);
    const Glyph na = find(ns, U'a'), nb = find(ns, U'b');
    EXPECT_LT(na.cy() + 4, nb.cy());
    EXPECT_GT(darkestBetween(noBar, na.cx() - 1, na.cx() + 1, na.box.Y + na.box.H + 0.5,
                             nb.box.Y - 0.5),
              200);
}

TEST(MathLayout, SuperscriptIsRaisedAndSmaller) {
    PdfReader pdf(renderBody(display("<m:sSup><m:e>" + run("x") + "</m:e><m:sup>" + run("2") +
                                     "</m:sup></m:sSup>")));
    const auto gs = glyphs(pdf);
    const Glyph x = find(gs, U'x'), two = find(gs, U'2');
    EXPECT_LT(two.box.H, x.box.H * 0.9);
    EXPECT_LT(two.box.Y + two.box.H, x.box.Y + x.box.H - 2);  // its baseline is raised
    EXPECT_GT(two.box.X, x.box.X);
}

TEST(MathLayout, SumCarriesItsLimitsAboveAndBelow) {
    PdfReader pdf(renderBody(display("<m:nary><m:sub>" + run("k=1") + "</m:sub><m:sup>" + run("n") +
                                     "</m:sup><m:e>" + run("y") + "</m:e></m:nary>")));
    const auto gs = glyphs(pdf);
    const Glyph sum = find(gs, U'\u2211'), n = find(gs, U'n'), eq = find(gs, U'='), y = find(gs, U'y');
    EXPECT_LT(n.cy(), sum.cy() - 5);
    EXPECT_GT(eq.cy(), sum.cy() + 5);
    EXPECT_NEAR(n.cx(), sum.cx(), 1.5);
    EXPECT_NEAR(eq.cx(), sum.cx(), 1.5);
    EXPECT_GT(y.box.X, sum.box.X + sum.box.W - 0.5);
}

// An integral and its limits keep clear of the operands beside them and of each other,
// stacked or at the side.
TEST(MathLayout, IntegralsAndLimitsKeepClearOfTheirNeighbours) {
    for (const char* loc : {"undOvr", "subSup"}) {
        SCOPED_TRACE(loc);
        PdfReader pdf(renderBody(display(
            run("y=") + "<m:nary><m:naryPr><m:chr m:val=\"\u222B\"/><m:limLoc m:val=\"" +
            loc + "\"/></m:naryPr><m:sub>" + run("0") + "</m:sub><m:sup>" + run("9") +
            "</m:sup><m:e>" + run("f") + "</m:e></m:nary>")));
        const auto gs = glyphs(pdf);
        const Glyph eq = find(gs, U'='), in = find(gs, U'\u222B'), lo = find(gs, U'0'),
                    up = find(gs, U'9'), f = find(gs, U'f');
        EXPECT_GE(in.box.X, eq.box.X + eq.box.W + 1);
        for (const Glyph& g : {in, lo, up}) EXPECT_GE(f.box.X, g.box.X + g.box.W + 1);
        // One limit's line (its ascent and descent) below the other: they do not overlap.
        EXPECT_GE(lo.box.Y + lo.box.H - (up.box.Y + up.box.H), up.box.H);
    }
}

TEST(MathLayout, MatrixCellsStandInAGrid) {
    std::string rows;
    const char* cells[3][3] = {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "k"}};
    for (const auto& row : cells) {
        rows += "<m:mr>";
        for (const char* cell : row) rows += "<m:e>" + run(cell) + "</m:e>";
        rows += "</m:mr>";
    }
    PdfReader pdf(renderBody(display("<m:m>" + rows + "</m:m>")));
    const auto gs = glyphs(pdf);
    Glyph at[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) at[i][j] = find(gs, static_cast<char32_t>(cells[i][j][0]));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(cells[i][j]);
            // One baseline per row, one centre per column, rows and columns in order.
            EXPECT_NEAR(at[i][j].box.Y + at[i][j].box.H, at[i][0].box.Y + at[i][0].box.H, 0.5);
            EXPECT_NEAR(at[i][j].cx(), at[0][j].cx(), 0.75);
            if (i > 0) {
                EXPECT_GT(at[i][j].cy(), at[i - 1][j].cy() + 8);
            }
            if (j > 0) {
                EXPECT_GT(at[i][j].box.X, at[i][j - 1].box.X + at[i][j - 1].box.W + 3);
            }
        }
    }
}

TEST(MathLayout, InlineFractionKeepsClearOfTheNextLine) {
    PdfReader pdf(renderBody("<w:p><w:r><w:t xml:space=\"preserve\">see </w:t></w:r><m:oMath><m:f>" +
                             kFraction + "</m:oMath><w:r><w:t xml:space=\"preserve\"> here</w:t></w:r></w:p>" +
                             "<w:p><w:r><w:t>Next</w:t></w:r></w:p>"));
    const auto gs = glyphs(pdf);
    const Glyph a = find(gs, U'a'), b = find(gs, U'b'), next = find(gs, U'N');
    EXPECT_LT(a.cy(), b.cy());
    EXPECT_LE(b.box.Y + b.box.H, next.box.Y + 0.5);
    // The words beside the fraction share its baseline, which is the fraction line.
    const Glyph s = find(gs, U's');
    EXPECT_GT(s.cy(), a.cy());
    EXPECT_LT(s.cy(), b.cy());
}

TEST(MathLayout, RunStylesPickTheDocumentFaces) {
    struct Case {
        const char* name;
        std::string rPr;
        bool bold;
    };
    const Case cases[] = {
        {"bold", R"(<m:sty m:val="b"/>)", true},
        {"bold italic without an italic face", R"(<m:sty m:val="bi"/>)", true},
        {"plain", R"(<m:sty m:val="p"/>)", false},
        {"no style without an italic face", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options opts = fixture::testOptions();
        opts.FontBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
        PdfReader pdf(renderBody(display("<m:r><m:rPr>" + c.rPr + "</m:rPr><m:t>B</m:t></m:r>"), opts));
        bool bold = false;
        for (const auto& f : pdf.fonts()) bold = bold || f.BaseFont.find("Bold") != std::string::npos;
        EXPECT_EQ(bold, c.bold);
    }
}

TEST(MathLayout, EmptyEquationLeavesTheTextAlone) {
    PdfReader pdf(renderBody("<w:p><w:r><w:t xml:space=\"preserve\">left </w:t></w:r><m:oMath/>"
                             "<w:r><w:t>right</w:t></w:r></w:p>"));
    EXPECT_NE(pdf.text(1).find("left right"), std::string::npos);
}

}  // namespace
}  // namespace tessaro::render
