// Readers of properties, settings, the font table, comments and people whose decoders are not written yet. Each still reads its part
// and reports malformed XML, so the loader's fatal and ignored failures already behave as they
// will; the real reader replaces this file.
#include "docx/parse_context.h"
#include "docx/readers.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

void checkXml(const zip::Entry& part) { xml::Part(part.read()).throwIfError(); }

}  // namespace

// Core properties: not decoded yet.
void parseCoreProps(const zip::Entry& part, Properties&) { checkXml(part); }

// Application properties: not decoded yet.
void parseAppProps(const zip::Entry& part, Properties&) { checkXml(part); }

// Application revision: not decoded yet.
void parseAppRevision(const zip::Entry& part, Document&) { checkXml(part); }

// Font table and embedded fonts: not decoded yet.
void parseFontTable(const zip::Entry& part, const documentRels&, const partIndex&, Document&) {
    checkXml(part);
}

// Settings: not decoded yet.
void parseSettings(const zip::Entry& part, Document&) { checkXml(part); }

// Custom properties: not decoded yet.
void parseCustomProperties(const zip::Entry& part, std::map<std::string, std::string>&) {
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

}  // namespace tessaro::docx
