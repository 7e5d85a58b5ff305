#include "docx/drawing/svg.h"

#include <memory>
#include <span>
#include <string>

namespace tessaro::docx {

image::Picture rasterizeSVGAsset(const zip::Entry& part) {
    std::string bytes = part.read();
    return image::rasterizeSvg(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

image::Picture readSVGAsset(const zip::Entry& part) {
    return image::probeSvg(std::make_shared<const std::string>(part.read()));
}

}  // namespace tessaro::docx
