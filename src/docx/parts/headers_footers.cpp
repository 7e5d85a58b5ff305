// Header and footer parts. The loader files each part's blocks under its relationship id;
// section properties pick them up from there.
#include "docx/parts/readers.h"
#include "docx/story/blocks.h"
#include "docx/story/deep_content.h"
#include "docx/story/paragraph_marks.h"
#include "platform/xml/xml.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

using namespace tessaro::model;

Blocks parseHeaderFooter(const zip::Entry& part, Document& doc, parseSession* session) {
    xml::Part xmlPart(part, kStoryDeepContent);
    xmlPart.throwIfError();
    noteDeepContentCuts(xmlPart, part.name(), session);
    // A fresh context holding only the document: section properties met inside fill a
    // section that is dropped with it, and bookmarks stay within the part.
    parseDocContext ctx;
    ctx.doc = &doc;
    ctx.session = session;
    Blocks blocks;
    // The root's name is never tested: paragraphs are searched for at any depth of
    // unknown wrappers. Permission ranges are recorded in notes and text boxes only.
    decodeBlocks(xmlPart.document(), ctx, blockWalk{.enterUnknown = true}, blocks);
    closeOpenBookmarks(ctx);
    return blocks;
}

}  // namespace tessaro::docx
