// The DrawingML reader as the run decoder uses it: packages built in memory, the runs and
// shapes read back from the model.
#include <gtest/gtest.h>

#include <chrono>

#include "docx/drawing/drawing.h"
#include "docx/reader_fixture.h"
#include "model_json/json_dump.h"
#include "support/time_budget.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace readertest;

// These four entries are the whole palette, so the expected scheme colours below all derive from
// them, such as ED7D31 for accent2.
const char* const kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"t\">"
    "<a:themeElements><a:clrScheme name=\"c\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
    "<a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1><a:accent1><a:srgbClr val=\"4472C4\"/>"
    "</a:accent1><a:accent2><a:srgbClr val=\"ED7D31\"/></a:accent2></a:clrScheme>"
    "</a:themeElements></a:theme>";

// The leading space lets this be appended straight after an element name in the drawings below.
const char* const kWpNamespaces =
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
    " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\"";

// The package whose one paragraph holds `runXml` (w:r elements), with a theme.
test::DocxBuilder packageWith(const std::string& runXml) {
    return test::DocxBuilder::withBody("<w:p>" + runXml + "</w:p>")
        .part("word/theme/theme1.xml", kTheme);
}

// The runs are returned by value, because the parsed document lives only as long as this call.
std::vector<Run> runsOf(const std::string& runXml) {
    auto doc = parseDocx(packageWith(runXml));
    return paragraphAt(*doc, 0).Runs;
}

// A run holding an inline drawing whose graphic data is `graphic`.
std::string inlineDrawing(const std::string& graphic, const std::string& extent =
                                                          "cx=\"1905000\" cy=\"952500\"") {
    // The default extent is 150 x 75 pt: 1905000 / 12700 and 952500 / 12700, with 12700 EMU to the
    // point. Tests that expect 150 and 75 rely on it.
    return std::string("<w:r><w:drawing><wp:inline") + kWpNamespaces + "><wp:extent " + extent +
           "/><wp:docPr id=\"1\" name=\"d\"/><a:graphic><a:graphicData>" + graphic +
           "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

std::string picture(const std::string& blipFill, const std::string& spPr = "") {
    // The crop belongs to the blipFill argument and the rotation and flips to spPr, as the reader
    // finds them in different elements.
    return "<pic:pic><pic:blipFill>" + blipFill + "</pic:blipFill><pic:spPr>" + spPr +
           "</pic:spPr></pic:pic>";
}

std::string shape(const std::string& spPr, const std::string& rest = "") {
    // What follows the shape properties goes into `rest`: a style, a text box or the body
    // properties.
    return "<wps:wsp><wps:spPr>" + spPr + "</wps:spPr>" + rest + "</wps:wsp>";
}

// Inline pictures put their data on the run itself, not in a shape record. A repeated element
// shows two different rules: a second srcRect replaces the whole crop, so the left 25 is gone,
// whereas a second xfrm with rot 0 and flipH 0 does not undo the first.
TEST(DrawingReader, PictureRuns) {
    struct Case {
        const char* name;
        std::string graphic;
        // Sizes are in points, crops in percent (25000 is 25) and the rotation in degrees (5400000
        // / 60000 = 90). A negative crop is kept as it is.
        double w, h, top, bottom, left, right, rot;
        bool flipH, flipV;
        std::string image;
    } cases[] = {
        {"plain inline picture", picture("<a:blip r:embed=\"rId5\"/>"), 150, 75, 0, 0, 0, 0, 0,
         false, false, "rId5"},
        {"left crop only", picture("<a:blip r:embed=\"rId5\"/><a:srcRect l=\"25000\"/>"), 150,
         75, 0, 0, 25, 0, 0, false, false, "rId5"},
        {"a second srcRect resets all four",
         picture("<a:blip r:embed=\"rId5\"/><a:srcRect l=\"25000\" r=\"x\"/>"
                 "<a:srcRect t=\"10000\" b=\"-5000\"/>"),
         150, 75, 10, -5, 0, 0, 0, false, false, "rId5"},
        {"rotation and flips stay once set",
         picture("<a:blip r:embed=\"rId5\"/>",
                 "<a:xfrm rot=\"5400000\" flipH=\"true\"/><a:xfrm rot=\"0\" flipH=\"0\" "
                 "flipV=\"1\"/>"),
         150, 75, 0, 0, 0, 0, 90, true, true, "rId5"},
        {"svgBlip not among the pictures keeps the fallback",
         picture("<a:blip r:embed=\"rIdPng\"><a:extLst><a:ext><asvg:svgBlip xmlns:asvg=\"s\" "
                 "r:embed=\"rIdSvg\"/></a:ext></a:extLst></a:blip>"),
         150, 75, 0, 0, 0, 0, 0, false, false, "rIdPng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = runsOf(inlineDrawing(c.graphic));
        ASSERT_EQ(runs.size(), 1u);
        const docx::Run& r = runs[0];
        // An svgBlip replaces the embedded picture only if its id is among the document's
        // pictures; rIdSvg is not, so rIdPng stays.
        EXPECT_EQ(r.extra().ImageID, c.image);
        EXPECT_DOUBLE_EQ(r.extra().ImageWidthPt, c.w);
        EXPECT_DOUBLE_EQ(r.extra().ImageHeightPt, c.h);
        EXPECT_DOUBLE_EQ(r.extra().CropTopPct, c.top);
        EXPECT_DOUBLE_EQ(r.extra().CropBottomPct, c.bottom);
        EXPECT_DOUBLE_EQ(r.extra().CropLeftPct, c.left);
        EXPECT_DOUBLE_EQ(r.extra().CropRightPct, c.right);
        EXPECT_DOUBLE_EQ(r.extra().ImageRotationDeg, c.rot);
        EXPECT_EQ(r.extra().ImageFlipH, c.flipH);
        EXPECT_EQ(r.extra().ImageFlipV, c.flipV);
        // An inline picture must leave the anchor fields at their defaults and create no shape.
        EXPECT_FALSE(r.extra().ImageAnchored);
        EXPECT_EQ(r.extra().AnchorWrap, model::WrapKind::None);
        EXPECT_FALSE(r.extra().VMLShape);
    }
}

// The effects are a list in document order, since applying them in another order could give
// another picture.
TEST(DrawingReader, PictureEffectsInOrder) {
    auto runs = runsOf(inlineDrawing(
        picture("<a:blip r:embed=\"rB\"><a:grayscl/><a:duotone><a:srgbClr val=\"112233\"/>"
                "<a:schemeClr val=\"accent2\"/></a:duotone><a:lum bright=\"20000\"/>"
                "<a:alphaModFix amt=\"50000\"/></a:blip>")));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].extra().ImageID, "rB");
    const auto& fx = runs[0].extra().ImageEffects;
    ASSERT_EQ(fx.size(), 4u);
    EXPECT_EQ(fx[0].Kind, "grayscl");
    EXPECT_EQ(fx[1].Kind, "duotone");
    // The first colour of a duotone becomes the foreground and the second the background; the
    // scheme colour is already resolved through the theme.
    EXPECT_EQ(fx[1].FgHex, "112233");
    EXPECT_EQ(fx[1].BgHex, "ED7D31");
    EXPECT_EQ(fx[2].Kind, "lum");
    // The scales differ by effect: a brightness of 20000 is stored as the fraction 0.2, but an
    // alphaModFix amount of 50000 as the percentage 50.
    EXPECT_DOUBLE_EQ(fx[2].Bright, 0.2);
    EXPECT_EQ(fx[3].Kind, "alphaModFix");
    EXPECT_DOUBLE_EQ(fx[3].Amount, 50);
}

// Returns a reference into `runs`, so the caller must keep the vector in a variable for as long as
// it uses the shape; a temporary would leave the reference dangling.
const VMLShape& shapeOf(const std::vector<Run>& runs) {
    // With no shape the failure is recorded and an empty shape is returned, so the caller's checks
    // go on without following a null pointer. It is static because it must outlive the call.
    static const VMLShape none;
    if (runs.empty() || !runs[0].extra().VMLShape) {
        ADD_FAILURE() << "no shape run";
        return none;
    }
    return *runs[0].extra().VMLShape;
}

// A colour written on the shape, or a:noFill, beats the style, and a style reference counts only
// if its index is not 0. Full transparency also settles the matter: an alpha of 0 gives no colour
// and does not fall back to the style.
TEST(DrawingReader, ShapeFillsAndColours) {
    struct Case {
        const char* name;
        std::string spPr;
        std::string style;
        // Some presets get other names: ellipse becomes oval and roundRect roundrect, while star5
        // stays. One that is not known keeps its own name behind prst:.
        const char* kind;
        // The pattern row expects the plain mean of both colours, 255 / 2 cut to 127 or 7F,
        // whatever density the preset has. A shade of 50% rounds 127.5 up instead, to 80.
        const char* fill;
        // The style's line is accent1 at a shade of 50%: 44, 72 and C4 halve to 22, 39 and 62,
        // hence 223962.
        const char* line;
    } cases[] = {
        {"srgbClr", "<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"1f4e79\"/>"
                    "</a:solidFill>", "", "rect", "1F4E79", ""},
        {"schemeClr with lumMod and lumOff",
         "<a:prstGeom prst=\"ellipse\"/><a:solidFill><a:schemeClr val=\"accent1\">"
         "<a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/></a:schemeClr></a:solidFill>",
         "", "oval", "8FAADC", ""},
        {"prstClr with tint",
         "<a:prstGeom prst=\"roundRect\"/><a:solidFill><a:prstClr val=\"black\">"
         "<a:tint val=\"40000\"/></a:prstClr></a:solidFill>", "", "roundrect", "666666", ""},
        {"shade", "<a:prstGeom prst=\"star5\"/><a:solidFill><a:srgbClr val=\"FFFFFF\">"
                  "<a:shade val=\"50000\"/></a:srgbClr></a:solidFill>", "", "star5", "808080", ""},
        {"explicit fill beats the style; a:ln colour beats lnRef",
         "<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
         "<a:ln><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:ln>",
         "<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/>"
         "</a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr val=\"accent2\"/>"
         "</a:fillRef><a:effectRef idx=\"0\"><a:srgbClr val=\"123456\"/></a:effectRef>"
         "</wps:style>",
         "rect", "00FF00", "0000FF"},
        {"a:ln without colour takes the style's",
         "<a:prstGeom prst=\"rect\"/><a:ln w=\"9525\"/>",
         "<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/>"
         "</a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr val=\"accent2\"/>"
         "</a:fillRef></wps:style>",
         "rect", "ED7D31", "223962"},
        {"a:noFill on the fill and on a:ln win over the style",
         "<a:prstGeom prst=\"rect\"/><a:noFill/><a:ln w=\"9525\"><a:noFill/></a:ln>",
         "<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
         "<a:fillRef idx=\"1\"><a:schemeClr val=\"accent2\"/></a:fillRef></wps:style>",
         "rect", "", ""},
        {"a fully transparent fill or line is none",
         "<a:prstGeom prst=\"rect\"/><a:solidFill><a:schemeClr val=\"lt1\"><a:alpha val=\"0\"/>"
         "</a:schemeClr></a:solidFill><a:ln><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha "
         "val=\"0\"/></a:srgbClr></a:solidFill></a:ln>",
         "<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
         "<a:fillRef idx=\"1\"><a:schemeClr val=\"accent2\"/></a:fillRef></wps:style>",
         "rect", "", ""},
        {"a half transparent fill keeps its colour",
         "<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"00FF00\"><a:alpha "
         "val=\"50000\"/></a:srgbClr></a:solidFill>", "", "rect", "00FF00", ""},
        {"style references of index 0 give nothing",
         "<a:prstGeom prst=\"rect\"/>",
         "<wps:style><a:lnRef idx=\"0\"><a:srgbClr val=\"000000\"/></a:lnRef>"
         "<a:fillRef idx=\"0\"><a:srgbClr val=\"000000\"/></a:fillRef></wps:style>",
         "rect", "", ""},
        {"a hidden fill and line of an extension are not shown",
         "<a:prstGeom prst=\"rect\"/><a:extLst><a:ext uri=\"{909E8E84}\"><a14:hiddenFill>"
         "<a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill></a14:hiddenFill></a:ext>"
         "<a:ext uri=\"{91240B29}\"><a14:hiddenLine w=\"9525\"><a:solidFill><a:srgbClr "
         "val=\"000000\"/></a:solidFill></a14:hiddenLine></a:ext></a:extLst>",
         "", "rect", "", ""},
        {"pattern average as fill",
         "<a:prstGeom prst=\"rect\"/><a:pattFill prst=\"pct5\"><a:fgClr>"
         "<a:srgbClr val=\"FFFFFF\"/></a:fgClr><a:bgClr><a:srgbClr val=\"000000\"/></a:bgClr>"
         "</a:pattFill>", "", "rect", "7F7F7F", ""},
        {"unknown preset", "<a:prstGeom prst=\"flowChartInputOutput\"/>", "",
         "prst:flowChartInputOutput", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runsOf(inlineDrawing(shape(c.spPr, c.style)));
        const VMLShape& s = shapeOf(runs);
        EXPECT_EQ(s.Kind, c.kind);
        EXPECT_EQ(s.FillColor, c.fill);
        EXPECT_EQ(s.StrokeColor, c.line);
        EXPECT_EQ(s.NoStroke, std::string(c.line).empty()) << "no line colour: no outline";
        // These shapes have no a:ext of their own, so the size comes from the extent of the
        // drawing.
        EXPECT_DOUBLE_EQ(s.WidthPt, 150);
        EXPECT_DOUBLE_EQ(s.HeightPt, 75);
    }
}

// One shape with nearly every property set, to show that they do not disturb each other. Of the
// three gradients the first that has stops is taken: the one before it is skipped and the one
// after it is ignored.
TEST(DrawingReader, ShapeGradientPatternShadowAndLine) {
    const auto runs = runsOf(inlineDrawing(shape(
        "<a:prstGeom prst=\"line\"/>"
        "<a:gradFill><a:lin ang=\"5400000\"/></a:gradFill>"  // no stops: not taken
        "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
        "<a:gs pos=\"100000\"><a:schemeClr val=\"accent1\"/></a:gs></a:gsLst>"
        "<a:path path=\"circle\"/></a:gradFill>"
        "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"00FF00\"/></a:gs></a:gsLst>"
        "</a:gradFill>"
        "<a:pattFill prst=\"dkDnDiag\"><a:fgClr><a:srgbClr val=\"C00000\"/></a:fgClr></a:pattFill>"
        "<a:ln w=\"12700\" cap=\"rnd\" cmpd=\"dbl\"><a:solidFill><a:srgbClr val=\"FF0000\"/>"
        "</a:solidFill><a:prstDash val=\"dash\"/><a:headEnd type=\"triangle\" w=\"med\"/>"
        "<a:tailEnd type=\"arrow\" len=\"lg\"/></a:ln>"
        "<a:effectLst><a:outerShdw blurRad=\"50800\" dist=\"38100\" dir=\"2700000\">"
        "<a:srgbClr val=\"000000\"><a:alpha val=\"40000\"/></a:srgbClr></a:outerShdw>"
        "<a:glow rad=\"12700\"/></a:effectLst>",
        "<wps:bodyPr lIns=\"91440\" tIns=\"45720.5\" rIns=\"x\" anchor=\"ctr\" vert=\"vert270\">"
        "<a:normAutofit/></wps:bodyPr>")));
    const VMLShape& s = shapeOf(runs);
    EXPECT_EQ(s.Kind, "line");
    EXPECT_EQ(s.GradientKind, model::GradientKind::Radial);
    // The 90 degrees of the skipped gradient must not leak into the one that is taken.
    EXPECT_DOUBLE_EQ(s.GradientAngle, 0);
    ASSERT_EQ(s.GradientStops.size(), 2u);
    EXPECT_EQ(s.GradientStops[1].Color, "4472C4");
    // Stop positions are fractions: 100000 is 1.
    EXPECT_DOUBLE_EQ(s.GradientStops[1].Pos, 1);
    EXPECT_EQ(s.FillColor, "C00000");  // the pattern's average: a gradient sets no fill
    ASSERT_TRUE(s.Pattern);
    EXPECT_EQ(s.Pattern->Preset, "dkDnDiag");
    EXPECT_EQ(s.Pattern->FgHex, "C00000");
    // The pattern has no background colour, so this stays empty and the average above is the
    // foreground alone.
    EXPECT_EQ(s.Pattern->BgHex, "");
    EXPECT_EQ(s.StrokeColor, "FF0000");
    // A line width of 12700 EMU is 1 pt.
    EXPECT_DOUBLE_EQ(s.StrokeWeightPt, 1);
    EXPECT_EQ(s.DashStyle, "dash");
    EXPECT_EQ(s.CapStyle, "rnd");
    EXPECT_EQ(s.CompoundLn, "dbl");
    using model::LineEndSize, model::LineEndType;
    // The fields are type, width and length. A size that is not written stays unset: the head has
    // only a width and the tail only a length.
    EXPECT_EQ(s.HeadEnd, (model::LineEnd{LineEndType::Triangle, LineEndSize::Med, {}}));
    EXPECT_EQ(s.TailEnd, (model::LineEnd{LineEndType::Arrow, {}, LineEndSize::Lg}));
    ASSERT_TRUE(s.Shadow);
    // The distance is 38100 / 12700 = 3 pt and the direction 2700000 / 60000 = 45 degrees, so both
    // offsets are 3 x 0.7071 = 2.1213.
    EXPECT_NEAR(s.Shadow->OffsetXPt, 2.1213, 1e-4);
    EXPECT_NEAR(s.Shadow->OffsetYPt, 2.1213, 1e-4);
    EXPECT_DOUBLE_EQ(s.Shadow->BlurPt, 4);
    EXPECT_FALSE(s.Glow);  // read, but DrawingML shapes carry only the outer shadow
    EXPECT_EQ(s.TextAnchor, model::TextAnchor::Center);
    // value_or makes a missing inset fail the comparison, where reading an empty optional would be
    // undefined. 91440 / 12700 is 7.2.
    EXPECT_DOUBLE_EQ(s.TextLeftInsetPt.value_or(0), 7.2);
    // The half EMU counts: 45720.5 / 12700 is about 3.60004, and cutting it to 45720 would give
    // 3.6, outside the tolerance.
    EXPECT_NEAR(s.TextTopInsetPt.value_or(0), 3.60004, 1e-5);
    EXPECT_FALSE(s.TextRightInsetPt) << "a value that does not parse is not given";
    EXPECT_FALSE(s.TextBottomInsetPt);
    EXPECT_EQ(s.TextVertical, "vert270");
    EXPECT_EQ(s.TextAutoFit, "normAutofit");
}

// Calls findDrawingInfo directly, because these effects are in the drawing record but do not reach
// the shape that the other tests read.
TEST(DrawingReader, RecordKeepsEffectsThatShapesDoNotCarry) {
    auto part = fragment(
        "<w:drawing><wp:inline><a:graphic><a:graphicData>" +
        shape("<a:prstGeom prst=\"rect\"/><a:xfrm rot=\"-2700000\" flipV=\"1\"/>"
              "<a:effectLst><a:innerShdw dist=\"12700\"/><a:softEdge rad=\"63500\"/>"
              "<a:reflection stA=\"30000\"/></a:effectLst>"
              "<a:effectLst><a:glow rad=\"25400\"><a:srgbClr val=\"00B050\"/></a:glow>"
              "<a:softEdge rad=\"127000\"/></a:effectLst>") +
        "</a:graphicData></a:graphic></wp:inline></w:drawing>");
    // An empty document is enough here: the one colour in the fragment is a literal and needs no
    // theme.
    Document doc;
    drawingInfo d = findDrawingInfo(part->root(), doc);
    // A negative angle is kept and not brought into 0 to 360: -2700000 / 60000 = -45.
    EXPECT_DOUBLE_EQ(d.rotationDeg, -45);
    EXPECT_TRUE(d.flipV);
    ASSERT_TRUE(d.innerShadow);
    // Without a direction the angle is 0, so the whole distance of 1 pt falls on the x axis.
    EXPECT_DOUBLE_EQ(d.innerShadow->OffsetXPt, 1);
    // The glow is in the second effect list: a later list still adds effects that the first one
    // lacks.
    ASSERT_TRUE(d.glow);
    EXPECT_EQ(d.glow->Color, "00B050");
    EXPECT_DOUBLE_EQ(d.glow->RadiusPt, 2);
    ASSERT_TRUE(d.reflection);
    EXPECT_DOUBLE_EQ(d.reflection->StartA, 0.3);
    // 63500 / 12700 = 5 from the first list; the 10 pt of the second list do not replace it.
    EXPECT_DOUBLE_EQ(d.softEdgePt, 5);
}

// A DrawingML child of a group: its a:xfrm and the rest of its properties.
std::string child(const char* element, int x, int y, int w, int h, const std::string& rest,
                  const char* xfrmAttrs = "") {
    // The attributes go into the opening tag and must therefore begin with a space, as in the
    // calls that pass a rotation or a flip.
    const std::string xfrm = std::string("<a:xfrm") + xfrmAttrs + "><a:off x=\"" +
                             std::to_string(x) + "\" y=\"" + std::to_string(y) +
                             "\"/><a:ext cx=\"" + std::to_string(w) + "\" cy=\"" +
                             std::to_string(h) + "\"/></a:xfrm>";
    const std::string el(element);
    // For a picture `rest` is the content of the fill (blip and crop), for a shape it is the
    // geometry and colours after the xfrm.
    if (el == "pic:pic")
        return "<pic:pic><pic:blipFill>" + rest + "</pic:blipFill><pic:spPr>" + xfrm +
               "<a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>";
    return "<wps:wsp><wps:spPr>" + xfrm + rest + "</wps:spPr><wps:bodyPr/></wps:wsp>";
}

std::string groupOf(const char* element, const std::string& xfrm, const std::string& children) {
    // Serves both the outermost group and a nested one, which differ in the element name but not
    // in the layout.
    return std::string("<") + element + "><wpg:grpSpPr>" + xfrm + "</wpg:grpSpPr>" + children +
           "</" + element + ">";
}

// Children are kept in the coordinate space of their group, less its child offset, and are not
// scaled to the size shown. Whoever places them has to scale by size over coordinate size, here
// 150 pt for 2000 units across.
TEST(DrawingReader, GroupsKeepEachShape) {
    const std::string open = "<wpg:wgp" + std::string(kWpNamespaces) + ">";
    // 150 x 75 pt of extent over a space of 2000 x 1000 units from (1000, 0).
    const std::string body =
        child("wps:wsp", 1000, 0, 1000, 1000,
              "<a:prstGeom prst=\"ellipse\"/><a:solidFill><a:srgbClr val=\"FF0000\"/>"
              "</a:solidFill>") +
        child("pic:pic", 2000, 0, 500, 500,
              "<a:blip r:embed=\"rPic\"/><a:srcRect l=\"10000\"/>", " rot=\"5400000\"") +
        groupOf("wpg:grpSp",
                "<a:xfrm><a:off x=\"2000\" y=\"500\"/><a:ext cx=\"1000\" cy=\"500\"/>"
                "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"100\" cy=\"50\"/></a:xfrm>",
                child("wps:wsp", 50, 0, 50, 50,
                      "<a:prstGeom prst=\"line\"/><a:ln><a:solidFill><a:srgbClr "
                      "val=\"0000FF\"/></a:solidFill></a:ln>",
                      " flipH=\"1\"")) +
        "<mc:AlternateContent><mc:Choice Requires=\"wps\">" +
        child("wps:wsp", 1000, 900, 100, 100, "<a:prstGeom prst=\"triangle\"/>") +
        "</mc:Choice><mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent>";
    const auto runs = runsOf(inlineDrawing(
        open +
        "<wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1905000\" "
        "cy=\"952500\"/><a:chOff x=\"1000\" y=\"0\"/><a:chExt cx=\"2000\" cy=\"1000\"/>"
        "</a:xfrm></wpg:grpSpPr>" +
        body + "</wpg:wgp>"));
    ASSERT_EQ(runs.size(), 1u);
    const VMLShape& g = shapeOf(runs);
    EXPECT_EQ(g.Kind, "group");
    // The group's own size is in real points, whereas the coordinate size below comes from
    // a:chExt.
    EXPECT_DOUBLE_EQ(g.WidthPt, 150);
    EXPECT_DOUBLE_EQ(g.HeightPt, 75);
    const double unit = 1 / 12700.0;  // group units are read as EMU
    EXPECT_DOUBLE_EQ(g.CoordSizeW, 2000 * unit);
    EXPECT_DOUBLE_EQ(g.CoordSizeH, 1000 * unit);
    // The oval, the picture, the nested group and the triangle. The fallback of the alternate
    // content must not add a fifth.
    ASSERT_EQ(g.Children.size(), 4u);

    const VMLShape& oval = g.Children[0];
    EXPECT_EQ(oval.Kind, "oval");
    EXPECT_EQ(oval.FillColor, "FF0000");
    // The oval has a fill but no a:ln and no style, so it has no outline.
    EXPECT_TRUE(oval.NoStroke);
    EXPECT_DOUBLE_EQ(oval.OffsetXPt, 0) << "from the group's child offset";
    EXPECT_DOUBLE_EQ(oval.WidthPt, 1000 * unit);

    const VMLShape& pic = g.Children[1];
    // A picture in a group has its data in a record on the child shape, since there is no run of
    // its own to hold it.
    ASSERT_TRUE(pic.Picture);
    EXPECT_EQ(pic.Picture->ImageID, "rPic");
    EXPECT_DOUBLE_EQ(pic.Picture->CropLeftPct, 10);
    // 2000 less the child offset of 1000 leaves 1000 units.
    EXPECT_DOUBLE_EQ(pic.OffsetXPt, 1000 * unit);
    EXPECT_DOUBLE_EQ(pic.RotationDeg, 90);

    const VMLShape& inner = g.Children[2];
    EXPECT_EQ(inner.Kind, "group");
    // The nested group is placed in the space of its parent, at 2000 - 1000 and 500 - 0.
    EXPECT_DOUBLE_EQ(inner.OffsetXPt, 1000 * unit);
    EXPECT_DOUBLE_EQ(inner.OffsetYPt, 500 * unit);
    EXPECT_DOUBLE_EQ(inner.WidthPt, 1000 * unit);
    // Inside, it opens a space of its own: 1000 units wide in the parent, but 100 wide for its
    // children.
    EXPECT_DOUBLE_EQ(inner.CoordSizeW, 100 * unit);
    ASSERT_EQ(inner.Children.size(), 1u);
    EXPECT_EQ(inner.Children[0].Kind, "line");
    EXPECT_EQ(inner.Children[0].StrokeColor, "0000FF");
    EXPECT_TRUE(inner.Children[0].FlipH);
    // Measured from the nested group's child offset of 0, so the position in the outer group plays
    // no part.
    EXPECT_DOUBLE_EQ(inner.Children[0].OffsetXPt, 50 * unit);

    EXPECT_EQ(g.Children[3].Kind, "triangle") << "the Choice of alternate content among shapes";
}

TEST(DrawingReader, CanvasesAndGroupsWithoutChildSpace) {
    // A canvas: its shapes stand in its own box from its corner.
    auto runs = runsOf(inlineDrawing(
        "<wpc:wpc xmlns:wpc=\"c\"><wpc:bg/>" +
        child("wps:wsp", 254000, 0, 127000, 127000, "<a:prstGeom prst=\"rect\"/>") +
        "</wpc:wpc>"));
    ASSERT_EQ(runs.size(), 1u);
    // This reference points into `runs` and ends when the vector is assigned again below.
    const VMLShape& canvas = shapeOf(runs);
    EXPECT_EQ(canvas.Kind, "group");
    // With no group transform to give a space, the canvas uses the drawing's extent in points.
    EXPECT_DOUBLE_EQ(canvas.CoordSizeW, 150);
    EXPECT_DOUBLE_EQ(canvas.CoordSizeH, 75);
    // The background element is not a shape and must not be counted.
    ASSERT_EQ(canvas.Children.size(), 1u);
    // The space is in real points here, so 254000 / 12700 = 20 is also the distance shown.
    EXPECT_DOUBLE_EQ(canvas.Children[0].OffsetXPt, 20);
    EXPECT_DOUBLE_EQ(canvas.Children[0].WidthPt, 10);

    // No a:chExt: the group's a:ext is its space.
    runs = runsOf(inlineDrawing(
        groupOf("wpg:wgp",
                "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"127000\" cy=\"254000\"/></a:xfrm>",
                child("wps:wsp", 0, 0, 10, 10, ""))));
    // 127000 / 12700 = 10 and 254000 / 12700 = 20, from the group's own extent and not from the
    // 150 x 75 of the drawing around it. The shape is fetched anew because the vector has changed.
    EXPECT_DOUBLE_EQ(shapeOf(runs).CoordSizeW, 10);
    EXPECT_DOUBLE_EQ(shapeOf(runs).CoordSizeH, 20);
}

// The path is written as fractions of its 200 x 200 box, and the arc as straight pieces. It starts
// at angle 0, so with a radius of 100 the point (200, 100) puts the centre at (100, 100). Sweeping
// 90 degrees with y pointing down ends at (100, 200), that is 0.5 1.0.
TEST(DrawingReader, CustomGeometryWithAQuarterArc) {
    const auto runs = runsOf(inlineDrawing(shape(
        "<a:custGeom><a:avLst/><a:pathLst><a:path w=\"200\" h=\"200\"><a:moveTo>"
        "<a:pt x=\"200\" y=\"100\"/></a:moveTo><a:arcTo wR=\"100\" hR=\"100\" stAng=\"0\" "
        "swAng=\"5400000\"/><a:close/></a:path></a:pathLst></a:custGeom>"
        "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>")));
    const VMLShape& s = shapeOf(runs);
    // A custom shape has the kind rect; the path is what sets it apart from a real rectangle.
    EXPECT_EQ(s.Kind, "rect");
    // Just the start and the end are compared, which leaves the number of pieces in the arc free.
    EXPECT_EQ(s.CustomPath.rfind("M 1.0000 0.5000 L ", 0), 0u) << s.CustomPath;
    EXPECT_TRUE(s.CustomPath.ends_with("L 0.5000 1.0000 Z")) << s.CustomPath;
    EXPECT_EQ(s.FillColor, "FF0000");
}

TEST(DrawingReader, AnchoredShapeWithWrapPolygonAndTextBox) {
    const std::string drawing =
        std::string("<w:r><w:drawing><wp:anchor") + kWpNamespaces +
        " simplePos=\"0\" behindDoc=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
        "<wp:positionH relativeFrom=\"column\"><wp:posOffset>127000</wp:posOffset></wp:positionH>"
        "<wp:positionV relativeFrom=\"paragraph\"><wp:align>top</wp:align></wp:positionV>"
        "<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:wrapTight wrapText=\"bothSides\">"
        "<wp:wrapPolygon edited=\"0\"><wp:start x=\"0\" y=\"0\"/><wp:lineTo x=\"21600\" y=\"0\"/>"
        "<wp:lineTo x=\" 21600 \" y=\"21600\"/><wp:lineTo x=\"0\" y=\"0\"/></wp:wrapPolygon>"
        "</wp:wrapTight><wp:docPr id=\"3\" name=\"Text Box 3\" title=\"Caption\"/>"
        "<a:graphic><a:graphicData>" +
        shape("<a:prstGeom prst=\"rect\"/>",
              "<wps:txbx><w:txbxContent>" + para("Hello") + para("World") +
                  "</w:txbxContent></wps:txbx><wps:bodyPr/>") +
        "</a:graphicData></a:graphic></wp:anchor></w:drawing><w:t>after</w:t></w:r>";
    const auto runs = runsOf(drawing);
    ASSERT_EQ(runs.size(), 2u);  // the text box text is not repeated as a run
    const docx::Run& r = runs[0];
    const VMLShape& s = shapeOf(runs);
    // The paragraphs are joined by a space in the plain text, while the blocks below keep them
    // apart.
    EXPECT_EQ(s.TextBox, "Hello World");
    EXPECT_EQ(s.TextBoxBlocks.size(), 2u);
    // 1270000 / 12700 = 100.
    EXPECT_DOUBLE_EQ(s.WidthPt, 100);
    EXPECT_DOUBLE_EQ(s.HeightPt, 50);
    EXPECT_TRUE(r.extra().ImageAnchored);
    EXPECT_EQ(r.extra().AnchorWrap, model::WrapKind::Tight);  // the behind rule is for pictures only
    // 127000 / 12700 = 10 on the horizontal axis; the vertical one has a named alignment in place
    // of an offset.
    EXPECT_DOUBLE_EQ(r.extra().AnchorOffsetXPt, 10);
    EXPECT_EQ(r.extra().AnchorAlignV, model::AnchorAlign::Top);
    EXPECT_EQ(r.extra().AnchorRelFromH, model::AnchorFrom::Column);
    EXPECT_EQ(r.extra().AnchorRelFromV, model::AnchorFrom::Paragraph);
    EXPECT_EQ(r.extra().AnchorWrapText, model::WrapSide::Both);
    // The title serves as alternative text here, not the name Text Box 3.
    EXPECT_EQ(r.extra().AltText, "Caption");
    // Four points are written, but the last repeats the start and is dropped, as the polygon
    // closes by itself.
    ASSERT_EQ(r.extra().AnchorWrapPolygon.size(), 3u);
    // Points stay in the units of the file. The spaces around this number in the XML must not stop
    // it from being read.
    EXPECT_EQ(r.extra().AnchorWrapPolygon[2].X, 21600);
    EXPECT_EQ(r.extra().AnchorWrapPolygon[2].Y, 21600);
    EXPECT_EQ(runs[1].Text, "after");
}

// Each anchor name reads as its value; a name not known reads as what the layout takes it
// for: no alignment (the offset), the column or the paragraph, and no wrapping.
TEST(DrawingReader, AnchorNamesReadAsValues) {
    struct Case {
        // In the text fields below, an empty string leaves the attribute or element out
        // altogether, which is a different case from a name that is not known.
        const char* name;
        const char* hFrom;
        const char* hAlign;
        const char* vFrom;
        const char* wrap;
        model::AnchorFrom wantHFrom;
        model::AnchorAlign wantHAlign;
        model::AnchorFrom wantVFrom;
        model::WrapKind wantWrap;
        model::WrapSide wantSide;
    };
    using model::AnchorAlign, model::AnchorFrom, model::WrapKind, model::WrapSide;
    const Case cases[] = {
        {"margins", "insideMargin", "outside", "bottomMargin",
         "<wp:wrapSquare wrapText=\"largest\"/>", AnchorFrom::InsideMargin, AnchorAlign::Outside,
         AnchorFrom::BottomMargin, WrapKind::Square, WrapSide::Largest},
        {"character and line", "character", "center", "line",
         "<wp:wrapThrough wrapText=\"left\"/>", AnchorFrom::Character, AnchorAlign::Center,
         AnchorFrom::Line, WrapKind::Through, WrapSide::Left},
        {"names not known", "gutter", "middle", "sky", "<wp:wrapTopAndBottom/>",
         AnchorFrom::Column, AnchorAlign::Offset, AnchorFrom::Paragraph, WrapKind::TopAndBottom,
         WrapSide::Both},
        {"nothing given", "", "", "", "", AnchorFrom::Unset, AnchorAlign::Offset,
         AnchorFrom::Unset, WrapKind::None, WrapSide::Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = [](const char* name) {
            // The space in front separates the attribute from the element name it is appended to.
            return *name ? std::string(" relativeFrom=\"") + name + "\"" : std::string();
        };
        // Without an alignment a zero offset is written, so the position element still has content
        // and reads as Offset.
        const std::string align =
            *c.hAlign ? std::string("<wp:align>") + c.hAlign + "</wp:align>"
                      : std::string("<wp:posOffset>0</wp:posOffset>");
        const std::string drawing =
            std::string("<w:r><w:drawing><wp:anchor") + kWpNamespaces +
            "><wp:positionH" + from(c.hFrom) + ">" + align + "</wp:positionH><wp:positionV" +
            from(c.vFrom) + "><wp:posOffset>0</wp:posOffset></wp:positionV>"
            "<wp:extent cx=\"127000\" cy=\"127000\"/>" + c.wrap +
            "<wp:docPr id=\"1\" name=\"s\"/><a:graphic><a:graphicData>" +
            shape("<a:prstGeom prst=\"rect\"/>") + "</a:graphicData></a:graphic></wp:anchor>"
            "</w:drawing></w:r>";
        const auto runs = runsOf(drawing);
        ASSERT_FALSE(runs.empty());
        const auto& e = runs[0].extra();
        // A name not known falls back to the column, but a missing attribute stays Unset, so later
        // code can tell the two apart.
        EXPECT_EQ(e.AnchorRelFromH, c.wantHFrom);
        EXPECT_EQ(e.AnchorAlignH, c.wantHAlign);
        EXPECT_EQ(e.AnchorRelFromV, c.wantVFrom);
        EXPECT_EQ(e.AnchorWrap, c.wantWrap);
        // wrapTopAndBottom has no wrapText, and the last row has no wrap element; both read as
        // Both.
        EXPECT_EQ(e.AnchorWrapText, c.wantSide);
    }
}

// There are no shape properties, so no shape is made and the text itself becomes the run, set in
// italics.
TEST(DrawingReader, TextBoxOfAShapelessDrawingIsAnItalicRun) {
    const auto runs = runsOf(inlineDrawing(
        "<wps:wsp><wps:txbx><w:txbxContent><w:p/>" + para("A") + "<w:p/>" + para("B") +
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE"
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        "<w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p><w:p/>"
        "</w:txbxContent></wps:txbx></wps:wsp>"));
    ASSERT_EQ(runs.size(), 1u);
    // Paragraphs are joined by single spaces: the empty one between A and B leaves two in a row,
    // and those at the ends leave none. The page field adds its stored result 7, not its
    // instruction.
    EXPECT_EQ(runs[0].Text, "A  B 7");
    EXPECT_TRUE(runs[0].Props.Italic);
}

// Looks for fragments of the JSON rather than the whole text, so new fields or another order do
// not break the test.
TEST(DrawingReader, DumpPrintsTheShapeRecord) {
    auto doc = parseDocx(packageWith(inlineDrawing(shape(
        "<a:prstGeom prst=\"wedgeRectCallout\"/><a:ln w=\"25400\"><a:tailEnd type=\"stealth\"/>"
        "</a:ln><a:effectLst><a:outerShdw dist=\"12700\"/></a:effectLst>"))));
    std::string json = model::dumpJson(*doc);
    // A width of 25400 is 2 pt and a distance of 12700 is 1 pt, along x because no direction is
    // given. The blur is printed as 0 although the XML does not state one.
    for (const char* want : {"\"Kind\": \"calloutRect\"", "\"Type\": \"stealth\"",
                             "\"StrokeWeightPt\": 2", "\"OffsetXPt\": 1", "\"BlurPt\": 0"})
        EXPECT_NE(json.find(want), std::string::npos) << want;
}

// Text boxes nested in text boxes: each level is a paragraph, run and drawing around the next.
std::string nestedTextBoxes(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><wps:wsp><wps:txbx>"
                "<w:txbxContent>";
        // Every level closes the same way, so appending keeps the order (and stays linear).
        close += "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:inline>"
                 "</w:drawing></w:r></w:p>";
    }
    // The single paragraph with the text core stands at the innermost level, so finding it proves
    // that the whole depth was read.
    return open + para("core") + close;
}

TEST(DrawingReader, NestedTextBoxesEndWithinTheDepthCap) {
    // Within the cap, the innermost text reaches the outermost run.
    auto doc = parseBody(nestedTextBoxes(20));
    // The text climbs out of 20 boxes, with no separators added on the way.
    EXPECT_EQ(runText(paragraphAt(*doc, 0)), "core");
    // Far past it, the text box around the cut is left out with a note, quickly, and the
    // boxes around it stay.
    auto start = std::chrono::steady_clock::now();
    // The notes collect what the reader leaves out, and are passed only to this second parse.
    correctionNotes notes;
    ASSERT_NO_THROW(doc = parseDocx(test::DocxBuilder::withBody(nestedTextBoxes(10000)), &notes));
    // A limit on the time catches work that grows faster than the depth, for instance if each
    // level read its content again.
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(10));
    // The outermost paragraph survives: the cut removes the drawing at the cap, not everything
    // around it.
    EXPECT_EQ(doc->Body.size(), 1u);
    // Exactly one note is expected, not one for each of the thousands of levels below the cut.
    EXPECT_EQ(notes.dropLines(),
              std::vector<std::string>{
                  "dropped drawing in word/document.xml: nested deeper than 256 levels"});
}

}  // namespace
}  // namespace tessaro::docx
