// Imported blocks described compactly, so a test's expectation fits on one line.
#pragma once

#include <string>
#include <variant>

#include <fmt/format.h>

#include "docx/parse_state.h"

namespace tessaro::docx::importtest {

// A run as 'text' (or BR) followed by what differs from `base`: +b +i +u +s, @size, #colour,
// bg:shading, ^sup / _sub, +mono for Courier, ->link.
inline std::string showRun(const model::Run& r, const model::RunProps& base) {
    std::string s = r.IsBreak ? "BR" : "'" + r.Text + "'";
    const model::RunProps& p = r.Props;
    if (p.Bold && !base.Bold) s += "+b";
    if (p.Italic && !base.Italic) s += "+i";
    if (p.Underline && !base.Underline) s += "+u";
    if (p.Strike && !base.Strike) s += "+s";
    if (p.FontSize != base.FontSize) s += fmt::format("@{:g}", p.FontSize);
    if (p.Color != base.Color) s += "#" + p.Color;
    if (p.rare().Shading != base.rare().Shading) s += "bg:" + p.rare().Shading;
    if (p.VertAlign == model::VertAlign::Superscript) s += "^sup";
    if (p.VertAlign == model::VertAlign::Subscript) s += "_sub";
    if (p.FontFamily != base.FontFamily) s += p.FontFamily == "Courier" ? "+mono" : "+" + p.FontFamily;
    if (!r.extra().LinkURL.empty()) s += "->" + r.extra().LinkURL;
    return s;
}

// Paragraphs as {runs}, with "StyleID " and "L<left>/F<first line> " in front when set;
// tables as [row|row] with each cell as (blocks), "bg:<fill> " in front when it is filled.
inline std::string show(const model::Blocks& blocks, const model::RunProps& base = {}) {
    std::string out;
    for (const auto& b : blocks) {
        if (const auto* p = std::get_if<model::Paragraph>(b.get())) {
            out += "{";
            if (!p->StyleID.empty()) out += p->StyleID + " ";
            if (p->IndentLeftPt != 0 || p->IndentFirstLinePt != 0)
                out += fmt::format("L{:g}/F{:g} ", p->IndentLeftPt, p->IndentFirstLinePt);
            for (std::size_t i = 0; i < p->Runs.size(); ++i)
                out += (i ? " " : "") + showRun(p->Runs[i], base);
            out += "}";
        } else if (const auto* t = std::get_if<model::Table>(b.get())) {
            out += "[";
            for (std::size_t i = 0; i < t->Rows.size(); ++i) {
                if (i) out += "|";
                for (const auto& c : t->Rows[i]->Cells)
                    out += "(" + (c->Shading.empty() ? "" : "bg:" + c->Shading + " ") +
                           show(c->Blocks, base) + ")";
            }
            out += "]";
        }
    }
    return out;
}

}  // namespace tessaro::docx::importtest
