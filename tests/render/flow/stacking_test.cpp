// Floating objects stacked on their page: behind the text or in front of all of it, in their
// z-order, and drawn at their own size. Pages are read back as pixels and drawings.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "platform/image/image.h"
#include "render/package_fixture.h"
#include "support/pdf_content.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

std::string emu(double pt) { return std::to_string(std::lround(pt * 12700)); }

// Where a floating object stands and how it lies among the others.
struct Placement {
    double x = 0, y = 0, w = 0, h = 0;  // from the page's corner (or `from`), points
    long relativeHeight = 0;
    bool behind = false;
    const char* from = "page";
    const char* wrap = "<wp:wrapNone/>";
    const char* layoutInCell = "1";
};

// A run holding a DrawingML anchor at `p` whose graphic is `graphic`.
std::string anchored(const Placement& p, const std::string& graphic) {
    return std::string("<w:r><w:drawing><wp:anchor simplePos=\"0\" relativeHeight=\"") +
           std::to_string(p.relativeHeight) + "\" behindDoc=\"" + (p.behind ? "1" : "0") +
           "\" layoutInCell=\"" + p.layoutInCell +
           "\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"" +
           p.from + "\"><wp:posOffset>" + emu(p.x) + "</wp:posOffset></wp:positionH>" +
           "<wp:positionV relativeFrom=\"" + p.from + "\"><wp:posOffset>" + emu(p.y) +
           "</wp:posOffset></wp:positionV><wp:extent cx=\"" + emu(p.w) + "\" cy=\"" + emu(p.h) +
           "\"/>" + p.wrap + "<wp:docPr id=\"1\" name=\"o\"/><a:graphic><a:graphicData>" +
           graphic + "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
}

// A rectangle filled with `rgb`, without an outline.
std::string filledRect(const std::string& rgb) {
    return "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"" + rgb +
           "\"/></a:solidFill><a:ln><a:noFill/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>";
}

// The same rectangle as a VML shape at `p`, stacked by `zIndex`, wrapped square when `wrapped`.
std::string vmlRect(const Placement& p, long zIndex, const std::string& rgb, bool wrapped = false) {
    return "<w:r><w:pict><v:rect style=\"position:absolute;margin-left:" +
           std::to_string(p.x) + "pt;margin-top:" + std::to_string(p.y) +
           "pt;width:" + std::to_string(p.w) + "pt;height:" + std::to_string(p.h) +
           "pt;z-index:" + std::to_string(zIndex) +
           ";mso-position-horizontal-relative:page;mso-position-vertical-relative:page\" "
           "fillcolor=\"#" + rgb + "\" stroked=\"f\">" +
           (wrapped ? "<w10:wrap type=\"square\"/>" : "") + "</v:rect></w:pict></w:r>";
}

std::string text(const std::string& t, int halfPoints = 24) {
    return "<w:r><w:rPr><w:sz w:val=\"" + std::to_string(halfPoints) +
           "\"/></w:rPr><w:t xml:space=\"preserve\">" + t + "</w:t></w:r>";
}

// Whether some pixel of the box is nearly black.
bool darkIn(const test::PdfRaster& raster, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned px = raster.at(x, y);
            if (((px >> 16) & 0xFF) < 80 && ((px >> 8) & 0xFF) < 80 && (px & 0xFF) < 80) return true;
        }
    }
    return false;
}

// Two overlapping objects written one after the other (a small box first, then a panel over
// all of it, as on Word's cover pages): the higher relativeHeight (VML z-index) lies on top,
// the later one at equal heights; an object behind the text (behindDoc, a negative z-index)
// stays under one in front of it whatever the heights, also when the text wraps around it.
TEST(Stacking, HigherObjectsLieOverLowerOnesWhateverTheirOrder) {
    struct Object {
        long z;
        bool behind;
        bool wrapped = false;  // square
    };
    struct Case {
        const char* name;
        Object box, panel;
        bool vml;
        unsigned want;  // at the middle of the box
    };
    constexpr unsigned kBlue = 0x0000FF, kRed = 0xFF0000;
    const Case cases[] = {
        {"box stacked higher, written first", {251659265, false}, {251659264, false}, false, kBlue},
        {"panel stacked higher", {251659264, false}, {251659265, false}, false, kRed},
        {"equal heights: document order", {7, false}, {7, false}, false, kRed},
        {"both behind the text, box higher", {9, true}, {8, true}, false, kBlue},
        {"box in front, panel behind stacked higher", {1, false}, {5, true}, false, kBlue},
        {"box behind, panel in front stacked lower", {5, true}, {1, false}, false, kRed},
        {"VML z-index, box higher", {251659265, false}, {251659264, false}, true, kBlue},
        {"VML z-index behind the text, box higher", {-251659264, true}, {-251659265, true}, true,
         kBlue},
        {"box behind though wrapped, panel stacked lower", {5, true, true}, {1, false}, false, kRed},
        {"VML box below zero though wrapped", {-5, true, true}, {1, false}, true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placement box{200, 200, 100, 100};
        Placement panel{100, 100, 400, 400};
        std::string objects;
        if (c.vml) {
            objects = vmlRect(box, c.box.z, "0000FF", c.box.wrapped) +
                      vmlRect(panel, c.panel.z, "FF0000");
        } else {
            box.relativeHeight = c.box.z;
            box.behind = c.box.behind;
            if (c.box.wrapped) box.wrap = "<wp:wrapSquare wrapText=\"bothSides\"/>";
            panel.relativeHeight = c.panel.z;
            panel.behind = c.panel.behind;
            objects = anchored(box, filledRect("0000FF")) + anchored(panel, filledRect("FF0000"));
        }
        const std::string body = "<w:p>" + objects + text("Title") + "</w:p>" + kLetterSectPr;
        const test::PdfRaster raster =
            test::PdfReader(renderPackage(test::DocxBuilder::withBody(body))).render(1);
        EXPECT_EQ(raster.at(250, 250), c.want);
        EXPECT_EQ(raster.at(150, 450), kRed);  // the panel beside the box
    }
}

// An object in front of the text covers the text of the whole page, the paragraphs after its
// own included; one behind the text lies under all of it. Here a white panel anchored in the
// first paragraph stands over the following paragraphs, whose words stay in the text layer.
TEST(Stacking, ObjectsInFrontCoverTheTextThatFollowsThem) {
    struct Case {
        const char* name;
        std::string panel;  // the floating object over x 60..560, y 100..300
        bool textShows;
    };
    Placement front{60, 100, 500, 200};
    Placement behind = front;
    behind.behind = true;
    const Case cases[] = {
        {"in front, wrap none", anchored(front, filledRect("FFFFFF")), false},
        {"behind the text", anchored(behind, filledRect("FFFFFF")), true},
        {"VML shape in front", vmlRect(front, 251659264, "FFFFFF"), false},
        {"VML shape behind", vmlRect(front, -251659264, "FFFFFF"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = "<w:p>" + c.panel + text("Anchor") + "</w:p>";
        for (int i = 0; i < 14; ++i) {
            body += "<w:p>" + text("MMMMMMMM line " + std::to_string(i), 32) + "</w:p>";
        }
        const test::PdfReader pdf(
            renderPackage(test::DocxBuilder::withBody(body + kLetterSectPr)));
        // The paragraphs after the anchor's run from y 90 down in 19-point lines.
        EXPECT_THAT(pdf.text(1), testing::HasSubstr("MMMMMMMM line 5"));
        const test::PdfRaster raster = pdf.render(1);
        EXPECT_EQ(darkIn(raster, 72, 120, 200, 290), c.textShows);
        EXPECT_TRUE(darkIn(raster, 72, 320, 200, 340));  // the lines below it
    }
}

// Objects placed from the page or the margins keep their size, however wide: a banner across
// the page, a background the size of the page. An object in the line is fitted to its column,
// and so is a floating one laid out in its table cell.
TEST(Stacking, FloatingObjectsKeepTheirOwnSize) {
    image::Picture blue;
    blue.Width = blue.Height = 4;
    for (int i = 0; i < 16; ++i) blue.Rgba.insert(blue.Rgba.end(), {0, 0, 255, 255});
    const std::string picture =
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdPic\"/></pic:blipFill><pic:spPr/></pic:pic>";
    const std::string inlinePicture =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"" + emu(612) + "\" cy=\"" + emu(46) +
        "\"/><wp:docPr id=\"1\" name=\"i\"/><a:graphic><a:graphicData>" + picture +
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    const auto inCell = [](const std::string& run) {
        return "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>"
               "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr>"
               "<w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr><w:p>" +
               run + "</w:p></w:tc></w:tr></w:tbl>";
    };
    Placement banner{0, 0, 612, 46};
    Placement margin{0, 0, 540, 60, 0, false, "margin"};
    Placement column{0, 0, 500, 60, 0, false, "column"};
    Placement keptInCell = column;
    keptInCell.layoutInCell = "0";
    struct Case {
        const char* name;
        std::string body;
        double width;
    };
    const Case cases[] = {
        {"picture banner from the page", "<w:p>" + anchored(banner, picture) + "</w:p>", 612},
        {"shape banner from the page", "<w:p>" + anchored(banner, filledRect("0000FF")) + "</w:p>",
         612},
        {"shape from the margins", "<w:p>" + anchored(margin, filledRect("0000FF")) + "</w:p>", 540},
        {"picture from the column", "<w:p>" + anchored(column, picture) + "</w:p>", 500},
        {"picture in the line", "<w:p>" + inlinePicture + "</w:p>", 468},
        {"laid out in its cell", inCell(anchored(column, picture)), 192},  // less the margins
        {"not laid out in its cell", inCell(anchored(keptInCell, picture)), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = test::DocxBuilder::withBody(c.body + kLetterSectPr)
                           .rel("rIdPic", test::relType("image"), "media/blue.png")
                           .part("word/media/blue.png", image::encodePng(blue));
        const test::PdfReader pdf(renderPackage(b));
        const test::PdfDrawing drawing = test::pageDrawing(pdf, 1);
        double widest = 0;
        for (const auto& image : drawing.Images) widest = std::max(widest, image.bounds().W);
        for (const auto& path : drawing.Paths) {
            if (path.filled() && path.FillRgb == 0x0000FF) widest = std::max(widest, path.bounds().W);
        }
        EXPECT_NEAR(widest, c.width, 0.5);
    }
}

// A group laid out in a table cell narrower than itself is shrunk to the cell whole: its
// children's text boxes keep the lines their text was written in, shrunk with them, rather
// than cutting the text that no longer fits narrower boxes.
TEST(Stacking, AGroupShrunkToItsCellKeepsItsChildrensText) {
    // Two 190 x 30 point text boxes side by side in a group of 400 x 30 points.
    const auto child = [](double x, const std::string& rgb, const std::string& words) {
        return "<wps:wsp><wps:spPr><a:xfrm><a:off x=\"" + emu(x) + "\" y=\"0\"/><a:ext cx=\"" +
               emu(190) + "\" cy=\"" + emu(30) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
               "<a:solidFill><a:srgbClr val=\"" + rgb + "\"/></a:solidFill></wps:spPr><wps:txbx>"
               "<w:txbxContent><w:p>" + text(words, 20) + "</w:p></w:txbxContent></wps:txbx>"
               "<wps:bodyPr/></wps:wsp>";
    };
    const std::string group =
        "<wpg:wgp xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\">"
        "<wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + emu(400) + "\" cy=\"" +
        emu(30) + "\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"" + emu(400) + "\" cy=\"" +
        emu(30) + "\"/></a:xfrm></wpg:grpSpPr>" + child(0, "FFFF00", "Alpha tells a longer story") +
        child(210, "00FFFF", "Beta tells a longer story") + "</wpg:wgp>";
    Placement inCell{0, 0, 400, 30, 0, false, "column"};
    const std::string body =
        "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid><w:gridCol "
        "w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/>"
        "</w:tcPr><w:p>" + anchored(inCell, group) + text("Cell") + "</w:p></w:tc></w:tr></w:tbl>";
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body + kLetterSectPr)));
    const test::PdfDrawing drawing = test::pageDrawing(pdf, 1);
    test::PdfBox yellow, cyan;
    for (const auto& path : drawing.Paths) {
        if (path.filled() && path.FillRgb == 0xFFFF00) yellow = path.bounds();
        if (path.filled() && path.FillRgb == 0x00FFFF) cyan = path.bounds();
    }
    // Shrunk to the cell's 192 points: by 0.48.
    EXPECT_NEAR(cyan.X + cyan.W - yellow.X, 192, 0.5);
    EXPECT_NEAR(yellow.W, 190 * 0.48, 0.5);
    const auto inside = [](const test::PdfBox& word, const test::PdfBox& box) {
        return word.X >= box.X - 0.5 && word.X + word.W <= box.X + box.W + 0.5 &&
               word.Y >= box.Y - 0.5 && word.Y + word.H <= box.Y + box.H + 0.5;
    };
    int stories = 0;
    for (const auto& w : pdf.words(1)) {
        if (w.Text != "story") continue;
        ++stories;
        EXPECT_TRUE(inside(w.Box, yellow) || inside(w.Box, cyan)) << w.Box.X << " " << w.Box.Y;
    }
    EXPECT_EQ(stories, 2);
}

}  // namespace
}  // namespace tessaro::render
