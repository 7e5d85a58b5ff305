// Pictures that arrive as shapes or through a side format: SmartArt drawn from its drawing
// part or laid out from its node texts, EMF pictures as their bitmap or outline sketch, EPS
// pictures through their preview; and the points of lines inside a group, which are in the
// group's coordinate space like its boxes.
#include <gtest/gtest.h>

#include "support/metafile_builder.h"
#include "render/drawing_fixture.h"
#include "render/shapes/shapes.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using namespace test::metafile;
using test::PdfPath;

TEST(GroupPoints, LinesAndPolygonsScaleWithTheGroup) {
    // A 200 x 100 coordinate space over a 100 x 50 pt box: every point is halved, like the
    // rectangle beside the lines.
    model::VMLShape group;
    group.Kind = "group";
    group.CoordSizeW = 200;
    group.CoordSizeH = 100;
    model::VMLShape line, poly, box;
    line.Kind = "polyline";
    line.Points = "0,0 200,100";
    line.StrokeColor = "FF0000";
    poly.Kind = "polygon";
    poly.Points = "100,0 200,0 200,100";
    poly.StrokeColor = "00FF00";
    box.Kind = "rect";
    box.StrokeColor = "0000FF";
    box.OffsetXPt = 100;
    box.WidthPt = 100;
    box.HeightPt = 100;
    group.Children = {line, poly, box};

    DrawPass p;
    drawVMLShape(*p.r, group, 100, 200, 100, 50);
    const auto paths = p.drawing().Paths;
    struct Case {
        unsigned rgb;
        test::PdfBox bounds;
    } cases[] = {
        {0xFF0000, {100, 200, 100, 50}},
        {0x00FF00, {150, 200, 50, 50}},
        {0x0000FF, {150, 200, 50, 50}},
    };
    for (const Case& c : cases) {
        test::PdfBox all{1e9, 1e9, -1e9, -1e9};  // as x0, y0, x1, y1
        bool found = false;
        for (const PdfPath& path : paths) {
            if (!path.stroked() || path.StrokeRgb != c.rgb) continue;
            const test::PdfBox b = path.bounds();
            all = {std::min(all.X, b.X), std::min(all.Y, b.Y), std::max(all.W, b.X + b.W),
                   std::max(all.H, b.Y + b.H)};
            found = true;
        }
        ASSERT_TRUE(found) << std::hex << c.rgb;
        EXPECT_NEAR(all.X, c.bounds.X, 0.01) << std::hex << c.rgb;
        EXPECT_NEAR(all.Y, c.bounds.Y, 0.01) << std::hex << c.rgb;
        EXPECT_NEAR(all.W - all.X, c.bounds.W, 0.01) << std::hex << c.rgb;
        EXPECT_NEAR(all.H - all.Y, c.bounds.H, 0.01) << std::hex << c.rgb;
    }
}

const char* const kDiagramNs =
    " xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"";

// A paragraph holding a SmartArt of 300 x 100 pt whose data part is relationship `rid`.
std::string diagramPara(const std::string& rid) {
    return "<w:p>" +
           inlineDrawing(std::string("<dgm:relIds") + kDiagramNs + " r:dm=\"" + rid +
                             "\" r:lo=\"x\" r:qs=\"y\" r:cs=\"z\"/>",
                         3810000, 1270000) +
           "</w:p>";
}

// A paragraph holding a picture of 100 x 50 pt whose image is relationship `rid`.
std::string picturePara(const std::string& rid) {
    return "<w:p>" +
           inlineDrawing(picGraphic("<a:blip r:embed=\"" + rid + "\"/>"), 1270000, 635000) +
           "</w:p>";
}

std::string dataPart(const std::vector<std::string>& nodes) {
    std::string pts;
    int id = 1;
    for (const std::string& n : nodes)
        pts += "<dgm:pt modelId=\"" + std::to_string(id++) + "\"><dgm:t><a:p><a:r><a:t>" + n +
               "</a:t></a:r></a:p></dgm:t></dgm:pt>";
    return std::string("<dgm:dataModel") + kDiagramNs +
           " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dgm:ptLst>" +
           pts + "</dgm:ptLst></dgm:dataModel>";
}

// A drawing part of one red rectangle holding "Stored" over 100 x 100 pt.
const char* const kDrawingPart =
    "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree>"
    "<dsp:sp><dsp:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"1270000\"/>"
    "</a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
    "</dsp:spPr><dsp:txBody><a:p><a:r><a:t>Stored</a:t></a:r></a:p></dsp:txBody></dsp:sp>"
    "</dsp:spTree></dsp:drawing>";

// An EMF of 200 x 100 units without a bitmap: one blue diagonal and a text record.
std::string vectorEmf() {
    return header(0, 0, 200, 100) + record(38, ints({1, 0, 1, 0, 0xFF0000})) +
           record(37, ints({1})) + polyRecord(4, 2, {{0, 0}, {200, 100}}, false) +
           textRecord("Sketch");
}

// An EMF holding a 2 x 1 bitmap.
std::string bitmapEmf() {
    std::string bits{'\0', '\0', '\xFF', '\0', '\xFF', '\0', '\0', '\0'};
    return header(0, 0, 10, 10) + stretchDIBits(dibHeader(2, 1, 24), bits);
}

std::string epsWithPreview() {
    const std::string png =
        image::encodePng(image::Picture{3, 2, std::vector<std::uint8_t>(24, 0x40), {}});
    return dosEps(30, static_cast<std::uint32_t>(png.size()), png);
}

TEST(PictureSources, SmartArtEmfAndEpsAreDrawn) {
    const std::string body = diagramPara("rIdD1") + diagramPara("rIdD2") +
                             picturePara("rIdV") + picturePara("rIdB") + picturePara("rIdE");
    auto b = test::DocxBuilder::withBody(body)
                 .rel("rIdD1", test::relType("diagramData"), "diagrams/data1.xml")
                 .rel("rIdD2", test::relType("diagramData"), "diagrams/data2.xml")
                 .part("word/diagrams/data1.xml", dataPart({"Stored"}))
                 .part("word/diagrams/drawing1.xml", kDrawingPart)
                 .part("word/diagrams/data2.xml", dataPart({"Plan", "Build"}))
                 .part("word/diagrams/layout2.xml",
                       std::string("<dgm:layoutDef") + kDiagramNs +
                           " uniqueId=\"urn:x/layout/process1\"/>")
                 .rel("rIdV", test::relType("image"), "media/v.emf")
                 .part("word/media/v.emf", vectorEmf())
                 .rel("rIdB", test::relType("image"), "media/b.emf")
                 .part("word/media/b.emf", bitmapEmf())
                 .rel("rIdE", test::relType("image"), "media/p.eps")
                 .part("word/media/p.eps", epsWithPreview());
    const std::string pdf = renderDocx(b);
    const test::PdfReader reader(pdf);
    const std::string text = reader.text(1);
    for (const char* word : {"Stored", "Plan", "Build"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;

    const test::PdfDrawing drawing = test::pageDrawing(reader, 1);
    // The stored drawing: its red rectangle, scaled from 100 x 100 units to 300 x 100 pt.
    bool red = false;
    for (const PdfPath& p : drawing.Paths)
        if (p.filled() && p.FillRgb == 0xFF0000) {
            red = true;
            EXPECT_NEAR(p.bounds().W, 300, 0.5);
            EXPECT_NEAR(p.bounds().H, 100, 0.5);
        }
    EXPECT_TRUE(red);
    // The synthesized process layout: two grey boxes.
    int grey = 0;
    for (const PdfPath& p : drawing.Paths) grey += p.filled() && p.FillRgb == 0xEEEEEE;
    EXPECT_EQ(grey, 2);
    // The EMF sketch: its diagonal spans the picture's 100 x 50 pt, in the pen's blue.
    bool diagonal = false;
    for (const PdfPath& p : drawing.Paths)
        if (p.stroked() && p.StrokeRgb == 0x0000FF) {
            diagonal = true;
            EXPECT_NEAR(p.bounds().W, 100, 0.5);
            EXPECT_NEAR(p.bounds().H, 50, 0.5);
        }
    EXPECT_TRUE(diagonal);
    // The EMF bitmap and the EPS preview are placed as images.
    std::vector<std::pair<int, int>> sizes;
    for (const test::PdfImage& im : reader.images()) sizes.emplace_back(im.Width, im.Height);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}}));
    EXPECT_EQ(drawing.Images.size(), 2u);
}

TEST(PictureSources, EmfDrawsItsFrameIntoThePictureBox) {
    // A frame of 50 x 25 mm (200 x 100 pixels of a 4-pixel-a-millimetre device) whose
    // window of 2000 x 1000 units maps onto it; a blue diagonal running on to twice the
    // frame's size, 20 units (two pixels) wide. Drawn into a 100 x 50 pt picture, the
    // diagonal crosses the box and stops at its edge.
    const std::string emf =
        header({0, 0, 0, 0}, {0, 0, 5000, 2500}, 1000, 1000, 250, 250) +
        record(17, ints({8})) + record(9, ints({2000, 1000})) + record(11, ints({200, 100})) +
        record(38, ints({1, 0, 20, 0, 0xFF0000})) + record(37, ints({1})) +
        polyRecord(4, 2, {{0, 0}, {4000, 2000}}, false);
    auto b = test::DocxBuilder::withBody(picturePara("rIdV"))
                 .rel("rIdV", test::relType("image"), "media/v.emf")
                 .part("word/media/v.emf", emf);
    const test::PdfReader reader(renderDocx(b));
    // Where the picture's box starts: the diagonal's first end.
    double x0 = 1e9, y0 = 1e9;
    for (const PdfPath& p : test::pageDrawing(reader, 1).Paths) {
        if (!p.stroked() || p.StrokeRgb != 0x0000FF) continue;
        x0 = std::min(x0, p.bounds().X);
        y0 = std::min(y0, p.bounds().Y);
    }
    ASSERT_LT(x0, 1e9);
    const test::PdfRaster raster = reader.render(1, 144);
    const auto blue = [&](double x, double y) {
        const unsigned px = raster.at(static_cast<int>(2 * x), static_cast<int>(2 * y));
        return (px & 0xFF) > 0xC0 && (px >> 16) < 0x80;
    };
    EXPECT_TRUE(blue(x0 + 50, y0 + 25)) << "the diagonal crosses the box";
    EXPECT_TRUE(blue(x0 + 98, y0 + 49));
    EXPECT_FALSE(blue(x0 + 110, y0 + 55)) << "and stops at its edge";
    EXPECT_FALSE(blue(x0 + 150, y0 + 75));
}

TEST(PictureSources, DamagedPicturesConvertAsPlaceholders) {
    std::string emf = bitmapEmf();
    set32(emf, 88 + 48, 0xFFFFFFF0u);  // the bitmap record's header offset
    std::string truncated = vectorEmf().substr(0, 100);
    std::string eps = epsWithPreview();
    eps.resize(eps.size() - 1);
    std::string body = picturePara("rIdA") + picturePara("rIdB") + picturePara("rIdC");
    auto b = test::DocxBuilder::withBody(body + "<w:p><w:r><w:t>after</w:t></w:r></w:p>")
                 .rel("rIdA", test::relType("image"), "media/a.emf")
                 .part("word/media/a.emf", emf)
                 .rel("rIdB", test::relType("image"), "media/b.emf")
                 .part("word/media/b.emf", truncated)
                 .rel("rIdC", test::relType("image"), "media/c.eps")
                 .part("word/media/c.eps", eps);
    const std::string pdf = renderDocx(b);
    const test::PdfReader reader(pdf);
    EXPECT_NE(reader.text(1).find("after"), std::string::npos);
    EXPECT_TRUE(reader.images().empty());
}

}  // namespace
}  // namespace tessaro::render
