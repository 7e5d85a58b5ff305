#include "docx/story/parse_context.h"

#include <utility>

namespace tessaro::docx {

using namespace tessaro::model;

void finalizeSection(parseDocContext& ctx) {
    Section& s = ctx.section;
    if (s.PageSize.WidthTwips == 0 || s.PageSize.HeightTwips == 0) s.PageSize = DefaultPageSize;
    // Sides all 0 are sides not given; the header and footer distances stay as read.
    if (s.Margins.Top == 0 && s.Margins.Bottom == 0 && s.Margins.Left == 0 &&
        s.Margins.Right == 0) {
        s.Margins.Top = DefaultMargins.Top;
        s.Margins.Bottom = DefaultMargins.Bottom;
        s.Margins.Left = DefaultMargins.Left;
        s.Margins.Right = DefaultMargins.Right;
    }
    if (!ctx.doc->Sections.empty()) {
        // A later section that starts on a new page (as the layout opens one for each, empty
        // or not) breaks the page.
        const model::SectionStart type = s.Type;
        if (ctx.session && (type == model::SectionStart::NotGiven ||
                            type == model::SectionStart::NextPage ||
                            type == model::SectionStart::OddPage ||
                            type == model::SectionStart::EvenPage))
            ctx.session->notePageBreak();
        const Section& prev = ctx.doc->Sections.back();
        auto inherit = [](Blocks& mine, const Blocks& theirs) {
            if (mine.empty()) mine = theirs;
        };
        inherit(s.HeaderBlocks, prev.HeaderBlocks);
        inherit(s.HeaderFirstBlocks, prev.HeaderFirstBlocks);
        inherit(s.HeaderEvenBlocks, prev.HeaderEvenBlocks);
        inherit(s.FooterBlocks, prev.FooterBlocks);
        inherit(s.FooterFirstBlocks, prev.FooterFirstBlocks);
        inherit(s.FooterEvenBlocks, prev.FooterEvenBlocks);
        if (!s.EvenAndOddHeaders) s.EvenAndOddHeaders = prev.EvenAndOddHeaders;
    }
    ctx.doc->Sections.push_back(std::exchange(ctx.section, Section{}));
}

}  // namespace tessaro::docx
