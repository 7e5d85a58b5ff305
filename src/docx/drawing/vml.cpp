// The VML shape reader: one shape element, its nested shapes, fill, stroke, text box and
// picture.
#include "docx/drawing/vml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "docx/drawing/drawing.h"
#include "docx/package/prop_values.h"
#include "docx/package/read_notes.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

void appendText(std::string& to, std::string_view text) {
    if (text.empty()) return;
    if (!to.empty()) to += ' ';
    to += text;
}

bool isTrue(std::string_view v) { return v == "t" || v == "true"; }

// Calls visit(name, value) for each "name: value" declaration of a style attribute, in
// order: the name trimmed and lower-cased, the value trimmed.
template <class Visit>
void forEachDeclaration(std::string_view style, Visit&& visit) {
    while (!style.empty()) {
        const std::size_t semi = style.find(';');
        const std::string_view decl = style.substr(0, semi);
        style = semi == std::string_view::npos ? std::string_view{} : style.substr(semi + 1);
        const std::size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        visit(text::asciiLower(text::trimSpace(decl.substr(0, colon))),
              text::trimSpace(decl.substr(colon + 1)));
    }
}

// A VML position-relative value as the DrawingML frame of reference it names; the column
// and the paragraph ("text") for anything else.
std::string relativeFrom(std::string_view vml, bool horizontal) {
    if (vml == "margin" || vml == "page") return std::string(vml);
    if (vml == "left-margin-area" && horizontal) return "leftMargin";
    if (vml == "right-margin-area" && horizontal) return "rightMargin";
    if (vml == "top-margin-area" && !horizontal) return "topMargin";
    if (vml == "bottom-margin-area" && !horizontal) return "bottomMargin";
    if (vml == "inner-margin-area") return "insideMargin";
    if (vml == "outer-margin-area") return "outsideMargin";
    if (vml == "char" && horizontal) return "character";
    if (vml == "line" && !horizontal) return "line";
    return horizontal ? "column" : "paragraph";
}

// A VML fraction: a plain number, a percentage ("50%") or 1/65536 parts ("32768f");
// nothing when it is not a number.
std::optional<double> vmlFraction(std::string_view value) {
    value = text::trimSpace(value);
    double scale = 1;
    if (value.ends_with('%')) {
        scale = 0.01;
        value.remove_suffix(1);
    } else if (value.ends_with('f')) {
        scale = 1.0 / 65536;
        value.remove_suffix(1);
    }
    const std::optional<double> v = xml::parseFloat(value);
    if (!v) return std::nullopt;
    return *v * scale;
}

// v:fill: colour, gradient kind, second colour and angle, read in that order, and opacity.
void readFill(pugi::xml_node fill, VMLShape& shape, correctionNotes* notes) {
    if (auto color = xml::attr(fill, "color")) shape.FillColor = vmlColor(color.value());
    const std::string_view type = xml::attrValue(fill, "type");
    if (type == "gradient")
        shape.GradientKind = model::GradientKind::Linear;
    else if (type == "gradientRadial")
        shape.GradientKind = model::GradientKind::Radial;
    if (auto color2 = xml::attr(fill, "color2");
        color2 && shape.GradientKind != model::GradientKind::None) {
        model::GradientStop first;
        first.Pos = 0;
        first.Color = shape.FillColor.empty() ? "FFFFFF" : shape.FillColor;
        model::GradientStop second;
        second.Pos = 1;
        second.Color = vmlColor(color2.value());
        shape.GradientStops = {std::move(first), std::move(second)};
    }
    if (shape.GradientKind == model::GradientKind::Linear) {
        if (auto angle = xml::floatAttr(fill, "angle")) shape.GradientAngle = *angle;
    }
    if (auto opacity = vmlFraction(xml::attrValue(fill, "opacity"))) {
        if (*opacity < 0 || *opacity > 1) {
            noteCorrection(notes, "shape fill opacity outside 0 to 1 taken as the nearest");
        }
        shape.FillOpacity = std::clamp(*opacity, 0.0, 1.0);
    }
}

bool isFalse(std::string_view v) { return v == "f" || v == "false"; }

// Whether a style attribute asks the shape to grow to hold its text.
bool fitsShapeToText(std::string_view style) {
    bool fit = false;
    forEachDeclaration(style, [&](const std::string& name, std::string_view value) {
        if (name == "mso-fit-shape-to-text") fit = isTrue(value);
    });
    return fit;
}

// The "left" and "top" of a style attribute through parseCSSLength, 0 when absent: where a
// shape stands in its group's coordinate space.
std::pair<double, double> styleLeftTop(std::string_view style) {
    double left = 0, top = 0;
    forEachDeclaration(style, [&](const std::string& name, std::string_view value) {
        if (name == "left") left = parseCSSLength(value);
        else if (name == "top") top = parseCSSLength(value);
    });
    return {left, top};
}

// Two comma-separated numbers ("21600,21600"); nothing unless both parse.
std::optional<std::pair<double, double>> numberPair(std::string_view value) {
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto a = xml::parseFloat(text::trimSpace(value.substr(0, comma)));
    auto b = xml::parseFloat(text::trimSpace(value.substr(comma + 1)));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// The box of a v:line, from its from and to points ("x,y", CSS lengths; a group's shape
// gives them in the group's coordinate units): its corner at the smaller coordinates, its
// sides the distances between them, and its flips where the line runs back from right to
// left or from bottom to top. Word writes the points in order and the direction as the
// style's flip ("x", "y" or both), which flips the line once more. Nothing when the element
// gives neither point; a missing one is VML's default, "0,0" and "10,10".
struct lineBox {
    double x = 0, y = 0, w = 0, h = 0;
    bool flipH = false, flipV = false;
};
std::optional<lineBox> lineBoxOf(pugi::xml_node line) {
    const pugi::xml_attribute from = xml::attr(line, "from"), to = xml::attr(line, "to");
    if (!from && !to) return std::nullopt;
    const auto point = [](pugi::xml_attribute a, double fallback) {
        if (!a) return std::pair{fallback, fallback};
        const std::string_view v = a.value();
        const std::size_t comma = v.find(',');
        if (comma == std::string_view::npos) return std::pair{parseCSSLength(v), 0.0};
        return std::pair{parseCSSLength(v.substr(0, comma)), parseCSSLength(v.substr(comma + 1))};
    };
    const auto [x0, y0] = point(from, 0);
    const auto [x1, y1] = point(to, 10);
    const auto [flipX, flipY] = parseVMLFlip(xml::attrValue(line, "style"));
    return lineBox{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0),
                   (x1 < x0) != flipX, (y1 < y0) != flipY};
}

void readStroke(pugi::xml_node stroke, VMLShape& shape) {
    if (isFalse(xml::attrValue(stroke, "on"))) shape.NoStroke = true;
    if (auto color = xml::attr(stroke, "color")) shape.StrokeColor = vmlColor(color.value());
    if (auto weight = xml::attr(stroke, "weight"))
        shape.StrokeWeightPt = parseCSSLength(weight.value());
    if (auto dash = xml::attr(stroke, "dashstyle")) shape.StrokeDash = dash.value();
    if (auto style = xml::attr(stroke, "linestyle")) shape.StrokeLineStyle = style.value();
}

// v:textpath: WordArt.
void readTextPath(pugi::xml_node path, VMLShape& shape) {
    if (std::string_view text = xml::attrValue(path, "string"); !text.empty()) {
        appendText(shape.TextBox, text);
        shape.WordArt = true;
    }
    if (isTrue(xml::attrValue(path, "fitshape"))) shape.WordArtFitShape = true;
    if (isTrue(xml::attrValue(path, "fitpath"))) shape.WordArtFitPath = true;
    if (auto style = xml::attr(path, "style")) shape.WordArtStyle = style.value();
}

// Whether the text path of a shape is fitted to the shape by the shape's type ("#id" in its
// type attribute): by the v:shapetype of that id beside it (a part holds each type once,
// before the first shape of that kind), else by Word's numbering of its text-effect types,
// "_x0000_t136" to "_x0000_t175", all of which fit their text to the shape.
bool typeFitsText(pugi::xml_node shape) {
    std::string_view ref = xml::attrValue(shape, "type");
    if (!ref.starts_with('#')) return false;
    ref.remove_prefix(1);
    for (pugi::xml_node c : shape.parent().children()) {
        if (c.type() != pugi::node_element || !xml::is(c, "shapetype") ||
            xml::attrValue(c, "id") != ref)
            continue;
        for (pugi::xml_node p : c.children()) {
            if (p.type() == pugi::node_element && xml::is(p, "textpath"))
                return isTrue(xml::attrValue(p, "fitshape"));
        }
        return false;
    }
    constexpr std::string_view kWordTypes = "_x0000_t";
    if (!ref.starts_with(kWordTypes)) return false;
    const std::optional<std::int64_t> n = xml::parseInt(ref.substr(kWordTypes.size()));
    return n && *n >= 136 && *n <= 175;
}

void readImageData(pugi::xml_node data, const parseSession* session, vmlShapeResult& out) {
    for (pugi::xml_attribute a : data.attributes()) {
        std::string_view an = xml::localName(a);
        if (an == "id" || an == "relid") {
            if (out.imageID.empty()) out.imageID = relKey(session, a.value());
        } else if (an == "croptop") {
            out.cropTop = parseVMLCropPct(a.value());
        } else if (an == "cropbottom") {
            out.cropBottom = parseVMLCropPct(a.value());
        } else if (an == "cropleft") {
            out.cropLeft = parseVMLCropPct(a.value());
        } else if (an == "cropright") {
            out.cropRight = parseVMLCropPct(a.value());
        } else if (an == "chromakey") {
            out.chromaKey = vmlColor(a.value());
        }
    }
}

// The content of a VML shape element: nested shapes, fill, stroke, text box, text path and
// picture, wherever they stand below it.
vmlShapeResult decodeVMLElement(pugi::xml_node el, const Document& doc, parseSession* session);

// A shape of a group with a coordinate space: placed at its style's left and top (moved on to
// the corner of its from and to points for a line), less the group's origin; a picture among
// the group's shapes keeps its place as one of them.
void addGroupChild(pugi::xml_node el, vmlShapeResult&& child, std::pair<double, double> origin,
                   VMLShape& group) {
    VMLShape& s = *child.shape;
    auto [left, top] = styleLeftTop(xml::attrValue(el, "style"));
    if (const auto box = xml::is(el, "line") ? lineBoxOf(el) : std::nullopt) {
        left += box->x;
        top += box->y;
    }
    s.OffsetXPt = left - origin.first;
    s.OffsetYPt = top - origin.second;
    if (!child.imageID.empty())
        s.Picture = ShapePicture{std::move(child.imageID), child.cropTop / 1000,
                                 child.cropBottom / 1000, child.cropLeft / 1000,
                                 child.cropRight / 1000};
    group.Children.push_back(std::move(s));
}

void walkVMLContent(pugi::xml_node el, const Document& doc, parseSession* session,
                    VMLShape& shape, vmlShapeResult& out,
                    std::optional<std::pair<double, double>> groupOrigin) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (isVMLShapeElement(name) && groupOrigin) {
            vmlShapeResult child = decodeVMLElement(c, doc, session);
            if (child.horizontalRule) out.horizontalRule = true;
            addGroupChild(c, std::move(child), *groupOrigin, shape);
        } else if (isVMLShapeElement(name)) {
            vmlShapeResult child = decodeVMLShape(c, doc, session);
            if (child.shape) shape.Children.push_back(std::move(*child.shape));
            if (child.horizontalRule) out.horizontalRule = true;
            if (out.imageID.empty()) out.imageID = std::move(child.imageID);
        } else if (name == "fill") {
            readFill(c, shape, notesOf(session));
        } else if (name == "stroke") {
            readStroke(c, shape);
        } else if (name == "textbox") {
            if (fitsShapeToText(xml::attrValue(c, "style"))) shape.TextAutoFit = "spAutoFit";
            vmlTextbox box = readVMLTextbox(c, doc, session);
            appendText(shape.TextBox, box.text);
            for (auto& b : box.blocks) shape.TextBoxBlocks.push_back(std::move(b));
        } else if (name == "textpath") {
            readTextPath(c, shape);
        } else if (name == "imagedata") {
            readImageData(c, session, out);
        } else {
            walkVMLContent(c, doc, session, shape, out, groupOrigin);
        }
    }
}

}  // namespace

double parseCSSLength(std::string_view s) {
    s = text::trimSpace(s);
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= '0' && s[n] <= '9') || s[n] == '.' || s[n] == '+' ||
                            s[n] == '-'))
        ++n;
    std::optional<double> v = xml::parseFloat(s.substr(0, n));
    if (!v) return 0;
    std::string unit = text::asciiLower(text::trimSpace(s.substr(n)));
    if (unit.empty() || unit == "pt") return *v;
    if (unit == "pc") return *v * 12;
    if (unit == "in") return *v * 72;
    if (unit == "cm") return *v * 72 / 2.54;
    if (unit == "mm") return *v * 72 / 25.4;
    if (unit == "px") return *v * 72 / 96;
    return 0;
}

std::pair<double, double> parseVMLSize(std::string_view style) {
    double width = 0, height = 0;
    forEachDeclaration(style, [&](const std::string& name, std::string_view value) {
        if (name == "width") width = parseCSSLength(value);
        else if (name == "height") height = parseCSSLength(value);
    });
    return {width, height};
}

double parseVMLRotation(std::string_view style) {
    double degrees = 0;
    forEachDeclaration(style, [&](const std::string& name, std::string_view value) {
        if (name != "rotation") return;
        const bool fixed = value.ends_with("fd");
        if (fixed) value.remove_suffix(2);
        const std::optional<double> v = xml::parseFloat(text::trimSpace(value));
        degrees = v ? (fixed ? *v / 65536 : *v) : 0;
    });
    return degrees;
}

std::pair<bool, bool> parseVMLFlip(std::string_view style) {
    std::pair<bool, bool> flips{false, false};
    forEachDeclaration(style, [&](const std::string& name, std::string_view value) {
        if (name != "flip") return;
        flips = {value.find('x') != std::string_view::npos,
                 value.find('y') != std::string_view::npos};
    });
    return flips;
}

std::optional<anchorPlacement> readVMLPlacement(pugi::xml_node shapeElement) {
    bool absolute = false;
    bool below = false;  // a negative z-index
    anchorPlacement place;
    auto declaration = [&](const std::string& name, std::string_view value) {
        if (name == "position") {
            absolute = text::asciiLower(value) == "absolute";
        } else if (name == "margin-left" || name == "left") {
            place.offsetXPt += parseCSSLength(value);
        } else if (name == "margin-top" || name == "top") {
            place.offsetYPt += parseCSSLength(value);
        } else if (name == "mso-position-horizontal") {
            place.alignH = value == "absolute" ? std::string() : std::string(value);
        } else if (name == "mso-position-vertical") {
            place.alignV = value == "absolute" ? std::string() : std::string(value);
        } else if (name == "mso-position-horizontal-relative") {
            place.relFromH = relativeFrom(value, true);
        } else if (name == "mso-position-vertical-relative") {
            place.relFromV = relativeFrom(value, false);
        } else if (name == "z-index") {
            const double z = xml::parseFloat(value).value_or(0);
            below = z < 0;
            // Word writes them within 32 bits; the bound keeps the conversion defined.
            constexpr double kMaxZ = 4294967295.0;
            place.zOrder = static_cast<std::int64_t>(std::clamp(std::trunc(z), -kMaxZ, kMaxZ));
        }
    };
    forEachDeclaration(xml::attrValue(shapeElement, "style"), declaration);
    if (!absolute) return std::nullopt;
    place.layoutInCell = !isFalse(xml::attrValue(shapeElement, "allowincell"));
    if (const auto box = xml::is(shapeElement, "line") ? lineBoxOf(shapeElement) : std::nullopt) {
        place.offsetXPt += box->x;
        place.offsetYPt += box->y;
    }
    for (pugi::xml_node c : shapeElement.children()) {
        if (c.type() != pugi::node_element || !xml::is(c, "wrap")) continue;
        if (auto type = xml::attr(c, "type")) place.wrap = type.value();
        const std::string_view side = xml::attrValue(c, "side");
        place.wrapText = side == "both" ? std::string("bothSides") : std::string(side);
        break;
    }
    place.behindText = below;
    if (below && (place.wrap.empty() || place.wrap == "none")) place.wrap = "behind";
    return place;
}

vmlTextbox readVMLTextbox(pugi::xml_node textbox, const Document& doc, parseSession* session) {
    vmlTextbox out;
    std::string buffer;
    struct Walk {
        const Document& doc;
        parseSession* session;
        std::string& buffer;
        Blocks& blocks;
        void operator()(pugi::xml_node el) {
            for (pugi::xml_node c : el.children()) {
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                    buffer += c.value();
                    buffer += ' ';
                } else if (c.type() == pugi::node_element) {
                    if (xml::is(c, "txbxContent")) {
                        TextBoxContent box = extractTxbxRich(c, &doc, session);
                        appendText(buffer, box.text);
                        for (auto& b : box.blocks) blocks.push_back(std::move(b));
                    } else {
                        (*this)(c);
                    }
                }
            }
        }
    };
    Walk{doc, session, buffer, out.blocks}(textbox);
    out.text = text::trimSpace(buffer);
    return out;
}

bool isVMLShapeElement(std::string_view name) {
    return name == "shape" || name == "rect" || name == "roundrect" || name == "oval" ||
           name == "line" || name == "polyline" || name == "group";
}

namespace {

// decodeVMLShape, the shape kept even when a picture was found.
vmlShapeResult decodeVMLElement(pugi::xml_node el, const Document& doc, parseSession* session) {
    vmlShapeResult out;
    VMLShape shape;
    std::string_view kind = xml::localName(el);
    shape.Kind = kind == "shape" ? "rect" : std::string(kind);
    out.link = xml::attrValue(el, "href");
    const std::string_view style = xml::attrValue(el, "style");
    auto [width, height] = parseVMLSize(style);
    if (width > 0) shape.WidthPt = width;
    if (height > 0) shape.HeightPt = height;
    std::tie(shape.FlipH, shape.FlipV) = parseVMLFlip(style);
    if (const auto box = kind == "line" ? lineBoxOf(el) : std::nullopt) {
        shape.WidthPt = box->w;
        shape.HeightPt = box->h;
        shape.FlipH = box->flipH;
        shape.FlipV = box->flipV;
    }
    shape.RotationDeg = parseVMLRotation(xml::attrValue(el, "style"));
    out.horizontalRule = xml::attrValue(el, "hr") == "t";
    if (auto a = xml::attr(el, "fillcolor")) shape.FillColor = vmlColor(a.value());
    if (auto a = xml::attr(el, "strokecolor")) shape.StrokeColor = vmlColor(a.value());
    if (auto a = xml::attr(el, "strokeweight")) shape.StrokeWeightPt = parseCSSLength(a.value());
    std::string_view filled = xml::attrValue(el, "filled");
    if (filled == "false" || filled == "f") shape.FillColor.clear();
    if (isFalse(xml::attrValue(el, "stroked"))) {
        shape.StrokeColor.clear();
        shape.NoStroke = true;
    }
    if (fitsShapeToText(style)) shape.TextAutoFit = "spAutoFit";
    shape.Points = xml::attrValue(el, "points");
    if (auto arc = xml::floatAttr(el, "arcsize")) shape.CornerArc = *arc > 1 ? *arc / 65536 : *arc;

    // A group with a coordinate size places its shapes in that space (from coordorigin,
    // "0,0" when not given); without one they are centred in its box.
    std::optional<std::pair<double, double>> groupOrigin;
    if (kind == "group") {
        if (auto size = numberPair(xml::attrValue(el, "coordsize"));
            size && size->first > 0 && size->second > 0) {
            shape.CoordSizeW = size->first;
            shape.CoordSizeH = size->second;
            groupOrigin = numberPair(xml::attrValue(el, "coordorigin")).value_or(std::pair{0.0, 0.0});
        }
    }
    walkVMLContent(el, doc, session, shape, out, groupOrigin);
    if (shape.WordArt && !shape.WordArtFitShape && typeFitsText(el)) shape.WordArtFitShape = true;
    out.widthPt = shape.WidthPt;
    out.heightPt = shape.HeightPt;
    out.shape = std::move(shape);
    return out;
}

}  // namespace

vmlShapeResult decodeVMLShape(pugi::xml_node el, const Document& doc, parseSession* session) {
    vmlShapeResult out = decodeVMLElement(el, doc, session);
    if (!out.imageID.empty()) out.shape.reset();
    return out;
}

std::string vmlColor(std::string_view value) { return hexColorText(value); }

double parseVMLCropPct(std::string_view value) { return vmlFraction(value).value_or(0) * 100000; }

}  // namespace tessaro::docx
