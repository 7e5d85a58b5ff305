// The body walk of word/document.xml: blocks into Document::Body and the sections they
// belong to.
//
// The walk visits every element of the part in document order through the block dispatch
// (docx/story/blocks.h): the blocks it decodes go to the body, section properties and
// section-ending paragraphs close sections, and every other element is entered, so block
// wrappers it does not know (custom XML markup around paragraphs, say) are transparent.
#include "docx/parts/readers.h"
#include "docx/math/math.h"
#include "docx/story/blocks.h"
#include "docx/story/paragraph_marks.h"
#include "docx/story/parse_context.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

void parseDocument(const zip::Entry& part, parseDocContext& ctx) {
    // A main part that does not parse whole fails the conversion: a partly read body is never
    // rendered.
    xml::Part xmlPart(part.read(), kEquationElements);
    xmlPart.throwIfError();
    Document& doc = *ctx.doc;
    // Every block goes to the body and, shared, to the section it belongs to.
    decodeBlocks(xmlPart.document(), ctx, blockWalk{.enterUnknown = true, .closeSections = true},
                 doc.Body);
    closeOpenBookmarks(ctx);

    // Blocks after the last section properties form a section of their own, and a body
    // without any section properties is one section.
    if (!ctx.section.Blocks.empty() || doc.Sections.empty()) finalizeSection(ctx);
    const Section& last = doc.Sections.back();
    doc.PageSize = last.PageSize;
    doc.Margins = last.Margins;
    doc.HeaderBlocks = last.HeaderBlocks;
    doc.FooterBlocks = last.FooterBlocks;
}

}  // namespace tessaro::docx
