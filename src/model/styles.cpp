#include "model/styles.h"

#include <utility>

namespace tessaro::model {

void layParagraphStyle(const ParagraphStyle& style, Paragraph& para) {
    Paragraph next = style.Props;
    next.Runs = std::move(para.Runs);
    next.StyleID = std::move(para.StyleID);
    if (!style.HasAlignment) next.Alignment = para.Alignment;
    if (!style.HasSpacingBefore) next.SpacingBefore = para.SpacingBefore;
    if (!style.HasSpacingAfter) next.SpacingAfter = para.SpacingAfter;
    if (next.LineHeight.Rule == HeightRule::Unset) next.LineHeight = para.LineHeight;
    next.List = para.List;
    next.endsSection = para.endsSection;
    next.PrChange = std::move(para.PrChange);
    para = std::move(next);
}

}  // namespace tessaro::model
