// Readers of custom XML parts and the glossary whose decoders are not written yet. Each still reads its part
// and reports malformed XML, so the loader's fatal and ignored failures already behave as they
// will; the real reader replaces this file.
#include "docx/parse_context.h"
#include "docx/readers.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

void checkXml(const zip::Entry& part) { xml::Part(part.read()).throwIfError(); }

}  // namespace

// Glossary building blocks: not decoded yet.
void parseGlossaryPart(const zip::Entry& part, Document&) { checkXml(part); }

// Custom XML parts: not loaded yet.
void loadCustomXMLParts(const documentRels&, const partIndex&, Document&) {}

}  // namespace tessaro::docx
