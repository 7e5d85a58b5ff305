// Readers of the body walk whose decoders are not written yet. Each still reads its part
// and reports malformed XML, so the loader's fatal and ignored failures already behave as they
// will; the real reader replaces this file.
#include "docx/parse_context.h"
#include "docx/readers.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

void checkXml(const zip::Entry& part) { xml::Part(part.read()).throwIfError(); }

}  // namespace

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
