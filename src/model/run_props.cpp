#include "model/run_props.h"

#include <type_traits>

namespace tessaro::model {
namespace {

void flag(bool& f, bool v) {
    if (v) f = true;
}
void text(std::string& f, const std::string& v) {
    if (!v.empty()) f = v;
}
template <class T>
void num(T& f, T v) {
    if (v != 0) f = v;
}
// An enumerated value: any but the set's "not given" (its zero) replaces the base's.
template <class E>
    requires std::is_enum_v<E>
void given(E& f, E v) {
    if (v != E{}) f = v;
}

void mergeRare(RunRareProps& p, const RunRareProps& o) {
    text(p.Highlight, o.Highlight);
    text(p.Shading, o.Shading);
    given(p.TextEffect, o.TextEffect);
    given(p.Em, o.Em);
    given(p.AnimationEffect, o.AnimationEffect);
    num(p.FitTextID, o.FitTextID);
    num(p.FitTextWidthPt, o.FitTextWidthPt);
    if (o.TextBorder.Has()) p.TextBorder = o.TextBorder;
    text(p.W14Ligatures, o.W14Ligatures);
    text(p.W14ShadowColor, o.W14ShadowColor);
    text(p.W14OutlineColor, o.W14OutlineColor);
    num(p.W14OutlineWidthPt, o.W14OutlineWidthPt);
    text(p.W14TextFillColor, o.W14TextFillColor);
    text(p.W14GlowColor, o.W14GlowColor);
    num(p.W14GlowRadiusPt, o.W14GlowRadiusPt);
    flag(p.W14Reflection, o.W14Reflection);
    flag(p.W14Has3D, o.W14Has3D);
    text(p.W14NumForm, o.W14NumForm);
    text(p.W14NumSpacing, o.W14NumSpacing);
    text(p.W14CntxtAlts, o.W14CntxtAlts);
    if (o.EALayout) p.EALayout = o.EALayout;
}

}  // namespace

RunProps MergeRunProps(const RunProps& base, const RunProps& o) {
    RunProps p = base;
    flag(p.Bold, o.Bold);
    flag(p.Italic, o.Italic);
    flag(p.Underline, o.Underline);
    flag(p.Strike, o.Strike);
    flag(p.DStrike, o.DStrike);
    flag(p.Caps, o.Caps);
    flag(p.SmallCaps, o.SmallCaps);
    flag(p.Vanish, o.Vanish);
    flag(p.RTL, o.RTL);
    flag(p.CS, o.CS);
    flag(p.BCs, o.BCs);
    flag(p.ICs, o.ICs);
    flag(p.NoProof, o.NoProof);
    flag(p.WebHidden, o.WebHidden);
    given(p.UnderlineStyle, o.UnderlineStyle);
    text(p.FontFamily, o.FontFamily);
    text(p.Color, o.Color);
    given(p.VertAlign, o.VertAlign);
    text(p.StyleID, o.StyleID);
    text(p.ThemeColor, o.ThemeColor);
    text(p.ThemeFontRole, o.ThemeFontRole);
    num(p.FontSize, o.FontSize);
    num(p.PositionPt, o.PositionPt);
    num(p.CharacterScale, o.CharacterScale);
    num(p.LumMod, o.LumMod);
    num(p.LumOff, o.LumOff);
    num(p.LetterSpacingPt, o.LetterSpacingPt);
    num(p.SzCs, o.SzCs);
    num(p.KernThresholdPt, o.KernThresholdPt);
    text(p.Lang.Latin, o.Lang.Latin);
    text(p.Lang.EastAsia, o.Lang.EastAsia);
    text(p.Lang.Bidi, o.Lang.Bidi);
    // An overlay without rare formatting changes none; a base without it takes the overlay's
    // record as it is (laying a record over the defaults gives that record), so records are
    // shared rather than copied wherever one side has none.
    if (o.rare_.held() && !p.rare_.sharedWith(o.rare_)) {
        if (p.rare_.held()) mergeRare(p.rare_.edit(), o.rare());
        else p.rare_ = o.rare_;
    }
    return p;
}

}  // namespace tessaro::model
