#include "render/render.h"

#include "platform/error.h"

namespace tessaro::render {

// Layout is not built yet: refuse rather than report success without a PDF.
void Render(const docx::Document&, const std::string&, Options) {
    throw Error("renderer not available in this build");
}

void RenderWriter(const docx::Document&, std::ostream&, Options) {
    throw Error("renderer not available in this build");
}

}  // namespace tessaro::render
