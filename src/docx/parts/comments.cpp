// word/comments.xml: comment bodies and what each w:comment says about itself.
//
// One parse context serves every comment of the part in turn, so a bookmark left open by one
// comment is still open in the next; a section break inside a comment fills only that
// context's section, which is dropped.
#include "docx/parts/comments.h"

#include <memory>
#include <string_view>

#include "docx/package/part_scan.h"
#include "docx/parts/readers.h"
#include "docx/story/decoders.h"
#include "docx/story/deep_content.h"
#include "docx/story/paragraph_marks.h"
#include "docx/story/tables.h"
#include "platform/xml/xml.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

using namespace tessaro::model;

std::pair<Blocks, std::string> parseCommentBody(pugi::xml_node comment, parseDocContext& ctx) {
    Blocks blocks;
    std::string paraId;
    for (pugi::xml_node c : comment.children()) {
        if (xml::is(c, "p")) {
            if (paraId.empty()) paraId = xml::attrValue(c, "paraId");
            blocks.push_back(std::make_shared<Block>(decodeParagraph(c, ctx)));
        } else if (xml::is(c, "tbl")) {
            blocks.push_back(std::make_shared<Block>(decodeTable(c, ctx)));
        }
    }
    return {std::move(blocks), std::move(paraId)};
}

void parseComments(const zip::Entry& part, Document& doc, parseSession* session) {
    xml::Part x(part, kStoryDeepContent);
    noteDeepContentCuts(x, part.name(), session);
    parseDocContext ctx;
    ctx.doc = &doc;
    ctx.session = session;
    scanElements(x.document(), [&](pugi::xml_node el) {
        if (!xml::is(el, "comment")) return false;
        std::string id(xml::attrValue(el, "id"));
        CommentMeta meta{std::string(xml::attrValue(el, "author")),
                         std::string(xml::attrValue(el, "date")),
                         std::string(xml::attrValue(el, "initials")), {}};
        auto [blocks, paraId] = parseCommentBody(el, ctx);
        meta.ParaID = std::move(paraId);
        // A comment without an id cannot be referred to: it is decoded and dropped.
        if (!id.empty()) {
            doc.Comments[id] = std::move(blocks);
            doc.CommentMeta[id] = std::move(meta);
        }
        return true;
    });
    closeOpenBookmarks(ctx);
    x.throwIfError();
}

}  // namespace tessaro::docx
