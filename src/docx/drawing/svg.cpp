#include "docx/drawing/svg.h"

#include <span>
#include <string>

namespace tessaro::docx {

image::Picture rasterizeSVGAsset(const zip::Entry& part) {
    std::string bytes = part.read();
    return image::rasterizeSvg(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

}  // namespace tessaro::docx
