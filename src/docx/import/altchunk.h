// Imported chunks (w:altChunk): a part in another format (RTF, MHTML, XHTML, HTML or plain
// text) whose content the main part splices in where the element stands.
#pragma once

#include <functional>
#include <string_view>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"

namespace tessaro::docx {

// The blocks of a chunk that is a package of its own (a ZIP archive or a compound file) in
// `part`; an Error says why it cannot be imported.
using packageChunkReader = std::function<model::Blocks(const zip::Entry& part)>;

// Imports the target of every relationship whose type ends with "/aFChunk", "/altChunk" or
// "/afChunk" into Document::AltChunks under its id. The part is the target resolved against
// "word/", else the target less one leading "/"; nothing outside the package is read. A
// package (ZIP or compound file signature) is handed to `readPackage`; other bytes are read
// as text by chunkText (UTF-16 decoded, binary content left out) and go to
// importChunkPayload. A part that is missing or unreadable, or that yields no blocks, leaves
// no entry. Runs start from Document::Defaults, which must be read already. Never fails; a
// chunk that cannot be read or imported is noted as a drop in `notes`.
void loadAltChunks(const documentRels& rels, const partIndex& parts, model::Document& doc,
                   correctionNotes* notes, const packageChunkReader& readPackage);

// The blocks of one chunk payload (the part's bytes as stored), its format recognised by
// content on a copy trimmed of white space and lower-cased:
// 1. "{\rtf" at the start: stripRTF, one paragraph per line;
// 2. a MIME multipart message: its HTML part through parseHTMLAltChunk, or, without one, the
//    whole payload as plain text;
// 3. "<?xml" at the start and "xhtml" or "<html" anywhere: HTML;
// 4. "<!doctype html", "<html" or "<body" at the start, or "<p>", "<p ", "<div", "<h1",
//    "<h2", "<ul" or "<ol" anywhere: HTML;
// 5. anything else: plain text.
// The payload is 8-bit text as chunkText gives it: no character set is applied to it here,
// and a UTF-8 byte-order mark stays (and fails every test of a start).
model::Blocks importChunkPayload(std::string_view payload, const model::RunProps& props);

// One paragraph per non-empty line (split at line feeds, each trimmed of white space), each
// holding one run of the trimmed line in `props`. The text is made valid UTF-8 first (a
// malformed byte becomes U+FFFD).
model::Blocks flatTextToParagraphs(std::string_view text, const model::RunProps& props);

}  // namespace tessaro::docx
