// Character formatting of a run (w:rPr), as effective after the style chain is laid over the
// document defaults. Units are converted on reading: sizes and distances in points, scales
// as fractions. An empty value (false, empty text, 0, no record) means "not given"; the
// layout then falls back to its own default.
#pragma once

#include <memory>
#include <string>

#include "model/borders.h"

namespace tessaro::model {

// Language tags of w:lang, as written ("en-US"); empty when the attribute is missing.
struct RunLang {
    std::string Latin;     // "val"
    std::string EastAsia;  // "eastAsia"
    std::string Bidi;      // "bidi"
};

// East Asian layout of w:eastAsianLayout ("id" is not read).
struct EALayoutInfo {
    bool Combine = false;         // two lines in one
    std::string CombineBrackets;  // bracket kind as written
    bool Vert = false;            // horizontal-in-vertical text
    bool VertCompress = false;    // compress the rotated text to the line height
};

// A plain value, copied freely: every run, style and list level holds its own copy. The
// one shared part is EALayout, which is never changed once made, so copies may share it.
struct RunProps {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;      // w:u with a non-empty "val" other than "none"
    std::string UnderlineStyle;  // w:u "val" as written
    bool Strike = false;
    bool DStrike = false;
    bool Caps = false;
    bool SmallCaps = false;
    double FontSize = 0;         // points (w:sz half-points / 2)
    std::string FontFamily;      // w:rFonts eastAsia, else ascii, else hAnsi
    std::string Color;           // six hex digits as written; never "auto"
    std::string Highlight;       // highlight colour name; never "none"
    std::string Shading;         // w:shd "fill"; never "auto"
    std::string VertAlign;       // "superscript", "subscript" or "baseline"
    std::string StyleID;         // w:rStyle
    bool Vanish = false;         // w:vanish or w:specVanish
    double PositionPt = 0;       // baseline shift in points, positive raises
    double CharacterScale = 0;   // horizontal scale as a fraction (1 = 100 %)
    std::string ThemeColor;      // w:color "themeColor" as written
    double LumMod = 0;           // themeShade / 255
    double LumOff = 0;           // (255 - themeTint) / 255
    std::string ThemeFontRole;   // "majorAscii", "minorAscii", "majorEastAsia", "minorEastAsia"
    double LetterSpacingPt = 0;  // w:spacing twips / 20
    std::string TextEffect;      // "emboss", "imprint" or "outline"
    std::string Em;              // emphasis mark as written; never "none"
    RunLang Lang;
    bool RTL = false;
    bool CS = false;
    bool BCs = false;
    bool ICs = false;
    double SzCs = 0;             // points
    bool NoProof = false;
    std::string AnimationEffect;  // w:effect "val"; never "none"
    bool WebHidden = false;
    double KernThresholdPt = 0;  // points
    int FitTextID = 0;           // joins the runs of one fit-text region
    double FitTextWidthPt = 0;   // points
    BorderEdge TextBorder;       // w:bdr
    std::string W14Ligatures;
    std::string W14ShadowColor;  // six upper-case hex digits
    std::string W14OutlineColor;
    double W14OutlineWidthPt = 0;  // EMU / 12700
    std::string W14TextFillColor;
    std::string W14GlowColor;
    double W14GlowRadiusPt = 0;    // EMU / 12700
    bool W14Reflection = false;
    std::string W14NumForm;
    std::string W14NumSpacing;
    std::string W14CntxtAlts;      // "true" when the element has an empty "val"
    bool W14Has3D = false;         // w14:scene3d or w14:props3d present
    std::shared_ptr<const EALayoutInfo> EALayout;  // null when not given
};

// `base` with every property that `overlay` sets laid over it: a flag that is on, a text that
// is not empty, a number that is not zero. The one model operation the reader and the
// renderer share.
RunProps MergeRunProps(const RunProps& base, const RunProps& overlay);

}  // namespace tessaro::model
