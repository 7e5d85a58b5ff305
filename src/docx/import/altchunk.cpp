/*
 * Turns the parts behind a document's imported-chunk relationships into blocks, stored in the
 * document under the relationship id. loadAltChunks finds each part and sends it one of two ways:
 * a package goes to the caller's reader, while other bytes pass through chunkText to
 * importChunkPayload, which picks an importer by looking at the content. RTF and unrecognised text
 * both end in flatTextToParagraphs. An Error raised on the way costs only the chunk it came from,
 * and the loop goes on.
 */
#include "docx/import/altchunk.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "docx/import/chunk_text.h"
#include "docx/import/html_builder.h"
#include "docx/import/mhtml.h"
#include "docx/import/rtf.h"
#include "docx/package/relationships.h"
#include "docx/package/read_notes.h"
#include "platform/base/error.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

bool isAltChunkRel(std::string_view type) {
    return type.ends_with("/aFChunk") || type.ends_with("/altChunk") ||
           type.ends_with("/afChunk");
}

bool containsAny(std::string_view s, std::initializer_list<std::string_view> needles) {
    for (std::string_view n : needles)
        if (s.find(n) != std::string_view::npos) return true;
    return false;
}

bool startsWithAny(std::string_view s, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes)
        if (s.starts_with(p)) return true;
    return false;
}

// A package of its own: a ZIP archive (a .docx among them) or a compound file (an encrypted
// package, an older Office document).
bool isPackage(std::string_view payload) {
    constexpr std::string_view kZip("PK\x03\x04", 4);
    constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return payload.starts_with(kZip) || payload.starts_with(kCompoundFile);
}

// The second lookup serves targets that name a part from the package root: "/a.htm" is then sought
// as "a.htm". Null when neither name is found.
const zip::Entry* chunkPart(const partIndex& parts, std::string_view target) {
    if (const zip::Entry* e = parts.find(resolveRelTarget("word/", target))) return e;
    if (target.starts_with('/')) target.remove_prefix(1);
    return parts.find(target);
}

}  // namespace

Blocks flatTextToParagraphs(std::string_view text, const RunProps& props) {
    const std::string valid = text::toValidUtf8(text);
    Blocks out;
    // A view into `valid`, which must therefore outlive the loop. For "a\n\n b" it yields "a", an
    // empty line that is skipped, and "b": two paragraphs.
    std::string_view rest = valid;
    while (true) {
        std::size_t lf = rest.find('\n');
        std::string_view line = text::trimSpace(rest.substr(0, lf));
        if (!line.empty()) {
            Paragraph p;
            Run& r = p.Runs.emplace_back();
            r.Text = line;
            r.Props = props;
            out.push_back(std::make_shared<Block>(std::move(p)));
        }
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
    return out;
}

Blocks importChunkPayload(std::string_view payload, const RunProps& props) {
    // The lower-cased copy serves only the tests; the importers get `payload`, whose letter case
    // must survive.
    const std::string judged = text::asciiLower(text::trimSpace(payload));
    if (judged.starts_with("{\\rtf")) return flatTextToParagraphs(stripRTF(payload), props);
    // Tested before the HTML rules, since a message with an HTML part would also match their tag
    // searches.
    if (isMHTMLPayload(judged)) {
        if (auto html = extractMHTMLHTMLPart(payload)) return parseHTMLAltChunk(*html, props);
        return flatTextToParagraphs(payload, props);
    }
    if (judged.starts_with("<?xml") && containsAny(judged, {"xhtml", "<html"}))
        return parseHTMLAltChunk(payload, props);
    // "Hi <p>x" is HTML by its tag, but "Hi <b>x" matches nothing here and stays plain text, tag
    // included.
    if (startsWithAny(judged, {"<!doctype html", "<html", "<body"}) ||
        containsAny(judged, {"<p>", "<p ", "<div", "<h1", "<h2", "<ul", "<ol"}))
        return parseHTMLAltChunk(payload, props);
    return flatTextToParagraphs(payload, props);
}

void loadAltChunks(const documentRels& rels, const partIndex& parts, Document& doc,
                   correctionNotes* notes, const packageChunkReader& readPackage) {
    for (const auto& [id, rel] : rels) {
        if (!isAltChunkRel(rel.Type)) continue;
        const zip::Entry* part = chunkPart(parts, rel.Target);
        if (!part) continue;
        Blocks blocks;
        try {
            std::string payload = part->read();
            if (isPackage(payload)) {
                // Drops this copy of the bytes first, as the reader is given the part and not the
                // payload.
                payload = {};
                blocks = readPackage(*part);
            } else {
                blocks = importChunkPayload(chunkText(std::move(payload)), doc.Defaults);
            }
        } catch (const Error& e) {
            noteDrop(notes, "imported chunk " + part->name(), e.what());  // the chunk is left out
            continue;
        }
        if (!blocks.empty()) doc.AltChunks[id] = std::move(blocks);
    }
}

}  // namespace tessaro::docx
