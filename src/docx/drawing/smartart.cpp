#include "docx/drawing/smartart.h"

namespace tessaro::docx {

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

// SmartArt layouts are not synthesised until the diagram drawer is written.
std::optional<VMLShape> synthesizeSmartArtLayoutKind(std::string_view, std::string_view, double,
                                                     double) {
    return std::nullopt;
}

}  // namespace tessaro::docx
