// Readers of styles and numbering whose decoders are not written yet. Each still reads its part
// and reports malformed XML, so the loader's fatal and ignored failures already behave as they
// will; the real reader replaces this file.
#include "docx/parse_context.h"
#include "docx/readers.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

void checkXml(const zip::Entry& part) { xml::Part(part.read()).throwIfError(); }

}  // namespace

// Styles: not decoded yet.
void parseStyles(const zip::Entry& part, Document&) { checkXml(part); }

// Numbering definitions: not decoded yet.
void parseNumbering(const zip::Entry& part, Numbering&) { checkXml(part); }

// Style-to-list links: nothing to resolve until numbering is decoded.
void resolveNumStyleLinks(Numbering&) {}

}  // namespace tessaro::docx
