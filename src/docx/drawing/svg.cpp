#include "docx/drawing/svg.h"

#include <memory>
#include <string>

#include "platform/base/limits.h"

namespace tessaro::docx {

image::Picture readSVGAsset(const zip::Entry& part) {
    // An SVG is XML: it is held to the size of any XML part.
    return image::probeSvg(
        std::make_shared<const std::string>(part.read(limits::kMaxXmlPartBytes)));
}

}  // namespace tessaro::docx
