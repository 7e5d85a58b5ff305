// The renderer's entry points: lay a parsed Document out and write it as one PDF.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "render/options.h"

namespace tessaro::model {
struct Document;
}

namespace tessaro::render {

// Renders `doc` into a PDF file at `outPath`. Writes to a temporary file beside the target and
// renames it over the target on success, so a failure leaves no new file and an existing one
// untouched. Throws Error ("create pdf: ...", or the rendering error unchanged). Returns what
// RenderWriter returns.
std::size_t Render(const model::Document& doc, const std::string& outPath, Options options);

// Lays the whole document out and writes one PDF to `out`; never closes it. Throws Error with
// the first failure of any stage ("write pdf: ..." for the final write). Returns how many
// pieces of content (a block, a picture, a chart, ...) were left out because drawing them
// failed, each named in a line to the logger; 0 for a clean rendering.
std::size_t RenderWriter(const model::Document& doc, std::ostream& out, Options options);

// `options` ready for many conversions: the font paths it leaves empty filled as the passes
// fill them (from the environment, else the system's font files, render/text/sysfont.h), and,
// when it has none, a new set of parsed font files (Options::Fonts) that every copy shares.
Options WithSystemFonts(Options options);

// Writes one diagnostic line where the passes under `options` write theirs: Options::Logger,
// else with Verbose one line on standard output (standard error while the PDF goes there),
// else nowhere.
void LogLine(const Options& options, const std::string& line);

}  // namespace tessaro::render
