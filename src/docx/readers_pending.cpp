// Readers whose decoders are not written yet. Each one still reads its part and reports
// malformed XML, so the loader's fatal and ignored failures already behave as they will; each
// function is replaced by the real reader in its own file.
#include "docx/parse_context.h"
#include "docx/readers.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

void checkXml(const zip::Entry& part) { xml::Part(part.read()).throwIfError(); }

}  // namespace

// Theme colours and fonts: not decoded yet.
void parseTheme(const zip::Entry& part, Theme&) { checkXml(part); }

// Core properties: not decoded yet.
void parseCoreProps(const zip::Entry& part, Properties&) { checkXml(part); }

// Application properties: not decoded yet.
void parseAppProps(const zip::Entry& part, Properties&) { checkXml(part); }

// Application revision: not decoded yet.
void parseAppRevision(const zip::Entry& part, Document&) { checkXml(part); }

// Glossary building blocks: not decoded yet.
void parseGlossaryPart(const zip::Entry& part, Document&) { checkXml(part); }

// Font table and embedded fonts: not decoded yet.
void parseFontTable(const zip::Entry& part, const documentRels&, const partIndex&, Document&) {
    checkXml(part);
}

// Styles: not decoded yet.
void parseStyles(const zip::Entry& part, Document&) { checkXml(part); }

// Settings: not decoded yet.
void parseSettings(const zip::Entry& part, Document&) { checkXml(part); }

// Custom properties: not decoded yet.
void parseCustomProperties(const zip::Entry& part, std::map<std::string, std::string>&) {
    checkXml(part);
}

// Custom XML parts: not loaded yet.
void loadCustomXMLParts(const documentRels&, const partIndex&, Document&) {}

// Numbering definitions: not decoded yet.
void parseNumbering(const zip::Entry& part, Numbering&) { checkXml(part); }

// Style-to-list links: nothing to resolve until numbering is decoded.
void resolveNumStyleLinks(Numbering&) {}

// Footnotes and endnotes: not decoded yet.
void parseNotes(const zip::Entry& part, Document&, std::string_view,
                std::map<std::string, Blocks>&) {
    checkXml(part);
}

// Comments: not decoded yet.
void parseComments(const zip::Entry& part, Document&) { checkXml(part); }

// Comment threading (commentsExtended.xml): not decoded yet.
void parseCommentsExtended(const zip::Entry& part, Document&) { checkXml(part); }

// Comment paragraph ids (commentsIds.xml): not decoded yet.
void parseCommentsIds(const zip::Entry& part, Document&) { checkXml(part); }

// Threaded comments: not decoded yet.
void parseThreadedComments(const zip::Entry& part, Document&) { checkXml(part); }

// Extensible comment dates (commentsExtensible.xml): not decoded yet.
void parseCommentsExtensible(const zip::Entry& part, Document&) { checkXml(part); }

// People: not decoded yet.
void parsePeople(const zip::Entry& part, Document&) { checkXml(part); }

// Header and footer content: not decoded yet, so a header part holds no blocks.
Blocks parseHeaderFooter(const zip::Entry& part, Document&) {
    checkXml(part);
    return {};
}

// The body walk: not written yet. The body stays empty and forms one section, so the
// document always has a section and its geometry is that section's.
void parseDocument(const zip::Entry& part, parseDocContext& ctx) {
    checkXml(part);
    Document& doc = *ctx.doc;
    if (!ctx.section.Blocks.empty() || doc.Sections.empty()) finalizeSection(ctx);
    const Section& last = doc.Sections.back();
    doc.PageSize = last.PageSize;
    doc.Margins = last.Margins;
    doc.HeaderBlocks = last.HeaderBlocks;
    doc.FooterBlocks = last.FooterBlocks;
}

}  // namespace tessaro::docx
