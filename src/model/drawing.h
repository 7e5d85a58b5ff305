// Vector shapes, picture effects, wrap polygons, ink and the flat records that the run
// decoders fill from w:drawing, w:pict and w:object. Colours are RRGGBB; lengths are points
// unless a field says otherwise. Empty texts, zero numbers, false flags, empty lists and
// absent records mean that the value was not given.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/block.h"
#include "model/placement.h"
#include "model/xml_names.h"

namespace tessaro::model {

struct ChartData;

// How a shape's fill runs from one stop to the next: DrawingML a:lin / a:path, VML
// type="gradient" / "gradientRadial". None: the shape has no gradient.
enum class GradientKind : std::uint8_t { None, Linear, Radial };
inline constexpr XmlName<GradientKind> kGradientKindNames[] = {{GradientKind::Linear, "linear"},
                                                               {GradientKind::Radial, "radial"}};
constexpr std::span<const XmlName<GradientKind>> xmlNames(GradientKind) {
    return kGradientKindNames;
}

// The mark at one end of a line (a:headEnd / a:tailEnd type). A type not known is drawn as
// Triangle.
enum class LineEndType : std::uint8_t { NotGiven, None, Triangle, Stealth, Diamond, Oval, Arrow };
inline constexpr XmlName<LineEndType> kLineEndTypeNames[] = {
    {LineEndType::None, "none"},       {LineEndType::Triangle, "triangle"},
    {LineEndType::Stealth, "stealth"}, {LineEndType::Diamond, "diamond"},
    {LineEndType::Oval, "oval"},       {LineEndType::Arrow, "arrow"}};
constexpr std::span<const XmlName<LineEndType>> xmlNames(LineEndType) { return kLineEndTypeNames; }

// The width or length of a line end mark (w, len). A size not known reads as Med.
enum class LineEndSize : std::uint8_t { NotGiven, Sm, Med, Lg };
inline constexpr XmlName<LineEndSize> kLineEndSizeNames[] = {
    {LineEndSize::Sm, "sm"}, {LineEndSize::Med, "med"}, {LineEndSize::Lg, "lg"}};
constexpr std::span<const XmlName<LineEndSize>> xmlNames(LineEndSize) { return kLineEndSizeNames; }

// One end mark of a line; none without a type, whatever its sizes.
struct LineEnd {
    LineEndType Type = LineEndType::NotGiven;
    LineEndSize Width = LineEndSize::NotGiven;
    LineEndSize Length = LineEndSize::NotGiven;

    bool Given() const { return Type != LineEndType::NotGiven; }
    bool operator==(const LineEnd&) const = default;
};

// Where a shape's text sits in its box (a:bodyPr anchor). A name not known reads as Top.
enum class TextAnchor : std::uint8_t { NotGiven, Top, Center, Bottom, Just, Dist };
inline constexpr XmlName<TextAnchor> kTextAnchorNames[] = {
    {TextAnchor::Top, "t"},     {TextAnchor::Center, "ctr"}, {TextAnchor::Bottom, "b"},
    {TextAnchor::Just, "just"}, {TextAnchor::Dist, "dist"}};
constexpr std::span<const XmlName<TextAnchor>> xmlNames(TextAnchor) { return kTextAnchorNames; }

struct GradientStop {
    double Pos = 0;  // position along the gradient, 0 to 1
    std::string Color;
    double Alpha = 0;  // opacity fraction (carried, not drawn)
};

struct PatternFill {
    std::string Preset;  // DrawingML preset pattern name as written
    std::string FgHex;
    std::string BgHex;
};

// An outer or inner shadow.
struct ShadowEffect {
    double OffsetXPt = 0;  // to the right
    double OffsetYPt = 0;  // down
    double BlurPt = 0;
    std::string Color;
    double Alpha = 0;  // opacity fraction
};

struct GlowEffect {
    double RadiusPt = 0;
    std::string Color;
    double Alpha = 0;
};

struct ReflectionEffect {
    double BlurPt = 0;
    double Opacity = 0;
    double StartA = 0;
    double EndA = 0;
    double DistPt = 0;
    double FadeDirDg = 0;  // degrees
};

// A picture filling a shape's box: a picture among the shapes of a group or canvas. The
// crops are percent of the picture cut away at each edge.
struct ShapePicture {
    std::string ImageID;  // key of Document::Images (or of Document::EMFShapes)
    double CropTopPct = 0;
    double CropBottomPct = 0;
    double CropLeftPct = 0;
    double CropRightPct = 0;
};

// The one record of every vector drawing: VML and DrawingML shapes, placeholders, SmartArt,
// ink and EMF vector pictures. Children of a group are held by value.
//
// Kind names the figure, exactly and case-sensitively: "rect", "roundrect", "oval", "line",
// "polyline", "polygon", "group" (no figure of its own), the DrawingML-like basic shapes
// ("triangle", "rtTriangle", "diamond", "parallelogram", "trapezoid", "pentagon" ...
// "dodecagon", "plaque", "bevel", "cube", "can", "donut", "noEntry", "blockArc", "arc", "pie",
// "moon", "heart", "smiley", "sun", "cloud", "gear", "lightning", "teardrop", "funnel",
// "wave", "scroll", "ribbon", "ribbon2", "chevron", "homePlate"), stars and seals ("star4" to
// "star32", "seal", "explosion1", "explosion2", "irregularSeal1", "irregularSeal2"), arrows
// ("rightArrow", "leftArrow", "upArrow", "downArrow", "leftRightArrow", "upDownArrow",
// "bentArrow"), brackets and braces ("bracket", "brace", "leftBracket" ... "bracePairAlt"),
// callouts ("callout", "calloutRect", "calloutRoundRect", "calloutEllipse",
// "wedgeRectCallout", "wedgeRoundRectCallout"), connectors ("bentConnector2" to "5",
// "curvedConnector2" to "5"), mathematics ("mathPlus", "plus", "mathMinus", "minus",
// "mathMultiply", "mathDivide", "mathEqual", "mathNotEqual") and flow-chart kinds
// ("flowChartProcess", "flowChartDecision", "flowChartDocument", "flowChartTerminator",
// "flowChartInputOutput", "flowChartData", "flowChartPredefinedProcess", "flowManualInput",
// "flowManualOp", "flowDisplay", "flowDelay", "flowMerge", "flowSort", "flowTape", "flowCard",
// "flowDisk", "flowPrep", "flowDoc", "flowOr"). Any other kind, "prst:<preset name>" and
// "ink" among them, is drawn as its box.
//
// CustomPath, when not empty, replaces the kind's figure: single-letter commands M (move), L
// (line), Q (quadratic curve, two points), C (cubic curve, three points) and Z (close), lower
// case meaning the same, separated by white space, each followed by its x y pairs as
// fractions of the shape box (origin top left, y down; four decimals where the reader could
// scale them, otherwise the text as written, which need not parse). Arcs arrive as runs of L.
struct VMLShape {
    std::string Kind;   // shape kind ("rect", "oval", "group", "ink", "prst:<name>", ...)
    double WidthPt = 0;   // in a group with a coordinate size: the group's units
    double HeightPt = 0;
    std::string FillColor;  // empty = no solid fill
    // Opacity of the fill, 0 to 1 (VML v:fill opacity); absent = opaque. Drawn for WordArt
    // letters only, blended with the white of the page.
    std::optional<double> FillOpacity;
    std::string StrokeColor;
    double StrokeWeightPt = 0;  // not positive = 0.5
    // The shape says it has no outline (a:ln with a:noFill, no line at all in DrawingML, VML
    // stroked="f"): none is drawn, whatever the fill.
    bool NoStroke = false;
    std::string Points;         // polyline vertices "x,y x,y ..." in points from the box corner
    double CornerArc = 0;       // roundrect corner arc as a fraction
    std::string TextBox;        // plain text shown in the shape
    Blocks TextBoxBlocks;       // rich text-box content; wins over TextBox
    std::shared_ptr<const ChartData> Chart;  // the chart this shape frames
    std::vector<VMLShape> Children;
    double OffsetXPt = 0;  // a child's corner in its group's coordinate units
    double OffsetYPt = 0;
    double CoordSizeW = 0;  // a group's coordinate space
    double CoordSizeH = 0;
    bool ClipToBox = false;  // the children are cut at the shape's box (a picture's frame)
    std::string CustomPath;  // custom geometry path string; replaces the kind's figure
    bool WordArt = false;
    bool WordArtFitShape = false;
    bool WordArtFitPath = false;
    std::string WordArtStyle;
    model::GradientKind GradientKind = model::GradientKind::None;
    double GradientAngle = 0;  // degrees, 0 = left to right, 90 = top to bottom
    std::vector<GradientStop> GradientStops;
    LineEnd HeadEnd;
    LineEnd TailEnd;
    std::string StrokeDash;       // VML dash style name
    std::string StrokeLineStyle;  // VML line style
    std::string DashStyle;        // DrawingML preset dash name
    std::string CapStyle;
    std::string CompoundLn;
    std::optional<ShadowEffect> Shadow;
    std::optional<PatternFill> Pattern;
    double RotationDeg = 0;  // clockwise
    bool FlipH = false;
    bool FlipV = false;
    // The preset's adjust values a:avLst "adj1" to "adj3" ("adj" for the first) as written
    // divided by 100000; an absent one takes the figure's default. Read by the connectors.
    std::array<std::optional<double>, 3> Adjust;
    std::optional<ShadowEffect> InnerShadow;
    std::optional<GlowEffect> Glow;
    std::optional<ReflectionEffect> Reflection;
    model::TextAnchor TextAnchor = model::TextAnchor::NotGiven;
    // Text insets in points; absent = the defaults 7.2, 3.6, 7.2, 3.6 (0 is no inset).
    std::optional<double> TextLeftInsetPt;
    std::optional<double> TextTopInsetPt;
    std::optional<double> TextRightInsetPt;
    std::optional<double> TextBottomInsetPt;
    std::string TextVertical;
    // "spAutoFit" (also VML mso-fit-shape-to-text): the box grows to hold all its text;
    // "normAutofit" as written.
    std::string TextAutoFit;
    std::optional<ShapePicture> Picture;  // drawn over the fill, under the text
};

// Whether a kind is an open line from one end of its box to the other: a straight line or a
// bent or curved connector. Such a figure may have a box of no width or no height (a line
// flat along its other side), and it is mirrored across its box by the shape's flips.
bool isOpenLineKind(std::string_view kind);

// The sides a shape of `kind` is drawn with when its own are w x h: a side that is not
// positive takes the default, except that a line or connector with one positive side keeps
// the other at 0.
struct ShapeSides {
    double W = 0;
    double H = 0;
};
ShapeSides shapeSidesOr(std::string_view kind, double w, double h, ShapeSides fallback);

// One colour effect of a picture, in document order; fields not used by a kind stay 0/empty.
struct ImageEffect {
    std::string Kind;  // "hsl", "lum", "blur", "tint", "shade", "grayscl", "biLevel",
                       // "duotone", "alphaInv", "clrChange" or "alphaModFix"
    double Amount = 0;     // percent
    double Bright = 0;     // fraction
    double Contrast = 0;   // fraction
    double Threshold = 0;  // fraction
    std::string FgHex;
    std::string BgHex;
    double BlurRadiusPx = 0;  // filled in points (EMU / 12700)
    double HueDeg = 0;
    double Saturation = 0;
    double Lum = 0;
};

// One vertex of a wrap polygon in the package's units (0..21600 across the object), unscaled.
struct WrapPathPoint {
    int X = 0;
    int Y = 0;
};

// One point of an ink trace, in the trace's own units.
struct InkPoint {
    double X = 0;
    double Y = 0;
};

// One ink trace.
struct InkStroke {
    std::vector<InkPoint> Points;
};

}  // namespace tessaro::model
