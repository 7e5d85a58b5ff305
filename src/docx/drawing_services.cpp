#include "docx/drawing_services.h"

#include <span>

#include "platform/strings.h"
#include "platform/xml.h"

namespace tessaro::docx {

// Drawings are read as empty records until the DrawingML reader is written.
drawingInfo findDrawingInfo(pugi::xml_node, const Document&) { return drawingInfo{}; }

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

// VML shapes yield nothing until the VML reader is written.
vmlShapeResult decodeVMLShape(pugi::xml_node, const Document&) { return vmlShapeResult{}; }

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
