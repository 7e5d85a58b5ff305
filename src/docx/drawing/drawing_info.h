// The flat records the drawing readers fill for the run decoder: one w:drawing, one w:pict or
// w:object. The run decoder turns them into runs; they never reach the model.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docx/parse_state.h"

namespace tessaro::docx {

// The flat record of one w:drawing, zeroed per drawing.
struct drawingInfo {
    std::string imageID;  // a:blip embed, or the svgBlip id when that picture was loaded
    double widthPt = 0;   // wp:extent cx, cy / 12700
    double heightPt = 0;
    double cropTopPct = 0;  // a:srcRect / 1000
    double cropBottomPct = 0;
    double cropLeftPct = 0;
    double cropRightPct = 0;
    std::string textBoxText;
    model::Blocks textBoxBlocks;
    std::string chartID;
    std::string diagramID;  // relIds "dm"
    bool anchored = false;  // a wp:anchor was met
    std::string alignH;
    std::string alignV;
    std::string relFromH;  // wp:positionH relativeFrom
    std::string relFromV;  // wp:positionV relativeFrom
    std::int64_t offsetHEMU = 0;
    std::int64_t offsetVEMU = 0;
    std::string wrapKind;  // "none", "square", "tight", "through", "topAndBottom"
    std::string wrapText;  // wrapText of a square, tight or through wrap
    std::string altText;
    std::string presetGeometry;
    std::string fillColor;
    std::string lineColor;
    double lineWidthPt = 0;
    model::LineEnd headEnd;
    model::LineEnd tailEnd;
    std::string lineDash;
    std::string lineCap;
    std::string lineCompound;
    model::GradientKind gradientKind = model::GradientKind::None;
    double gradientAngle = 0;
    std::vector<model::GradientStop> gradientStops;
    std::optional<model::ShadowEffect> shadow;
    std::optional<model::ShadowEffect> innerShadow;
    std::optional<model::GlowEffect> glow;
    std::optional<model::ReflectionEffect> reflection;
    double softEdgePt = 0;
    std::optional<model::PatternFill> pattern;
    std::string customPath;
    std::array<std::optional<double>, 3> adjust;  // a:prstGeom a:avLst, as VMLShape::Adjust
    std::vector<model::ImageEffect> imageEffects;
    double rotationDeg = 0;  // a:xfrm rot / 60000, clockwise
    bool flipH = false;
    bool flipV = false;
    model::TextAnchor textAnchor = model::TextAnchor::NotGiven;
    std::optional<double> insetLeftPt;  // bodyPr lIns ... / 12700; absent when not given
    std::optional<double> insetTopPt;
    std::optional<double> insetRightPt;
    std::optional<double> insetBottomPt;
    std::string textVertical;
    std::string textAutoFit;
    std::vector<model::WrapPathPoint> wrapPolygon;
    bool isGroup = false;    // a group or canvas (wgp, grpSp, wpc) was met
    int groupShapeCount = 0;  // the shapes and pictures read into `group`, nested ones included
    // The group or canvas, read shape by shape (readShapeGroup); nothing else below it reaches
    // the fields of this record.
    std::optional<model::VMLShape> group;
    // The first a:xfrm's offset and extent (EMU / 12700): a shape's place in its group.
    bool hasXfrm = false;
    double xfrmXPt = 0;
    double xfrmYPt = 0;
    double xfrmWPt = 0;
    double xfrmHPt = 0;
    bool simplePos = false;
    double simplePosXPt = 0;
    double simplePosYPt = 0;
    bool behindDoc = false;
    std::int64_t relativeHeight = 0;  // wp:anchor relativeHeight, 0 to 4294967295
    bool layoutInCell = false;        // wp:anchor layoutInCell
    std::string linkID;
    std::string linkAnchor;
    std::string linkTooltip;
    std::uint32_t pctWidth = 0;  // thousandths of a percent
    std::uint32_t pctHeight = 0;
    std::string pctRelFromH;
    std::string pctRelFromV;
};

// Where a floating VML shape stands, in the terms of a DrawingML anchor (see the Anchor
// fields of RunExtra): lengths in points, names as DrawingML writes them.
struct anchorPlacement {
    std::string alignH;  // "left", "center", "right", "inside", "outside"; empty = offset
    std::string alignV;  // "top", "center", "bottom", "inside", "outside"; empty = offset
    std::string relFromH = "column";
    std::string relFromV = "paragraph";
    double offsetXPt = 0;
    double offsetYPt = 0;
    std::string wrap = "none";  // as RunExtra::AnchorWrap
    std::string wrapText;       // as RunExtra::AnchorWrapText
    std::int64_t zOrder = 0;    // as RunExtra::AnchorZOrder
    bool behindText = false;    // as RunExtra::AnchorBehindText
    bool layoutInCell = true;   // as RunExtra::AnchorLayoutInCell
};

// The record of one w:pict or w:object; all fields start empty.
struct pictInfo {
    std::string imageID;  // key of Document::Images
    double widthPt = 0;   // 0 = not given
    double heightPt = 0;
    bool horizontalRule = false;
    std::shared_ptr<model::VMLShape> shape;  // drawn when there is no picture
    std::string objectID;             // relationship id of the embedded object
    std::string progID;               // as written
    double cropTopPct = 0;
    double cropBottomPct = 0;
    double cropLeftPct = 0;
    double cropRightPct = 0;
    std::string chromaKey;
    std::string link;  // href as written
    // Set for a picture or shape placed by position:absolute: it floats at its place instead
    // of standing in the line.
    std::optional<anchorPlacement> anchor;
};

}  // namespace tessaro::docx
