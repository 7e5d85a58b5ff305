// DrawingML shapes as vector shapes: one drawing record as a shape, and groups and canvases
// read shape by shape into a group whose children keep their own geometry, fill, outline,
// text and picture.
#include <optional>
#include <string>
#include <utility>

#include "docx/drawing/drawing.h"
#include "docx/drawing/text_box_story.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

VMLShape shapeOfDrawing(const drawingInfo& d) {
    VMLShape s;
    s.Kind = shapeKindForPrst(d.presetGeometry);
    const model::ShapeSides sides = model::shapeSidesOr(s.Kind, d.widthPt, d.heightPt, {96, 48});
    s.WidthPt = sides.W;
    s.HeightPt = sides.H;
    s.FlipH = d.flipH;
    s.FlipV = d.flipV;
    // A line or connector is turned as stored: its rotation, flips and adjust values together
    // make it join the shapes it connects. Other shapes stand upright outside groups.
    if (model::isOpenLineKind(s.Kind)) s.RotationDeg = d.rotationDeg;
    s.Adjust = d.adjust;
    s.FillColor = d.fillColor;
    s.StrokeColor = d.lineColor;
    // DrawingML draws no outline unless the shape or its style gives the line a colour.
    s.NoStroke = d.lineColor.empty();
    s.StrokeWeightPt = d.lineWidthPt;
    s.CustomPath = d.customPath;
    s.GradientKind = d.gradientKind;
    s.GradientAngle = d.gradientAngle;
    s.GradientStops = d.gradientStops;
    s.Shadow = d.shadow;
    s.Pattern = d.pattern;
    s.TextBox = d.textBoxText;
    s.TextBoxBlocks = d.textBoxBlocks;
    s.HeadEnd = d.headEnd;
    s.TailEnd = d.tailEnd;
    s.DashStyle = d.lineDash;
    s.CapStyle = d.lineCap;
    s.CompoundLn = d.lineCompound;
    s.TextAnchor = d.textAnchor;
    s.TextLeftInsetPt = d.insetLeftPt;
    s.TextTopInsetPt = d.insetTopPt;
    s.TextRightInsetPt = d.insetRightPt;
    s.TextBottomInsetPt = d.insetBottomPt;
    s.TextVertical = d.textVertical;
    s.TextAutoFit = d.textAutoFit;
    return s;
}

namespace {

constexpr double kEmuPerPoint = 12700;

struct xfrmBox {
    double x = 0, y = 0, w = 0, h = 0;        // a:off, a:ext
    double chX = 0, chY = 0, chW = 0, chH = 0;  // a:chOff, a:chExt
    double rotationDeg = 0;
    bool flipH = false, flipV = false;
};

double emuPt(pugi::xml_node el, std::string_view name) {
    auto v = xml::intAttr(el, name);
    return v ? static_cast<double>(*v) / kEmuPerPoint : 0;
}

bool onTrue(pugi::xml_node el, std::string_view name) {
    std::string_view v = xml::attrValue(el, name);
    return v == "1" || v == "true";
}

// A group's a:xfrm (inside its grpSpPr).
xfrmBox groupXfrm(pugi::xml_node group) {
    xfrmBox b;
    pugi::xml_node xfrm = xml::child(xml::child(group, "grpSpPr"), "xfrm");
    if (!xfrm) return b;
    pugi::xml_node off = xml::child(xfrm, "off"), ext = xml::child(xfrm, "ext");
    pugi::xml_node chOff = xml::child(xfrm, "chOff"), chExt = xml::child(xfrm, "chExt");
    b.x = emuPt(off, "x");
    b.y = emuPt(off, "y");
    b.w = emuPt(ext, "cx");
    b.h = emuPt(ext, "cy");
    b.chX = emuPt(chOff, "x");
    b.chY = emuPt(chOff, "y");
    b.chW = emuPt(chExt, "cx");
    b.chH = emuPt(chExt, "cy");
    if (auto rot = xml::intAttr(xfrm, "rot")) b.rotationDeg = static_cast<double>(*rot) / 60000;
    b.flipH = onTrue(xfrm, "flipH");
    b.flipV = onTrue(xfrm, "flipV");
    return b;
}

class GroupReader {
public:
    GroupReader(const Document& doc, parseSession* session, int& shapeCount)
        : doc_(doc), session_(session), shapeCount_(shapeCount) {}

    // The group `el` with its coordinate space: its chOff/chExt (its ext when chExt is not
    // positive), or for a canvas (canvasW and canvasH positive) its own box from the origin.
    VMLShape group(pugi::xml_node el, double canvasW, double canvasH) {
        VMLShape g;
        g.Kind = "group";
        xfrmBox b = groupXfrm(el);
        if (canvasW > 0 && canvasH > 0) {
            b = xfrmBox{};
            b.w = b.chW = canvasW;
            b.h = b.chH = canvasH;
        }
        if (!(b.chW > 0) || !(b.chH > 0)) {
            b.chW = b.w;
            b.chH = b.h;
        }
        g.WidthPt = b.w;
        g.HeightPt = b.h;
        g.OffsetXPt = b.x;
        g.OffsetYPt = b.y;
        g.RotationDeg = b.rotationDeg;
        g.FlipH = b.flipH;
        g.FlipV = b.flipV;
        if (b.chW > 0 && b.chH > 0) {
            g.CoordSizeW = b.chW;
            g.CoordSizeH = b.chH;
        }
        children(el, g, b.chX, b.chY);
        return g;
    }

private:
    // The shapes of `el` (a group, or an mc:AlternateContent branch inside one) into `g`,
    // their offsets taken from the coordinate origin (ox, oy).
    void children(pugi::xml_node el, VMLShape& g, double ox, double oy) {
        for (pugi::xml_node c : el.children()) {
            if (c.type() != pugi::node_element) continue;
            if (taken_ >= limits::kMaxGroupChildren) return;
            std::string_view name = xml::localName(c);
            std::optional<VMLShape> child;
            if (name == "wsp" || name == "sp" || name == "cxnSp") {
                child = shape(c);
            } else if (name == "pic") {
                child = picture(c);
            } else if (name == "graphicFrame") {
                child = chartFrame(c);
            } else if (name == "grpSp") {
                child = group(c, 0, 0);
            } else if (name == "AlternateContent") {
                if (pugi::xml_node branch = alternateBranch(c)) children(branch, g, ox, oy);
                continue;
            }
            if (!child) continue;
            child->OffsetXPt -= ox;
            child->OffsetYPt -= oy;
            g.Children.push_back(std::move(*child));
            ++taken_;
        }
    }

    // A shape's own record, placed by its a:xfrm, turned and flipped as that says.
    drawingInfo record(pugi::xml_node el) {
        drawingInfo d = findDrawingInfo(el, doc_, session_);
        d.widthPt = d.xfrmWPt;
        d.heightPt = d.xfrmHPt;
        return d;
    }

    static std::optional<ShapePicture> pictureOf(const drawingInfo& d) {
        if (d.imageID.empty()) return std::nullopt;
        return ShapePicture{d.imageID, d.cropTopPct, d.cropBottomPct, d.cropLeftPct,
                            d.cropRightPct};
    }

    static void place(VMLShape& s, const drawingInfo& d) {
        s.WidthPt = d.xfrmWPt;
        s.HeightPt = d.xfrmHPt;
        s.OffsetXPt = d.xfrmXPt;
        s.OffsetYPt = d.xfrmYPt;
        s.RotationDeg = d.rotationDeg;
        s.FlipH = d.flipH;
        s.FlipV = d.flipV;
    }

    // A shape, its picture fill (a:blipFill) shown over its box.
    VMLShape shape(pugi::xml_node el) {
        drawingInfo d = record(el);
        VMLShape s = shapeOfDrawing(d);
        s.Picture = pictureOf(d);
        place(s, d);
        ++shapeCount_;
        return s;
    }

    // A picture: its box filled with the picture, outlined only by its own a:ln.
    VMLShape picture(pugi::xml_node el) {
        drawingInfo d = record(el);
        VMLShape s;
        s.Kind = "rect";
        s.StrokeColor = d.lineColor;
        s.NoStroke = d.lineColor.empty();
        s.StrokeWeightPt = d.lineWidthPt;
        s.DashStyle = d.lineDash;
        s.Picture = pictureOf(d);
        place(s, d);
        ++shapeCount_;
        return s;
    }

    // A graphic frame holding a chart whose data was loaded: the chart in its frame.
    std::optional<VMLShape> chartFrame(pugi::xml_node el) {
        drawingInfo d = record(el);
        auto it = doc_.ChartsData.find(d.chartID);
        if (d.chartID.empty() || it == doc_.ChartsData.end() || !it->second) return std::nullopt;
        VMLShape s;
        s.Kind = "rect";
        s.Chart = it->second;
        place(s, d);
        ++shapeCount_;
        return s;
    }

    // The branch of an mc:AlternateContent a reader takes: the first Choice whose Requires it
    // understands, else the last Fallback.
    static pugi::xml_node alternateBranch(pugi::xml_node ac) {
        pugi::xml_node fallback;
        for (pugi::xml_node c : ac.children()) {
            if (c.type() != pugi::node_element) continue;
            if (xml::is(c, "Choice") && requiresSupported(xml::attrValue(c, "Requires")))
                return c;
            if (xml::is(c, "Fallback")) fallback = c;
        }
        return fallback;
    }

    const Document& doc_;
    parseSession* session_;
    int& shapeCount_;
    std::size_t taken_ = 0;  // children of this drawing's groups so far
};

}  // namespace

VMLShape readShapeGroup(pugi::xml_node group, const Document& doc, parseSession* session,
                        double canvasWPt, double canvasHPt, int& shapeCount) {
    return GroupReader(doc, session, shapeCount).group(group, canvasWPt, canvasHPt);
}

}  // namespace tessaro::docx
