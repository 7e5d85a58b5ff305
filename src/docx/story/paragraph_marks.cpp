/*
 * Gathers the text of bookmarks and builds the runs for comment marks and equations. Open
 * bookmarks share one text buffer in the context: opening one records the buffer's length as its
 * start, decoded runs append to the buffer, and closing stores the text from that start on. The
 * buffer may be emptied only when no bookmark is open, since the recorded starts are offsets into
 * it. Bookmarks still open when the walk ends are stored by a last call.
 */
#include "docx/story/paragraph_marks.h"

#include <algorithm>
#include <string>

#include "docx/math/math.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// The per-parse budget of bookmark text; a context without a session has only the per-bookmark
// cap.
std::size_t bookmarkBudgetLeft(const parseDocContext& ctx) {
    if (!ctx.session) return limits::kMaxBookmarkTextTotalBytes;
    // The min keeps this unsigned subtraction from wrapping once the budget is spent.
    return limits::kMaxBookmarkTextTotalBytes -
           std::min(ctx.session->bookmarkTextBytes, limits::kMaxBookmarkTextTotalBytes);
}

// Appends what the caps allow of `text` to the bookmark's entry.
void keepBookmarkText(parseDocContext& ctx, const std::string& name, std::string_view text) {
    if (text.empty()) return;
    auto it = ctx.doc->Bookmarks.find(name);
    const std::size_t held = it == ctx.doc->Bookmarks.end() ? 0 : it->second.size();
    const std::size_t room = std::min(
        limits::kMaxBookmarkTextBytes - std::min(held, limits::kMaxBookmarkTextBytes),
        bookmarkBudgetLeft(ctx));
    if (text.size() > room) {
        // With room 4 and the five bytes of "abcé", text[4] is the second byte of "é", so the cut
        // moves back to 3 and "abc" is kept.
        std::size_t cut = room;
        // Back to the start of a UTF-8 sequence, so the kept text ends on a whole character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    // Returns before the entry is created, so a bookmark with no text or no room left gets none
    // here.
    if (text.empty()) return;
    if (it == ctx.doc->Bookmarks.end()) it = ctx.doc->Bookmarks.emplace(name, std::string()).first;
    it->second += text;
    if (ctx.session) ctx.session->bookmarkTextBytes += text.size();
}

}  // namespace

std::string_view openBookmark(pugi::xml_node el, parseDocContext& ctx) {
    std::string_view name = xml::attrValue(el, "name");
    if (name.empty()) return name;
    ctx.bookmarkIDs[std::string(xml::attrValue(el, "id"))] = name;
    // A name opened again while open keeps gathering from where it first opened.
    ctx.openBookmarks.emplace(name, ctx.bookmarkText.size());
    return name;
}

std::string closeBookmark(pugi::xml_node el, parseDocContext& ctx) {
    auto id = ctx.bookmarkIDs.find(std::string(xml::attrValue(el, "id")));
    if (id == ctx.bookmarkIDs.end()) return {};
    auto open = ctx.openBookmarks.find(id->second);
    // The id stays mapped after a close, so a repeated end mark stops here and stores nothing
    // twice.
    if (open == ctx.openBookmarks.end()) return {};
    std::string name = open->first;
    // If A opens at 0, "ab" follows, B opens at 2 and "cd" follows, closing A stores "abcd" and
    // closing B stores "cd".
    keepBookmarkText(ctx, name, std::string_view(ctx.bookmarkText).substr(open->second));
    ctx.openBookmarks.erase(open);
    if (ctx.openBookmarks.empty()) ctx.bookmarkText.clear();
    return name;
}

void gatherBookmarkText(std::span<const Run> runs, parseDocContext& ctx) {
    if (ctx.openBookmarks.empty()) return;
    for (const Run& r : runs) ctx.bookmarkText += r.Text;
}

void closeOpenBookmarks(parseDocContext& ctx) {
    for (const auto& [name, from] : ctx.openBookmarks)
        keepBookmarkText(ctx, name, std::string_view(ctx.bookmarkText).substr(from));
    ctx.openBookmarks.clear();
    ctx.bookmarkText.clear();
}

Run commentMarkRun(std::string_view id, const RunProps& base) {
    Run r;
    r.Text = "[" + std::string(id) + "]";
    // Only the size comes from the surrounding text; id "3" gives a superscript "[3]".
    r.Props.FontSize = base.FontSize;
    r.Props.VertAlign = model::VertAlign::Superscript;
    r.Props.Color = "C00000";
    return r;
}

std::optional<Run> equationRun(pugi::xml_node math, const RunProps& base,
                               correctionNotes* notes) {
    MathResult m = ExtractMathTree(math, notes);
    if (!m.Tree && m.Linear.empty()) return std::nullopt;
    Run r;
    r.Text = std::move(m.Linear);
    r.editExtra().Math = std::move(m.Tree);
    r.Props = base;
    // Must follow the copy of the base properties, which would overwrite it.
    r.Props.Italic = true;
    return r;
}

Alignment displayEquationAlignment(const MathNode* tree, const MathProps& props) {
    std::string_view jc = tree && !tree->Align.empty() ? std::string_view(tree->Align)
                                                       : std::string_view(props.DefJc);
    if (jc == "left") return Alignment::Left;
    if (jc == "right") return Alignment::Right;
    return Alignment::Center;  // "center", "centerGroup" and no value at all
}

// Aligns the paragraph only when a single display equation is its sole content. A second equation,
// an inline one or any text, even a space, leaves the alignment as it was, while empty runs are
// passed over.
void alignDisplayEquationParagraph(Paragraph& para, const MathProps& props) {
    const MathNode* display = nullptr;
    for (const Run& r : para.Runs) {
        if (r.extra().Math) {
            if (display || r.extra().Math->Kind != "oMathPara") return;
            display = r.extra().Math.get();
        } else if (!r.Text.empty() || !r.extra().ImageID.empty() || r.extra().VMLShape ||
                   r.IsBreak || r.FieldBegin || !r.extra().FootnoteID.empty()) {
            return;
        }
    }
    if (display) para.Alignment = displayEquationAlignment(display, props);
}

}  // namespace tessaro::docx
