// SmartArt side parts: the drawing and layout parts found beside a data part, the layout
// families, and the shapes of a drawing part.
#include <gtest/gtest.h>

#include "docx/drawing/smartart.h"
#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace readertest;

// Targets are relative to the word folder. What follows "data" in the file name is carried over to
// the sibling's name, so data1.xml leads to drawing1.xml and layout1.xml in the same folder. The
// carried part need not be a number: dataX.xml finds drawingX.xml. The two lookups are
// independent, and one can succeed where the other returns null.
TEST(SmartArtParts, SiblingsAreFoundByFileName) {
    const test::OpenArchive pkg(std::vector<std::pair<std::string, std::string>>{
        {"word/diagrams/drawing1.xml", "<d/>"},
        {"word/diagrams/layout1.xml", "<l/>"},
        {"word/diagrams/drawingX.xml", "<d/>"},
        {"word/drawing1.xml", "<d/>"},
        {"word/layout1.xml", "<l/>"},
    });
    const partIndex parts = pkg.parts();
    struct Case {
        const char* target;
        const char* drawing;  // nullptr: none
        const char* layout;
    } cases[] = {
        {"diagrams/data1.xml", "word/diagrams/drawing1.xml", "word/diagrams/layout1.xml"},
        {"diagrams/Data1.xml", nullptr, nullptr},    // the "data" prefix is case-sensitive
        {"diagrams/dat", nullptr, nullptr},          // shorter than "data"
        {"diagrams/info1.xml", nullptr, nullptr},    // no "data" prefix
        {"diagrams/dataX.xml", "word/diagrams/drawingX.xml", nullptr},
        {"data1.xml", "word/drawing1.xml", "word/layout1.xml"},  // beside the document
        {"diagrams/data2.xml", nullptr, nullptr},    // no sibling of that number
    };
    for (const Case& c : cases) {
        const zip::Entry* d = diagramSiblingDrawing(parts, c.target);
        const zip::Entry* l = diagramSiblingLayout(parts, c.target);
        // A null pointer is turned into the word "none" on both sides, so one comparison covers
        // found and missing parts and a failure prints the names.
        EXPECT_EQ(d ? d->name() : "none", c.drawing ? c.drawing : "none") << c.target;
        EXPECT_EQ(l ? l->name() : "none", c.layout ? c.layout : "none") << c.target;
    }
}

// The family comes from a piece of the identifier, matched without regard to case: HCHART and
// orgChart1 both give hierarchy, and chevron, arrow and process share one family. The order of the
// rules matters where two words occur, so a new rule has to be placed with radialCycle and
// pyramidList2 in mind. An identifier that matches nothing gives an empty kind, which the layout
// code draws as a process.
TEST(SmartArtParts, LayoutIdentifiersAreClassified) {
    struct Case {
        const char* id;
        const char* kind;
    } cases[] = {
        {"urn:microsoft.com/office/officeart/2005/8/layout/hierarchy2", "hierarchy"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/orgChart1", "hierarchy"},
        {"urn:microsoft.com/office/officeart/2008/layout/HCHART", "hierarchy"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/cycle4", "cycle"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/vList2", "list"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/chevron1", "process"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/process1", "process"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/arrow2", "process"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/pyramid1", "pyramid"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/matrix3", "matrix"},
        {"urn:microsoft.com/office/officeart/2005/8/layout/radial1", "radial"},
        {"radialCycle", "cycle"},     // the earlier rule wins
        {"pyramidList2", "pyramid"},  // pyramid before list
        {"urn:microsoft.com/office/officeart/2005/8/layout/default", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(classifySmartArtUniqueID(c.id), c.kind) << c.id;
}

// A layout part that cannot be read in full is no error. A layoutDef seen before the XML breaks
// still counts, and otherwise the kind is empty. The drawing part is stricter and throws, as
// DrawingPartBecomesAGroup checks.
TEST(SmartArtParts, LayoutPartGivesTheFamilyOfItsFirstLayoutDef) {
    struct Case {
        const char* what;
        std::string part;
        const char* kind;
    } cases[] = {
        {"layoutDef at the root",
         "<dgm:layoutDef xmlns:dgm='d' uniqueId='urn:x/layout/cycle2'/>", "cycle"},
        {"the first layoutDef counts",
         "<r xmlns:dgm='d'><x/><dgm:layoutDef uniqueId='matrix1'/>"
         "<dgm:layoutDef uniqueId='cycle1'/></r>",
         "matrix"},
        {"no uniqueId", "<dgm:layoutDef xmlns:dgm='d'/>", ""},
        {"no layoutDef", "<r/>", ""},
        {"broken after the layoutDef",
         "<dgm:layoutDef xmlns:dgm='d' uniqueId='hierarchy1'><a>", "hierarchy"},
        {"broken before any layoutDef", "<r><<", ""},
        {"empty part", "", ""},
    };
    for (const Case& c : cases) {
        // Each case gets an archive of its own with a single entry, so the part can be reached by
        // name without a whole document around it.
        const test::OpenArchive pkg(
            std::vector<std::pair<std::string, std::string>>{{"layout1.xml", c.part}});
        EXPECT_EQ(extractDiagramLayoutKind(pkg.entry("layout1.xml")), c.kind) << c.what;
    }
}

// A drawing-part shape: dsp:sp holding `inner`.
std::string sp(const std::string& inner) {
    // The dsp prefix is declared on the element itself so that the shape can be the root handed to
    // decodeDiagramSp. The shapes from plainSp carry no declaration and rely on the root written
    // by drawingPart.
    return "<dsp:sp xmlns:dsp='http://schemas.microsoft.com/office/drawing/2008/diagram'>" +
           inner + "</dsp:sp>";
}

// Arguments are in EMU, 12700 to a point, while the decoded shapes are in points.
std::string xfrm(long x, long y, long cx, long cy) {
    return "<a:xfrm><a:off x='" + std::to_string(x) + "' y='" + std::to_string(y) +
           "'/><a:ext cx='" + std::to_string(cx) + "' cy='" + std::to_string(cy) +
           "'/></a:xfrm>";
}

TEST(SmartArtParts, DrawingShapesAreDecoded) {
    // In points this is a box at 1, 2 that is 10 wide and 5 high. Cases that are about fills and
    // outlines include it because a shape with neither geometry nor size would be dropped.
    const std::string box = xfrm(12700, 25400, 127000, 63500);
    struct Case {
        const char* what;
        std::string xml;
        // False means the decoder returns no shape at all; the expected strings of such a case are
        // then not looked at.
        bool kept;
        // Preset names become the model's own kinds: roundRect turns into roundrect and ellipse
        // into oval. A shape without a usable preset name falls back to rect.
        const char* kind;
        const char* fill;
        const char* stroke;
        // The outline width in points: w='25400' is 25400 / 12700 = 2 and w='38100' is 3. A
        // missing or unreadable width gives 0.
        double weight;
        const char* text;
    } cases[] = {
        {"preset geometry, fill, outline and text",
         sp("<dsp:spPr>" + box +
            "<a:prstGeom prst='roundRect'><a:avLst/></a:prstGeom>"
            "<a:solidFill><a:srgbClr val='4472c4'/></a:solidFill>"
            "<a:ln w='25400'><a:solidFill><a:srgbClr val='FF0000'/></a:solidFill></a:ln>"
            "</dsp:spPr><dsp:txBody><a:bodyPr/><a:p><a:r><a:t>One</a:t></a:r></a:p>"
            "<a:p><a:r><a:t>Two</a:t></a:r></a:p></dsp:txBody>"),
         true, "roundrect", "4472C4", "FF0000", 2, "One Two"},
        {"transform without geometry is a rect", sp("<dsp:spPr>" + box + "</dsp:spPr>"), true,
         "rect", "", "", 0, ""},
        {"neither geometry nor size is dropped", sp("<dsp:spPr><a:solidFill><a:srgbClr "
                                                    "val='00FF00'/></a:solidFill></dsp:spPr>"),
         false, "", "", "", 0, ""},
        {"geometry without size is kept", sp("<dsp:spPr><a:prstGeom prst='ellipse'/></dsp:spPr>"),
         true, "oval", "", "", 0, ""},
        {"missing prst is a rect", sp("<dsp:spPr><a:prstGeom/></dsp:spPr>"), true, "rect", "",
         "", 0, ""},
        {"the first solid fill wins",
         sp("<dsp:spPr>" + box +
            "<a:solidFill><a:srgbClr val='111111'/></a:solidFill>"
            "<a:solidFill><a:srgbClr val='222222'/></a:solidFill></dsp:spPr>"),
         true, "rect", "111111", "", 0, ""},
        {"a fill inside the outline colours the outline only",
         sp("<dsp:spPr>" + box +
            "<a:ln><a:solidFill><a:srgbClr val='333333'/></a:solidFill></a:ln></dsp:spPr>"),
         true, "rect", "", "333333", 0, ""},
        {"a scheme colour needs the theme and gives none",
         sp("<dsp:spPr>" + box +
            "<a:solidFill><a:schemeClr val='accent1'/></a:solidFill></dsp:spPr>"
            "<dsp:style><a:fillRef idx='1'><a:schemeClr val='accent1'/></a:fillRef>"
            "</dsp:style>"),
         true, "rect", "", "", 0, ""},
        {"a later outline overrides",
         sp("<dsp:spPr>" + box +
            "<a:ln w='12700'><a:solidFill><a:srgbClr val='AAAAAA'/></a:solidFill></a:ln>"
            "<a:ln w='38100'><a:solidFill><a:srgbClr val='BBBBBB'/></a:solidFill></a:ln>"
            "</dsp:spPr>"),
         true, "rect", "", "BBBBBB", 3, ""},
        {"a bad outline width leaves none",
         sp("<dsp:spPr>" + box + "<a:ln w='thick'/></dsp:spPr>"), true, "rect", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        auto doc = fragment(c.xml);
        // The decoder receives just the element and no theme, so a schemeClr cannot be resolved
        // and leaves the colour empty, both in spPr and in the style's fillRef.
        const std::optional<VMLShape> s = decodeDiagramSp(doc->root());
        // The comparison with `kept` also stops the test when a shape that should be dropped comes
        // back, or the reverse.
        ASSERT_EQ(s.has_value(), c.kept) << c.what;
        if (!s) continue;
        EXPECT_EQ(s->Kind, c.kind) << c.what;
        // Fill and outline follow different rules when they are repeated: the first solid fill is
        // kept, 111111 over 222222, whereas a later a:ln replaces the earlier one, BBBBBB over
        // AAAAAA. Colours are stored in capitals, so 4472c4 is expected as 4472C4.
        EXPECT_EQ(s->FillColor, c.fill) << c.what;
        EXPECT_EQ(s->StrokeColor, c.stroke) << c.what;
        EXPECT_DOUBLE_EQ(s->StrokeWeightPt, c.weight) << c.what;
        // The two paragraphs "One" and "Two" end up in one string with a space between them.
        EXPECT_EQ(s->TextBox, c.text) << c.what;
    }
}

TEST(SmartArtParts, TransformsAndTextBodies) {
    struct XfrmCase {
        std::string xml;
        // Expected values in points. The second case is turned by a quarter and flipped, yet its
        // width stays 6350 / 12700 = 0.5 and is not swapped with the height. Numbers that are not
        // whole, such as '1.5e6' or 'x', read as 0, and so does a missing a:ext.
        double x, y, w, h;
    } xfrms[] = {
        {xfrm(12700, 25400, 127000, 63500), 1, 2, 10, 5},
        {"<a:xfrm rot='5400000' flipH='1'><a:off x='-12700' y='0'/><a:ext cx='6350' "
         "cy='x'/></a:xfrm>",
         -1, 0, 0.5, 0},
        {"<a:xfrm><a:off x='1.5e6' y='12700'/></a:xfrm>", 0, 1, 0, 0},
    };
    for (const XfrmCase& c : xfrms) {
        auto doc = fragment(c.xml);
        const diagramXfrm x = decodeDiagramXfrm(doc->root());
        EXPECT_DOUBLE_EQ(x.x, c.x) << c.xml;
        EXPECT_DOUBLE_EQ(x.y, c.y) << c.xml;
        EXPECT_DOUBLE_EQ(x.width, c.w) << c.xml;
        EXPECT_DOUBLE_EQ(x.height, c.h) << c.xml;
    }
    struct TextCase {
        std::string xml;
        // Runs inside a paragraph are joined without a space, "a" and "b" giving "ab", while
        // paragraphs are joined with one. The ends are trimmed, so an empty first paragraph leaves
        // no leading space before "lone".
        const char* text;
    } texts[] = {
        {"<a:txBody><a:p><a:r><a:t>One</a:t></a:r></a:p><a:p><a:r><a:t>Two</a:t></a:r></a:p>"
         "</a:txBody>",
         "One Two"},
        {"<a:txBody><a:p/><a:p><a:r><a:t>  lone </a:t></a:r></a:p></a:txBody>", "lone"},
        {"<a:txBody><a:p><a:r><a:t>a</a:t></a:r><a:r><a:t>b</a:t></a:r></a:p></a:txBody>",
         "ab"},
        {"<a:txBody><a:bodyPr/></a:txBody>", ""},
    };
    for (const TextCase& c : texts) {
        auto doc = fragment(c.xml);
        EXPECT_EQ(extractTxBodyText(doc->root()), c.text) << c.xml;
    }
}

// The root declares both the dsp and the a prefix for whatever shapes are put into the tree.
std::string drawingPart(const std::string& shapes) {
    return "<dsp:drawing xmlns:dsp='http://schemas.microsoft.com/office/drawing/2008/diagram' "
           "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'><dsp:spTree>" +
           shapes + "</dsp:spTree></dsp:drawing>";
}

std::string plainSp(long x, long y, long cx, long cy, const std::string& text = "") {
    return "<dsp:sp><dsp:spPr>" + xfrm(x, y, cx, cy) +
           "<a:prstGeom prst='rect'/></dsp:spPr>" +
           (text.empty() ? ""
                         : "<dsp:txBody><a:p><a:r><a:t>" + text + "</a:t></a:r></a:p></dsp:txBody>") +
           "</dsp:sp>";
}

TEST(SmartArtParts, DrawingPartBecomesAGroup) {
    struct Case {
        const char* what;
        std::string part;
        bool group;
        // The extent runs from the origin to the farthest right and bottom edge. In the first case
        // that is (1270000 + 635000) / 12700 = 150 across and (635000 + 635000) / 12700 = 100
        // down.
        double coordW, coordH;
        std::vector<std::string> texts;
    } cases[] = {
        {"coordinate size is the children's extent",
         drawingPart(plainSp(0, 0, 635000, 635000, "A") +
                     plainSp(1270000, 635000, 635000, 635000, "B")),
         true, 150, 100, {"A", "B"}},
        {"shapes inside group shapes are read in document order",
         drawingPart("<dsp:grpSp><dsp:grpSpPr/>" + plainSp(0, 0, 127000, 127000, "in") +
                     "</dsp:grpSp>" + plainSp(127000, 0, 127000, 254000, "out")),
         true, 20, 20, {"in", "out"}},
        {"shapes all without size give no group",
         drawingPart(plainSp(0, 0, 0, 0) + plainSp(12700, 0, 0, 0)), false, 0, 0, {}},
        {"no shape gives no group", drawingPart(""), false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const test::OpenArchive pkg(
            std::vector<std::pair<std::string, std::string>>{{"drawing1.xml", c.part}});
        auto g = extractDiagramDrawing(pkg.entry("drawing1.xml"));
        // Null is the result for a part without shapes and also for one whose shapes have no size,
        // even if one of them has an offset. The caller has to expect null from a part that is
        // well formed.
        ASSERT_EQ(g != nullptr, c.group) << c.what;
        if (!g) continue;
        EXPECT_EQ(g->Kind, "group") << c.what;
        EXPECT_DOUBLE_EQ(g->CoordSizeW, c.coordW) << c.what;
        EXPECT_DOUBLE_EQ(g->CoordSizeH, c.coordH) << c.what;
        EXPECT_EQ(g->WidthPt, 0) << c.what;  // the caller sizes the group
        std::vector<std::string> texts;
        for (const VMLShape& child : g->Children) texts.push_back(child.TextBox);
        // Comparing the texts as a list also fixes the order: a shape nested in a group shape
        // comes before the one that follows the group, and both are direct children of the result.
        EXPECT_EQ(texts, c.texts) << c.what;
    }
    // The first 120 characters end inside the root's start tag, in the middle of a namespace
    // declaration, so the XML breaks before any shape is reached.
    const test::OpenArchive broken(std::vector<std::pair<std::string, std::string>>{
        {"drawing1.xml", drawingPart(plainSp(0, 0, 12700, 12700)).substr(0, 120)}});
    EXPECT_THROW(extractDiagramDrawing(broken.entry("drawing1.xml")), Error);
}

// The loader stores the drawing, the layout family and the node texts under the data part's
// relationship id, and the run decoder draws the stored drawing or lays out the node texts.
TEST(SmartArtParts, LoaderAndRunDecoder) {
    // Both data parts hold these same three nodes, so a difference between the two results can
    // come only from the parts beside them.
    const std::string data =
        "<dgm:dataModel xmlns:dgm='d' xmlns:a='a'><dgm:ptLst>"
        "<dgm:pt modelId='1'><dgm:t><a:p><a:r><a:t>Plan</a:t></a:r></a:p></dgm:t></dgm:pt>"
        "<dgm:pt modelId='2'><dgm:t><a:p><a:r><a:t>Build</a:t></a:r></a:p></dgm:t></dgm:pt>"
        "<dgm:pt modelId='3'><dgm:t><a:p><a:r><a:t>Ship</a:t></a:r></a:p></dgm:t></dgm:pt>"
        "</dgm:ptLst></dgm:dataModel>";
    // Builds one paragraph with an inline drawing of 5080000 by 1270000 EMU, which is 400 by 100
    // points. The r:dm attribute is what ties the drawing to its data part.
    const auto run = [](const char* dm) {
        return std::string("<w:p><w:r><w:drawing><wp:inline><wp:extent cx='5080000' "
                           "cy='1270000'/><wp:docPr id='1' name='d'/><a:graphic><a:graphicData>"
                           "<dgm:relIds xmlns:dgm='http://schemas.openxmlformats.org/"
                           "drawingml/2006/diagram' r:dm='") +
               dm + "' r:lo='x' r:qs='y' r:cs='z'/></a:graphicData></a:graphic></wp:inline>"
                    "</w:drawing></w:r></w:p>";
    };
    // data1 has a drawing part and a layout part beside it, data2 has a layout part alone. The
    // stored drawing holds two shapes while the data holds three nodes, so the number of children
    // shows which route produced a picture.
    auto doc = parseDocx(
        test::DocxBuilder::withBody(run("rIdDrawn") + run("rIdSynth"))
            .rel("rIdDrawn", test::relType("diagramData"), "diagrams/data1.xml")
            .rel("rIdSynth", test::relType("diagramData"), "diagrams/data2.xml")
            .part("word/diagrams/data1.xml", data)
            .part("word/diagrams/data2.xml", data)
            .part("word/diagrams/drawing1.xml",
                  drawingPart(plainSp(0, 0, 635000, 635000, "Plan") +
                              plainSp(1270000, 0, 635000, 635000, "Build")))
            .part("word/diagrams/layout1.xml",
                  "<dgm:layoutDef xmlns:dgm='d' uniqueId='urn:x/layout/process1'/>")
            .part("word/diagrams/layout2.xml",
                  "<dgm:layoutDef xmlns:dgm='d' uniqueId='urn:x/layout/matrix1'/>"));
    // The node texts are stored joined by arrows, the form that splitDiagramNodes takes apart
    // again when the picture is laid out.
    EXPECT_EQ(doc->Diagrams.at("rIdSynth"), "Plan → Build → Ship");
    // The layout family is recorded for both relationships, even where a stored drawing makes it
    // unnecessary.
    EXPECT_EQ(doc->DiagramLayouts,
              (std::map<std::string, std::string>{{"rIdDrawn", "process"},
                                                  {"rIdSynth", "matrix"}}));
    ASSERT_EQ(doc->DiagramShapes.size(), 1u);
    EXPECT_EQ(doc->DiagramShapes.at("rIdDrawn")->Children.size(), 2u);

    // Returns the shape of the first run in that block that has one, or null. The pointer is owned
    // by the document, so `doc` must outlive its use.
    const auto shapeOf = [&](std::size_t block) -> const VMLShape* {
        for (const model::Run& r : paragraphAt(*doc, block).Runs)
            if (r.extra().VMLShape) return r.extra().VMLShape.get();
        return nullptr;
    };
    const VMLShape* drawn = shapeOf(0);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Kind, "group");
    EXPECT_DOUBLE_EQ(drawn->WidthPt, 400);  // the drawing's extent
    EXPECT_DOUBLE_EQ(drawn->HeightPt, 100);
    // Two shapes reaching to 1905000 EMU make the space 150 wide, while the group itself is 400
    // points wide. Child coordinates therefore have to be scaled when drawn.
    EXPECT_DOUBLE_EQ(drawn->CoordSizeW, 150);  // the stored shapes' own space
    const VMLShape* synth = shapeOf(1);
    ASSERT_NE(synth, nullptr);
    EXPECT_EQ(synth->Kind, "group");
    // A matrix adds no connectors, so three nodes give exactly three children. The process layout
    // would put connectors between them.
    ASSERT_EQ(synth->Children.size(), 3u);  // three matrix cells
    EXPECT_EQ(synth->Children[2].TextBox, "Ship");
    // The cells of a matrix are plain rects, where a process would have used roundrects, so this
    // confirms that the family from layout2.xml was followed.
    EXPECT_EQ(synth->Children[0].Kind, "rect");
}

}  // namespace
}  // namespace tessaro::docx
