#include "docx/drawing/drawing.h"

#include <limits>
#include <memory>
#include <span>

#include "docx/story/decoders.h"
#include "docx/story/prop_values.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

constexpr double kEmuPerPoint = 12700;

// --- Text boxes ---------------------------------------------------------------------------

struct TextBoxContent {
    std::string text;  // the blocks' plain text on one line
    Blocks blocks;
};

void flattenTextBox(const Blocks& blocks, std::string& out) {
    for (const auto& block : blocks) {
        if (const auto* p = std::get_if<Paragraph>(block.get())) {
            if (!out.empty()) out += ' ';
            for (const Run& run : p->Runs)
                if (!run.FieldBegin && !run.FieldSep && !run.FieldEnd) out += run.Text;
        } else if (const auto* t = std::get_if<Table>(block.get())) {
            for (const auto& row : t->Rows)
                for (const auto& cell : row->Cells) flattenTextBox(cell->Blocks, out);
        }
    }
}

// A w:txbxContent read as a story of its own. The text box belongs to the document being
// built, so bookmarks and permission ranges met inside are recorded in it: the loader's
// Document is never const, only the drawing readers' view of it is.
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
    std::string text;
    flattenTextBox(out.blocks, text);
    out.text = std::string(text::trimSpace(text));
    return out;
}

// --- VML ----------------------------------------------------------------------------------

bool isVMLShapeElement(std::string_view name) {
    return name == "shape" || name == "rect" || name == "roundrect" || name == "oval" ||
           name == "line" || name == "polyline" || name == "group";
}

// A CSS length in points: a number with an optional unit (pt, pc, in, cm, mm, px); any
// other unit, or no number, gives 0.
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

// The width and height declarations of a VML style attribute, in points (0 when absent).
std::pair<double, double> parseVMLSize(std::string_view style) {
    double width = 0, height = 0;
    while (!style.empty()) {
        std::size_t semi = style.find(';');
        std::string_view decl = style.substr(0, semi);
        style = semi == std::string_view::npos ? std::string_view{} : style.substr(semi + 1);
        std::size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        std::string name = text::asciiLower(text::trimSpace(decl.substr(0, colon)));
        std::string_view value = text::trimSpace(decl.substr(colon + 1));
        if (name == "width") width = parseCSSLength(value);
        else if (name == "height") height = parseCSSLength(value);
    }
    return {width, height};
}

void appendText(std::string& to, std::string_view text) {
    if (text.empty()) return;
    if (!to.empty()) to += ' ';
    to += text;
}

// v:textbox: character data outside w:txbxContent, then each text box story.
void readVMLTextbox(pugi::xml_node textbox, const Document& doc, parseSession* session,
                    VMLShape& shape) {
    std::string buffer;
    struct Walk {
        const Document& doc;
        parseSession* session;
        std::string& buffer;
        VMLShape& shape;
        void operator()(pugi::xml_node el) {
            for (pugi::xml_node c : el.children()) {
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                    buffer += c.value();
                    buffer += ' ';
                } else if (c.type() == pugi::node_element) {
                    if (xml::is(c, "txbxContent")) {
                        TextBoxContent box = extractTxbxRich(c, &doc, session);
                        appendText(buffer, box.text);
                        for (auto& b : box.blocks) shape.TextBoxBlocks.push_back(std::move(b));
                    } else {
                        (*this)(c);
                    }
                }
            }
        }
    };
    Walk{doc, session, buffer, shape}(textbox);
    appendText(shape.TextBox, text::trimSpace(buffer));
}

// The content of a VML shape element: nested shapes, fill, stroke, text box and picture.
void walkVMLContent(pugi::xml_node el, const Document& doc, parseSession* session,
                    VMLShape& shape, vmlShapeResult& out) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (isVMLShapeElement(name)) {
            vmlShapeResult child = decodeVMLShape(c, doc, session);
            if (child.shape) shape.Children.push_back(std::move(*child.shape));
            if (child.horizontalRule) out.horizontalRule = true;
            if (out.imageID.empty()) out.imageID = std::move(child.imageID);
        } else if (name == "fill") {
            if (auto color = xml::attr(c, "color")) shape.FillColor = vmlColor(color.value());
        } else if (name == "stroke") {
            if (auto color = xml::attr(c, "color")) shape.StrokeColor = vmlColor(color.value());
            if (auto weight = xml::attr(c, "weight"))
                shape.StrokeWeightPt = parseCSSLength(weight.value());
            if (auto dash = xml::attr(c, "dashstyle")) shape.StrokeDash = dash.value();
            if (auto style = xml::attr(c, "linestyle")) shape.StrokeLineStyle = style.value();
        } else if (name == "textbox") {
            readVMLTextbox(c, doc, session, shape);
        } else if (name == "imagedata") {
            for (pugi::xml_attribute a : c.attributes()) {
                std::string_view an = xml::localName(a);
                if (an == "id" || an == "relid") {
                    if (out.imageID.empty()) out.imageID = a.value();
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
        } else {
            walkVMLContent(c, doc, session, shape, out);
        }
    }
}

// --- DrawingML ----------------------------------------------------------------------------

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

std::vector<WrapPathPoint> parseWrapPolygon(pugi::xml_node polygon) {
    std::vector<WrapPathPoint> points;
    collectWrapPoints(polygon, points);
    // The polygon closes itself: a last vertex repeating the first is dropped.
    if (points.size() >= 2 && points.back().X == points.front().X &&
        points.back().Y == points.front().Y)
        points.pop_back();
    return points;
}

class DrawingReader {
public:
    DrawingReader(const Document& doc, parseSession* session) : doc_(doc), session_(session) {}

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

    void element(pugi::xml_node c, Axis axis) {
        std::string_view name = xml::localName(c);
        if (name == "anchor") {
            info_.anchored = true;
            if (onTrue(c, "simplePos")) info_.simplePos = true;
            if (onTrue(c, "behindDoc")) info_.behindDoc = true;
        } else if (name == "simplePos") {
            if (auto x = emuAttrPt(c, "x")) info_.simplePosXPt = *x;
            if (auto y = emuAttrPt(c, "y")) info_.simplePosYPt = *y;
        } else if (name == "positionH" || name == "positionV") {
            walk(c, name == "positionH" ? Axis::H : Axis::V);
            return;
        } else if (name == "align") {
            if (axis != Axis::None)
                (axis == Axis::H ? info_.alignH : info_.alignV) = readElementText(c);
            return;
        } else if (name == "posOffset") {
            auto v = xml::parseInt(text::trimSpace(readElementText(c)));
            if (axis != Axis::None && v)
                (axis == Axis::H ? info_.offsetHEMU : info_.offsetVEMU) = *v;
            return;
        } else if (name == "extent") {
            if (auto cx = emuAttrPt(c, "cx")) info_.widthPt = *cx;
            if (auto cy = emuAttrPt(c, "cy")) info_.heightPt = *cy;
        } else if (name == "wrapNone") {
            info_.wrapKind = "none";
        } else if (name == "wrapSquare") {
            info_.wrapKind = "square";
        } else if (name == "wrapTight") {
            info_.wrapKind = "tight";
        } else if (name == "wrapThrough") {
            info_.wrapKind = "through";
        } else if (name == "wrapTopAndBottom") {
            info_.wrapKind = "topAndBottom";
        } else if (name == "wrapPolygon") {
            info_.wrapPolygon = parseWrapPolygon(c);
            return;
        } else if (name == "docPr") {
            std::string_view alt = xml::attrValue(c, "descr");
            if (alt.empty()) alt = xml::attrValue(c, "title");
            if (!alt.empty()) info_.altText = alt;
        } else if (name == "hlinkClick") {
            if (info_.linkID.empty() && info_.linkAnchor.empty()) {
                if (auto a = xml::attr(c, "id")) info_.linkID = a.value();
                if (auto a = xml::attr(c, "anchor")) info_.linkAnchor = a.value();
                if (auto a = xml::attr(c, "tooltip")) info_.linkTooltip = a.value();
            }
        } else if (name == "sizeRelH" || name == "sizeRelV") {
            (name == "sizeRelH" ? info_.pctRelFromH : info_.pctRelFromV) =
                xml::attrValue(c, "relativeFrom");
        } else if (name == "pctWidth" || name == "pctHeight") {
            auto v = xml::parseInt(text::trimSpace(readElementText(c)));
            if (v && *v >= 0 && *v <= std::numeric_limits<std::uint32_t>::max())
                (name == "pctWidth" ? info_.pctWidth : info_.pctHeight) =
                    static_cast<std::uint32_t>(*v);
            return;
        } else if (name == "wgp" || name == "grpSp" || name == "wpc") {
            info_.isGroup = true;
        } else if (name == "sp" || name == "wsp" || name == "pic" || name == "cxnSp") {
            if (info_.isGroup) ++info_.groupShapeCount;
        } else if (name == "blip") {
            blip(c);
            return;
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
            if (auto rot = xml::intAttr(c, "rot"); rot && *rot != 0)
                info_.rotationDeg = static_cast<double>(*rot) / 60000;
            if (onTrue(c, "flipH")) info_.flipH = true;
            if (onTrue(c, "flipV")) info_.flipV = true;
        } else if (name == "prstGeom") {
            if (auto prst = xml::attr(c, "prst")) info_.presetGeometry = prst.value();
        } else if (name == "bodyPr") {
            bodyPr(c);
            return;
        } else if (name == "txbxContent") {
            TextBoxContent box = extractTxbxRich(c, &doc_, session_);
            info_.textBoxText = std::move(box.text);
            info_.textBoxBlocks = std::move(box.blocks);
            return;
        } else if (name == "chart") {
            info_.chartID = xml::attrValue(c, "id");
        } else if (name == "relIds") {
            info_.diagramID = xml::attrValue(c, "dm");
        }
        walk(c, axis);
    }

    // a:blip: the picture's relationship id, or the SVG picture's when that one was loaded.
    void blip(pugi::xml_node el) {
        std::string id(xml::attrValue(el, "embed"));
        struct FindSvg {
            pugi::xml_node found;
            void operator()(pugi::xml_node n) {
                for (pugi::xml_node c : n.children()) {
                    if (c.type() != pugi::node_element) continue;
                    if (xml::is(c, "svgBlip")) found = c;
                    (*this)(c);
                }
            }
        };
        FindSvg svg;
        svg(el);
        if (svg.found) {
            std::string svgID(xml::attrValue(svg.found, "embed"));
            if (!svgID.empty() && doc_.Images.contains(svgID)) id = std::move(svgID);
        }
        info_.imageID = std::move(id);
    }

    void bodyPr(pugi::xml_node el) {
        auto inset = [&](std::string_view a, double& field) {
            if (auto v = xml::floatAttr(el, a)) field = *v / kEmuPerPoint;
        };
        inset("lIns", info_.insetLeftPt);
        inset("tIns", info_.insetTopPt);
        inset("rIns", info_.insetRightPt);
        inset("bIns", info_.insetBottomPt);
        if (auto a = xml::attr(el, "anchor")) info_.textAnchor = a.value();
        if (auto a = xml::attr(el, "vert")) info_.textVertical = a.value();
        for (pugi::xml_node c : el.children())
            if (xml::is(c, "spAutoFit") || xml::is(c, "normAutofit"))
                info_.textAutoFit = xml::localName(c);
    }

    const Document& doc_;
    parseSession* session_;
    drawingInfo info_;
};

}  // namespace

drawingInfo findDrawingInfo(pugi::xml_node drawing, const Document& doc, parseSession* session) {
    return DrawingReader(doc, session).read(drawing);
}

vmlShapeResult decodeVMLShape(pugi::xml_node el, const Document& doc, parseSession* session) {
    vmlShapeResult out;
    VMLShape shape;
    std::string_view kind = xml::localName(el);
    shape.Kind = kind == "shape" ? "rect" : std::string(kind);
    out.link = xml::attrValue(el, "href");
    auto [width, height] = parseVMLSize(xml::attrValue(el, "style"));
    if (width > 0) shape.WidthPt = width;
    if (height > 0) shape.HeightPt = height;
    out.horizontalRule = xml::attrValue(el, "hr") == "t";
    if (auto a = xml::attr(el, "fillcolor")) shape.FillColor = vmlColor(a.value());
    if (auto a = xml::attr(el, "strokecolor")) shape.StrokeColor = vmlColor(a.value());
    if (auto a = xml::attr(el, "strokeweight")) shape.StrokeWeightPt = parseCSSLength(a.value());
    std::string_view filled = xml::attrValue(el, "filled");
    if (filled == "false" || filled == "f") shape.FillColor.clear();
    std::string_view stroked = xml::attrValue(el, "stroked");
    if (stroked == "false" || stroked == "f") shape.StrokeColor.clear();
    shape.Points = xml::attrValue(el, "points");

    walkVMLContent(el, doc, session, shape, out);
    out.widthPt = shape.WidthPt;
    out.heightPt = shape.HeightPt;
    if (out.imageID.empty()) out.shape = std::move(shape);
    return out;
}


// No preset is known until the shape drawer's preset table is written.
std::string shapeKindForPrst(std::string_view prst) {
    if (prst.empty()) return "rect";
    return "prst:" + std::string(prst);
}

// SmartArt layouts are not synthesised until the diagram drawer is written.
std::optional<VMLShape> synthesizeSmartArtLayoutKind(std::string_view, std::string_view, double,
                                                     double) {
    return std::nullopt;
}

// Ink is not drawn until the ink reader is written.
std::optional<VMLShape> inkStrokesToShape(const std::vector<InkStroke>&) { return std::nullopt; }

std::string vmlColor(std::string_view value) { return hexColorText(value); }

double parseVMLCropPct(std::string_view value) {
    value = text::trimSpace(value);
    if (value.empty()) return 0;
    if (value.ends_with('%')) {
        auto n = xml::parseFloat(value.substr(0, value.size() - 1));
        return n ? *n * 1000 : 0;
    }
    if (value.ends_with('f')) {
        auto n = xml::parseFloat(value.substr(0, value.size() - 1));
        return n ? *n / 65536 * 100000 : 0;
    }
    auto n = xml::parseFloat(value);
    return n ? *n * 100000 : 0;
}

// Ink parts yield no strokes until the InkML reader is written.
void extractInkStrokes(const zip::Entry&, std::vector<InkStroke>&) {}

image::Picture rasterizeSVGAsset(const zip::Entry& part) {
    std::string bytes = part.read();
    return image::rasterizeSvg(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

const zip::Entry* diagramSibling(const partIndex& parts, std::string_view target,
                                 std::string_view kind) {
    std::string name = "word/" + std::string(target);
    std::size_t slash = name.rfind('/');
    std::string_view file = std::string_view(name).substr(slash + 1);
    if (file.size() < 4 || !file.starts_with("data")) return nullptr;
    std::string sibling = name.substr(0, slash + 1) + std::string(kind) + std::string(file.substr(4));
    return parts.find(sibling);
}

// SmartArt drawing parts yield no shape until the diagram reader is written.
std::shared_ptr<const VMLShape> extractDiagramDrawing(const zip::Entry&) { return nullptr; }

// SmartArt layouts are not classified until the diagram reader is written.
std::string extractDiagramLayoutKind(const zip::Entry&) { return {}; }

std::string readElementText(pugi::xml_node el) {
    std::string out;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

}  // namespace tessaro::docx
