// The VML shape reader: lengths, sizes and crops as written in VML, and what one shape element
// with its content decodes to.
#include "docx/drawing/vml.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx/reader_fixture.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace readertest;

// A bare number counts as points, units match in any case, and surrounding blanks are ignored.
// Pixels are taken at 96 to the inch, so 72px is 72 * 72 / 96 = 54pt. Relative units, exponent
// notation, a unit without a number and plain words all give 0, so a caller can't tell a bad
// length from a true zero.
TEST(VmlValues, CssLengths) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"12", 12},          {"12pt", 12},    {" 3 PT ", 3},      {"1pc", 12},
        {"1in", 72},         {"72px", 54},    {"2.54cm", 72},     {"25.4mm", 72},
        {"-3mm", -3 * 72 / 25.4},             {"+1.5in", 108},    {"1e2pt", 0},
        {"50%", 0},          {"2em", 0},      {"", 0},            {"pt", 0},
        {"abc", 0},
    };
    // The tolerance is needed because the metric units go through a division by 2.54 or 25.4,
    // which need not land exactly on 72. The text is printed on failure to show which row broke.
    for (const Case& c : cases) EXPECT_NEAR(parseCSSLength(c.text), c.want, 1e-9) << c.text;
}

// Property names match in any case and with blanks around them, and the last of two equal
// properties wins, so width:1pt;width:2pt gives 2. A declaration without a colon or without a name
// is passed over and the ones after it are still read. A size that is missing or relative, such as
// width:50%, comes out as 0.
TEST(VmlValues, StyleSizes) {
    struct Case {
        const char* style;
        double width, height;
    } cases[] = {
        {"width:1in;height:72px", 72, 54},
        {"position:absolute;margin-left:3pt;width:50%;height:10pt", 0, 10},
        {" WIDTH : 2pt ; Height: 3pt ", 2, 3},
        {"width:1pt;width:2pt", 2, 0},
        {"width;height:4pt;:5pt", 0, 4},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Width comes first in the returned pair, then height, both in points.
        const auto [w, h] = parseVMLSize(c.style);
        EXPECT_DOUBLE_EQ(w, c.width) << c.style;
        EXPECT_DOUBLE_EQ(h, c.height) << c.style;
    }
}

// Crops are in thousandths of a percent, so the whole picture is 100000. The three spellings meet
// there: 10% is 10000, the fraction 0.25 is 25000, and 32768f is 32768 / 65536 = 0.5, hence 50000.
// A negative crop keeps its sign, and text without a number gives 0.
TEST(VmlValues, CropForms) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"10%", 10000}, {" 10% ", 10000}, {"32768f", 50000}, {"0.25", 25000},
        {"", 0},        {"abc", 0},       {"-5%", -5000},    {"%", 0},
        {"xf", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseVMLCropPct(c.text), c.want) << c.text;
}

// Only position:absolute makes a shape float here; the last case has a margin and a z-index but no
// position, and yields no placement at all.
TEST(VmlValues, PlacementOfAbsoluteShapes) {
    struct Case {
        const char* name;
        std::string xml;  // a shape element
        // When this is false the expected fields after it are never compared, so that row leaves
        // them empty.
        bool floats;
        // An empty alignment means the shape is placed by its offset.
        // mso-position-horizontal:absolute also reads as empty, since it names no side or centre
        // to align to.
        const char* alignH;
        const char* alignV;
        // The reference names are translated: char becomes character, inner-margin-area becomes
        // insideMargin and bottom-margin-area becomes bottomMargin. Without a reference the
        // defaults are column across and paragraph down.
        const char* fromH;
        const char* fromV;
        // Offsets in points. left and margin-left are summed, so 5pt plus 1in gives 5 + 72 = 77;
        // negative offsets are kept.
        double x, y;
        // An explicit wrap type decides first. Without one the sign of z-index chooses: negative
        // gives behind, otherwise none. So z-index:-5 with type tight remains tight.
        const char* wrap;
        const char* wrapText;
    };
    const Case cases[] = {
        {"Word's watermark: centred on the margins, behind the text",
         R"(<v:shape style="position:absolute;margin-left:0;margin-top:0;width:412pt;)"
         R"(height:247pt;rotation:315;z-index:-251658752;mso-position-horizontal:center;)"
         R"(mso-position-horizontal-relative:margin;mso-position-vertical:center;)"
         R"(mso-position-vertical-relative:margin"><w10:wrap anchorx="margin"/></v:shape>)",
         true, "center", "center", "margin", "margin", 0, 0, "behind", ""},
        {"offsets add up against the page, wrapped square on one side",
         R"(<v:rect style="position:absolute;left:5pt;margin-left:1in;margin-top:100pt;)"
         R"(mso-position-horizontal:absolute;mso-position-horizontal-relative:page;)"
         R"(mso-position-vertical-relative:page;z-index:3"><w10:wrap type="square" )"
         R"(side="left"/></v:rect>)",
         true, "", "", "page", "page", 77, 100, "square", "left"},
        {"the text's column and paragraph when no reference is named",
         R"(<v:oval style="position:absolute;margin-top:-2pt"><w10:wrap type="topAndBottom" )"
         R"(side="both"/></v:oval>)",
         true, "", "", "column", "paragraph", 0, -2, "topAndBottom", "bothSides"},
        {"the character and the line",
         R"(<v:shape style="position:absolute;mso-position-horizontal-relative:char;)"
         R"(mso-position-vertical-relative:line"/>)",
         true, "", "", "character", "line", 0, 0, "none", ""},
        {"margin areas",
         R"(<v:shape style="position:absolute;mso-position-horizontal-relative:)"
         R"(inner-margin-area;mso-position-vertical-relative:bottom-margin-area"/>)",
         true, "", "", "insideMargin", "bottomMargin", 0, 0, "none", ""},
        {"a negative z-index does not undo a wrap",
         R"(<v:shape style="position:absolute;z-index:-5"><w10:wrap type="tight"/></v:shape>)",
         true, "", "", "column", "paragraph", 0, 0, "tight", ""},
        {"a shape in the line", R"(<v:shape style="width:10pt;margin-left:4pt;z-index:-1"/>)",
         false, "", "", "", "", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held in a named local so that it outlives the calls that read from its root.
        auto part = fragment(c.xml);
        const std::optional<anchorPlacement> place = readVMLPlacement(part->root());
        // A fatal check: a mismatch ends the whole test, which also guarantees that the placement
        // exists wherever the row expects one.
        ASSERT_EQ(place.has_value(), c.floats);
        if (!place) continue;
        EXPECT_EQ(place->alignH, c.alignH);
        EXPECT_EQ(place->alignV, c.alignV);
        EXPECT_EQ(place->relFromH, c.fromH);
        EXPECT_EQ(place->relFromV, c.fromV);
        EXPECT_DOUBLE_EQ(place->offsetXPt, c.x);
        EXPECT_DOUBLE_EQ(place->offsetYPt, c.y);
        EXPECT_EQ(place->wrap, c.wrap);
        EXPECT_EQ(place->wrapText, c.wrapText);
    }
}

// Angles are in degrees, and the fd suffix means 1/65536 of a degree: 20643840 / 65536 = 315. A
// negative angle stays as written, -90 rather than 270. A missing or unreadable rotation gives 0.
TEST(VmlValues, Rotations) {
    struct Case {
        const char* style;
        double want;
    } cases[] = {
        {"rotation:315", 315},          {"width:1pt; ROTATION : -90 ", -90},
        {"rotation:20643840fd", 315},   {"rotation:abc", 0},
        {"width:1pt", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseVMLRotation(c.style), c.want) << c.style;
}

// One shape element decoded on its own.
vmlShapeResult decode(const std::string& xmlText) {
    // The part lives only until this function returns, so the result handed back must not depend
    // on its nodes.
    auto part = fragment(xmlText);
    // One empty document serves all calls. It is const, so no case can leave something behind that
    // changes the next one.
    static const Document doc;
    return decodeVMLShape(part->root(), doc);
}

// Colours lose a leading # and are put in upper case, names included, while a palette index after
// the colour stays. filled and stroked clear their colour for f and false, wherever they stand
// among the attributes, but not for 0 or no. Child elements are applied after the attributes,
// which is why a v:fill colour can restore a cleared fill.
TEST(VmlShape, AttributesAndFill) {
    struct Case {
        const char* name;
        std::string xml;
        std::string kind, fill, stroke;
        // Defaults to 0 so that rows without rounded corners can leave it out. The fraction 0.25
        // and the plain number 16384 both mean a quarter, as 16384 / 65536 = 0.25.
        double arc = 0;
    };
    const Case cases[] = {
        {"bare shape", "<v:shape/>", "rect", "", ""},
        {"hex colours lose the sign", "<v:oval fillcolor=\"#ff80a0\" strokecolor=\"#00f\"/>",
         "oval", "FF80A0", "00F"},
        {"names and palette indexes stay", "<v:rect fillcolor=\"silver\" strokecolor=\"#daeef3 [664]\"/>",
         "rect", "SILVER", "DAEEF3 [664]"},
        {"filled f empties the fill, before or after",
         "<v:rect filled=\"f\" fillcolor=\"red\" stroked=\"false\" strokecolor=\"blue\"/>", "rect",
         "", ""},
        {"a later v:fill colour sets it again",
         "<v:rect fillcolor=\"red\" filled=\"f\"><v:fill color=\"blue\"/></v:rect>", "rect",
         "BLUE", ""},
        {"other values of filled clear nothing",
         "<v:rect fillcolor=\"red\" filled=\"0\" strokecolor=\"red\" stroked=\"no\"/>", "rect",
         "RED", "RED"},
        {"v:fill and v:stroke inside another element",
         "<v:line><o:extra><v:fill color=\"green\"/><v:stroke color=\"#123456\"/></o:extra></v:line>",
         "line", "GREEN", "123456"},
        {"arcsize as a fraction", "<v:roundrect arcsize=\"0.25\"/>", "roundrect", "", "", 0.25},
        {"arcsize in 1/65536", "<v:roundrect arcsize=\"16384\"/>", "roundrect", "", "", 0.25},
        {"arcsize with the f suffix", "<v:roundrect arcsize=\"5461f\"/>", "roundrect", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vmlShapeResult r = decode(c.xml);
        // The checks below dereference the shape, so a missing one has to stop the test here.
        ASSERT_TRUE(r.shape);
        EXPECT_EQ(r.shape->Kind, c.kind);
        EXPECT_EQ(r.shape->FillColor, c.fill);
        EXPECT_EQ(r.shape->StrokeColor, c.stroke);
        EXPECT_DOUBLE_EQ(r.shape->CornerArc, c.arc);
        EXPECT_TRUE(r.shape->Children.empty());
        // None of these rows has a style, so the width must stay 0 instead of taking some default
        // size.
        EXPECT_DOUBLE_EQ(r.widthPt, 0);
    }
}

TEST(VmlShape, StrokeDetails) {
    // The weight is given twice on purpose: 1mm on the element is about 2.83pt, and the 2pt of the
    // v:stroke child must replace it. Points, dash and line style are expected exactly as written,
    // with no change of case.
    const vmlShapeResult r = decode(
        "<v:polyline points=\"0,0 10,10\" strokeweight=\"1mm\"><v:stroke weight=\"2pt\" "
        "dashstyle=\"longDash\" linestyle=\"thinThin\"/></v:polyline>");
    ASSERT_TRUE(r.shape);
    EXPECT_EQ(r.shape->Kind, "polyline");
    EXPECT_EQ(r.shape->Points, "0,0 10,10");
    EXPECT_DOUBLE_EQ(r.shape->StrokeWeightPt, 2);
    EXPECT_EQ(r.shape->StrokeDash, "longDash");
    EXPECT_EQ(r.shape->StrokeLineStyle, "thinThin");
}

// Two stops appear when v:fill has both a gradient type and a second colour. The first stop takes
// the fill colour, from the attribute or from v:fill itself, and falls back to FFFFFF. An angle is
// kept for the linear kind alone, so the radial row expects 0 despite its angle of 90.
TEST(VmlShape, Gradients) {
    struct Case {
        const char* name;
        std::string xml;
        std::string kind;
        double angle;
        std::vector<std::string> stops;  // colours at 0 and 1
    };
    const Case cases[] = {
        {"linear without a fill colour starts white",
         "<v:rect><v:fill type=\"gradient\" color2=\"#0000ff\" angle=\"45\"/></v:rect>", "linear",
         45, {"FFFFFF", "0000FF"}},
        {"linear from the fill colour", "<v:rect fillcolor=\"red\"><v:fill type=\"gradient\" color2=\"yellow\"/></v:rect>",
         "linear", 0, {"RED", "YELLOW"}},
        {"radial takes no angle",
         "<v:oval><v:fill color=\"#00ff00\" type=\"gradientRadial\" color2=\"black\" angle=\"90\"/></v:oval>",
         "radial", 0, {"00FF00", "BLACK"}},
        {"a second colour without a gradient type adds no stops",
         "<v:rect><v:fill color2=\"#0000ff\"/></v:rect>", "", 0, {}},
        {"an angle that does not parse is ignored",
         "<v:rect><v:fill type=\"gradient\" color2=\"#000000\" angle=\"-90fd\"/></v:rect>",
         "linear", 0, {"FFFFFF", "000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vmlShapeResult r = decode(c.xml);
        ASSERT_TRUE(r.shape);
        // The kind is compared by its XML name; a shape without a gradient has an empty one.
        EXPECT_EQ(model::xmlName(r.shape->GradientKind), c.kind);
        EXPECT_DOUBLE_EQ(r.shape->GradientAngle, c.angle);
        // Equal sizes must be certain before the loop, because it indexes the decoded stops by the
        // expected count.
        ASSERT_EQ(r.shape->GradientStops.size(), c.stops.size());
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            EXPECT_EQ(r.shape->GradientStops[i].Color, c.stops[i]);
            // With two stops the index is also the position: stop 0 sits at 0 and stop 1 at 1.
            EXPECT_DOUBLE_EQ(r.shape->GradientStops[i].Pos, double(i));
        }
    }
}

TEST(VmlShape, TextPathsAndTextBoxesJoinInOrder) {
    const vmlShapeResult r =
        decode("<v:shape><v:textpath string=\"One\" fitshape=\"t\" fitpath=\"true\" "
               "style=\"font-family:Impact\"/><v:textbox>Two<w:txbxContent>" +
               para("Three") + "</w:txbxContent></v:textbox></v:shape>");
    ASSERT_TRUE(r.shape);
    // Character data of the text box is followed by a space, and the story's text is put one
    // space after that.
    EXPECT_EQ(r.shape->TextBox, "One Two  Three");
    EXPECT_TRUE(r.shape->WordArt);
    EXPECT_TRUE(r.shape->WordArtFitShape);
    EXPECT_TRUE(r.shape->WordArtFitPath);
    EXPECT_EQ(r.shape->WordArtStyle, "font-family:Impact");
    // The story is kept twice, flattened into the joined text above and as a block of its own; the
    // loose word Two adds no block.
    EXPECT_EQ(r.shape->TextBoxBlocks.size(), 1u);

    // The fit flag is dropped along with the WordArt, so fitshape alone never marks a shape.
    const vmlShapeResult plain = decode("<v:shape><v:textpath string=\"\" fitshape=\"1\"/></v:shape>");
    ASSERT_TRUE(plain.shape);
    EXPECT_FALSE(plain.shape->WordArt) << "an empty string is no WordArt";
    EXPECT_FALSE(plain.shape->WordArtFitShape);
}

TEST(VmlShape, WordArtFitsByItsTypeAndKeepsItsOpacity) {
    struct Case {
        const char* name;
        // The shape type has to be a sibling before the shape, since the fit flag can come from
        // the type that the shape refers to by its id.
        std::string pict;  // a w:pict whose last element is the shape
        bool fit;
        // Empty when the shape has no v:fill opacity, which is distinct from fully opaque.
        // Fractions, percentages and the f form are read, and the result is capped at 1: 98304 /
        // 65536 is 1.5 and becomes 1.
        std::optional<double> opacity;
    };
    const Case cases[] = {
        {"its shape type beside it fits the text",
         R"(<w:pict><v:shapetype id="t1"><v:textpath on="t" fitshape="t"/></v:shapetype>)"
         R"(<v:shape type="#t1"><v:fill opacity=".5"/><v:textpath string="DRAFT"/></v:shape>)"
         R"(</w:pict>)",
         true, 0.5},
        {"a shape type that does not fit",
         R"(<w:pict><v:shapetype id="t1"><v:textpath on="t"/></v:shapetype><v:shape )"
         R"(type="#t1"><v:fill opacity="50%"/><v:textpath string="A"/></v:shape></w:pict>)",
         false, 0.5},
        {"Word's text-effect type named only",
         R"(<w:pict><v:shape type="#_x0000_t136"><v:fill opacity="98304f"/>)"
         R"(<v:textpath string="A"/></v:shape></w:pict>)",
         true, 1},
        {"Word's picture frame type",
         R"(<w:pict><v:shape type="#_x0000_t75"><v:textpath string="A"/></v:shape></w:pict>)",
         false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = fragment(c.pict);
        static const Document doc;
        // The helper decode would pass the w:pict itself, so the last child is picked here; it
        // still has its shape type beside it in the same tree.
        const vmlShapeResult r = decodeVMLShape(part->root().last_child(), doc);
        ASSERT_TRUE(r.shape);
        EXPECT_TRUE(r.shape->WordArt);
        EXPECT_EQ(r.shape->WordArtFitShape, c.fit);
        EXPECT_EQ(r.shape->FillOpacity, c.opacity);
    }
}

TEST(VmlShape, NestedShapesAndPictures) {
    struct Case {
        const char* name;
        std::string xml;
        // False means the element came back as a picture: no shape, just an image id and crops.
        bool shape;
        std::size_t children;
        // The relationship id is taken from r:id or o:relid. It is empty when a group with a
        // coordsize keeps the picture in a child instead of becoming one.
        std::string image;
        // Only the exact value t marks a rule, and a rule inside a group marks the group too,
        // though the group still keeps that child.
        bool hr;
        // In thousandths of a percent. With two imagedata elements the id comes from the first and
        // the crop from the second: rC with 0.1, hence 10000. A crop on a nested picture is not
        // lifted to the group, so that row expects 0.
        double cropTop;
    };
    const Case cases[] = {
        {"a group keeps its shapes in order, without positions",
         "<v:group style=\"width:100pt;height:50pt\"><v:rect/><v:oval/></v:group>", true, 2, "",
         false, 0},
        {"a nested picture makes the group a picture, its crops staying below",
         "<v:group><v:shape><v:imagedata r:id=\"rA\" croptop=\"10%\"/></v:shape></v:group>",
         false, 0, "rA", false, 0},
        {"the first picture in document order wins",
         "<v:group><v:shape><v:imagedata r:id=\"rA\"/></v:shape><v:shape><v:imagedata "
         "o:relid=\"rB\"/></v:shape></v:group>",
         false, 0, "rA", false, 0},
        {"the element's own crops, a later imagedata replacing them",
         "<v:shape><v:imagedata r:id=\"rC\" croptop=\"5%\"/><v:imagedata r:id=\"rD\" "
         "croptop=\"0.1\"/></v:shape>",
         false, 0, "rC", false, 10000},
        {"hr exactly t", "<v:rect o:hr=\"t\"/>", true, 0, "", true, 0},
        {"hr true is not", "<v:rect o:hr=\"true\"/>", true, 0, "", false, 0},
        {"a nested rule flags the group", "<v:group><v:rect o:hr=\"t\"/></v:group>", true, 1, "",
         true, 0},
        {"a group with a coordinate size keeps its picture as one of its shapes",
         "<v:group coordsize=\"100,100\"><v:shape><v:imagedata r:id=\"rA\"/></v:shape>"
         "<v:rect/></v:group>",
         true, 2, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vmlShapeResult r = decode(c.xml);
        EXPECT_EQ(bool(r.shape), c.shape);
        // A picture result has no shape to count children on, so the count is checked only when
        // there is one.
        if (r.shape) {
            EXPECT_EQ(r.shape->Children.size(), c.children);
        }
        EXPECT_EQ(r.imageID, c.image);
        EXPECT_EQ(r.horizontalRule, c.hr);
        EXPECT_DOUBLE_EQ(r.cropTop, c.cropTop);
    }
}

// Children stay in the group's own units and are not scaled to points, although their fields end
// in Pt. One unit here is 200 / 2000 = 0.1pt, yet the first child's width is 1000, not 100. Each
// offset is the child's position less the origin of (-100, 50).
TEST(VmlShape, GroupCoordinateSpace) {
    const vmlShapeResult r = decode(
        "<v:group style=\"width:200pt;height:100pt\" coordsize=\"2000,1000\" "
        "coordorigin=\"-100,50\"><v:rect style=\"position:absolute;left:-100;top:50;"
        "width:1000;height:500\"/><v:shape style=\"left:900;top:550;width:500;height:500\">"
        "<v:imagedata r:id=\"rP\" cropleft=\"25%\"/></v:shape><v:group style=\"left:0;top:0;"
        "width:10;height:10\" coordsize=\"1,1\"><v:oval style=\"width:1;height:1\"/></v:group>"
        "</v:group>");
    ASSERT_TRUE(r.shape);
    const VMLShape& g = *r.shape;
    EXPECT_DOUBLE_EQ(g.CoordSizeW, 2000);
    EXPECT_DOUBLE_EQ(g.CoordSizeH, 1000);
    ASSERT_EQ(g.Children.size(), 3u);
    EXPECT_DOUBLE_EQ(g.Children[0].OffsetXPt, 0) << "left less the origin";
    EXPECT_DOUBLE_EQ(g.Children[0].OffsetYPt, 0);
    EXPECT_DOUBLE_EQ(g.Children[0].WidthPt, 1000);
    // 900 - (-100) = 1000 across, and 550 - 50 = 500 down.
    EXPECT_DOUBLE_EQ(g.Children[1].OffsetXPt, 1000);
    EXPECT_DOUBLE_EQ(g.Children[1].OffsetYPt, 500);
    // Since the group has a coordsize, the picture remains on its child instead of replacing the
    // group.
    ASSERT_TRUE(g.Children[1].Picture);
    EXPECT_EQ(g.Children[1].Picture->ImageID, "rP");
    // Plain percent here, so 25% is 25, unlike the thousandths that the crop parser returns.
    EXPECT_DOUBLE_EQ(g.Children[1].Picture->CropLeftPct, 25);
    // Left is 0, and 0 - (-100) = 100; the outer origin applies to a nested group as to any other
    // child.
    EXPECT_DOUBLE_EQ(g.Children[2].OffsetXPt, 100);
    EXPECT_DOUBLE_EQ(g.Children[2].CoordSizeW, 1) << "a nested group has its own space";
    ASSERT_EQ(g.Children[2].Children.size(), 1u);

    const vmlShapeResult plain = decode("<v:group><v:rect style=\"left:10;top:10\"/></v:group>");
    ASSERT_TRUE(plain.shape);
    EXPECT_DOUBLE_EQ(plain.shape->CoordSizeW, 0) << "no coordsize: the shapes are centred";
    // Without a coordsize the left of 10 has no space to be measured in and is dropped.
    EXPECT_DOUBLE_EQ(plain.shape->Children[0].OffsetXPt, 0);
}

// An outline is on unless stroked or the on attribute of v:stroke turns it off, and a stroke
// colour does not bring it back. Fit to text is read from the style of either the text box or the
// shape, accepts t and true with a blank before the value, and leaves the field empty when off.
TEST(VmlShape, OutlineOffAndFitToText) {
    struct Case {
        const char* name;
        std::string xml;
        bool noStroke;
        std::string autoFit;
    };
    const Case cases[] = {
        {"stroked f", "<v:rect stroked=\"f\"/>", true, ""},
        {"v:stroke on f", "<v:rect strokecolor=\"red\"><v:stroke on=\"false\"/></v:rect>",
         true, ""},
        {"stroked by default", "<v:rect/>", false, ""},
        {"a text box that fits the shape to its text",
         "<v:rect><v:textbox style=\"mso-fit-shape-to-text:t\"/></v:rect>", false, "spAutoFit"},
        {"in the shape's style", "<v:shape style=\"width:10pt;mso-fit-shape-to-text: true\"/>",
         false, "spAutoFit"},
        {"fit switched off", "<v:rect><v:textbox style=\"mso-fit-shape-to-text:f\"/></v:rect>",
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vmlShapeResult r = decode(c.xml);
        ASSERT_TRUE(r.shape);
        EXPECT_EQ(r.shape->NoStroke, c.noStroke);
        EXPECT_EQ(r.shape->TextAutoFit, c.autoFit);
    }
}

// A group nested far deeper than any document nests them costs its picture, which is left out
// with a note; the document around it stays.
TEST(VmlShape, DeepNestingCostsThePicture) {
    std::string groups;
    // Far beyond the 256 levels named in the note, so that recursing through every level would put
    // the stack at risk.
    constexpr int kDepth = 10'000;
    for (int i = 0; i < kDepth; ++i) groups += "<v:group>";
    for (int i = 0; i < kDepth; ++i) groups += "</v:group>";
    // Collects what the reader leaves out, which lets the test tell a reported loss from a silent
    // one.
    correctionNotes notes;
    std::unique_ptr<Document> doc;
    ASSERT_NO_THROW(doc = parseDocx(test::DocxBuilder::withBody(
                                        "<w:p><w:r><w:t>kept</w:t></w:r><w:r><w:pict>" + groups +
                                        "</w:pict></w:r></w:p>"),
                                    &notes));
    ASSERT_EQ(doc->Body.size(), 1u);
    // The text sits in the run before the picture, so it shows that only the drawing went and not
    // its paragraph.
    EXPECT_EQ(std::get<Paragraph>(*doc->Body[0]).Runs.at(0).Text, "kept");
    // The whole nest gives a single line, not one for each level beyond the limit.
    EXPECT_EQ(notes.dropLines(),
              std::vector<std::string>{
                  "dropped drawing in word/document.xml: nested deeper than 256 levels"});
}

}  // namespace
}  // namespace tessaro::docx
