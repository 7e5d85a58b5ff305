#include "docx/drawing/svg.h"

#include <memory>
#include <string>

namespace tessaro::docx {

image::Picture readSVGAsset(const zip::Entry& part) {
    return image::probeSvg(std::make_shared<const std::string>(part.read()));
}

}  // namespace tessaro::docx
