#include "convert/convert.h"

#include <cstdio>

#include "convert/summary.h"

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/error.h"
#include "render/render.h"

namespace tessaro::convert {

namespace {

// The values the reader corrected, one log line each (printed under -v).
void logCorrections(const docx::correctionNotes& notes, const render::Options& options) {
    for (const std::string& line : notes.lines()) render::LogLine(options, "parse docx: " + line);
}

}  // namespace

void Convert(const std::string& inPath, const std::string& outPath, render::Options options) {
    if (options.SourceFilename.empty()) options.SourceFilename = inPath;
    docx::correctionNotes notes;
    auto doc = withPrefix("parse docx", [&] { return docx::OpenWithPassword(inPath, ""); });
    if (options.Verbose) {
        std::fputs(parseSummary(doc->Body.size(), doc->Images.size(), doc->PageSize.WidthTwips,
                                doc->PageSize.HeightTwips)
                       .c_str(),
                   stdout);
        std::fflush(stdout);
    }
    logCorrections(notes, options);
    withPrefix("render pdf", [&] { render::Render(*doc, outPath, options); });
}

void ConvertReader(const RandomAccessSource& source, std::int64_t size, std::ostream& out,
                   render::Options options) {
    // No summary line here: stream mode may be writing the PDF itself to standard output.
    docx::correctionNotes notes;
    auto doc = withPrefix("parse docx", [&] { return docx::ParseWithPassword(source, size, ""); });
    logCorrections(notes, options);
    withPrefix("render pdf", [&] { render::RenderWriter(*doc, out, options); });
}

}  // namespace tessaro::convert
