// The one block dispatch of the stories: whatever stands where a block can stand (in the body,
// a note, a header or footer, a text box, a block content control's content, a branch of
// block-level alternate content) is decoded here, so every story keeps the same kinds of
// block.
#pragma once

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::zip {
class Entry;
}

namespace tessaro::docx {

// What differs between the walkers that call decodeBlocks.
struct blockWalk {
    // Elements the dispatch does not handle are searched through for blocks (the body and
    // the stories kept in parts of their own), so block-level wrappers such as w:customXml
    // are transparent; otherwise they are skipped whole with their content (content-control
    // content, alternate-content branches).
    bool enterUnknown = false;
    // The body walk: a w:sectPr closes ctx.section, and so does a paragraph that ends its
    // section once it is appended (also one among the blocks of a content control or
    // alternate content); a closed section takes the blocks appended to `out` since the
    // previous close, and when the walk ends ctx.section.Blocks holds those after the last
    // one. Without it a w:sectPr is an element like any other, and a paragraph's own section
    // properties fill ctx.section only, which the story drops.
    bool closeSections = false;
};

// Decodes the children of `container` that stand as blocks and appends their blocks to `out`
// in document order, as they are decoded, so on an Error the blocks before it stay in `out`:
// - w:p (decodeParagraph), w:tbl (decodeTableBlock), w:sdt (decodeBlockSdt, all its blocks),
//   mc:AlternateContent (decodeBlockAltContent, all its blocks);
// - w:altChunk: the blocks imported under its id in Document::AltChunks, shared, when there
//   are any (they never close a section);
// - m:oMathPara or m:oMath standing as a block: a display equation, one paragraph with one
//   italic equation run in the document's default run properties, aligned as the equation
//   (else the document's default equation justification) says; nothing when the equation
//   yields no text and no tree;
// - w:permStart: stored in Document::PermissionRanges under its non-empty id when
//   ctx.recordPermissions is set (a w:permStart inside a paragraph never is);
// - w:sectPr: as blockWalk::closeSections says.
// Every other element is entered or skipped as blockWalk::enterUnknown says; character data
// is ignored. The walk itself never recurses, whatever the nesting of unknown wrappers.
void decodeBlocks(pugi::xml_node container, parseDocContext& ctx, const blockWalk& walk,
                  model::Blocks& out);

// word/document.xml: fills Body and Sections through `ctx` and, last, the document's copies of
// the last section's PageSize, Margins, HeaderBlocks and FooterBlocks.
void parseDocument(const zip::Entry& part, parseDocContext& ctx);

}  // namespace tessaro::docx
