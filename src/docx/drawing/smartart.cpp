// SmartArt side parts: the drawing part a producer stored beside the data part (the diagram
// already laid out as plain shapes) and the layout part that names the diagram's family.
#include "docx/drawing/smartart.h"

#include <algorithm>
#include <vector>

#include "docx/drawing/colors.h"
#include "docx/drawing/fills.h"
#include "docx/drawing/geometry.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

constexpr double kEmuPerPoint = 12700;

// Colours of a drawing part are taken without the theme: a scheme colour gives none.
const ThemeColors& noTheme() {
    static const ThemeColors empty;
    return empty;
}

// A base-10 integer attribute in points, or nothing.
std::optional<double> emuAttr(pugi::xml_node n, std::string_view name) {
    if (auto v = xml::intAttr(n, name)) return static_cast<double>(*v) / kEmuPerPoint;
    return std::nullopt;
}

struct spReader {
    VMLShape shape;
    bool geometry = false;

    // The elements below `n`; the recognised ones are read whole, any other is entered.
    void read(pugi::xml_node n) {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view name = xml::localName(c);
            if (name == "ln") {
                if (auto w = emuAttr(c, "w")) shape.StrokeWeightPt = *w;
                // The outline's own fill is its colour, never the shape's fill.
                if (std::string color = ScanColor(c, noTheme()); !color.empty())
                    shape.StrokeColor = std::move(color);
            } else if (name == "xfrm") {
                const diagramXfrm x = decodeDiagramXfrm(c);
                shape.OffsetXPt = x.x;
                shape.OffsetYPt = x.y;
                shape.WidthPt = x.width;
                shape.HeightPt = x.height;
            } else if (name == "txBody") {
                if (std::string text = extractTxBodyText(c); !text.empty())
                    shape.TextBox = std::move(text);
            } else if (name == "gradFill") {
                // A stop without a colour (a scheme colour) would be drawn black, hiding the
                // shape's text: such a gradient is passed over like a scheme-coloured fill.
                gradientSpec g = parseGradFill(c);
                const bool coloured = std::none_of(
                    g.stops.begin(), g.stops.end(),
                    [](const model::GradientStop& st) { return st.Color.empty(); });
                if (!g.stops.empty() && coloured) {
                    shape.GradientKind = g.kind;
                    shape.GradientAngle = g.angle;
                    shape.GradientStops = std::move(g.stops);
                }
            } else if (name == "prstGeom") {
                shape.Kind = shapeKindForPrst(xml::attrValue(c, "prst"));
                geometry = true;
            } else if (name == "solidFill") {
                if (shape.FillColor.empty()) shape.FillColor = ScanColor(c, noTheme());
            } else {
                read(c);
            }
        }
    }
};

// Every sp element below `n` in document order; an sp is read whole, so one inside another
// is part of the outer shape.
void collectShapes(pugi::xml_node n, std::vector<VMLShape>& out) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (out.size() >= limits::kMaxGroupChildren) return;
        if (c.type() != pugi::node_element) continue;
        if (xml::localName(c) == "sp") {
            if (auto shape = decodeDiagramSp(c)) out.push_back(std::move(*shape));
        } else {
            collectShapes(c, out);
        }
    }
}

pugi::xml_node firstElement(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (xml::localName(c) == local) return c;
        if (pugi::xml_node found = firstElement(c, local)) return found;
    }
    return {};
}

}  // namespace

const zip::Entry* diagramSibling(const partIndex& parts, std::string_view target,
                                 std::string_view kind) {
    const std::string name = "word/" + std::string(target);
    const std::size_t slash = name.rfind('/');
    const std::string_view file = std::string_view(name).substr(slash + 1);
    if (file.size() < 4 || !file.starts_with("data")) return nullptr;
    std::string sibling = name.substr(0, slash + 1);
    sibling += kind;
    sibling += file.substr(4);
    return parts.find(sibling);
}

std::string classifySmartArtUniqueID(std::string_view uniqueId) {
    const std::string id = text::asciiLower(uniqueId);
    const auto has = [&](std::string_view word) { return id.find(word) != std::string::npos; };
    if (has("cycle")) return "cycle";
    if (has("hierarchy") || has("orgchart") || has("hchart")) return "hierarchy";
    if (has("pyramid")) return "pyramid";
    if (has("matrix")) return "matrix";
    if (has("radial")) return "radial";
    if (has("list")) return "list";
    if (has("process") || has("chevron") || has("arrow")) return "process";
    return {};
}

std::string extractDiagramLayoutKind(const zip::Entry& part) {
    try {
        // A part that breaks off keeps the elements read before the break, so a layoutDef
        // that was reached is still found.
        const xml::Part xmlPart(part);
        const pugi::xml_node def = firstElement(xmlPart.document(), "layoutDef");
        return def ? classifySmartArtUniqueID(xml::attrValue(def, "uniqueId")) : std::string();
    } catch (const Error&) {
        // Loses nothing of the content: the diagram's text is drawn in the default arrangement.
        return {};
    }
}

std::shared_ptr<const VMLShape> extractDiagramDrawing(const zip::Entry& part) {
    const xml::Part xmlPart(part);
    xmlPart.throwIfError();
    std::vector<VMLShape> shapes;
    collectShapes(xmlPart.document(), shapes);
    if (shapes.empty()) return nullptr;
    double right = 0, bottom = 0;
    for (const VMLShape& s : shapes) {
        right = std::max(right, s.OffsetXPt + s.WidthPt);
        bottom = std::max(bottom, s.OffsetYPt + s.HeightPt);
    }
    if (!(right > 0) || !(bottom > 0)) return nullptr;
    auto group = std::make_shared<VMLShape>();
    group->Kind = "group";
    group->CoordSizeW = right;
    group->CoordSizeH = bottom;
    group->Children = std::move(shapes);
    return group;
}

std::optional<VMLShape> decodeDiagramSp(pugi::xml_node sp) {
    spReader reader;
    reader.read(sp);
    if (!reader.geometry) {
        if (!(reader.shape.WidthPt > 0) && !(reader.shape.HeightPt > 0)) return std::nullopt;
        reader.shape.Kind = "rect";
    }
    return std::move(reader.shape);
}

diagramXfrm decodeDiagramXfrm(pugi::xml_node xfrm) {
    diagramXfrm out;
    struct visitor {
        diagramXfrm& out;
        void start(pugi::xml_node n) {
            const std::string_view name = xml::localName(n);
            if (name == "off") {
                if (auto v = emuAttr(n, "x")) out.x = *v;
                if (auto v = emuAttr(n, "y")) out.y = *v;
            } else if (name == "ext") {
                if (auto v = emuAttr(n, "cx")) out.width = *v;
                if (auto v = emuAttr(n, "cy")) out.height = *v;
            }
        }
        void end(pugi::xml_node) {}
        void text(std::string_view) {}
    };
    xml::walk(xfrm, visitor{out});
    return out;
}

std::string extractTxBodyText(pugi::xml_node txBody) {
    struct visitor {
        std::string out;
        void start(pugi::xml_node n) {
            if (xml::localName(n) == "p" && !out.empty()) out += ' ';
        }
        void end(pugi::xml_node) {}
        void text(std::string_view s) { out += s; }
    } v;
    xml::walk(txBody, v);
    return std::string(text::trimSpace(v.out));
}

}  // namespace tessaro::docx
