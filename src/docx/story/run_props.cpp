// Character formatting: w:rPr laid over a base RunProps, and one RunProps laid over another.
//
// A w:rPr is read in two steps. First its children are indexed by local name (namespace
// ignored), remembering the first and the last occurrence of each known element; then each
// property is applied from that index. When an element occurs more than once, an attribute is
// taken from the last occurrence that carries it, so a later occurrence overrides only the
// attributes it writes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docx/package/prop_values.h"
#include "docx/package/read_notes.h"
#include "docx/story/borders.h"
#include "docx/story/decoders.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using xml::localName;

// The child elements of w:rPr that are read. Order is irrelevant; names are local names.
enum class El : std::uint8_t {
    b, bCs, i, iCs, strike, dstrike, caps, smallCaps, vanish, specVanish, webHidden, noProof,
    cs, rtl, emboss, imprint, outline,
    rStyle, u, em, effect, sz, szCs, kern, highlight, vertAlign, position, w, spacing,
    cntxtAlts, color, shd, bdr, lang, fitText, rFonts, eastAsianLayout, ligatures, numForm,
    numSpacing, shadow, textOutline, textFill, glow, reflection, scene3d, props3d,
    count
};

struct NamedEl {
    std::string_view name;
    El el;
};

// Sorted by name for binary search.
constexpr auto kElements = [] {
    std::array<NamedEl, static_cast<std::size_t>(El::count)> a{{
        {"b", El::b}, {"bCs", El::bCs}, {"i", El::i}, {"iCs", El::iCs},
        {"strike", El::strike}, {"dstrike", El::dstrike}, {"caps", El::caps},
        {"smallCaps", El::smallCaps}, {"vanish", El::vanish}, {"specVanish", El::specVanish},
        {"webHidden", El::webHidden}, {"noProof", El::noProof}, {"cs", El::cs},
        {"rtl", El::rtl}, {"emboss", El::emboss}, {"imprint", El::imprint},
        {"outline", El::outline}, {"rStyle", El::rStyle}, {"u", El::u}, {"em", El::em},
        {"effect", El::effect}, {"sz", El::sz}, {"szCs", El::szCs}, {"kern", El::kern},
        {"highlight", El::highlight}, {"vertAlign", El::vertAlign},
        {"position", El::position}, {"w", El::w}, {"spacing", El::spacing},
        {"cntxtAlts", El::cntxtAlts}, {"color", El::color}, {"shd", El::shd},
        {"bdr", El::bdr}, {"lang", El::lang}, {"fitText", El::fitText},
        {"rFonts", El::rFonts}, {"eastAsianLayout", El::eastAsianLayout},
        {"ligatures", El::ligatures}, {"numForm", El::numForm},
        {"numSpacing", El::numSpacing}, {"shadow", El::shadow},
        {"textOutline", El::textOutline}, {"textFill", El::textFill}, {"glow", El::glow},
        {"reflection", El::reflection}, {"scene3d", El::scene3d}, {"props3d", El::props3d},
    }};
    std::sort(a.begin(), a.end(), [](const NamedEl& x, const NamedEl& y) { return x.name < y.name; });
    return a;
}();

std::optional<El> lookup(std::string_view name) {
    auto it = std::lower_bound(kElements.begin(), kElements.end(), name,
                               [](const NamedEl& e, std::string_view n) { return e.name < n; });
    if (it == kElements.end() || it->name != name) return std::nullopt;
    return it->el;
}

// The indexed children of one w:rPr.
class RawRPr {
public:
    explicit RawRPr(pugi::xml_node rPr) {
        for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            auto el = lookup(localName(c));
            if (!el) continue;
            Slot& s = slots_[static_cast<std::size_t>(*el)];
            if (!s.first) s.first = c.internal_object();
            s.last = c.internal_object();
        }
    }

    bool has(El el) const { return slot(el).last != nullptr; }

    // The last occurrence (for elements whose content, not attributes, is read).
    pugi::xml_node node(El el) const { return pugi::xml_node(slot(el).last); }

    // The attribute from the last occurrence that carries it; nothing when none does.
    std::optional<std::string_view> attr(El el, std::string_view name) const {
        const Slot& s = slot(el);
        if (!s.last) return std::nullopt;
        const pugi::xml_node last(s.last);
        const pugi::xml_node first(s.first);
        std::string_view elName = localName(last);
        for (pugi::xml_node n = last; n; n = n.previous_sibling()) {
            if (n.type() != pugi::node_element || localName(n) != elName) continue;
            if (pugi::xml_attribute a = xml::attr(n, name)) return std::string_view(a.value());
            if (n == first) break;
        }
        return std::nullopt;
    }

    // The attribute as text, "" when missing.
    std::string_view val(El el, std::string_view name = "val") const {
        return attr(el, name).value_or(std::string_view{});
    }

    // A toggle is on when its "val" is absent, empty, "1" or "true"; anything else is off.
    bool toggleOn(El el) const {
        std::string_view v = val(el);
        return v.empty() || v == "1" || v == "true";
    }

private:
    // Plain node pointers rather than handles: a w:rPr is read for every run and style, and
    // pugixml's handles are built and tested by calls into the library, which for the
    // forty-odd slots cost more than reading the few children present.
    struct Slot {
        pugi::xml_node_struct* first = nullptr;
        pugi::xml_node_struct* last = nullptr;
    };
    const Slot& slot(El el) const { return slots_[static_cast<std::size_t>(el)]; }
    std::array<Slot, static_cast<std::size_t>(El::count)> slots_{};
};

// A hexadecimal byte "00".."FF" (any letter case, leading zeros allowed).
std::optional<int> hexByte(std::string_view s) {
    const std::optional<std::uint32_t> v = text::parseHexNumber(s);
    if (!v || *v > 255) return std::nullopt;
    return static_cast<int>(*v);
}

std::string themeFontRole(std::string_view v) {
    if (v == "minorAscii" || v == "minorHAnsi") return "minorAscii";
    if (v == "majorAscii" || v == "majorHAnsi") return "majorAscii";
    if (v == "minorEastAsia") return "minorEastAsia";
    if (v == "majorEastAsia") return "majorEastAsia";
    return {};
}

// --- w14 effect colours: one leading "#" removed, upper case ----------------------------------

// The srgbClr "val" of el's solidFill; nothing when either element is missing.
std::optional<std::string> solidFillColor(pugi::xml_node el) {
    pugi::xml_node clr = xml::child(xml::child(el, "solidFill"), "srgbClr");
    if (!clr) return std::nullopt;
    return hexColorText(xml::attrValue(clr, "val"));
}

// The colour of the first gradient stop that has an srgbClr with a non-empty "val".
std::string firstColor(pugi::xml_node gradFill) {
    pugi::xml_node gsLst = xml::child(gradFill, "gsLst");
    for (pugi::xml_node gs : xml::children(gsLst, "gs")) {
        std::string_view v = xml::attrValue(xml::child(gs, "srgbClr"), "val");
        if (!v.empty()) return hexColorText(v);
    }
    return {};
}

// Shadow and glow: the solid fill only.
std::string fillColor(pugi::xml_node el) { return solidFillColor(el).value_or(""); }

// Text outline and text fill: the solid fill when present (even with an empty value), else
// the first gradient stop.
std::string fillOrGradientColor(pugi::xml_node el) {
    if (auto c = solidFillColor(el)) return *c;
    return firstColor(xml::child(el, "gradFill"));
}

// A font size in points: the largest one taken for anything larger, and a negative one not
// taken at all, so the run keeps the size it has (each noted in `notes` for the log).
std::optional<double> fontSizeOf(double pt, correctionNotes* notes) {
    if (pt < 0) {
        noteCorrection(notes, "negative font size ignored");
        return std::nullopt;
    }
    if (pt <= limits::kMaxFontSizePt) return pt;
    noteCorrection(notes, "font size above " +
                              std::to_string(static_cast<int>(limits::kMaxFontSizePt)) +
                              " pt taken as that size");
    return limits::kMaxFontSizePt;
}

// A value that sets its property: one that is not empty and not `except` (the word that
// stands for "none").
std::optional<std::string_view> given(std::string_view v, std::string_view except = {}) {
    if (v.empty() || v == except) return std::nullopt;
    return v;
}

// The on/off properties. w:vanish and w:specVanish both hide the run.
void applyToggles(const RawRPr& r, RunProps& p) {
    struct Flag {
        El el;
        bool RunProps::*field;
    };
    static constexpr Flag kFlags[] = {
        {El::b, &RunProps::Bold},           {El::i, &RunProps::Italic},
        {El::strike, &RunProps::Strike},    {El::dstrike, &RunProps::DStrike},
        {El::caps, &RunProps::Caps},        {El::smallCaps, &RunProps::SmallCaps},
        {El::webHidden, &RunProps::WebHidden}, {El::noProof, &RunProps::NoProof},
        {El::rtl, &RunProps::RTL},          {El::cs, &RunProps::CS},
        {El::bCs, &RunProps::BCs},          {El::iCs, &RunProps::ICs},
    };
    for (const Flag& f : kFlags)
        if (r.has(f.el)) p.*f.field = r.toggleOn(f.el);
    if (r.has(El::vanish) || r.has(El::specVanish))
        p.Vanish = (r.has(El::vanish) && r.toggleOn(El::vanish)) ||
                   (r.has(El::specVanish) && r.toggleOn(El::specVanish));
}

// Underline, character style, highlight, shading and vertical alignment: each a single value.
void applyMarks(const RawRPr& r, RunProps& p) {
    if (r.has(El::u)) {
        std::string_view v = r.val(El::u);
        if (!v.empty() && v != "none") {
            p.Underline = true;
            p.UnderlineStyle = fromXml(v, UnderlineStyle::Single);
        }
    }
    if (r.has(El::rStyle))
        if (auto v = given(r.val(El::rStyle))) p.StyleID = *v;
    if (r.has(El::highlight))
        if (auto v = given(r.val(El::highlight), "none")) p.editRare().Highlight = *v;
    if (r.has(El::shd))
        if (auto v = given(r.val(El::shd, "fill"), "auto")) p.editRare().Shading = *v;
    if (r.has(El::vertAlign)) p.VertAlign = fromXmlGiven(r.val(El::vertAlign), VertAlign::Baseline);
}

// Sizes and offsets: raised position, width scale, letter spacing, font sizes, kerning.
void applyMeasures(const RawRPr& r, RunProps& p, correctionNotes* notes) {
    if (r.has(El::position))
        if (auto v = xml::parseInt(r.val(El::position))) p.PositionPt = static_cast<double>(*v) * 0.5;
    if (r.has(El::w))
        if (auto v = xml::parseInt(r.val(El::w)); v && *v > 0)
            p.CharacterScale = static_cast<double>(*v) / 100.0;
    if (r.has(El::spacing))
        if (auto v = xml::parseInt(r.val(El::spacing)))
            p.LetterSpacingPt = static_cast<double>(*v) / 20.0;

    if (r.has(El::sz))
        if (auto v = xml::parseFloat(r.val(El::sz)))
            if (auto pt = fontSizeOf(*v * 0.5, notes)) p.FontSize = *pt;
    if (r.has(El::szCs))
        if (auto v = xml::parseFloat(r.val(El::szCs)))
            if (auto pt = fontSizeOf(*v * 0.5, notes)) p.SzCs = *pt;
    if (r.has(El::kern))
        if (auto v = xml::parseFloat(r.val(El::kern))) p.KernThresholdPt = *v * 0.5;
}

// w:color: a direct colour, or a theme colour with its shade and tint.
void applyColour(const RawRPr& r, RunProps& p) {
    if (!r.has(El::color)) return;
    if (auto v = given(r.val(El::color), "auto")) p.Color = *v;
    if (auto v = given(r.val(El::color, "themeColor"))) p.ThemeColor = *v;
    if (auto shade = hexByte(r.val(El::color, "themeShade"))) p.LumMod = *shade / 255.0;
    if (auto tint = hexByte(r.val(El::color, "themeTint"))) p.LumOff = (255 - *tint) / 255.0;
}

// The legacy glyph effects (emboss, imprint, outline), emphasis marks and animation.
void applyLegacyEffects(const RawRPr& r, RunProps& p) {
    if (r.has(El::scene3d) || r.has(El::props3d)) p.editRare().W14Has3D = true;

    // emboss, imprint, outline in this order: the last one on wins.
    static constexpr std::pair<El, TextEffect> kEffects[] = {{El::emboss, TextEffect::Emboss},
                                                             {El::imprint, TextEffect::Imprint},
                                                             {El::outline, TextEffect::Outline}};
    for (const auto& [el, effect] : kEffects) {
        if (!r.has(el)) continue;
        if (r.toggleOn(el)) p.editRare().TextEffect = effect;
        else if (p.rare().TextEffect == effect) p.editRare().TextEffect = TextEffect::None;
    }

    if (r.has(El::em))
        if (auto v = given(r.val(El::em), "none")) p.editRare().Em = fromXml(*v, EmphasisMark::Dot);
    if (r.has(El::effect))
        if (auto v = given(r.val(El::effect), "none"))
            p.editRare().AnimationEffect = fromXml(*v, AnimationEffect::None);
}

// w:fitText and w:bdr: the width a run is squeezed into and the box drawn around it.
void applyFitAndBorder(const RawRPr& r, RunProps& p) {
    if (r.has(El::fitText) && !r.val(El::fitText).empty()) {
        if (auto v = xml::parseInt(r.val(El::fitText)))
            p.editRare().FitTextWidthPt = static_cast<double>(*v) / 20.0;
        if (auto id = parseInt32(r.val(El::fitText, "id"))) p.editRare().FitTextID = *id;
    }

    if (r.has(El::bdr)) {
        std::string_view style = r.val(El::bdr);
        if (!style.empty() && style != "none") {
            BorderEdge e;
            e.Style = fromXml(style, BorderStyle::Other);
            e.Color = r.val(El::bdr, "color");
            e.Sz = borderEighthsToPt(r.val(El::bdr, "sz"));
            p.editRare().TextBorder = std::move(e);
        }
    }
}

// Language and font: w:lang, and w:rFonts (the first named font, the first theme font role).
void applyLanguageAndFonts(const RawRPr& r, RunProps& p) {
    if (r.has(El::lang))
        p.Lang = RunLang{std::string(r.val(El::lang)), std::string(r.val(El::lang, "eastAsia")),
                         std::string(r.val(El::lang, "bidi"))};

    if (r.has(El::rFonts)) {
        for (std::string_view a : {"eastAsia", "ascii", "hAnsi"}) {
            std::string_view v = r.val(El::rFonts, a);
            if (!v.empty()) {
                p.FontFamily = v;
                break;
            }
        }
        for (std::string_view a : {"asciiTheme", "hAnsiTheme", "eastAsiaTheme"}) {
            std::string_view v = r.val(El::rFonts, a);
            if (!v.empty()) {
                p.ThemeFontRole = themeFontRole(v);
                break;
            }
        }
    }
}

// w:eastAsianLayout: two lines in one, and vertical text in a horizontal line.
void applyEastAsianLayout(const RawRPr& r, RunProps& p) {
    if (!r.has(El::eastAsianLayout)) return;
    EALayoutInfo ea;
    std::string_view combine = r.val(El::eastAsianLayout, "combine");
    ea.Combine = !combine.empty() && combine != "0" && combine != "none";
    ea.CombineBrackets = r.val(El::eastAsianLayout, "combineBrackets");
    auto isTrue = [](std::string_view v) { return v == "1" || v == "true"; };
    ea.Vert = isTrue(r.val(El::eastAsianLayout, "vert"));
    ea.VertCompress = isTrue(r.val(El::eastAsianLayout, "vertCompress"));
    p.editRare().EALayout = std::move(ea);
}

// The OpenType choices: ligatures, number forms and spacing, contextual alternates.
void applyOpenTypeFeatures(const RawRPr& r, RunProps& p) {
    if (r.has(El::ligatures))
        if (auto v = given(r.val(El::ligatures))) p.editRare().W14Ligatures = *v;
    if (r.has(El::numForm))
        if (auto v = given(r.val(El::numForm))) p.editRare().W14NumForm = *v;
    if (r.has(El::numSpacing))
        if (auto v = given(r.val(El::numSpacing))) p.editRare().W14NumSpacing = *v;
    if (r.has(El::cntxtAlts)) {
        std::string_view v = r.val(El::cntxtAlts);
        p.editRare().W14CntxtAlts = v.empty() ? std::string("true") : std::string(v);
    }
}

// The text effects: shadow, outline, fill, glow and reflection.
void applyTextEffects(const RawRPr& r, RunProps& p) {
    // w:shadow (the legacy toggle) and w14:shadow (the text effect) share the local name. The
    // w14 element carries no "val", so it is always on; <w:shadow w:val="0"/> turns an
    // inherited shadow off.
    if (r.has(El::shadow)) {
        if (r.toggleOn(El::shadow)) {
            std::string c = fillColor(r.node(El::shadow));
            p.editRare().W14ShadowColor = c.empty() ? "808080" : c;
        } else if (!p.rare().W14ShadowColor.empty()) {
            p.editRare().W14ShadowColor.clear();
        }
    }
    if (r.has(El::textOutline)) {
        std::string c = fillOrGradientColor(r.node(El::textOutline));
        RunRareProps& rare = p.editRare();
        rare.W14OutlineColor = c.empty() ? "000000" : c;
        if (auto w = xml::parseInt(r.val(El::textOutline, "w")))
            rare.W14OutlineWidthPt = static_cast<double>(*w) / 12700.0;
    }
    if (r.has(El::textFill))
        if (std::string c = fillOrGradientColor(r.node(El::textFill)); !c.empty())
            p.editRare().W14TextFillColor = std::move(c);
    if (r.has(El::glow)) {
        std::string c = fillColor(r.node(El::glow));
        RunRareProps& rare = p.editRare();
        rare.W14GlowColor = c.empty() ? "FFFF00" : c;
        if (auto rad = xml::parseInt(r.val(El::glow, "rad")))
            rare.W14GlowRadiusPt = static_cast<double>(*rad) / 12700.0;
        if (rare.W14GlowRadiusPt == 0) rare.W14GlowRadiusPt = 3;
    }
    if (r.has(El::reflection)) p.editRare().W14Reflection = true;
}

}  // namespace

RunProps rPrToProps(pugi::xml_node rPr, const RunProps& base, correctionNotes* notes) {
    RunProps p = base;
    const RawRPr r(rPr);
    applyToggles(r, p);
    applyMarks(r, p);
    applyMeasures(r, p, notes);
    applyColour(r, p);
    applyLegacyEffects(r, p);
    applyFitAndBorder(r, p);
    applyLanguageAndFonts(r, p);
    applyEastAsianLayout(r, p);
    applyOpenTypeFeatures(r, p);
    applyTextEffects(r, p);
    return p;
}

}  // namespace tessaro::docx
