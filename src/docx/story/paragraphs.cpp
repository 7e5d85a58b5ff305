// w:p: the paragraph's properties and all of its inline content, flattened into one run list.
#include <string>
#include <string_view>

#include "docx/story/decoders.h"
#include "docx/story/paragraph_marks.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The namespace URI bound to `prefix` at `el` (searched up through its ancestors); "" when
// the prefix is empty or unbound.
std::string_view namespaceOf(pugi::xml_node el, std::string_view prefix) {
    if (prefix.empty()) return {};
    std::string decl = "xmlns:" + std::string(prefix);
    for (pugi::xml_node n = el; n; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(decl.c_str())) return a.value();
    return {};
}

// The relationship id of a w:subDoc: the last "id" attribute whose namespace is none or a
// relationships namespace.
std::string_view subDocRelID(pugi::xml_node el) {
    std::string_view id;
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        if (xml::localName(name) != "id") continue;
        auto colon = name.rfind(':');
        std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
        std::string_view ns = namespaceOf(el, prefix);
        if (prefix.empty() || ns.find("relationships") != std::string_view::npos) id = a.value();
    }
    return id;
}

Run subDocRun(pugi::xml_node el, const Document& doc, const RunProps& base,
              const parseSession* session) {
    Run r;
    r.Props = base;
    std::string id = relKey(session, subDocRelID(el));
    auto it = id.empty() ? doc.RelTargets.end() : doc.RelTargets.find(id);
    if (it != doc.RelTargets.end() && !it->second.empty())
        r.Text = "[Sub-document: " + it->second + "]";
    else
        r.Text = "[Sub-document]";
    return r;
}

void appendRuns(std::vector<Run>& to, std::vector<Run>&& runs) {
    if (to.empty()) {
        to = std::move(runs);
        return;
    }
    to.insert(to.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
}

// A paragraph with the document's paragraph defaults, and `base` (the run properties its
// content starts from) with the document's. A paragraph that names no style takes the
// document's default paragraph style (ECMA-376 17.7.4.17), as one naming it would.
Paragraph paragraphDefaults(pugi::xml_node p, const Document& doc, RunProps& base) {
    Paragraph para = doc.ParaDefaults.Props;
    base = doc.Defaults;
    if (!xml::child(xml::child(p, "pPr"), "pStyle"))
        applyParagraphStyle(doc.DefaultParagraphStyle, para, base, doc);
    return para;
}

// w:bdo or w:dir: its content, whose runs take its direction unless they set their own.
void decodeDirectionWrapper(pugi::xml_node c, Paragraph& para, inlineDecodeCtx ictx) {
    std::string dir = text::asciiLower(xml::attrValue(c, "val"));
    std::size_t from = para.Runs.size();
    decodeWrapperWithRev(c, para, std::move(ictx));
    if (dir == "ltr" || dir == "rtl")
        for (std::size_t i = from; i < para.Runs.size(); ++i)
            if (para.Runs[i].extra().DirOverride.empty())
                para.Runs[i].editExtra().DirOverride = dir;
}

// w:bookmarkStart: a run marking a link target. Names beginning with "_" (hidden bookmarks
// such as _GoBack) gather text but are no link targets, except the "_Toc" bookmarks that word
// processors put on headings: tables of contents find their pages and link to them through
// these.
void appendBookmarkStart(pugi::xml_node c, parseDocContext& ctx, const RunProps& base,
                         Paragraph& para) {
    std::string_view bm = openBookmark(c, ctx);
    if (bm.empty() || (bm.front() == '_' && !bm.starts_with("_Toc"))) return;
    Run r;
    r.editExtra().Bookmark = bm;
    r.Props = base;
    para.Runs.push_back(std::move(r));
}

// w:bookmarkEnd: where a named bookmark ends. An index entry that spans it ("XE ... \r name")
// prints the pages from its start to here.
void appendBookmarkEnd(pugi::xml_node c, parseDocContext& ctx, const RunProps& base,
                       Paragraph& para) {
    std::string bm = closeBookmark(c, ctx);
    if (bm.empty() || bm.front() == '_') return;
    Run r;
    r.editExtra().BookmarkEnd = std::move(bm);
    r.Props = base;
    para.Runs.push_back(std::move(r));
}

}  // namespace

Paragraph decodeParagraph(pugi::xml_node p, parseDocContext& ctx) {
    Document& doc = *ctx.doc;
    // The block that will hold the paragraph, counted before its runs.
    if (ctx.session != nullptr) ctx.session->chargeModel(sizeof(Block));
    // The base run properties; decodePPr lays the paragraph style over them, so only the
    // children after w:pPr see the style.
    RunProps base;
    Paragraph para = paragraphDefaults(p, doc, base);

    auto ictx = [&](model::RevisionKind revisionType = model::RevisionKind::None,
                    std::string revisionAuthor = {}) {
        return inlineDecodeCtx{base, &ctx, false, revisionType, std::move(revisionAuthor)};
    };

    for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "pPr") {
            decodePPr(c, para, base, ctx);
        } else if (name == "r") {
            std::vector<Run> runs = decodeRun(c, &doc, base, ctx.session);
            gatherBookmarkText(runs, ctx);
            appendRuns(para.Runs, std::move(runs));
        } else if (const auto kind = model::fromXml(name, model::RevisionKind::None);
                   kind != model::RevisionKind::None) {
            decodeWrapperWithRev(c, para, ictx(kind, std::string(xml::attrValue(c, "author"))));
        } else if (name == "smartTag" || name == "customXml") {
            decodeWrapperWithRev(c, para, ictx());
        } else if (name == "bdo" || name == "dir") {
            decodeDirectionWrapper(c, para, ictx());
        } else if (name == "hyperlink") {
            decodeHyperlink(c, para, ictx());
        } else if (name == "fldSimple") {
            decodeFldSimple(c, para.Runs, ictx());
        } else if (name == "sdt") {
            decodeInlineSdt(c, para, ictx());
        } else if (name == "AlternateContent") {
            appendRuns(para.Runs, decodeRunAltContent(c, &doc, base, ctx.session));
        } else if (name == "oMath" || name == "oMathPara") {
            // A display equation inside a paragraph is kept like an inline one, so its
            // content is not lost.
            if (auto r = equationRun(c, base, notesOf(ctx.session)))
                para.Runs.push_back(std::move(*r));
        } else if (name == "subDoc") {
            para.Runs.push_back(subDocRun(c, doc, base, ctx.session));
        } else if (name == "bookmarkStart") {
            appendBookmarkStart(c, ctx, base, para);
        } else if (name == "bookmarkEnd") {
            appendBookmarkEnd(c, ctx, base, para);
        } else if (name == "commentReference") {
            std::string_view id = xml::attrValue(c, "id");
            if (!id.empty()) para.Runs.push_back(commentMarkRun(id, base));
        }
        // Every other element (w:proofErr, range marks, w:permStart, w:permEnd, unknown
        // markup) is skipped whole.
    }
    alignDisplayEquationParagraph(para, doc.Settings.MathProps);
    return para;
}

}  // namespace tessaro::docx
