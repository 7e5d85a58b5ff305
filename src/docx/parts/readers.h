// The part readers the package loader calls, in the loader's fixed order. Each reader opens
// its entry, reads it, and throws Error on failure; what it stored before failing stays in the
// document, and the loader alone decides whether the failure ends the parse.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// A theme or theme-override part: adds its colours and fonts to `theme`, replacing entries
// with the same key.
void parseTheme(const zip::Entry& part, model::Theme& theme);

// docProps/core.xml and docProps/app.xml. The app part gives the properties and the
// document's revision; the revision is looked for even when the properties fail, and a part
// that breaks off keeps both as far as they were read (the error is thrown after).
void parseCoreProps(const zip::Entry& part, model::Properties& props);
void parseAppPart(const zip::Entry& part, model::Document& doc);

// word/glossary/document.xml.
void parseGlossaryPart(const zip::Entry& part, model::Document& doc);

// word/fontTable.xml with its own relationship table (empty when absent or unreadable).
void parseFontTable(const zip::Entry& part, const documentRels& fontRels, const partIndex& parts,
                    model::Document& doc, correctionNotes* notes);

// word/styles.xml, and the styles-with-effects part over what it stored. Writes nothing into
// the document when it fails.
void parseStyles(const zip::Entry& part, model::Document& doc, correctionNotes* notes);

// word/settings.xml.
void parseSettings(const zip::Entry& part, model::Document& doc);

// docProps/custom.xml into `props` (name -> value text).
void parseCustomProperties(const zip::Entry& part, std::map<std::string, std::string>& props);

// word/numbering.xml, then the links from paragraph styles to lists (which throws only when
// the levels borrowed through numbering styles pass limits::kMaxBorrowedListLevels).
void parseNumbering(const zip::Entry& part, model::Numbering& numbering);
void resolveNumStyleLinks(model::Numbering& numbering);

// word/footnotes.xml ("footnote") or word/endnotes.xml ("endnote") into `notes`.
void parseNotes(const zip::Entry& part, model::Document& doc, std::string_view elementName,
                std::map<std::string, model::Blocks>& notes, parseSession* session = nullptr);

// word/comments.xml and its companion parts.
void parseComments(const zip::Entry& part, model::Document& doc, parseSession* session = nullptr);
void parseCommentsExtended(const zip::Entry& part, model::Document& doc);
void parseCommentsIds(const zip::Entry& part, model::Document& doc);
void parseThreadedComments(const zip::Entry& part, model::Document& doc);
void parseCommentsExtensible(const zip::Entry& part, model::Document& doc);
void parsePeople(const zip::Entry& part, model::Document& doc);

// One header or footer part.
model::Blocks parseHeaderFooter(const zip::Entry& part, model::Document& doc, parseSession* session = nullptr);

}  // namespace tessaro::docx
