/*
 * Overwrites a paragraph's format with the style's, then puts back the saved values the style does
 * not give.
 */
#include "model/styles.h"

namespace tessaro::model {

void layParagraphStyle(const ParagraphStyle& style, Paragraph& para) {
    const Alignment alignment = para.Alignment;
    const double before = para.SpacingBefore, after = para.SpacingAfter;
    const LineHeight lineHeight = para.LineHeight;
    // Assigns the base part only, so members that Paragraph itself declares stay.
    static_cast<ParagraphFormat&>(para) = style.Props;
    if (!style.HasAlignment) para.Alignment = alignment;
    if (!style.HasSpacingBefore) para.SpacingBefore = before;
    if (!style.HasSpacingAfter) para.SpacingAfter = after;
    // The rule tested here is the style's, copied in above.
    if (para.LineHeight.Rule == HeightRule::Unset) para.LineHeight = lineHeight;
}

}  // namespace tessaro::model
