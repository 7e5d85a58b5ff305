/*
 * Checks what symbols, VML pictures and shapes, embedded objects and DrawingML drawings inside a
 * run turn into. Some tests parse a whole document through runsOf and look at the finished runs,
 * which shows how size, crop, anchor and shape are combined. Others parse a bare element and call
 * findPictInfo, decodeVMLShape or findDrawingInfo, which shows the values before they reach a run.
 * Those direct tests have to put DocxBuilder::kNamespaces on their root element, because no
 * document around them declares the prefixes.
 */
#include <gtest/gtest.h>

#include "docx/drawing/drawing.h"
#include "docx/drawing/vml.h"
#include "docx/story/decoders.h"
#include "docx/story_fixture.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace storytest;

// The runs of the first body paragraph when the run holds `content`.
std::vector<docx::Run> runsOf(const std::string& content) {
    auto doc = parseDocx(test::DocxBuilder::withBody("<w:p><w:r>" + content + "</w:r></w:p>"));
    // The runs are copied out, since the parsed document goes away when the function returns. A
    // body without a first block, or one that is not a paragraph, throws here and fails the test.
    return std::get<Paragraph>(*doc->Body.at(0)).Runs;
}

// Symbol fonts place their characters at F000 plus the font's own code, so the font decides the
// meaning: F061 in Symbol is a Greek alpha. For a font without such a table the offset is simply
// removed, and F041 in Arial becomes 41, the letter A.
TEST(SymbolRuns, SymbolFontCharactersMapToUnicode) {
    struct Case {
        const char* font;
        const char* code;
        const char* want;
    };
    for (const Case& c : {Case{"Symbol", "F061", "\u03B1"}, Case{"Wingdings", "F0FC", "\u2713"},
                          Case{"Wingdings 2", "F050", "\u2713"},
                          Case{"Arial", "F041", "A"}}) {
        SCOPED_TRACE(c.font);
        auto runs = runsOf(std::string("<w:sym w:font=\"") + c.font + "\" w:char=\"" + c.code +
                           "\"/>");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Text, c.want);
    }
}

TEST(VmlRuns, PictureWithCropsIsOnePictureRun) {
    // Crops can be written in three ways, and each side here uses another one: a percentage, a
    // count of 65536ths marked with f, and a plain fraction.
    auto runs = runsOf(
        "<w:pict><v:shape style=\"width:1in;height:36pt\" href=\"http://x\">"
        "<v:imagedata r:id=\"rIdImg\" croptop=\"10%\" cropbottom=\"6554f\" cropleft=\"0.25\" "
        "chromakey=\"#ffcc00\"/></v:shape>"
        "<v:rect style=\"width:10pt;height:10pt\" fillcolor=\"red\"/></w:pict>");
    // The second shape in the same w:pict adds no run of its own.
    ASSERT_EQ(runs.size(), 1u);
    const docx::Run& r = runs[0];
    EXPECT_EQ(r.extra().ImageID, "rIdImg");
    EXPECT_DOUBLE_EQ(r.extra().ImageWidthPt, 10);  // a later shape's size replaces the size
    EXPECT_DOUBLE_EQ(r.extra().ImageHeightPt, 10);
    EXPECT_DOUBLE_EQ(r.extra().CropTopPct, 10);
    // 6554 / 65536 is 0.100006, so the crop is slightly above 10 percent and needs a tolerance.
    EXPECT_NEAR(r.extra().CropBottomPct, 10, 0.001);
    EXPECT_DOUBLE_EQ(r.extra().CropLeftPct, 25);
    // A side without a crop attribute reads as 0.
    EXPECT_DOUBLE_EQ(r.extra().CropRightPct, 0);
    // Stored without the leading # and in capitals.
    EXPECT_EQ(r.extra().ChromaKey, "FFCC00");
    EXPECT_EQ(r.extra().LinkURL, "http://x");
    // The rect that follows has a fill and would be a shape by itself, but with a picture in the
    // element no shape is kept.
    EXPECT_FALSE(r.extra().VMLShape);
}

TEST(VmlRuns, PictInfoSumsUpTheElement) {
    struct Case {
        const char* name;
        std::string xml;
        // Set by o:hr="t" exactly; "true" is not accepted and leaves an ordinary rect. A
        // horizontal rule still reports the picture inside it, but no shape.
        bool hr;
        std::string image;
        std::string shapeKind;  // "" = no shape
        std::string progID;
        std::string objectID;
    };
    const Case cases[] = {
        {"horizontal rule holding a picture",
         "<w:pict><v:rect o:hr=\"t\"><v:imagedata r:id=\"rI\"/></v:rect></w:pict>", true, "rI",
         "", "", ""},
        {"hr must be exactly t", "<w:pict><v:rect o:hr=\"true\"/></w:pict>", false, "", "rect",
         "", ""},
        {"plain shape", "<w:pict><v:oval/></w:pict>", false, "", "oval", "", ""},
        {"picture nested in a group", "<w:pict><v:group><v:shape><v:imagedata o:relid=\"rG\"/>"
                                      "</v:shape></v:group></w:pict>",
         false, "rG", "", "", ""},
        {"imagedata outside a shape", "<w:pict><v:imagedata r:id=\"rO\"/></w:pict>", false, "rO",
         "", "", ""},
        {"embedded object", "<w:object><o:OLEObject ProgID=\"Excel.Sheet.12\" r:id=\"rE\"/>"
                            "<o:OLEObject ProgID=\"Word.Document.12\" r:id=\"rX\"/></w:object>",
         false, "", "", "Word.Document.12", "rE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xml::Part part("<w:r " + std::string(test::DocxBuilder::kNamespaces) + ">" + c.xml +
                       "</w:r>");
        ASSERT_TRUE(part.ok()) << part.error();
        // The root is the w:r wrapper, so its first child is the pict or object element under
        // test. No document is passed.
        pictInfo info = findPictInfo(part.root().first_child(), nullptr);
        EXPECT_EQ(info.horizontalRule, c.hr);
        // The picture is found at any of the depths tested: in a shape, in a shape within a group,
        // and directly under w:pict. It is named by r:id or by o:relid.
        EXPECT_EQ(info.imageID, c.image);
        EXPECT_EQ(info.shape ? info.shape->Kind : "", c.shapeKind);
        // With two OLEObject elements the ProgID is that of the second, while the object id
        // checked next is that of the first.
        EXPECT_EQ(info.progID, c.progID);
        EXPECT_EQ(info.objectID, c.objectID);
    }
}

TEST(VmlRuns, ShapeWithoutPictureKeepsKindSizeAndColours) {
    // The shape is itself the root here. Its style mixes upper case and a space before the colon,
    // which the style reader has to accept.
    xml::Part part(std::string("<v:roundrect ") + test::DocxBuilder::kNamespaces +
                   " style=\"WIDTH : 2in; height:48px\" fillcolor=\"#abcdef\" "
                   "strokecolor=\"blue\" strokeweight=\"2pt\" stroked=\"f\">"
                   "<v:fill color=\"#00ff00\"/><v:textbox><w:txbxContent>" +
                   para("inside") + "</w:txbxContent></v:textbox></v:roundrect>");
    Document doc;
    vmlShapeResult r = decodeVMLShape(part.root(), doc);
    ASSERT_TRUE(r.shape);
    EXPECT_EQ(r.shape->Kind, "roundrect");
    EXPECT_DOUBLE_EQ(r.widthPt, 144);
    // Pixels count as 96 to the inch, so 48px is half an inch or 36 points; 2in is 144.
    EXPECT_DOUBLE_EQ(r.heightPt, 36);
    // The color of the v:fill child replaces the fillcolor attribute, abcdef.
    EXPECT_EQ(r.shape->FillColor, "00FF00");
    // stroked="f" clears the stroke colour, although strokecolor is blue. The weight is still
    // read, so a renderer must go by the colour and not by the weight to tell whether there is an
    // outline.
    EXPECT_EQ(r.shape->StrokeColor, "");
    EXPECT_DOUBLE_EQ(r.shape->StrokeWeightPt, 2);
    EXPECT_EQ(r.shape->TextBox, "inside");
    // The text box content is kept twice, as plain text and as decoded blocks.
    EXPECT_EQ(r.shape->TextBoxBlocks.size(), 1u);
}

TEST(VmlRuns, AbsolutePicturesAndShapesFloat) {
    struct Case {
        const char* name;
        std::string pict;
        bool picture;
        bool anchored;
    };
    // A complete style attribute including its closing quote, so the cases can append > or further
    // markup straight after it.
    const std::string place =
        R"(style="position:absolute;margin-left:100pt;margin-top:50pt;width:10pt;)"
        R"(height:10pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page")";
    const Case cases[] = {
        {"a shape at its place",
         "<w:pict><v:rect " + place + R"(><w10:wrap type="square"/></v:rect></w:pict>)", false,
         true},
        {"a picture at its place",
         "<w:pict><v:shape " + place +
             R"(><v:imagedata r:id="rI"/><w10:wrap type="square"/></v:shape></w:pict>)",
         true, true},
        {"a shape in the line", R"(<w:pict><v:rect style="width:10pt;height:10pt"/></w:pict>)",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runsOf(c.pict);
        ASSERT_EQ(runs.size(), 1u);
        const auto& e = runs[0].extra();
        // A run carries either a picture id or a shape. Both checks use the same flag, so a run
        // with both or with neither fails.
        EXPECT_EQ(e.ImageID.empty(), !c.picture);
        EXPECT_EQ(bool(e.VMLShape), !c.picture);
        EXPECT_EQ(e.ImageAnchored, c.anchored);
        // The remaining fields describe a position on the page, which a shape in the line does not
        // have.
        if (!c.anchored) continue;
        EXPECT_EQ(e.AnchorRelFromH, model::AnchorFrom::Page);
        EXPECT_EQ(e.AnchorRelFromV, model::AnchorFrom::Page);
        // The VML margins become the anchor's offsets, measured from the page because both
        // relative settings say page.
        EXPECT_DOUBLE_EQ(e.AnchorOffsetXPt, 100);
        EXPECT_DOUBLE_EQ(e.AnchorOffsetYPt, 50);
        EXPECT_EQ(e.AnchorWrap, model::WrapKind::Square);
    }
}

const char* const kInlinePicture =
    "<w:drawing><wp:inline><wp:extent cx=\"1905000\" cy=\"952500\"/>"
    "<wp:docPr id=\"1\" name=\"p\" title=\"T\"/>"
    "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rIdImg\"/>"
    "<a:srcRect l=\"25000\"/></pic:blipFill>"
    "<pic:spPr><a:xfrm rot=\"5400000\" flipH=\"true\"/></pic:spPr></pic:pic>"
    "</a:graphicData></a:graphic></wp:inline></w:drawing>";

// The same kind of result as a VML picture, but from DrawingML units: 1905000 / 12700 = 150 points
// wide, l="25000" in thousandths of a percent for a crop of 25, and rot="5400000" in 60000ths of a
// degree for 90.
TEST(DrawingRuns, DrawingWithAPictureRelationshipIsAPictureRun) {
    auto runs = runsOf(kInlinePicture);
    ASSERT_EQ(runs.size(), 1u);
    const docx::Run& r = runs[0];
    EXPECT_EQ(r.extra().ImageID, "rIdImg");
    EXPECT_DOUBLE_EQ(r.extra().ImageWidthPt, 150);
    EXPECT_DOUBLE_EQ(r.extra().ImageHeightPt, 75);
    EXPECT_DOUBLE_EQ(r.extra().CropLeftPct, 25);
    EXPECT_DOUBLE_EQ(r.extra().CropTopPct, 0);
    EXPECT_DOUBLE_EQ(r.extra().ImageRotationDeg, 90);
    // The flag is written as "true" here; elsewhere in these tests flags are written as 1 or 0.
    EXPECT_TRUE(r.extra().ImageFlipH);
    EXPECT_FALSE(r.extra().ImageAnchored);
    EXPECT_EQ(r.extra().AnchorWrap, model::WrapKind::None);
    // With no descr attribute the title serves as alternative text. When both are present, descr
    // is taken, as the next test shows.
    EXPECT_EQ(r.extra().AltText, "T");
}

TEST(DrawingRuns, AnchoredDrawingsReadPositionWrapAndText) {
    // The markup mixes valid values with ones that must be skipped: a posOffset outside either
    // position, a height of "abc", and a simplePos point whose switch is off.
    const std::string anchored =
        "<w:drawing><wp:anchor simplePos=\"0\" behindDoc=\"1\">"
        "<wp:simplePos x=\"12700\" y=\"25400\"/>"
        "<wp:positionH relativeFrom=\"column\"><wp:posOffset> 127000 </wp:posOffset>"
        "</wp:positionH><wp:positionV relativeFrom=\"page\"><wp:align>bottom</wp:align>"
        "</wp:positionV><wp:posOffset>99</wp:posOffset>"
        "<wp:extent cx=\"635000\" cy=\"abc\"/>"
        "<wp:wrapTight><wp:wrapPolygon><wp:start x=\"0\" y=\"0\"/><wp:lineTo x=\"21600\" y=\"0\"/>"
        "<wp:lineTo x=\"21600\" y=\"21600\"/><wp:lineTo x=\"0\" y=\"0\"/></wp:wrapPolygon>"
        "</wp:wrapTight><wp:docPr id=\"2\" name=\"s\" descr=\"D\" title=\"T\">"
        "<a:hlinkClick r:id=\"rL\" tooltip=\"tip\"/></wp:docPr>"
        "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:prstGeom prst=\"ellipse\"/></wps:spPr>"
        "<wps:txbx><w:txbxContent>" + para("Hello") + "<w:p/>" + para("World") +
        "</w:txbxContent></wps:txbx><wps:bodyPr lIns=\"12700\" anchor=\"ctr\">"
        "<a:spAutoFit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic>"
        "<wp14:sizeRelH relativeFrom=\"margin\"><wp14:pctWidth>40000</wp14:pctWidth>"
        "</wp14:sizeRelH></wp:anchor></w:drawing>";
    // The wp14 prefix is declared here by hand beside the shared ones, for the relative width at
    // the end of the anchor.
    xml::Part part(std::string("<w:r ") + test::DocxBuilder::kNamespaces +
                   " xmlns:wp14=\"urn:wp14\">" + anchored + "</w:r>");
    ASSERT_TRUE(part.ok()) << part.error();
    Document doc;
    drawingInfo d = findDrawingInfo(part.root().first_child(), doc);
    EXPECT_TRUE(d.anchored);
    EXPECT_TRUE(d.behindDoc);
    EXPECT_FALSE(d.simplePos);
    // The point is read even though simplePos="0" turns its use off, so callers must look at the
    // flag before using it.
    EXPECT_DOUBLE_EQ(d.simplePosXPt, 1);
    EXPECT_DOUBLE_EQ(d.simplePosYPt, 2);
    // Spaces around the number are ignored. The offset stays in EMU, unlike the sizes, which are
    // converted to points.
    EXPECT_EQ(d.offsetHEMU, 127000);
    EXPECT_EQ(d.offsetVEMU, 0);  // an offset outside a position is ignored
    EXPECT_EQ(d.alignH, "");
    EXPECT_EQ(d.alignV, "bottom");
    EXPECT_DOUBLE_EQ(d.widthPt, 50);
    // An unreadable extent becomes 0 and does not affect the width beside it.
    EXPECT_DOUBLE_EQ(d.heightPt, 0);
    EXPECT_EQ(d.wrapKind, "tight");
    // The polygon lists four points, the last equal to the start, and three are expected to
    // remain.
    EXPECT_EQ(d.wrapPolygon.size(), 3u);
    EXPECT_EQ(d.altText, "D");
    EXPECT_EQ(d.linkID, "rL");
    EXPECT_EQ(d.linkTooltip, "tip");
    EXPECT_EQ(d.presetGeometry, "ellipse");
    // The empty middle paragraph still gets its separators, which gives two spaces between the
    // words. It also counts as one of the three blocks checked next.
    EXPECT_EQ(d.textBoxText, "Hello  World");
    EXPECT_EQ(d.textBoxBlocks.size(), 3u);
    // value_or makes a missing inset show up as a failed comparison and not as an exception.
    EXPECT_DOUBLE_EQ(d.insetLeftPt.value_or(0), 1);
    EXPECT_EQ(d.textAnchor, model::TextAnchor::Center);
    EXPECT_EQ(d.textAutoFit, "spAutoFit");
    // Kept as written, in thousandths of a percent: 40000 is 40 percent of the margin's width.
    EXPECT_EQ(d.pctWidth, 40000u);
    EXPECT_EQ(d.pctRelFromH, "margin");
    EXPECT_EQ(d.imageID, "");
}

// Where a floating object stands in the stack (relativeHeight, a VML z-index), whether it lies
// beneath the text (behindDoc, a negative z-index) whatever its wrap, and whether it is laid
// out in its table cell (layoutInCell, VML allowincell), for pictures and shapes alike.
// Heights outside 32 bits, and numbers that do not parse, read as 0; z-indexes past 32 bits
// are bounded.
TEST(DrawingRuns, StackingOrderAndCellLayoutAreRead) {
    struct Case {
        const char* name;
        std::string content;
        // Needs 64 bits: 4294967295 is beyond a signed 32-bit integer, and a VML z-index such as
        // -251657216 keeps its sign.
        std::int64_t wantZ;
        bool wantBehind;
        bool wantInCell;
    };
    // Builds an anchored drawing in which just the anchor's attributes and the graphic vary, so a
    // difference in the result comes from one of those two.
    const auto drawing = [](const std::string& anchorAttrs, const std::string& graphic) {
        return "<w:drawing><wp:anchor simplePos=\"0\" " + anchorAttrs +
               "><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\">"
               "<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom="
               "\"page\"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=\"12700\" "
               "cy=\"12700\"/><wp:wrapSquare/><wp:docPr id=\"1\" name=\"s\"/><a:graphic>"
               "<a:graphicData>" + graphic + "</a:graphicData></a:graphic></wp:anchor></w:drawing>";
    };
    const std::string shape = "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr></wps:wsp>";
    const std::string picture =
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rI\"/></pic:blipFill><pic:spPr/></pic:pic>";
    // `attrs` lands after the closing quote of the style, so it must start with a space, as "
    // o:allowincell" does.
    const auto vml = [](const std::string& zIndex, const std::string& attrs) {
        return "<w:pict><v:rect style=\"position:absolute;width:10pt;height:10pt;z-index:" +
               zIndex + "\"" + attrs + "><w10:wrap type=\"square\"/></v:rect></w:pict>";
    };
    const Case cases[] = {
        {"shape", drawing("relativeHeight=\"251659264\" layoutInCell=\"1\"", shape), 251659264,
         false, true},
        {"picture behind, not in its cell",
         drawing("relativeHeight=\"4294967295\" behindDoc=\"1\" layoutInCell=\"0\"", picture),
         4294967295, true, false},
        {"height past 32 bits", drawing("relativeHeight=\"4294967296\"", shape), 0, false, false},
        {"negative height", drawing("relativeHeight=\"-5\"", shape), 0, false, false},
        {"VML in front", vml("251659264", ""), 251659264, false, true},
        {"VML behind, not in its cell", vml("-251657216", " o:allowincell=\"f\""), -251657216,
         true, false},
        {"VML past 32 bits", vml("1e12", ""), 4294967295, false, true},
        {"VML not a number", vml("top", ""), 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runsOf(c.content);
        ASSERT_EQ(runs.size(), 1u);
        // VML has no anchor element; there the absolute position in the style is what makes the
        // run float.
        EXPECT_TRUE(runs[0].extra().ImageAnchored);
        EXPECT_EQ(runs[0].extra().AnchorZOrder, c.wantZ);
        // A drawing lies beneath the text because of behindDoc, whatever its height, while in VML
        // the sign of the z-index decides.
        EXPECT_EQ(runs[0].extra().AnchorBehindText, c.wantBehind);
        EXPECT_EQ(runs[0].extra().AnchorWrap, model::WrapKind::Square);
        // The defaults differ when the attribute is missing: a drawing without layoutInCell gives
        // false, and VML without allowincell gives true.
        EXPECT_EQ(runs[0].extra().AnchorLayoutInCell, c.wantInCell);
    }
}

TEST(DrawingRuns, GroupsChartsAndDiagramsAreCounted) {
    // The namespace names for wpg, c and dgm are made up, so these elements have to be recognised
    // without their real namespace addresses.
    xml::Part part(std::string("<w:r ") + test::DocxBuilder::kNamespaces + ">"
                   "<w:drawing><wp:inline><a:graphic><a:graphicData><wpg:wgp xmlns:wpg=\"g\">"
                   "<wps:wsp/><wps:wsp/><pic:pic/></wpg:wgp>"
                   "<c:chart xmlns:c=\"c\" r:id=\"rC\"/><dgm:relIds xmlns:dgm=\"d\" r:dm=\"rD\"/>"
                   "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>");
    Document doc;
    drawingInfo d = findDrawingInfo(part.root().first_child(), doc);
    EXPECT_TRUE(d.isGroup);
    // Two wsp elements and one pic inside the group make 3. The chart and the diagram stand beside
    // the group and are not counted.
    EXPECT_EQ(d.groupShapeCount, 3);
    EXPECT_EQ(d.chartID, "rC");
    // A diagram is identified by r:dm, the relationship to its data part, and a chart by its r:id.
    EXPECT_EQ(d.diagramID, "rD");
}

}  // namespace
}  // namespace tessaro::docx
