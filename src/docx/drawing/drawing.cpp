// The DrawingML reader: one w:drawing into a drawingInfo record, and text boxes.
#include "docx/drawing/drawing.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx/drawing/colors.h"
#include "docx/drawing/effects.h"
#include "docx/drawing/fills.h"
#include "docx/drawing/geometry.h"
#include "docx/drawing/lines.h"
#include "docx/drawing/text_box_story.h"
#include "docx/package/prop_values.h"
#include "docx/package/read_notes.h"
#include "model/plain_text.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

constexpr double kEmuPerPoint = 12700;

bool onTrue(pugi::xml_node el, std::string_view name) {
    std::string_view v = xml::attrValue(el, name);
    return v == "1" || v == "true";
}

// An integer attribute in EMU as points; nothing when it is not an integer.
std::optional<double> emuAttrPt(pugi::xml_node el, std::string_view name) {
    if (auto v = xml::intAttr(el, name)) return static_cast<double>(*v) / kEmuPerPoint;
    return std::nullopt;
}

// A wrap-polygon coordinate: a decimal integer, 0 when missing or not a number.
int wrapCoord(pugi::xml_node el, std::string_view name) {
    return parseInt32(text::trimSpace(xml::attrValue(el, name))).value_or(0);
}

void collectWrapPoints(pugi::xml_node el, std::vector<WrapPathPoint>& points) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        if (xml::is(c, "start") || xml::is(c, "lineTo"))
            points.push_back({wrapCoord(c, "x"), wrapCoord(c, "y")});
        collectWrapPoints(c, points);
    }
}

}  // namespace

std::vector<WrapPathPoint> parseWrapPolygon(pugi::xml_node polygon) {
    std::vector<WrapPathPoint> points;
    collectWrapPoints(polygon, points);
    // The polygon closes itself: a last vertex repeating the first is dropped.
    if (points.size() >= 2 && points.back().X == points.front().X &&
        points.back().Y == points.front().Y)
        points.pop_back();
    return points;
}

namespace {

// A side of a drawing's box in points, the largest page's side taken for anything larger and
// the smallest drawable side for anything smaller but above 0 (each noted for the log). 0
// stays: it means no size was given.
double clampedSide(double pt, correctionNotes* notes) {
    if (pt > 0 && pt < limits::kMinDrawingSidePt) {
        noteCorrection(notes, fmt::format("drawing side below {} pt taken as that size",
                                          limits::kMinDrawingSidePt));
        return limits::kMinDrawingSidePt;
    }
    if (pt <= limits::kMaxDrawingSidePt) return pt;
    noteCorrection(notes, "drawing side above " +
                              std::to_string(static_cast<int>(limits::kMaxDrawingSidePt)) +
                              " pt taken as that size");
    return limits::kMaxDrawingSidePt;
}

class DrawingReader {
public:
    DrawingReader(const Document& doc, parseSession* session)
        : doc_(doc),
          theme_(doc.Theme.Colors),
          session_(session),
          pathBytes_(session ? session->customPathBytes : ownPathBytes_) {}

    drawingInfo read(pugi::xml_node drawing) {
        walk(drawing, Axis::None);
        return std::move(info_);
    }

private:
    enum class Axis { None, H, V };

    void walk(pugi::xml_node el, Axis axis) {
        for (pugi::xml_node c : el.children())
            if (c.type() == pugi::node_element) element(c, axis);
    }

    // What a step made of an element: not one of its kinds, read with its children still to
    // walk, or read whole.
    enum class Took { Nothing, ElementOnly, Whole };

    // Each step reads the elements of one concern; an element no step reads is walked through.
    void element(pugi::xml_node c, Axis axis) {
        const std::string_view name = xml::localName(c);
        Took took = placement(c, name, axis);
        if (took == Took::Nothing) took = wrapping(c, name);
        if (took == Took::Nothing) took = description(c, name);
        if (took == Took::Nothing) took = figure(c, name);
        if (took == Took::Nothing) took = fillAndOutline(c, name);
        if (took == Took::Nothing) took = content(c, name);
        if (took != Took::Whole) walk(c, axis);
    }

    // Where the drawing stands and how large it is: the anchor, its position on either axis,
    // the extent and the sizes relative to the page.
    Took placement(pugi::xml_node c, std::string_view name, Axis axis) {
        if (name == "anchor") {
            info_.anchored = true;
            if (onTrue(c, "simplePos")) info_.simplePos = true;
            if (onTrue(c, "behindDoc")) info_.behindDoc = true;
            if (onTrue(c, "layoutInCell")) info_.layoutInCell = true;
            if (auto z = xml::intAttr(c, "relativeHeight");
                z && *z >= 0 && *z <= std::numeric_limits<std::uint32_t>::max())
                info_.relativeHeight = *z;
        } else if (name == "simplePos") {
            if (auto x = emuAttrPt(c, "x")) info_.simplePosXPt = *x;
            if (auto y = emuAttrPt(c, "y")) info_.simplePosYPt = *y;
        } else if (name == "positionH" || name == "positionV") {
            const bool h = name == "positionH";
            if (auto from = xml::attr(c, "relativeFrom"))
                (h ? info_.relFromH : info_.relFromV) = from.value();
            walk(c, h ? Axis::H : Axis::V);
            return Took::Whole;
        } else if (name == "align") {
            if (axis != Axis::None)
                (axis == Axis::H ? info_.alignH : info_.alignV) = readElementText(c);
            return Took::Whole;
        } else if (name == "posOffset") {
            auto v = xml::parseInt(text::trimSpace(readElementText(c)));
            if (axis != Axis::None && v)
                (axis == Axis::H ? info_.offsetHEMU : info_.offsetVEMU) = *v;
            return Took::Whole;
        } else if (name == "extent") {
            // A side larger than any page is taken as the largest page's.
            if (auto cx = emuAttrPt(c, "cx")) info_.widthPt = clampedSide(*cx, notesOf(session_));
            if (auto cy = emuAttrPt(c, "cy")) info_.heightPt = clampedSide(*cy, notesOf(session_));
        } else if (name == "sizeRelH" || name == "sizeRelV") {
            (name == "sizeRelH" ? info_.pctRelFromH : info_.pctRelFromV) =
                xml::attrValue(c, "relativeFrom");
        } else if (name == "pctWidth" || name == "pctHeight") {
            auto v = xml::parseInt(text::trimSpace(readElementText(c)));
            if (v && *v >= 0 && *v <= std::numeric_limits<std::uint32_t>::max())
                (name == "pctWidth" ? info_.pctWidth : info_.pctHeight) =
                    static_cast<std::uint32_t>(*v);
            return Took::Whole;
        } else {
            return Took::Nothing;
        }
        return Took::ElementOnly;
    }

    // How text wraps around the drawing.
    Took wrapping(pugi::xml_node c, std::string_view name) {
        if (name == "wrapNone") {
            info_.wrapKind = "none";
        } else if (name == "wrapSquare") {
            wrapBeside(c, "square");
        } else if (name == "wrapTight") {
            wrapBeside(c, "tight");
        } else if (name == "wrapThrough") {
            wrapBeside(c, "through");
        } else if (name == "wrapTopAndBottom") {
            info_.wrapKind = "topAndBottom";
        } else if (name == "wrapPolygon") {
            info_.wrapPolygon = parseWrapPolygon(c);
            return Took::Whole;
        } else {
            return Took::Nothing;
        }
        return Took::ElementOnly;
    }

    // The drawing's alternative text and the link it leads to.
    Took description(pugi::xml_node c, std::string_view name) {
        if (name == "docPr") {
            std::string_view alt = xml::attrValue(c, "descr");
            if (alt.empty()) alt = xml::attrValue(c, "title");
            if (!alt.empty()) info_.altText = alt;
        } else if (name == "hlinkClick") {
            if (info_.linkID.empty() && info_.linkAnchor.empty()) {
                if (auto a = xml::attr(c, "id")) info_.linkID = relKey(session_, a.value());
                if (auto a = xml::attr(c, "anchor")) info_.linkAnchor = a.value();
                if (auto a = xml::attr(c, "tooltip")) info_.linkTooltip = a.value();
            }
        } else {
            return Took::Nothing;
        }
        return Took::ElementOnly;
    }

    // The shape's figure: its picture and the picture's crop, its box, rotation and flips, and
    // its preset or custom geometry.
    Took figure(pugi::xml_node c, std::string_view name) {
        if (name == "blip") {
            blip(c);
            return Took::Whole;
        } else if (name == "srcRect") {
            auto crop = [&](std::string_view a) {
                auto v = xml::intAttr(c, a);
                return v ? static_cast<double>(*v) / 1000 : 0.0;
            };
            info_.cropTopPct = crop("t");
            info_.cropBottomPct = crop("b");
            info_.cropLeftPct = crop("l");
            info_.cropRightPct = crop("r");
        } else if (name == "xfrm") {
            if (!info_.hasXfrm) box(c);
            if (auto rot = xml::intAttr(c, "rot"); rot && *rot != 0)
                info_.rotationDeg = static_cast<double>(*rot) / 60000;
            if (onTrue(c, "flipH")) info_.flipH = true;
            if (onTrue(c, "flipV")) info_.flipV = true;
        } else if (name == "prstGeom") {
            if (auto prst = xml::attr(c, "prst")) info_.presetGeometry = prst.value();
            adjustValues(c);
        } else if (name == "custGeom") {
            std::uint64_t used = std::min(pathBytes_, limits::kMaxCustomPathBytes);
            info_.customPath = flattenCustGeomPath(c, limits::kMaxCustomPathBytes - used,
                                                   notesOf(session_));
            pathBytes_ += info_.customPath.size();
            return Took::Whole;
        } else {
            return Took::Nothing;
        }
        return Took::ElementOnly;
    }

    // The shape's fill, outline and effects, its own or its style's.
    Took fillAndOutline(pugi::xml_node c, std::string_view name) {
        if (name.starts_with("hidden")) {
            // a14:hiddenFill, hiddenLine, hiddenEffects ...: what the shape had before it was
            // made invisible, kept for editors only.
            return Took::Whole;
        } else if (name == "noFill" || name == "blipFill") {
            fillDecided_ = true;  // no fill, or a picture: the style's fill does not count
            return Took::ElementOnly;
        } else if (name == "solidFill" || name == "fillRef") {
            if (name == "solidFill" && fullyTransparent(c, theme_)) fillDecided_ = true;
            if (!emptyStyleRef(c)) fillIfEmpty(ScanColor(c, theme_));
        } else if (name == "pattFill") {
            patternSpec p = parsePattFillSpec(c, theme_);
            fillIfEmpty(p.average);
            if (!p.preset.empty() && !info_.pattern && !fillDecided_)
                info_.pattern = PatternFill{std::move(p.preset), std::move(p.fg), std::move(p.bg)};
        } else if (name == "gradFill") {
            gradientSpec g = parseGradFillTheme(c, theme_);
            if (!g.stops.empty() && !gradientTaken_ && !fillDecided_) {
                gradientTaken_ = true;
                info_.gradientKind = g.kind;
                info_.gradientAngle = g.angle;
                info_.gradientStops = std::move(g.stops);
            }
        } else if (name == "ln") {
            line(c);
        } else if (name == "lnRef") {
            if (std::string color = ScanColor(c, theme_);
                !color.empty() && info_.lineColor.empty() && !noLine_ && !emptyStyleRef(c))
                info_.lineColor = std::move(color);
        } else if (name == "effectRef") {
            // its colour tints the style's effects, which are not read
        } else if (name == "effectLst") {
            effects(c);
        } else {
            return Took::Nothing;
        }
        return Took::Whole;
    }

    // What the drawing holds: a group or canvas of shapes, a text box and its body
    // properties, a chart or a diagram.
    Took content(pugi::xml_node c, std::string_view name) {
        if (name == "wgp" || name == "grpSp" || name == "wpc") {
            // A group or canvas is read shape by shape into a group of its own.
            info_.isGroup = true;
            const double w = info_.widthPt, h = info_.heightPt;
            info_.group = readShapeGroup(c, doc_, session_, name == "wpc" ? w : 0,
                                         name == "wpc" ? h : 0, info_.groupShapeCount);
            return Took::Whole;
        } else if (name == "bodyPr") {
            bodyPr(c);
            return Took::Whole;
        } else if (name == "txbxContent") {
            TextBoxContent box = extractTxbxRich(c, &doc_, session_);
            info_.textBoxText = std::move(box.text);
            info_.textBoxBlocks = std::move(box.blocks);
            return Took::Whole;
        } else if (name == "chart") {
            info_.chartID = relKey(session_, xml::attrValue(c, "id"));
        } else if (name == "relIds") {
            info_.diagramID = relKey(session_, xml::attrValue(c, "dm"));
        } else {
            return Took::Nothing;
        }
        return Took::ElementOnly;
    }

    // a:blip: the picture's relationship id, or the SVG picture's when that one was loaded,
    // and its colour effects.
    void blip(pugi::xml_node el) {
        std::string embed = relKey(session_, xml::attrValue(el, "embed"));
        blipEffects fx = parseBlipEffects(el, theme_);
        info_.imageEffects.insert(info_.imageEffects.end(),
                                  std::make_move_iterator(fx.effects.begin()),
                                  std::make_move_iterator(fx.effects.end()));
        std::string svg = relKey(session_, fx.svgImageID);
        info_.imageID = !svg.empty() && doc_.Images.contains(svg) ? std::move(svg) : std::move(embed);
    }

    // A wrap that lets text stand beside the object, on the sides its wrapText names.
    void wrapBeside(pugi::xml_node el, const char* kind) {
        info_.wrapKind = kind;
        info_.wrapText = xml::attrValue(el, "wrapText");
    }

    void fillIfEmpty(std::string color) {
        if (!color.empty() && info_.fillColor.empty() && !fillDecided_)
            info_.fillColor = std::move(color);
    }

    // A style reference of index 0 (Word's text boxes carry them) names no fill or line of
    // the theme: its colour is only a placeholder.
    static bool emptyStyleRef(pugi::xml_node el) {
        return (xml::is(el, "fillRef") || xml::is(el, "lnRef")) && xml::attrValue(el, "idx") == "0";
    }

    // The adjust values of a preset (a:avLst's a:gd "adj", "adj1" to "adj3" whose formula is
    // "val n"). They belong to that preset, so a later a:prstGeom replaces them all.
    void adjustValues(pugi::xml_node prstGeom) {
        info_.adjust = {};
        for (pugi::xml_node gd : xml::children(xml::child(prstGeom, "avLst"), "gd")) {
            const std::string_view name = xml::attrValue(gd, "name");
            std::size_t index = 0;
            if (name == "adj2") index = 1;
            else if (name == "adj3") index = 2;
            else if (name != "adj" && name != "adj1") continue;
            std::string_view fmla = text::trimSpace(xml::attrValue(gd, "fmla"));
            if (!fmla.starts_with("val ")) continue;
            if (auto v = xml::parseInt(text::trimSpace(fmla.substr(4))))
                info_.adjust[index] = static_cast<double>(*v) / 100000;
        }
    }

    // The first a:xfrm's a:off and a:ext: where the shape stands in its group.
    void box(pugi::xml_node xfrm) {
        info_.hasXfrm = true;
        if (pugi::xml_node off = xml::child(xfrm, "off")) {
            info_.xfrmXPt = emuAttrPt(off, "x").value_or(0);
            info_.xfrmYPt = emuAttrPt(off, "y").value_or(0);
        }
        if (pugi::xml_node ext = xml::child(xfrm, "ext")) {
            info_.xfrmWPt = emuAttrPt(ext, "cx").value_or(0);
            info_.xfrmHPt = emuAttrPt(ext, "cy").value_or(0);
        }
    }

    void line(pugi::xml_node el) {
        if (auto w = emuAttrPt(el, "w")) info_.lineWidthPt = *w;
        lineInfo li = parseLinePropsExt(el, theme_);
        auto replace = [](std::string& field, std::string value) {
            if (!value.empty()) field = std::move(value);
        };
        if (li.noFill) {
            // No outline, whatever the style says.
            noLine_ = true;
            info_.lineColor.clear();
            li.color.clear();
        }
        replace(info_.lineColor, std::move(li.color));
        if (auto e = lineEnd(li.headType, li.headW, li.headLen); e.Given()) info_.headEnd = e;
        if (auto e = lineEnd(li.tailType, li.tailW, li.tailLen); e.Given()) info_.tailEnd = e;
        replace(info_.lineDash, std::move(li.dash));
        replace(info_.lineCap, std::move(li.cap));
        replace(info_.lineCompound, std::move(li.compound));
    }

    void effects(pugi::xml_node el) {
        effectList fx = parseEffectListExt(el, theme_);
        if (fx.outerShadow && !info_.shadow) info_.shadow = std::move(fx.outerShadow);
        if (fx.innerShadow && !info_.innerShadow) info_.innerShadow = std::move(fx.innerShadow);
        if (fx.glow && !info_.glow) info_.glow = std::move(fx.glow);
        if (fx.reflection && !info_.reflection) info_.reflection = std::move(fx.reflection);
        if (fx.softEdgePt > 0 && info_.softEdgePt == 0) info_.softEdgePt = fx.softEdgePt;
    }

    void bodyPr(pugi::xml_node el) {
        auto inset = [&](std::string_view a, std::optional<double>& field) {
            if (auto v = xml::floatAttr(el, a)) field = *v / kEmuPerPoint;
        };
        inset("lIns", info_.insetLeftPt);
        inset("tIns", info_.insetTopPt);
        inset("rIns", info_.insetRightPt);
        inset("bIns", info_.insetBottomPt);
        if (auto a = xml::attr(el, "anchor"))
            info_.textAnchor = model::fromXmlGiven(a.value(), model::TextAnchor::Top);
        if (auto a = xml::attr(el, "vert")) info_.textVertical = a.value();
        autoFit(el);
    }

    // The autofit setting: the last spAutoFit or normAutofit anywhere inside bodyPr.
    void autoFit(pugi::xml_node el) {
        for (pugi::xml_node c : el.children()) {
            if (c.type() != pugi::node_element) continue;
            if (xml::is(c, "spAutoFit") || xml::is(c, "normAutofit"))
                info_.textAutoFit = xml::localName(c);
            autoFit(c);
        }
    }

    const Document& doc_;
    const ThemeColors& theme_;
    parseSession* session_;
    // Custom geometry text written so far: the whole parse's when a session is given, else
    // this drawing's.
    std::uint64_t ownPathBytes_ = 0;
    std::uint64_t& pathBytes_;
    bool gradientTaken_ = false;
    // The shape gave its own fill as none (a:noFill), a picture (a:blipFill) or a fully
    // transparent colour: no later fill, such as its style's, counts.
    bool fillDecided_ = false;
    bool noLine_ = false;  // an a:ln with a:noFill was met
    drawingInfo info_;
};

}  // namespace

TextBoxContent extractTxbxRich(pugi::xml_node txbxContent, const Document* doc,
                               parseSession* session) {
    std::unique_ptr<Document> scratch;
    parseDocContext ctx;
    ctx.session = session;
    ctx.recordPermissions = true;
    if (doc) {
        ctx.doc = const_cast<Document*>(doc);
    } else {
        scratch = std::make_unique<Document>();
        ctx.doc = scratch.get();
    }
    TextBoxContent out;
    out.blocks = parseNoteBody(txbxContent, ctx);
    closeOpenBookmarks(ctx);
    // The text on one line: a space wherever a line or a cell would break.
    out.text = text::trimSpace(plainText(out.blocks, {" ", " "}));
    return out;
}

drawingInfo findDrawingInfo(pugi::xml_node drawing, const Document& doc, parseSession* session) {
    return DrawingReader(doc, session).read(drawing);
}

std::string readElementText(pugi::xml_node el) {
    std::string out;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

}  // namespace tessaro::docx
