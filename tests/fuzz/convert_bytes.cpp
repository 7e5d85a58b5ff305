/*
 * Runs the parser and then the renderer on one in-memory package inside a single try block, so an
 * Error while parsing skips rendering and one while rendering drops the partial output.
 */
#include "convert_bytes.h"

#include <sstream>

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "render/render.h"

namespace tessaro::fuzz {

void convertBytes(std::string_view package) {
    const MemorySource source(package.data(), package.size());
    render::Options options;
    options.Logger = [](const std::string&) {};  // quiet, but every log path still runs
    options.Verbose = true;
    try {
        const auto doc =
            docx::ParseWithPassword(source, static_cast<std::int64_t>(package.size()), "");
        std::ostringstream out;
        render::RenderWriter(*doc, out, options);
    } catch (const Error&) {
    }
}

}  // namespace tessaro::fuzz
