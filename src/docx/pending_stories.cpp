// Readers of the theme, notes, headers and footers whose decoders are not written yet. Each still reads its part
// and reports malformed XML, so the loader's fatal and ignored failures already behave as they
// will; the real reader replaces this file.
#include "docx/parse_context.h"
#include "docx/readers.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

void checkXml(const zip::Entry& part) { xml::Part(part.read()).throwIfError(); }

}  // namespace

// Theme colours and fonts: not decoded yet.
void parseTheme(const zip::Entry& part, Theme&) { checkXml(part); }

// Footnotes and endnotes: not decoded yet.
void parseNotes(const zip::Entry& part, Document&, std::string_view,
                std::map<std::string, Blocks>&) {
    checkXml(part);
}

// Header and footer content: not decoded yet, so a header part holds no blocks.
Blocks parseHeaderFooter(const zip::Entry& part, Document&) {
    checkXml(part);
    return {};
}

}  // namespace tessaro::docx
