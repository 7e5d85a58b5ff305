// Framed paragraphs, floating pictures and the lines wrapped beside them, read back from the
// PDF; and the band arithmetic on its own.
#include "render/flow/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "render/package_fixture.h"
#include "support/render_harness.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// US Letter with one-inch margins: the text box runs from x 72 to 540, from y 72 down.
constexpr const char* kSectPr =
    R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" )"
    R"(w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr>)";

constexpr double kEmuPerPt = 12700;

std::string words(const std::string& stem, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " " : "") + stem + std::to_string(i);
    return out;
}

std::string run(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

std::string emu(double pt) { return std::to_string(static_cast<long>(pt * kEmuPerPt)); }

// A wp:posOffset of `pt` points, or a wp:align.
std::string offset(double pt) { return "<wp:posOffset>" + emu(pt) + "</wp:posOffset>"; }
std::string align(const std::string& a) { return "<wp:align>" + a + "</wp:align>"; }

// An anchored picture run of w x h points showing relationship rIdPic, placed by `positionH`
// and `positionV` (the whole wp:positionH and wp:positionV elements, or nothing), wrapped by
// `wrap` (the wrap element).
std::string pictureAt(double w, double h, const std::string& positionH,
                      const std::string& positionV, const std::string& wrap,
                      bool behind = false,
                      const std::string& graphic = "<pic:pic><pic:blipFill><a:blip "
                                                   "r:embed=\"rIdPic\"/></pic:blipFill>"
                                                   "<pic:spPr/></pic:pic>") {
    return std::string("<w:r><w:drawing><wp:anchor simplePos=\"0\" behindDoc=\"") +
           (behind ? "1" : "0") + "\"><wp:simplePos x=\"0\" y=\"0\"/>" + positionH + positionV +
           "<wp:extent cx=\"" + emu(w) + "\" cy=\"" + emu(h) + "\"/>" + wrap +
           "<wp:docPr id=\"1\" name=\"pic\"/><a:graphic><a:graphicData>" + graphic +
           "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
}

// A blue rectangle without an outline, as a DrawingML shape.
const char* const kBlueShape =
    "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"0000FF\"/>"
    "</a:solidFill><a:ln><a:noFill/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>";

std::string positionH(const std::string& from, const std::string& place) {
    return "<wp:positionH relativeFrom=\"" + from + "\">" + place + "</wp:positionH>";
}
std::string positionV(const std::string& from, const std::string& place) {
    return "<wp:positionV relativeFrom=\"" + from + "\">" + place + "</wp:positionV>";
}

// A picture placed from its column by `position` (a wp:align or wp:posOffset) and at the top
// of its paragraph.
std::string anchoredPicture(double w, double h, const std::string& position,
                            const std::string& wrap, bool behind = false) {
    return pictureAt(w, h, positionH("column", position), positionV("paragraph", offset(0)),
                     wrap, behind);
}

// A package whose body is `body` (a Letter section appended) with a solid blue picture rIdPic.
test::DocxBuilder withPicture(const std::string& body) {
    image::Picture blue;
    blue.Width = blue.Height = 8;
    for (int i = 0; i < 64; ++i) blue.Rgba.insert(blue.Rgba.end(), {0, 0, 255, 255});
    return test::DocxBuilder::withBody(body + kSectPr)
        .rel("rIdPic", test::relType("image"), "media/blue.png")
        .part("word/media/blue.png", image::encodePng(blue));
}

std::optional<test::PdfWord> find(const std::vector<test::PdfWord>& ws, const std::string& text) {
    for (const auto& w : ws) {
        if (w.Text == text) return w;
    }
    return std::nullopt;
}

// The words whose text starts with `stem`, in reading order.
std::vector<test::PdfWord> wordsOf(const std::vector<test::PdfWord>& ws, const std::string& stem) {
    std::vector<test::PdfWord> out;
    for (const auto& w : ws) {
        if (w.Text.rfind(stem, 0) == 0) out.push_back(w);
    }
    return out;
}

// The left edge of the first word of each line (words grouped by their top).
std::vector<std::pair<double, double>> lineStarts(const std::vector<test::PdfWord>& ws) {
    std::vector<std::pair<double, double>> out;  // (top, left)
    for (const auto& w : ws) {
        const auto sameLine = [&](const auto& line) { return std::abs(line.first - w.Box.Y) < 1; };
        auto it = std::find_if(out.begin(), out.end(), sameLine);
        if (it == out.end()) {
            out.emplace_back(w.Box.Y, w.Box.X);
        } else {
            it->second = std::min(it->second, w.Box.X);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Frames, SquareWrapNarrowsTheLinesBesideThePicture) {
    struct Case {
        const char* name;
        const char* align;
        double wantLeft, wantRight;  // the text's extent beside the picture
    };
    // A 144-point picture; text keeps 6 points off it.
    const Case cases[] = {
        {"left", "left", 72 + 144 + 6, 540},
        {"right", "right", 72, 540 - 144 - 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            "<w:p>" +
            anchoredPicture(144, 144, std::string("<wp:align>") + c.align + "</wp:align>",
                            "<wp:wrapSquare wrapText=\"bothSides\"/>") +
            run(words("w", 300)) + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        const auto ws = wordsOf(pdf.words(1), "w");
        ASSERT_GT(ws.size(), 100u);
        bool below = false;
        for (const auto& w : ws) {
            if (w.Box.Y + w.Box.H <= 72 + 144) {
                EXPECT_GE(w.Box.X, c.wantLeft - 0.5) << w.Text;
                EXPECT_LE(w.Box.X + w.Box.W, c.wantRight + 0.5) << w.Text;
            } else if (w.Box.Y >= 72 + 144) {
                below = true;
            }
        }
        ASSERT_TRUE(below);
        // Below the picture the lines use the whole width again.
        const auto starts = lineStarts(ws);
        EXPECT_NEAR(starts.back().second, 72, 1);
        double widest = 0;
        for (const auto& w : ws) {
            if (w.Box.Y > 72 + 144) widest = std::max(widest, w.Box.X + w.Box.W);
        }
        EXPECT_GT(widest, 500);
    }
}

// Two pictures in one paragraph, one at each side of the column: every line beside them keeps
// clear of both. Where the room between them is narrower than a word, the words go below them
// instead of being cut into letters.
TEST(Frames, LinesKeepClearOfFloatsAtBothSides) {
    struct Case {
        const char* name;
        double width;         // of each picture
        bool wordsBetween;    // whether any word stands between them
    };
    const Case cases[] = {
        {"room between", 144, true},
        {"less than a word between", 222, false},  // 12 points, narrower than "w10"
    };
    constexpr double kHeight = 144;
    const std::string wrap = "<wp:wrapSquare wrapText=\"bothSides\"/>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "<w:p>" + anchoredPicture(c.width, kHeight, align("left"), wrap) +
                                 anchoredPicture(c.width, kHeight, align("right"), wrap) +
                                 run(words("w", 200)) + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        const auto ws = wordsOf(pdf.words(1), "w");
        ASSERT_GT(ws.size(), 100u);
        const double gapLeft = 72 + c.width + 6, gapRight = 540 - c.width - 6;
        bool between = false;
        for (const auto& w : ws) {
            EXPECT_GE(w.Box.X, 72 - 0.5) << w.Text;
            if (w.Box.Y >= 72 + kHeight) continue;  // below both
            between = true;
            EXPECT_GE(w.Box.X, gapLeft - 0.5) << w.Text;
            EXPECT_LE(w.Box.X + w.Box.W, gapRight + 0.5) << w.Text;
        }
        EXPECT_EQ(between, c.wordsBetween);
        if (!c.wordsBetween) {
            const auto first = find(pdf.words(1), "w0");
            ASSERT_TRUE(first);
            EXPECT_NEAR(first->Box.Y, 72 + kHeight, 3);
            EXPECT_NEAR(first->Box.X, 72, 0.5);
        }
    }
}

TEST(Frames, TightWrapFollowsTheOutline) {
    // A diamond over a 144-point picture at the left: the lines move out as the diamond widens
    // and back in below its middle.
    const std::string wrap =
        "<wp:wrapTight wrapText=\"bothSides\"><wp:wrapPolygon edited=\"0\">"
        "<wp:start x=\"10800\" y=\"0\"/><wp:lineTo x=\"21600\" y=\"10800\"/>"
        "<wp:lineTo x=\"10800\" y=\"21600\"/><wp:lineTo x=\"0\" y=\"10800\"/>"
        "<wp:lineTo x=\"10800\" y=\"0\"/></wp:wrapPolygon></wp:wrapTight>";
    const std::string body =
        "<w:p>" + anchoredPicture(144, 144, "<wp:align>left</wp:align>", wrap) +
        run(words("w", 300)) + "</w:p>";
    test::PdfReader pdf(renderPackage(withPicture(body)));
    const auto starts = lineStarts(wordsOf(pdf.words(1), "w"));
    ASSERT_GT(starts.size(), 12u);
    double middle = 0;
    for (const auto& [top, left] : starts) {
        if (top < 72 + 144) middle = std::max(middle, left);
    }
    // Widest near the middle: the diamond's right corner (216) plus the gap.
    EXPECT_NEAR(middle, 216 + 6, 2);
    EXPECT_LT(starts.front().second, middle - 40);  // the first line sits near the top corner
    // A line near the bottom corner starts further left than the middle ones.
    double nearBottom = 0;
    for (const auto& [top, left] : starts) {
        if (top > 72 + 144 - 20 && top < 72 + 144) nearBottom = left;
    }
    EXPECT_GT(nearBottom, 72);
    EXPECT_LT(nearBottom, middle - 20);
}

TEST(Frames, TopAndBottomKeepsTheSidesClear) {
    // A 144-point picture wrapped top and bottom in a paragraph of three lines' words,
    // placed from the paragraph's top or given no place (a line of its own where it stands).
    // No word stands beside it: each is above it or below it, the word carried onto a line
    // that has no room going below it with that line.
    struct Case {
        const char* name;
        std::string place;
        double top;       // the picture's; 0: below the words before it
        bool firstBelow;  // the paragraph's first word
    };
    const Case cases[] = {
        {"at its paragraph's top", positionH("column", offset(0)) + positionV("paragraph", offset(0)),
         72, true},
        {"a line's room below its paragraph's top",
         positionH("column", offset(0)) + positionV("paragraph", offset(20)), 92, false},
        {"given no place", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "<w:p>" + run(words("b", 60) + " ") +
                                 pictureAt(144, 144, c.place, "", "<wp:wrapTopAndBottom/>") +
                                 run("After") + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        const auto ws = pdf.words(1);
        const auto first = find(ws, "b0");
        const auto last = find(ws, "b59");
        const auto after = find(ws, "After");
        ASSERT_TRUE(first && last && after);
        const auto raster = pdf.render(1);
        int top = 60;
        while (top < 400 && raster.at(74, top) != 0x0000FFu) ++top;
        if (c.top > 0) {
            EXPECT_NEAR(top, c.top, 1);
        } else {
            EXPECT_GE(top, last->Box.Y + last->Box.H - 0.5);
        }
        for (const auto& w : ws) {
            const bool above = w.Box.Y + w.Box.H <= top + 1;
            const bool below = w.Box.Y >= top + 144 - 1;
            EXPECT_TRUE(above || below) << w.Text << " at " << w.Box.Y;
        }
        EXPECT_EQ(first->Box.Y >= top + 144 - 1, c.firstBelow);
        EXPECT_GE(after->Box.Y, top + 144 - 1);
        // The first line below the picture is a whole one, not the carried word alone.
        double firstBelow = 1e9, reach = 0;
        for (const auto& w : ws)
            if (w.Box.Y >= top + 144 - 1) firstBelow = std::min(firstBelow, w.Box.Y);
        for (const auto& w : ws)
            if (std::abs(w.Box.Y - firstBelow) < 1) reach = std::max(reach, w.Box.X + w.Box.W);
        if (c.top > 0) {
            EXPECT_GT(reach, 400);
        }
    }
}

TEST(Frames, PictureWrappedTopAndBottomStartsAtTheTopOfItsLine) {
    // A paragraph that is only the picture: the picture is where its line starts (no empty
    // line above it), and the next paragraph follows below the paragraph.
    struct Case {
        const char* name;
        std::string place;
    };
    const Case cases[] = {
        {"placed from its paragraph", positionH("column", align("left")) +
                                          positionV("paragraph", offset(0))},
        {"given no place", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "<w:p>" + run("First") + "</w:p><w:p>" +
                                 pictureAt(100, 50, c.place, "", "<wp:wrapTopAndBottom/>") +
                                 "</w:p><w:p>" + run("Next") + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        const auto ws = pdf.words(1);
        const auto first = find(ws, "First");
        const auto next = find(ws, "Next");
        ASSERT_TRUE(first && next);
        const auto raster = pdf.render(1);
        int top = 0;
        while (top < 300 && raster.at(80, top) != 0x0000FFu) ++top;
        EXPECT_NEAR(top, 72 + 13.2, 1.5);  // right below the first paragraph's line
        // The picture's paragraph keeps its own (empty) line below the picture.
        EXPECT_NEAR(next->Box.Y, top + 50 + 13.2, 2);
    }
}

// Whether the blue picture covers the box at (x, y) of w x h points: blue just inside its
// corners, not just outside them (where they are on the page).
void expectBlueBox(const test::PdfRaster& raster, double x, double y, double w, double h) {
    const auto blue = [&](double px, double py) {
        if (px < 0 || py < 0 || px >= raster.Width || py >= raster.Height) return false;
        return raster.at(static_cast<int>(px), static_cast<int>(py)) == 0x0000FFu;
    };
    EXPECT_TRUE(blue(x + 2, y + 2)) << x << "," << y;
    EXPECT_TRUE(blue(x + w - 2, y + h - 2)) << x << "," << y;
    EXPECT_FALSE(blue(x - 2, y + 2)) << x << "," << y;
    EXPECT_FALSE(blue(x + 2, y - 2)) << x << "," << y;
    EXPECT_FALSE(blue(x + w + 2, y + h - 2)) << x << "," << y;
    EXPECT_FALSE(blue(x + w - 2, y + h + 2)) << x << "," << y;
}

// A blue VML rectangle, not outlined, with the style `style`.
std::string vmlRect(const std::string& style, const std::string& wrap = "") {
    return "<w:r><w:pict><v:rect style=\"" + style +
           "\" fillcolor=\"#0000ff\" stroked=\"f\">" + wrap + "</v:rect></w:pict></w:r>";
}

TEST(Frames, ObjectsStandWhereTheirReferenceSays) {
    // A 60 x 40 picture (or VML rectangle) in the first paragraph of a Letter page with
    // one-inch margins, after a line "a".
    struct Case {
        const char* name;
        std::string object;
        double x, y;
    };
    const auto at = [](const std::string& fromH, const std::string& h, const std::string& fromV,
                       const std::string& v) {
        return pictureAt(60, 40, positionH(fromH, h), positionV(fromV, v), "<wp:wrapNone/>");
    };
    const Case cases[] = {
        {"100, 100 from the page's corner", at("page", offset(100), "page", offset(100)), 100,
         100},
        {"a shape 100, 100 from the page's corner",
         pictureAt(60, 40, positionH("page", offset(100)), positionV("page", offset(100)),
                   "<wp:wrapNone/>", false, kBlueShape),
         100, 100},
        {"at the margins' far corner", at("margin", align("right"), "margin", align("bottom")),
         540 - 60, 720 - 40},
        {"in the margins' middle", at("margin", align("center"), "margin", align("center")),
         72 + (468 - 60) / 2.0, 72 + (648 - 40) / 2.0},
        {"from the column and the paragraph",
         at("column", offset(36), "paragraph", offset(24)), 72 + 36, 72 + 24},
        {"from the line it stands on", at("column", offset(0), "line", offset(0)), 72,
         72 + 13.2},
        {"from the character it stands at", at("character", offset(10), "line", offset(5)),
         72 + 10, 72 + 13.2 + 5},
        {"in the right and top margins",
         at("rightMargin", align("left"), "topMargin", align("top")), 540, 0},
        {"inside (left on an odd page) and bottom margins",
         at("insideMargin", align("right"), "bottomMargin", align("top")), 12, 720},
        {"outside (right on an odd page)",
         at("outsideMargin", align("left"), "page", offset(200)), 540, 200},
        {"VML from the page's corner",
         vmlRect("position:absolute;margin-left:100pt;margin-top:100pt;width:60pt;height:40pt;"
                 "mso-position-horizontal-relative:page;mso-position-vertical-relative:page"),
         100, 100},
        {"VML centred on the margins",
         vmlRect("position:absolute;width:60pt;height:40pt;mso-position-horizontal:center;"
                 "mso-position-horizontal-relative:margin;mso-position-vertical:bottom;"
                 "mso-position-vertical-relative:margin"),
         72 + (468 - 60) / 2.0, 720 - 40},
        {"VML from the text", vmlRect("position:absolute;margin-left:10pt;margin-top:20pt;"
                                      "width:60pt;height:40pt"),
         82, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            "<w:p>" + run("a") + "<w:r><w:br/></w:r>" + c.object + run("b") + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        expectBlueBox(pdf.render(1), c.x, c.y, 60, 40);
    }
}

TEST(Frames, SquareWrapBesideAnOffsetPicture) {
    // A 144-point picture 36 points below its paragraph's top: the lines above it keep the
    // whole width, the lines beside it keep off its side (the wider one), and the lines below
    // it have the whole width again.
    struct Case {
        const char* name;
        double x;                    // the picture's offset from the column's edge
        double wantLeft, wantRight;  // the text's extent beside the picture
    };
    const Case cases[] = {
        {"at the column's left", 0, 72 + 144 + 6, 540},
        {"at the column's right", 468 - 144, 72, 540 - 144 - 6},
    };
    const double top = 72 + 36, bottom = top + 144;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            "<w:p>" + run(words("w", 60)) +
            pictureAt(144, 144, positionH("column", offset(c.x)),
                      positionV("paragraph", offset(36)),
                      "<wp:wrapSquare wrapText=\"bothSides\"/>") +
            run(words("v", 300)) + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        expectBlueBox(pdf.render(1), 72 + c.x, top, 144, 144);
        auto ws = pdf.words(1);
        std::erase_if(ws, [](const test::PdfWord& w) { return w.Text.size() < 2; });
        ASSERT_GT(ws.size(), 200u);
        double aboveLeft = 1e9, aboveRight = 0, belowLeft = 1e9, belowRight = 0;
        for (const auto& w : ws) {
            if (w.Box.Y + w.Box.H <= top) {
                aboveLeft = std::min(aboveLeft, w.Box.X);
                aboveRight = std::max(aboveRight, w.Box.X + w.Box.W);
            } else if (w.Box.Y < bottom) {
                EXPECT_GE(w.Box.X, c.wantLeft - 0.5) << w.Text;
                EXPECT_LE(w.Box.X + w.Box.W, c.wantRight + 0.5) << w.Text;
            } else {
                belowLeft = std::min(belowLeft, w.Box.X);
                belowRight = std::max(belowRight, w.Box.X + w.Box.W);
            }
        }
        EXPECT_NEAR(aboveLeft, 72, 1);
        EXPECT_GT(aboveRight, 500);
        EXPECT_NEAR(belowLeft, 72, 1);
        EXPECT_GT(belowRight, 500);
    }
}

// Whether some pixel of the box is nearly black (text drawn on top).
bool darkIn(const test::PdfRaster& raster, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned px = raster.at(x, y);
            if (((px >> 16) & 0xFF) < 80 && ((px >> 8) & 0xFF) < 80 && (px & 0xFF) < 80) {
                return true;
            }
        }
    }
    return false;
}

TEST(Frames, BehindTextLiesBeneathTheText) {
    struct Case {
        const char* name;
        bool behind;
        bool wantTextVisible;
    };
    const Case cases[] = {{"behind the text", true, true}, {"in front of the text", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The paragraph before the picture's own is drawn first: only a picture put beneath the
        // page's content can lie under it. The picture is pulled up over it.
        const std::string body =
            "<w:p><w:r><w:rPr><w:sz w:val=\"72\"/></w:rPr><w:t>MMMM</w:t></w:r></w:p><w:p>" +
            std::string("<w:r><w:drawing><wp:anchor simplePos=\"0\" behindDoc=\"") +
            (c.behind ? "1" : "0") +
            "\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\">"
            "<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom="
            "\"paragraph\"><wp:posOffset>-1016000</wp:posOffset></wp:positionV>"
            "<wp:extent cx=\"2540000\" cy=\"1016000\"/><wp:wrapNone/><wp:docPr id=\"1\" "
            "name=\"pic\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip "
            "r:embed=\"rIdPic\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData>"
            "</a:graphic></wp:anchor></w:drawing></w:r>" +
            run("after") + "</w:p>";
        test::PdfReader pdf(renderPackage(withPicture(body)));
        // The picture spans x 72-272 and y 35.2-115.2; the 36-point line above its paragraph
        // runs from y 72 to 115.2, its glyphs from about 80 to 106 and x 72 to 192.
        const auto raster = pdf.render(1);
        EXPECT_EQ(raster.at(72 + 190, 60), 0x0000FFu);  // the picture, beside the text
        EXPECT_EQ(darkIn(raster, 72, 80, 72 + 120, 106), c.wantTextVisible);
    }
}

TEST(Frames, PictureBehindTheTextLiesAboveThePageColour) {
    const std::string body =
        "<w:p>" +
        anchoredPicture(144, 72, "<wp:posOffset>0</wp:posOffset>", "<wp:wrapNone/>", true) +
        run("Text") + "</w:p>";
    auto doc = parsePackage(withPicture(body));
    ASSERT_EQ(doc->Sections.size(), 1u);
    doc->Sections[0].BackgroundColor = "FF0000";
    doc->Settings.DisplayBackgroundShape = true;
    test::PdfReader pdf(renderBytes(*doc));
    const auto raster = pdf.render(1);
    EXPECT_EQ(raster.at(5, 5), 0xFF0000u);
    EXPECT_EQ(raster.at(72 + 140, 72 + 60), 0x0000FFu);
}

TEST(Frames, WatermarkInTheHeaderLiesBeneathTheBody) {
    // A header picture behind the text, reaching down over the body's first line.
    const std::string header = storyPart(
        "hdr", "<w:p>" + std::string("<w:r><w:drawing><wp:anchor simplePos=\"0\" "
                                     "behindDoc=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
                                     "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0"
                                     "</wp:posOffset></wp:positionH><wp:positionV "
                                     "relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset>"
                                     "</wp:positionV><wp:extent cx=\"5080000\" cy=\"2540000\"/>"
                                     "<wp:wrapNone/><wp:docPr id=\"1\" name=\"pic\"/><a:graphic>"
                                     "<a:graphicData><pic:pic><pic:blipFill><a:blip "
                                     "r:embed=\"rIdPic\"/></pic:blipFill><pic:spPr/></pic:pic>"
                                     "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>"
                                     "</w:p>"));
    const std::string body =
        "<w:p><w:r><w:rPr><w:sz w:val=\"72\"/></w:rPr><w:t>MMMM</w:t></w:r></w:p>"
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/><w:pgSz w:w=\"12240\" "
        "w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
        "w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";
    image::Picture blue;
    blue.Width = blue.Height = 8;
    for (int i = 0; i < 64; ++i) blue.Rgba.insert(blue.Rgba.end(), {0, 0, 255, 255});
    // The reader takes pictures from the document's relationships.
    const auto b = test::DocxBuilder::withBody(body)
                       .part("word/header1.xml", header)
                       .part("word/media/blue.png", image::encodePng(blue))
                       .rel("rIdPic", test::relType("image"), "media/blue.png")
                       .rel("rH", test::relType("header"), "header1.xml");
    test::PdfReader pdf(renderPackage(b));
    const auto raster = pdf.render(1);
    EXPECT_EQ(raster.at(72 + 300, 72 + 40), 0x0000FFu);  // the picture reaches into the body
    EXPECT_TRUE(darkIn(raster, 72, 80, 72 + 120, 106));   // and the body text shows over it
}

TEST(Frames, WordArtWatermarkLiesBeneathTheBodyText) {
    // Word's "DRAFT" watermark in a header: silver at half opacity, stretched over its box,
    // turned 45 degrees and centred on the margins, over a page of large black text. Behind
    // the text (a negative z-index) every pixel the text alone darkens stays dark; in front of
    // it (a positive one) some do not.
    const auto package = [](const char* zIndex, bool header) {
        const std::string watermark = storyPart(
            "hdr",
            "<w:p><w:r><w:pict><v:shapetype id=\"_x0000_t136\" coordsize=\"21600,21600\" "
            "o:spt=\"136\"><v:textpath on=\"t\" fitshape=\"t\"/></v:shapetype><v:shape "
            "type=\"#_x0000_t136\" style=\"position:absolute;margin-left:0;margin-top:0;"
            "width:412pt;height:247pt;rotation:315;z-index:" +
                std::string(zIndex) +
                ";mso-position-horizontal:center;mso-position-horizontal-relative:margin;"
                "mso-position-vertical:center;mso-position-vertical-relative:margin\" "
                "fillcolor=\"silver\" stroked=\"f\"><v:fill opacity=\".5\"/><v:textpath "
                "style=\"font-family:&quot;Calibri&quot;;font-size:1pt\" string=\"DRAFT\"/>"
                "<w10:wrap anchorx=\"margin\" anchory=\"margin\"/></v:shape></w:pict></w:r>"
                "</w:p>");
        std::string body;
        for (int i = 0; i < 14; ++i)
            body += "<w:p><w:r><w:rPr><w:sz w:val=\"64\"/></w:rPr><w:t>MWMWMWMWMWM</w:t></w:r>"
                    "</w:p>";
        body += std::string("<w:sectPr>") +
                (header ? "<w:headerReference w:type=\"default\" r:id=\"rH\"/>" : "") +
                "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" "
                "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
                "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";
        return test::DocxBuilder::withBody(body)
            .part("word/header1.xml", watermark)
            .rel("rH", test::relType("header"), "header1.xml");
    };
    const auto dark = [](unsigned px) {
        return ((px >> 16) & 0xFF) < 100 && ((px >> 8) & 0xFF) < 100 && (px & 0xFF) < 100;
    };
    const test::PdfRaster textAlone = test::PdfReader(renderPackage(package("0", false))).render(1);
    struct Case {
        const char* name;
        const char* zIndex;
        bool textStays;
    };
    for (const Case& c : {Case{"behind the text", "-251658752", true},
                          Case{"in front of the text", "251658752", false}}) {
        SCOPED_TRACE(c.name);
        const test::PdfReader pdf(renderPackage(package(c.zIndex, true)));
        // The watermark is text; its turned letters come out one a line, in the order drawn:
        // beneath the page's text, first.
        std::string text = pdf.rawText(1);
        std::erase_if(text, [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
        EXPECT_NE(text.find("DRAFT"), std::string::npos);
        EXPECT_EQ(text.starts_with("DRAFT"), c.textStays);
        const test::PdfRaster raster = pdf.render(1);
        int silver = 0, hidden = 0;
        int left = raster.Width, right = 0, top = raster.Height, bottom = 0;
        for (int y = 0; y < raster.Height; ++y) {
            for (int x = 0; x < raster.Width; ++x) {
                const unsigned px = raster.at(x, y);
                const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
                // Silver (C0C0C0) at half opacity on white.
                if (std::abs(r - 0xE0) <= 2 && std::abs(g - 0xE0) <= 2 && std::abs(b - 0xE0) <= 2) {
                    ++silver;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                if (dark(textAlone.at(x, y)) && !dark(px)) ++hidden;
            }
        }
        EXPECT_GT(silver, 2000);
        // Stretched over its 412 x 247 box turned 45 degrees about the margins' centre
        // (306, 396): reaching some 200 points from it on every side.
        EXPECT_LT(left, 306 - 180);
        EXPECT_GT(right, 306 + 180);
        EXPECT_LT(top, 396 - 180);
        EXPECT_GT(bottom, 396 + 180);
        EXPECT_EQ(hidden == 0, c.textStays) << hidden;
    }
}

TEST(Frames, AnchoredShapesWrapLikePictures) {
    // A 100-point square shape at the right of an A4 text box (x 72 to pageW - 72), as a
    // shape of its own and as a drawn metafile group.
    struct Case {
        const char* name;
        bool metafile;
    };
    const Case cases[] = {{"shape", false}, {"metafile group", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = std::make_shared<model::VMLShape>();
        shape->Kind = "rect";
        shape->WidthPt = shape->HeightPt = 100;
        shape->FillColor = "00FF00";
        model::Paragraph p;
        model::Run object;
        if (c.metafile) {
            object.editExtra().ImageID = "rIdEmf";
        } else {
            object.editExtra().VMLShape = shape;
        }
        object.editExtra().ImageWidthPt = object.editExtra().ImageHeightPt = 100;
        object.editExtra().ImageAnchored = true;
        object.editExtra().AnchorWrap = model::WrapKind::Square;
        object.editExtra().AnchorAlignH = model::AnchorAlign::Right;
        p.Runs.push_back(std::move(object));
        model::Run text;
        text.Text = words("w", 200);
        p.Runs.push_back(std::move(text));
        auto doc = document({section("", {std::make_shared<model::Block>(std::move(p))})});
        if (c.metafile) doc.EMFShapes["rIdEmf"] = shape;
        test::PdfReader pdf(renderBytes(doc));
        const double right = doc.Sections[0].PageSize.WidthTwips / 20.0 - 72;
        const auto ws = wordsOf(pdf.words(1), "w");
        ASSERT_GT(ws.size(), 50u);
        double widestBeside = 0, widestBelow = 0;
        for (const auto& w : ws) {
            double& widest = w.Box.Y + w.Box.H <= 72 + 100 ? widestBeside : widestBelow;
            widest = std::max(widest, w.Box.X + w.Box.W);
        }
        EXPECT_LE(widestBeside, right - 100 - 6 + 0.5);
        EXPECT_GT(widestBelow, right - 100);
        // The shape itself is drawn at the right edge of the text box.
        EXPECT_EQ(pdf.render(1).at(static_cast<int>(right) - 50, 72 + 50), 0x00FF00u);
    }
}

TEST(Frames, TopAndBottomObjectsTakeTheirAlignment) {
    // A 100-point picture or shape on a line of its own, aligned in an A4 text box.
    struct Case {
        const char* name;
        bool picture;
        model::AnchorAlign align;
        double wantLeft;  // relative to the text box's left edge; < 0: its right end
    };
    const double boxW = model::DefaultPageSize.WidthTwips / 20.0 - 144;
    const Case cases[] = {
        {"centred shape", false, model::AnchorAlign::Center, (boxW - 100) / 2},
        {"shape at the right", false, model::AnchorAlign::Right, boxW - 100},
        {"centred picture", true, model::AnchorAlign::Center, (boxW - 100) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = std::make_shared<model::VMLShape>();
        shape->Kind = "rect";
        shape->WidthPt = shape->HeightPt = 100;
        shape->FillColor = "0000FF";
        shape->StrokeColor = "0000FF";
        model::Paragraph p;
        model::Run object;
        if (c.picture) {
            object.editExtra().ImageID = "rIdPic";
        } else {
            object.editExtra().VMLShape = shape;
        }
        object.editExtra().ImageWidthPt = object.editExtra().ImageHeightPt = 100;
        object.editExtra().ImageAnchored = true;
        object.editExtra().AnchorWrap = model::WrapKind::TopAndBottom;
        object.editExtra().AnchorAlignH = c.align;
        p.Runs.push_back(std::move(object));
        model::Run text;
        text.Text = "After";
        p.Runs.push_back(std::move(text));
        auto doc = document({section("", {std::make_shared<model::Block>(std::move(p))})});
        auto blue = std::make_shared<image::Picture>();
        blue->Width = blue->Height = 8;
        for (int i = 0; i < 64; ++i) blue->Rgba.insert(blue->Rgba.end(), {0, 0, 255, 255});
        doc.Images["rIdPic"] = blue;
        test::PdfReader pdf(renderBytes(doc));
        const auto raster = pdf.render(1);
        const int left = static_cast<int>(72 + c.wantLeft);
        EXPECT_EQ(raster.at(left + 3, 72 + 50), 0x0000FFu);
        EXPECT_NE(raster.at(left - 3, 72 + 50), 0x0000FFu);
        const auto after = find(pdf.words(1), "After");
        ASSERT_TRUE(after);
        EXPECT_GE(after->Box.Y, 72 + 100 - 0.5);
    }
}

// ---- framed paragraphs --------------------------------------------------------------------

std::string framed(const std::string& framePr, const std::string& text) {
    return "<w:p><w:pPr><w:framePr " + framePr + "/></w:pPr>" + run(text) + "</w:p>";
}

TEST(Frames, FramedParagraphAtItsPosition) {
    struct Case {
        const char* name;
        const char* framePr;
        double wantX, wantY;  // the frame's first word
    };
    const Case cases[] = {
        {"absolute on the page",
         R"(w:w="2880" w:x="4320" w:y="5760" w:hAnchor="page" w:vAnchor="page" w:wrap="none")",
         216, 288},
        {"centred on the page",
         R"(w:w="4000" w:xAlign="center" w:y="2880" w:hAnchor="page" w:vAnchor="page")", 206,
         144},
        {"right of the margins",
         R"(w:w="2880" w:xAlign="right" w:yAlign="top" w:hAnchor="margin" w:vAnchor="margin")",
         540 - 144, 72},
        {"below the cursor", R"(w:w="2880" w:x="720" w:y="240" w:hAnchor="text" w:vAnchor="text")",
         72 + 36, 72 + 12},
        {"at the bottom of the margins",
         R"(w:w="2880" w:h="720" w:yAlign="bottom" w:vAnchor="margin")", 72, 792 - 72 - 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = framed(c.framePr, "Framed") + "<w:p>" + run("Body") + "</w:p>";
        test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kSectPr)));
        const auto ws = pdf.words(1);
        const auto frame = find(ws, "Framed");
        const auto flow = find(ws, "Body");
        ASSERT_TRUE(frame && flow);
        EXPECT_NEAR(frame->Box.X, c.wantX, 1);
        EXPECT_NEAR(frame->Box.Y, c.wantY, 3);  // the glyph top lies a little below the line's
        // The frame leaves the flow's cursor where it was.
        EXPECT_NEAR(flow->Box.Y, 72, 3);
    }
}

TEST(Frames, TextWrapsBesideAFrame) {
    struct Case {
        const char* name;
        const char* framePr;
        double wantFirstX;  // where the next paragraph's first line starts; < 0: beside the text
    };
    const Case cases[] = {
        {"around, at the left", R"(w:w="2880" w:wrap="around" w:hAnchor="text" w:vAnchor="text")",
         72 + 144 + 6},
        // Not beside it: the frame's text is put a line lower so the two do not overlap.
        {"no wrap: text runs under it",
         R"(w:w="2880" w:y="480" w:wrap="none" w:hAnchor="text" w:vAnchor="text")", 72},
        // Without w:w the frame is as wide as its text.
        {"as wide as its text", R"(w:wrap="around" w:hAnchor="text" w:vAnchor="text")", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = framed(c.framePr, "Framed") + "<w:p>" + run(words("w", 10)) +
                                 "</w:p>";
        test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kSectPr)));
        const auto ws = pdf.words(1);
        const auto frame = find(ws, "Framed");
        const auto first = find(ws, "w0");
        ASSERT_TRUE(frame && first);
        const double want = c.wantFirstX >= 0 ? c.wantFirstX : frame->Box.X + frame->Box.W + 6;
        EXPECT_NEAR(first->Box.X, want, 1.5);
        EXPECT_NEAR(first->Box.Y, 72, 3);
    }
}

TEST(Frames, AlignedLinesBesideAFrameStayOffIt) {
    struct Case {
        const char* jc;
        double wantCentre;  // of the word, beside a 144-point frame at the left (text 222-540)
    };
    const Case cases[] = {{"center", (222 + 540) / 2.0}, {"right", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jc);
        const std::string body =
            framed(R"(w:w="2880" w:wrap="around" w:hAnchor="text" w:vAnchor="text")", "Framed") +
            "<w:p><w:pPr><w:jc w:val=\"" + c.jc + "\"/></w:pPr>" + run("Mid") + "</w:p>";
        test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kSectPr)));
        const auto mid = find(pdf.words(1), "Mid");
        ASSERT_TRUE(mid);
        if (c.wantCentre > 0) {
            EXPECT_NEAR(mid->Box.X + mid->Box.W / 2, c.wantCentre, 1.5);
        } else {
            EXPECT_NEAR(mid->Box.X + mid->Box.W, 540, 1.5);
        }
    }
}

TEST(Frames, ParagraphsOfOneFrameStack) {
    const char* pr = R"(w:wrap="around" w:hAnchor="text" w:vAnchor="text" w:y="1")";
    const std::string body = framed(pr, "One") + framed(pr, "Two") + "<w:p>" + run("Beside") +
                             "</w:p>";
    test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kSectPr)));
    const auto ws = pdf.words(1);
    const auto one = find(ws, "One");
    const auto two = find(ws, "Two");
    const auto beside = find(ws, "Beside");
    ASSERT_TRUE(one && two && beside);
    EXPECT_NEAR(two->Box.X, one->Box.X, 0.5);
    EXPECT_GT(two->Box.Y, one->Box.Y + one->Box.H);  // below, not over it
    EXPECT_NEAR(beside->Box.Y, one->Box.Y, 1);       // the flow goes on beside the frame
    EXPECT_GT(beside->Box.X, std::max(one->Box.X + one->Box.W, two->Box.X + two->Box.W));
}

TEST(Frames, NoRoomBesideAnObjectPutsTheTextBelowIt) {
    // A frame across the whole text box: the next paragraph goes below it, not over it.
    const std::string body =
        framed(R"(w:w="9360" w:wrap="around" w:hAnchor="text" w:vAnchor="text")", "Wide") +
        "<w:p>" + run(words("w", 20)) + "</w:p>";
    test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kSectPr)));
    const auto ws = pdf.words(1);
    const auto wide = find(ws, "Wide");
    const auto w0 = find(ws, "w0");
    const auto w1 = find(ws, "w1");
    ASSERT_TRUE(wide && w0 && w1);
    EXPECT_GE(w0->Box.Y, wide->Box.Y + wide->Box.H);
    EXPECT_NEAR(w0->Box.X, 72, 1);
    EXPECT_NEAR(w1->Box.Y, w0->Box.Y, 0.5);  // and fills its lines as usual
}

TEST(Frames, AnObjectFurtherDownLeavesTheLinesAboveIt) {
    // A frame at the foot of the page, almost as wide as it.
    const std::string body =
        framed(R"(w:w="9792" w:h="432" w:wrap="around" w:hAnchor="page" w:x="1196" )"
               R"(w:yAlign="bottom")",
               "Foot") +
        "<w:p>" + run(words("w", 40)) + "</w:p>";
    test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kSectPr)));
    const auto ws = pdf.words(1);
    const auto w0 = find(ws, "w0");
    const auto w1 = find(ws, "w1");
    const auto foot = find(ws, "Foot");
    ASSERT_TRUE(w0 && w1 && foot);
    EXPECT_NEAR(w0->Box.X, 72, 1);
    EXPECT_NEAR(w0->Box.Y, 72, 3);
    EXPECT_NEAR(w1->Box.Y, w0->Box.Y, 0.5);
    EXPECT_GT(foot->Box.Y, 792 - 40);
}

// ---- the band on its own -------------------------------------------------------------------

TEST(Frames, ResolveFramePosition) {
    Harness h;
    renderer& r = *h.r;
    r.page.cursorY = 300;
    struct Case {
        const char* name;
        model::FrameInfo frame;
        double w;
        double wantX, wantY;
    };
    auto frame = [](const char* hAnchor, const char* xAlign, int x, const char* vAnchor,
                    const char* yAlign, int y, int height = 0) {
        model::FrameInfo f;
        f.HAnchor = model::fromXmlGiven(hAnchor, model::FrameAnchor::Margin);
        f.XAlign = model::fromXmlGiven(xAlign, model::AnchorAlign::Offset);
        f.XTwips = x;
        f.VAnchor = model::fromXmlGiven(vAnchor, model::FrameAnchor::Page);
        f.YAlign = model::fromXmlGiven(yAlign, model::AnchorAlign::Offset);
        f.YTwips = y;
        f.HeightTwips = height;
        return f;
    };
    const Case cases[] = {
        {"centre of the page", frame("page", "center", 0, "page", "", 0), 200, 206, 0},
        {"right of the page", frame("page", "outside", 0, "page", "bottom", 0, 400), 100, 512,
         772},
        {"text box, at x", frame("text", "", 200, "text", "", 240), 100, 82, 312},
        {"margin by default", frame("", "right", 0, "margin", "center", 0, 200), 100, 440, 391},
        {"inside and top", frame("margin", "inside", 0, "text", "inside", 0), 50, 72, 300},
        {"no vertical place: the cursor", frame("", "", 0, "", "", 0), 50, 72, 300},
        {"at the top of the page", frame("", "", 0, "page", "", 0), 50, 72, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(resolveFrameX(r, c.frame, c.w), c.wantX);
        EXPECT_DOUBLE_EQ(resolveFrameY(r, c.frame), c.wantY);
    }
}

TEST(Frames, LineBandAdjust) {
    Harness h;
    renderer& r = *h.r;
    struct Case {
        const char* name;
        std::vector<floatWrapBand> bands;
        double y;
        bandAdjust want;
    };
    auto band = [](double left, double right, double top, double bottom, const char* side) {
        floatWrapBand b;
        b.leftX = left;
        b.rightX = right;
        b.topY = top;
        b.bottomY = bottom;
        b.side = side;
        return b;
    };
    const Case cases[] = {
        {"left band", {band(72, 200, 100, 300, "left")}, 150, {true, 206, 334}},
        {"right band", {band(400, 540, 100, 300, "right")}, 150, {true, 72, 322}},
        {"no room left", {band(72, 600, 100, 300, "left")}, 150, {true, 72, 0}},
        {"at the bottom: not beside", {band(72, 200, 100, 300, "left")}, 300, {}},
        {"reaching the top", {band(72, 200, 100, 300, "left")}, 90, {true, 206, 334}},
        {"a line wholly above the top", {band(72, 200, 100, 300, "left")}, 80, {}},
        {"a line right of the object", {band(0, 50, 100, 300, "left")}, 150, {true, 72, 468}},
        {"an object left of the line at the right", {band(0, 50, 100, 300, "right")}, 150,
         {true, 72, 468}},
        {"objects at both sides",
         {band(72, 200, 100, 300, "left"), band(400, 540, 100, 200, "right")}, 150,
         {true, 206, 188}},
        {"below the shorter of the two",
         {band(72, 200, 100, 300, "left"), band(400, 540, 100, 200, "right")}, 200,
         {true, 206, 334}},
        {"two at the left, the wider counts",
         {band(72, 300, 100, 200, "left"), band(72, 200, 100, 300, "left")}, 150,
         {true, 306, 234}},
        {"nothing left between them",
         {band(72, 300, 100, 300, "left"), band(290, 540, 100, 300, "right")}, 150,
         {true, 72, 0}},
        {"beside one wrapped top and bottom",
         {band(72, 200, 100, 300, "left"), band(250, 350, 100, 300, "both")}, 150,
         {true, 72, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.para.floatBands = c.bands;
        const bandAdjust got = lineBandAdjust(r, c.y, 72, 468);
        EXPECT_EQ(got.applied, c.want.applied);
        if (c.want.applied) {
            EXPECT_DOUBLE_EQ(got.x, c.want.x);
            EXPECT_DOUBLE_EQ(got.w, c.want.w);
        }
    }
}

TEST(Frames, WrapPolygonAndScanline) {
    // A diamond over the box (100, 100, 200 x 200).
    const std::vector<model::WrapPathPoint> diamond = {
        {10800, 0}, {21600, 10800}, {10800, 21600}, {0, 10800}};
    const wrapOutline d = buildWrapPolygon(diamond, 100, 100, 200, 200);
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_DOUBLE_EQ(d.minY, 100);
    EXPECT_DOUBLE_EQ(d.maxY, 300);
    const scanHit top = polygonScanline(d.vertices, d.minY, d.maxY, 110);
    const scanHit mid = polygonScanline(d.vertices, d.minY, d.maxY, 200);
    ASSERT_TRUE(top.hit && mid.hit);
    EXPECT_DOUBLE_EQ(top.minX, 190);
    EXPECT_DOUBLE_EQ(top.maxX, 210);
    EXPECT_DOUBLE_EQ(mid.minX, 100);
    EXPECT_DOUBLE_EQ(mid.maxX, 300);
    EXPECT_FALSE(polygonScanline(d.vertices, d.minY, d.maxY, 301).hit);

    // Coordinates beyond 21600 scale by the largest, so the outline stays in the box.
    const wrapOutline wide = buildWrapPolygon({{0, 0}, {25000, 0}, {25000, 21600}}, 0, 0, 100, 50);
    ASSERT_EQ(wide.vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(wide.vertices[1].x, 100);
    EXPECT_DOUBLE_EQ(wide.vertices[2].y, 50);

    // Too few points, an empty box, or an outline too long to fit lines against: none.
    EXPECT_TRUE(buildWrapPolygon({{0, 0}, {1, 1}}, 0, 0, 10, 10).vertices.empty());
    EXPECT_TRUE(buildWrapPolygon(diamond, 0, 0, 0, 10).vertices.empty());
    std::vector<model::WrapPathPoint> many(limits::kMaxWrapPolygonVertices + 1, {1, 1});
    EXPECT_TRUE(buildWrapPolygon(many, 0, 0, 10, 10).vertices.empty());

    // A line beside the diamond's middle is narrowed more than one near its top.
    Harness h;
    floatWrapBand band;
    band.leftX = 100;
    band.rightX = 300;
    band.topY = 100;
    band.bottomY = 300;
    band.side = "left";
    band.polygon = d.vertices;
    band.polyMinY = d.minY;
    band.polyMaxY = d.maxY;
    h.r->para.floatBands = {band};
    const bandAdjust nearTop = lineBandAdjust(*h.r, 100, 72, 468);
    const bandAdjust nearMiddle = lineBandAdjust(*h.r, 190, 72, 468);
    EXPECT_LT(nearTop.x, nearMiddle.x);
    EXPECT_NEAR(nearMiddle.x, 300 + 6, 0.2);  // the widest of the five heights: the corner
}

// A line goes down past the band bottoms until the bands leave it the room it needs.
TEST(Frames, RoomBesideBandsGoesDownToTheFirstRoom) {
    Harness h;
    renderer& r = *h.r;
    auto band = [](double left, double right, double bottom, const char* side) {
        floatWrapBand b;
        b.leftX = left;
        b.rightX = right;
        b.topY = 100;
        b.bottomY = bottom;
        b.side = side;
        return b;
    };
    r.para.floatBands = {band(72, 200, 300, "left"), band(300, 540, 200, "right")};
    struct Case {
        const char* name;
        double need;
        bandedLine want;
    };
    const Case cases[] = {
        {"any room: where it is", 0, {150, 206, 88}},
        {"more than between: below the shorter", 200, {200, 206, 334}},
        {"more than beside either: below both", 400, {300, 72, 468}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bandedLine got = roomBesideBands(r, 150, 72, 468, c.need);
        EXPECT_DOUBLE_EQ(got.y, c.want.y);
        EXPECT_DOUBLE_EQ(got.x, c.want.x);
        EXPECT_DOUBLE_EQ(got.w, c.want.w);
    }
    // Nothing at all between them: below the one that ends first.
    r.para.floatBands = {band(72, 300, 300, "left"), band(290, 540, 200, "right")};
    EXPECT_DOUBLE_EQ(roomBesideBands(r, 150, 72, 468).y, 200);
}

TEST(Frames, SecondWrappedPictureGoesBelowTheFirst) {
    Harness h;
    renderer& r = *h.r;
    r.page.cursorY = 100;
    auto picture = [](model::AnchorAlign alignH) {
        atom a;
        a.kind = atomImage;
        a.width = 100;
        a.height = 50;
        auto e = std::make_shared<atomExtra>();
        e->anchored = true;
        e->anchorWrap = model::WrapKind::Square;
        e->anchorAlignH = alignH;
        e->imageID = "missing";  // not drawn, but it still makes its band
        a.extraRef = e;
        return a;
    };
    const atom left = picture(model::AnchorAlign::Left);
    drawFloatingShapeWithWrap(r, left);
    ASSERT_EQ(r.para.floatBands.size(), 1u);
    EXPECT_DOUBLE_EQ(r.para.floatBands[0].topY, 100);
    EXPECT_DOUBLE_EQ(r.para.floatBands[0].bottomY, 150);
    r.page.cursorY = 120;  // still beside the first
    drawFloatingShapeWithWrap(r, left);
    ASSERT_EQ(r.para.floatBands.size(), 2u);
    EXPECT_DOUBLE_EQ(r.para.floatBands[1].topY, 150);
    EXPECT_DOUBLE_EQ(r.para.floatBands[1].bottomY, 200);
    // The lines beside the first picture keep off it, and so do those beside the second.
    EXPECT_DOUBLE_EQ(lineBandAdjust(r, 120, 72, 468).x, 72 + 100 + 6);
    EXPECT_DOUBLE_EQ(lineBandAdjust(r, 160, 72, 468).x, 72 + 100 + 6);
    // One at the other side is in nobody's way: it stands at the cursor, and the lines there
    // keep off both sides.
    drawFloatingShapeWithWrap(r, picture(model::AnchorAlign::Right));
    ASSERT_EQ(r.para.floatBands.size(), 3u);
    EXPECT_DOUBLE_EQ(r.para.floatBands[2].topY, 120);
    const bandAdjust both = lineBandAdjust(r, 130, 72, 468);
    EXPECT_DOUBLE_EQ(both.x, 178);
    EXPECT_DOUBLE_EQ(both.x + both.w, 540 - 100 - 6);
}

// A band inside one in force adds nothing; past the bound the band ending highest goes.
TEST(Frames, AddFloatBandKeepsTheBandsBounded) {
    Harness h;
    renderer& r = *h.r;
    auto band = [](double top, double bottom) {
        floatWrapBand b;
        b.leftX = 72;
        b.rightX = 200;
        b.topY = top;
        b.bottomY = bottom;
        b.side = "left";
        return b;
    };
    addFloatBand(r, band(100, 200));
    addFloatBand(r, band(120, 180));  // within the first
    ASSERT_EQ(r.para.floatBands.size(), 1u);
    addFloatBand(r, band(90, 210));  // holds the first, which goes
    ASSERT_EQ(r.para.floatBands.size(), 1u);
    EXPECT_DOUBLE_EQ(r.para.floatBands[0].topY, 90);

    r.para.floatBands.clear();
    for (std::size_t i = 0; i <= limits::kMaxFloatBands; ++i) {
        floatWrapBand b = band(100, 200 + static_cast<double>(i));
        b.leftX = 72 + static_cast<double>(i);  // none holds another
        b.rightX = b.leftX + 1;
        addFloatBand(r, b);
    }
    ASSERT_EQ(r.para.floatBands.size(), limits::kMaxFloatBands);
    for (const auto& b : r.para.floatBands) EXPECT_GT(b.bottomY, 200);
}

}  // namespace
}  // namespace tessaro::render
