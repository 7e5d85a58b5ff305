#include "convert/convert.h"

#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "convert/summary.h"

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/error.h"
#include "render/render.h"

namespace tessaro::convert {

namespace {

// The values the reader corrected and the content it dropped, one log line each (printed
// under -v).
void logReadNotes(const docx::correctionNotes& notes, const render::Options& options) {
    for (const std::string& line : notes.lines()) render::LogLine(options, "parse docx: " + line);
    for (const std::string& line : notes.dropLines())
        render::LogLine(options, "parse docx: " + line);
}

// The drops of both stages, with a closing line when there were any, so that a degraded
// conversion is told apart from a clean one in the log as well.
Conversion finish(const docx::correctionNotes& notes, std::size_t renderDrops,
                  const render::Options& options) {
    Conversion result;
    result.Drops = static_cast<std::size_t>(notes.dropCount()) + renderDrops;
    if (result.Drops > 0) {
        const std::string& name = options.SourceFilename;
        render::LogLine(options, fmt::format("{}converted with {} drop{}",
                                             name.empty() ? "" : name + ": ", result.Drops,
                                             result.Drops == 1 ? "" : "s"));
    }
    return result;
}

}  // namespace

render::Options WithSystemFonts(render::Options options) {
    return render::WithSystemFonts(std::move(options));
}

Conversion Convert(const std::string& inPath, const std::string& outPath,
                   render::Options options) {
    if (options.SourceFilename.empty()) options.SourceFilename = inPath;
    docx::correctionNotes notes;
    auto doc =
        withPrefix("parse docx", [&] { return docx::OpenWithPassword(inPath, "", &notes); });
    if (options.Verbose) {
        std::fputs(parseSummary(doc->Body.size(), doc->Images.size(), doc->PageSize.WidthTwips,
                                doc->PageSize.HeightTwips)
                       .c_str(),
                   stdout);
        std::fflush(stdout);
    }
    logReadNotes(notes, options);
    const std::size_t drops =
        withPrefix("render pdf", [&] { return render::Render(*doc, outPath, options); });
    return finish(notes, drops, options);
}

Conversion ConvertReader(const RandomAccessSource& source, std::int64_t size, std::ostream& out,
                         render::Options options) {
    // No summary line here: stream mode may be writing the PDF itself to standard output.
    docx::correctionNotes notes;
    auto doc = withPrefix("parse docx",
                          [&] { return docx::ParseWithPassword(source, size, "", &notes); });
    logReadNotes(notes, options);
    const std::size_t drops =
        withPrefix("render pdf", [&] { return render::RenderWriter(*doc, out, options); });
    return finish(notes, drops, options);
}

}  // namespace tessaro::convert
