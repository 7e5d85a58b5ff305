#include "convert/convert.h"

#include <cstdio>

#include "docx/docx.h"
#include "docx/types.h"
#include "platform/error.h"
#include "render/render.h"

namespace tessaro::convert {

void Convert(const std::string& inPath, const std::string& outPath, render::Options options) {
    if (options.SourceFilename.empty()) options.SourceFilename = inPath;
    auto doc = withPrefix("parse docx", [&] { return docx::OpenWithPassword(inPath, ""); });
    withPrefix("render pdf", [&] { render::Render(*doc, outPath, options); });
}

void ConvertReader(const RandomAccessSource& source, std::int64_t size, std::ostream& out,
                   render::Options options) {
    auto doc = withPrefix("parse docx", [&] { return docx::ParseWithPassword(source, size, ""); });
    withPrefix("render pdf", [&] { render::RenderWriter(*doc, out, options); });
}

}  // namespace tessaro::convert
