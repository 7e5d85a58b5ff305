// Inline wrappers: tracked insertions, deletions and moves, smart tags, custom XML markup and
// direction overrides. Their runs are flattened into the paragraph and stamped with what the
// wrapper means; the innermost revision wrapper decides a run's stamp.
#include "docx/story/decoders.h"
#include "docx/story/paragraph_marks.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {


// The content of a w:bdo or w:dir: decoded like any wrapper, and every run it adds that has
// no override yet takes the element's direction when that is "ltr" or "rtl".
void decodeDirectionOverride(pugi::xml_node el, Paragraph& para, const inlineDecodeCtx& ictx) {
    std::string dir = text::asciiLower(xml::attrValue(el, "val"));
    std::size_t from = para.Runs.size();
    decodeWrapperWithRev(el, para, ictx);
    if (dir != "ltr" && dir != "rtl") return;
    for (std::size_t i = from; i < para.Runs.size(); ++i)
        if (para.Runs[i].extra().DirOverride.empty()) para.Runs[i].editExtra().DirOverride = dir;
}

}  // namespace

void decodeWrapperWithRev(pugi::xml_node el, Paragraph& para, inlineDecodeCtx ictx) {
    parseDocContext& ctx = *ictx.ctx;
    // What the wrapper's children that carry no stamp of their own are given.
    auto plain = [&ictx](bool drop) {
        return inlineDecodeCtx{ictx.baseProps, ictx.ctx, drop, model::RevisionKind::None, {}};
    };
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "r") {
            std::vector<Run> runs = decodeRun(c, ctx.doc, ictx.baseProps, ctx.session);
            if (ictx.drop) continue;
            std::size_t from = para.Runs.size();
            for (Run& run : runs) {
                if (ictx.revisionType != model::RevisionKind::None &&
                    run.extra().RevisionType == model::RevisionKind::None) {
                    run.editExtra().RevisionType = ictx.revisionType;
                    run.editExtra().RevisionAuthor = ictx.revisionAuthor;
                }
                para.Runs.push_back(std::move(run));
            }
            gatherBookmarkText(std::span(para.Runs).subspan(from), ctx);
        } else if (const auto kind = model::fromXml(name, model::RevisionKind::None);
                   kind != model::RevisionKind::None) {
            // The outer author is not inherited.
            inlineDecodeCtx nested{ictx.baseProps, ictx.ctx, ictx.drop, kind,
                                   std::string(xml::attrValue(c, "author"))};
            decodeWrapperWithRev(c, para, std::move(nested));
        } else if (name == "smartTag" || name == "customXml") {
            decodeWrapperWithRev(c, para, ictx);
        } else if (name == "bdo" || name == "dir") {
            // Decoded here as the paragraph decodes them, so their text is not lost; the
            // stamp of the enclosing wrapper passes through.
            decodeDirectionOverride(c, para, ictx);
        } else if (name == "sdt") {
            decodeInlineSdt(c, para, plain(ictx.drop));
        } else if (name == "oMath") {
            std::optional<Run> equation =
                equationRun(c, ictx.baseProps, notesOf(ctx.session));
            if (equation && !ictx.drop) para.Runs.push_back(std::move(*equation));
        } else if (name == "fldSimple") {
            if (!ictx.drop) decodeFldSimple(c, para.Runs, plain(false));
        } else if (name == "hyperlink") {
            if (!ictx.drop) decodeHyperlink(c, para, plain(false));
        } else if (name == "AlternateContent") {
            std::vector<Run> runs = decodeRunAltContent(c, ctx.doc, ictx.baseProps, ctx.session);
            if (!ictx.drop) para.Runs.insert(para.Runs.end(), runs.begin(), runs.end());
        } else if (name == "commentReference") {
            // The comment's mark, as the paragraph level makes it, so a comment on tracked
            // text keeps its reference.
            std::string_view id = xml::attrValue(c, "id");
            if (!id.empty() && !ictx.drop)
                para.Runs.push_back(commentMarkRun(id, ictx.baseProps));
        } else if (name == "bookmarkStart") {
            // Tracked for its text, but a bookmark inside a wrapper gets no run of its own.
            openBookmark(c, ctx);
        } else if (name == "bookmarkEnd") {
            closeBookmark(c, ctx);
        }
    }
}

}  // namespace tessaro::docx
