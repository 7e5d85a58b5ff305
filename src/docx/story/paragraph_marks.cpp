#include "docx/story/paragraph_marks.h"

#include <string>

#include "docx/math/math.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

std::string_view openBookmark(pugi::xml_node el, parseDocContext& ctx) {
    std::string_view name = xml::attrValue(el, "name");
    if (name.empty()) return name;
    ctx.bookmarkIDs[std::string(xml::attrValue(el, "id"))] = name;
    ctx.openBookmarks.emplace(name);
    return name;
}

void closeBookmark(pugi::xml_node el, parseDocContext& ctx) {
    auto it = ctx.bookmarkIDs.find(std::string(xml::attrValue(el, "id")));
    if (it != ctx.bookmarkIDs.end()) ctx.openBookmarks.erase(it->second);
}

void gatherBookmarkText(std::span<const Run> runs, parseDocContext& ctx) {
    if (ctx.openBookmarks.empty()) return;
    std::string text;
    for (const Run& r : runs) text += r.Text;
    if (text.empty()) return;
    for (const std::string& name : ctx.openBookmarks) ctx.doc->Bookmarks[name] += text;
}

Run commentMarkRun(std::string_view id, const RunProps& base) {
    Run r;
    r.Text = "[" + std::string(id) + "]";
    r.Props.FontSize = base.FontSize;
    r.Props.VertAlign = "superscript";
    r.Props.Color = "C00000";
    return r;
}

std::optional<Run> equationRun(pugi::xml_node math, const RunProps& base) {
    MathResult m = ExtractMathTree(math);
    if (!m.Tree && m.Linear.empty()) return std::nullopt;
    Run r;
    r.Text = std::move(m.Linear);
    r.Math = std::move(m.Tree);
    r.Props = base;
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

void alignDisplayEquationParagraph(Paragraph& para, const MathProps& props) {
    const MathNode* display = nullptr;
    for (const Run& r : para.Runs) {
        if (r.Math) {
            if (display || r.Math->Kind != "oMathPara") return;
            display = r.Math.get();
        } else if (!r.Text.empty() || !r.ImageID.empty() || r.VMLShape || r.IsBreak ||
                   r.FieldBegin || !r.FootnoteID.empty()) {
            return;
        }
    }
    if (display) para.Alignment = displayEquationAlignment(display, props);
}

}  // namespace tessaro::docx
