// Character formatting of a run (w:rPr), as effective after the style chain is laid over the
// document defaults. Units are converted on reading: sizes and distances in points, scales
// as fractions. An empty value (false, empty text, 0, no record) means "not given"; the
// layout then falls back to its own default.
#pragma once

#include <optional>
#include <cstdint>
#include <span>
#include <string>

#include "model/borders.h"
#include "model/side_record.h"
#include "model/xml_names.h"

namespace tessaro::model {

// Underline style of w:u. Unset: no underline. "none" is never held (the run is then not
// underlined); a name not known reads as Single, as which it is drawn.
enum class UnderlineStyle : std::uint8_t {
    Unset = 0,
    Single,
    Words,
    Double,
    DoubleHeavy,
    Thick,
    Dotted,
    DottedHeavy,
    Dash,
    DashedHeavy,
    DashLong,
    DashLongHeavy,
    DotDash,
    DashDotHeavy,
    DotDotDash,
    DashDotDotHeavy,
    Wave,
    WavyHeavy,
    WavyDouble,
};

inline constexpr XmlName<UnderlineStyle> kUnderlineStyleNames[] = {
    {UnderlineStyle::Single, "single"},
    {UnderlineStyle::Words, "words"},
    {UnderlineStyle::Double, "double"},
    {UnderlineStyle::DoubleHeavy, "doubleHeavy"},
    {UnderlineStyle::Thick, "thick"},
    {UnderlineStyle::Dotted, "dotted"},
    {UnderlineStyle::DottedHeavy, "dottedHeavy"},
    {UnderlineStyle::Dash, "dash"},
    {UnderlineStyle::DashedHeavy, "dashedHeavy"},
    {UnderlineStyle::DashLong, "dashLong"},
    {UnderlineStyle::DashLongHeavy, "dashLongHeavy"},
    {UnderlineStyle::DotDash, "dotDash"},
    {UnderlineStyle::DashDotHeavy, "dashDotHeavy"},
    {UnderlineStyle::DotDotDash, "dotDotDash"},
    {UnderlineStyle::DashDotDotHeavy, "dashDotDotHeavy"},
    {UnderlineStyle::Wave, "wave"},
    {UnderlineStyle::WavyHeavy, "wavyHeavy"},
    {UnderlineStyle::WavyDouble, "wavyDouble"},
};
constexpr std::span<const XmlName<UnderlineStyle>> xmlNames(UnderlineStyle) {
    return kUnderlineStyleNames;
}

// Vertical alignment of a run (w:vertAlign). Unset: none given, or w:vertAlign without a
// value. A name not known reads as Baseline: it replaces an inherited alignment and neither
// raises nor lowers the text.
enum class VertAlign : std::uint8_t { Unset = 0, Baseline, Superscript, Subscript };

inline constexpr XmlName<VertAlign> kVertAlignNames[] = {
    {VertAlign::Baseline, "baseline"},
    {VertAlign::Superscript, "superscript"},
    {VertAlign::Subscript, "subscript"},
};
constexpr std::span<const XmlName<VertAlign>> xmlNames(VertAlign) { return kVertAlignNames; }

// The legacy glyph effect of w:emboss, w:imprint and w:outline (the last one on wins).
enum class TextEffect : std::uint8_t { None = 0, Emboss, Imprint, Outline };

inline constexpr XmlName<TextEffect> kTextEffectNames[] = {
    {TextEffect::Emboss, "emboss"},
    {TextEffect::Imprint, "imprint"},
    {TextEffect::Outline, "outline"},
};
constexpr std::span<const XmlName<TextEffect>> xmlNames(TextEffect) { return kTextEffectNames; }

// Emphasis mark of w:em. None: "none" or not given; a name not known reads as Dot, as which
// it is drawn.
enum class EmphasisMark : std::uint8_t { None = 0, Dot, Comma, Circle, UnderDot };

inline constexpr XmlName<EmphasisMark> kEmphasisMarkNames[] = {
    {EmphasisMark::Dot, "dot"},
    {EmphasisMark::Comma, "comma"},
    {EmphasisMark::Circle, "circle"},
    {EmphasisMark::UnderDot, "underDot"},
};
constexpr std::span<const XmlName<EmphasisMark>> xmlNames(EmphasisMark) {
    return kEmphasisMarkNames;
}

// Animated text effect of w:effect. None: "none", not given, or a name not known.
enum class AnimationEffect : std::uint8_t {
    None = 0,
    BlinkBackground,
    Lights,
    AntsBlack,
    AntsRed,
    Shimmer,
    Sparkle,
};

inline constexpr XmlName<AnimationEffect> kAnimationEffectNames[] = {
    {AnimationEffect::BlinkBackground, "blinkBackground"},
    {AnimationEffect::Lights, "lights"},
    {AnimationEffect::AntsBlack, "antsBlack"},
    {AnimationEffect::AntsRed, "antsRed"},
    {AnimationEffect::Shimmer, "shimmer"},
    {AnimationEffect::Sparkle, "sparkle"},
};
constexpr std::span<const XmlName<AnimationEffect>> xmlNames(AnimationEffect) {
    return kAnimationEffectNames;
}

// Language tags of w:lang, as written ("en-US"); empty when the attribute is missing.
struct RunLang {
    std::string Latin;     // "val"
    std::string EastAsia;  // "eastAsia"
    std::string Bidi;      // "bidi"

    bool operator==(const RunLang&) const = default;
};

// East Asian layout of w:eastAsianLayout ("id" is not read).
struct EALayoutInfo {
    bool Combine = false;         // two lines in one
    std::string CombineBrackets;  // bracket kind as written
    bool Vert = false;            // horizontal-in-vertical text
    bool VertCompress = false;    // compress the rotated text to the line height

    bool operator==(const EALayoutInfo&) const = default;
};

// The character formatting that few runs carry: shading and highlight, borders, text and
// animation effects, emphasis marks, fit text, the w14 effects and East Asian layout. Held
// out of line by RunProps (see RunProps::rare).
struct RunRareProps {
    std::string Highlight;       // highlight colour name; never "none"
    std::string Shading;         // w:shd "fill"; never "auto"
    model::TextEffect TextEffect = model::TextEffect::None;
    EmphasisMark Em = EmphasisMark::None;
    model::AnimationEffect AnimationEffect = model::AnimationEffect::None;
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
    bool W14Has3D = false;         // w14:scene3d or w14:props3d present
    std::string W14NumForm;
    std::string W14NumSpacing;
    std::string W14CntxtAlts;      // "true" when the element has an empty "val"
    std::optional<EALayoutInfo> EALayout;  // empty when not given

    bool operator==(const RunRareProps&) const = default;
};

// A plain value, copied freely: every run, style and list level holds its own copy. The
// formatting most runs carry is held in place; the rest is in a side record shared by the
// copies until one of them changes it, read through rare() and written through editRare(),
// so a plain run pays one pointer for it.
struct RunProps {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;      // w:u with a non-empty "val" other than "none"
    bool Strike = false;
    bool DStrike = false;
    bool Caps = false;
    bool SmallCaps = false;
    bool Vanish = false;         // w:vanish or w:specVanish
    bool RTL = false;
    bool CS = false;
    bool BCs = false;
    bool ICs = false;
    bool NoProof = false;
    bool WebHidden = false;
    model::UnderlineStyle UnderlineStyle = model::UnderlineStyle::Unset;
    double FontSize = 0;         // points (w:sz half-points / 2)
    std::string FontFamily;      // w:rFonts eastAsia, else ascii, else hAnsi
    std::string Color;           // six hex digits as written; never "auto"
    model::VertAlign VertAlign = model::VertAlign::Unset;
    std::string StyleID;         // w:rStyle
    double PositionPt = 0;       // baseline shift in points, positive raises
    double CharacterScale = 0;   // horizontal scale as a fraction (1 = 100 %)
    std::string ThemeColor;      // w:color "themeColor" as written
    double LumMod = 0;           // themeShade / 255
    double LumOff = 0;           // (255 - themeTint) / 255
    std::string ThemeFontRole;   // "majorAscii", "minorAscii", "majorEastAsia", "minorEastAsia"
    double LetterSpacingPt = 0;  // w:spacing twips / 20
    RunLang Lang;
    double SzCs = 0;             // points
    double KernThresholdPt = 0;  // points

    // The rarely given formatting; all "not given" when the run has none.
    const RunRareProps& rare() const { return rare_.get(); }
    // The rarely given formatting to write; made on first use, and copied first while
    // another RunProps shares it.
    RunRareProps& editRare() { return rare_.edit(); }

    // The record behind rare(), and taking one, so that values with equal rare formatting can
    // hold a single record (a record taken replaces all of this value's rare formatting).
    const SideRecord<RunRareProps>& rareRecord() const { return rare_; }
    void setRareRecord(const SideRecord<RunRareProps>& record) { rare_ = record; }

private:
    friend RunProps MergeRunProps(const RunProps& base, const RunProps& overlay);
    SideRecord<RunRareProps> rare_;
};

// `base` with every property that `overlay` sets laid over it: a flag that is on, a text that
// is not empty, a number that is not zero, an enumerated value other than its "not given".
// The one model operation the reader and the renderer share.
RunProps MergeRunProps(const RunProps& base, const RunProps& overlay);

}  // namespace tessaro::model
