// Font registration for a render pass and the application of a run's font, size, character
// spacing and colour to the PDF writer. The pure choice rules (which key draws which text)
// live in font_choice.h; these functions bind them to the pass's renderer.
#pragma once

#include <string>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Registers every font of the pass: the regular font (required; a failure throws
// "load font PATH: CAUSE"), then bold, italic, heading, fallback, symbol and math when their
// paths are set (failures logged and skipped), then the document's embedded fonts (failures
// logged). Fills r.res.fonts.
void registerFonts(renderer& r);

// Registers one font file under `key`: the built-in pseudo paths stand for the built-in
// faces; a TrueType collection contributes its first face. Throws "empty path", "extract ttc
// face 0: ..." or the writer's own error. Does not touch r.res.fonts.
void loadFont(renderer& r, const std::string& key, const std::string& path);

// loadFont for an optional font: an empty path does nothing; success adds the key to r.res.fonts;
// failure logs "font: skip KEY (PATH): CAUSE".
void tryLoadOptionalFont(renderer& r, const std::string& key, const std::string& path);

// Registers the faces of Document::EmbeddedFonts under "emb-N[-b|-i|-bi]" (N: the name's
// position in byte order) and records the families; failures are logged per face.
void registerEmbeddedFonts(renderer& r);

// The run's font key (never empty), per character key, and the embedded face (may be empty).
std::string selectFont(const renderer& r, const model::RunProps& props);
std::string chooseFamily(const renderer& r, char32_t c, const model::RunProps& props);
std::string resolveEmbedded(const renderer& r, const model::RunProps& props);

// The colour the run's text is drawn in: explicit, else its theme colour with the lightness
// modifiers, else automatic: white on a dark fill behind it (the run's own highlight or
// shading, else r.drawing.backdrop), black elsewhere.
pdf::Rgb runInk(const renderer& r, const model::RunProps& props);

// Makes the run's font current on the writer: `key` (or selectFont when empty) at the run's
// size (default size for 0, x 0.6 for super/subscript, x fitTextScale), its character spacing
// and its text colour (runInk). Throws the writer's font-selection error, leaving spacing and
// colour as they were.
void applyFontFamily(renderer& r, const std::string& key, const model::RunProps& props);
void applyRunFont(renderer& r, const model::RunProps& props);

}  // namespace tessaro::render
