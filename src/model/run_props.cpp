#include "model/run_props.h"

namespace tessaro::model {

RunProps MergeRunProps(const RunProps& base, const RunProps& o) {
    RunProps p = base;
    auto flag = [](bool& f, bool v) {
        if (v) f = true;
    };
    auto text = [](std::string& f, const std::string& v) {
        if (!v.empty()) f = v;
    };
    auto num = [](auto& f, auto v) {
        if (v != 0) f = v;
    };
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
    flag(p.W14Reflection, o.W14Reflection);
    flag(p.W14Has3D, o.W14Has3D);
    text(p.UnderlineStyle, o.UnderlineStyle);
    text(p.FontFamily, o.FontFamily);
    text(p.Color, o.Color);
    text(p.Highlight, o.Highlight);
    text(p.Shading, o.Shading);
    text(p.VertAlign, o.VertAlign);
    text(p.StyleID, o.StyleID);
    text(p.ThemeColor, o.ThemeColor);
    text(p.ThemeFontRole, o.ThemeFontRole);
    text(p.TextEffect, o.TextEffect);
    text(p.Em, o.Em);
    text(p.AnimationEffect, o.AnimationEffect);
    text(p.W14Ligatures, o.W14Ligatures);
    text(p.W14ShadowColor, o.W14ShadowColor);
    text(p.W14OutlineColor, o.W14OutlineColor);
    text(p.W14TextFillColor, o.W14TextFillColor);
    text(p.W14GlowColor, o.W14GlowColor);
    text(p.W14NumForm, o.W14NumForm);
    text(p.W14NumSpacing, o.W14NumSpacing);
    text(p.W14CntxtAlts, o.W14CntxtAlts);
    num(p.FontSize, o.FontSize);
    num(p.PositionPt, o.PositionPt);
    num(p.CharacterScale, o.CharacterScale);
    num(p.LumMod, o.LumMod);
    num(p.LumOff, o.LumOff);
    num(p.LetterSpacingPt, o.LetterSpacingPt);
    num(p.SzCs, o.SzCs);
    num(p.KernThresholdPt, o.KernThresholdPt);
    num(p.FitTextID, o.FitTextID);
    num(p.FitTextWidthPt, o.FitTextWidthPt);
    num(p.W14OutlineWidthPt, o.W14OutlineWidthPt);
    num(p.W14GlowRadiusPt, o.W14GlowRadiusPt);
    text(p.Lang.Latin, o.Lang.Latin);
    text(p.Lang.EastAsia, o.Lang.EastAsia);
    text(p.Lang.Bidi, o.Lang.Bidi);
    if (o.TextBorder.Has()) p.TextBorder = o.TextBorder;
    if (o.EALayout) p.EALayout = o.EALayout;
    return p;
}

}  // namespace tessaro::model
