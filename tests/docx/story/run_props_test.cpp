/*
 * Tests how run formatting is built up: rPrToProps reads the children of a w:rPr over a base, and
 * MergeRunProps stacks one set of properties on another. The first group feeds XML snippets over a
 * filled base to show which inputs override it, which keep it and how units are converted. The
 * second group checks that a merge adds without clearing, and that the separately held record of
 * rare properties is shared or merged correctly. The last test chains both functions in the order
 * of the formatting layers.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

// Without a base the properties are read over a default RunProps, so the result shows only what
// the XML itself sets. The third argument of rPrToProps is null throughout these tests.
RunProps fromRPr(const std::string& children, const RunProps& base = {}) {
    auto x = fragment("<w:rPr>" + children + "</w:rPr>");
    return rPrToProps(x->root(), base, nullptr);
}

TEST(RPrToProps, AppliesEachPropertyOverTheBase) {
    // The base is filled with values that differ from the defaults, so that a kept value can be
    // told from a reset one. Bold has to start as true, for instance, for w:val="0" to show an
    // effect.
    RunProps styled;  // what a paragraph style might have given
    styled.Bold = true;
    styled.Underline = true;
    styled.UnderlineStyle = model::UnderlineStyle::Double;
    styled.FontSize = 12;
    styled.CharacterScale = 0.9;
    styled.ThemeFontRole = "majorAscii";
    styled.Lang = {"en-US", "ja-JP", "ar-SA"};
    // Less common properties live in a record of their own, written through editRare() and read
    // through rare().
    styled.editRare().TextBorder = {model::BorderStyle::Single, 1, "FF0000", ""};
    styled.editRare().W14ShadowColor = "123456";

    struct Case {
        const char* name;
        const char* rPr;
        std::function<void(const RunProps&)> check;
    };
    // Each check looks only at the properties its case is about. Plain numbers show the units: a
    // size of 21 half-points is 10.5 points, and a scale of 150 percent is 1.5. Zero, negative or
    // unparsable values are ignored, so the base's 0.9 or 12 stays.
    const Case cases[] = {
        {"b off with 0", R"(<w:b w:val="0"/>)", [](auto& p) { EXPECT_FALSE(p.Bold); }},
        {"b off with false", R"(<w:b w:val="false"/>)", [](auto& p) { EXPECT_FALSE(p.Bold); }},
        {"b off with on (toggles know only 1 and true)", R"(<w:b w:val="on"/>)",
         [](auto& p) { EXPECT_FALSE(p.Bold); }},
        {"i on without val", R"(<w:i/>)", [](auto& p) { EXPECT_TRUE(p.Italic); }},
        {"i on with 1", R"(<w:i w:val="1"/>)", [](auto& p) { EXPECT_TRUE(p.Italic); }},
        {"size in half-points", R"(<w:sz w:val="21"/>)",
         [](auto& p) { EXPECT_EQ(p.FontSize, 10.5); }},
        {"unparsable size keeps the base", R"(<w:sz w:val="abc"/>)",
         [](auto& p) { EXPECT_EQ(p.FontSize, 12); }},
        {"underline none keeps the inherited one", R"(<w:u w:val="none"/>)",
         [](auto& p) {
             // "none" does not switch an underline off here. Both the flag and the style of the
             // base survive.
             EXPECT_TRUE(p.Underline);
             EXPECT_EQ(p.UnderlineStyle, model::UnderlineStyle::Double);
         }},
        {"theme colour with shade", R"(<w:color w:val="auto" w:themeColor="accent1" w:themeShade="BF"/>)",
         [](auto& p) {
             // The colour "auto" is stored as an empty string, while the theme colour beside it is
             // kept by name.
             EXPECT_EQ(p.Color, "");
             EXPECT_EQ(p.ThemeColor, "accent1");
             // The shade is a hexadecimal byte taken as a fraction of 255: BF is 191, so LumMod is
             // about 0.749.
             EXPECT_NEAR(p.LumMod, 191.0 / 255.0, 1e-12);
         }},
        {"theme tint", R"(<w:color w:val="1F3864" w:themeColor="accent5" w:themeTint="99"/>)",
         [](auto& p) {
             EXPECT_EQ(p.Color, "1F3864");
             // A tint is stored as its distance from full: 99 is 153, 153 / 255 is 0.6, and 1 -
             // 0.6 gives 0.4.
             EXPECT_NEAR(p.LumOff, 0.4, 1e-12);
             EXPECT_EQ(p.LumMod, 0);
         }},
        {"shade that is no byte", R"(<w:color w:themeShade="1FF"/><w:color w:themeTint="G0"/>)",
         [](auto& p) {
             // 1FF is 511 and does not fit a byte, and G0 is not hexadecimal. Both are dropped,
             // which leaves 0, the value for no modification.
             EXPECT_EQ(p.LumMod, 0);
             EXPECT_EQ(p.LumOff, 0);
         }},
        {"a repeated element overrides only what it writes",
         R"(<w:color w:val="FF0000"/><w:color w:themeColor="accent2"/>)",
         [](auto& p) {
             // The second w:color has no w:val, so it adds its theme colour without wiping the
             // FF0000 read before it.
             EXPECT_EQ(p.Color, "FF0000");
             EXPECT_EQ(p.ThemeColor, "accent2");
         }},
        {"zero scale", R"(<w:w w:val="0"/>)", [](auto& p) { EXPECT_EQ(p.CharacterScale, 0.9); }},
        {"negative scale", R"(<w:w w:val="-50"/>)",
         [](auto& p) { EXPECT_EQ(p.CharacterScale, 0.9); }},
        {"scale", R"(<w:w w:val="150"/>)", [](auto& p) { EXPECT_EQ(p.CharacterScale, 1.5); }},
        {"east Asian font first", R"(<w:rFonts w:ascii="Arial" w:eastAsia="MS Mincho"/>)",
         [](auto& p) { EXPECT_EQ(p.FontFamily, "MS Mincho"); }},
        {"theme font role", R"(<w:rFonts w:asciiTheme="minorHAnsi"/>)",
         [](auto& p) { EXPECT_EQ(p.ThemeFontRole, "minorAscii"); }},
        {"complex-script theme font clears the role", R"(<w:rFonts w:asciiTheme="minorBidi"/>)",
         [](auto& p) { EXPECT_EQ(p.ThemeFontRole, ""); }},
        {"lang replaced whole", R"(<w:lang w:val="de-DE"/>)",
         [](auto& p) {
             EXPECT_EQ(p.Lang.Latin, "de-DE");
             // The base had "ja-JP" and "ar-SA" here. Unlike w:color, a w:lang element resets the
             // parts it does not mention.
             EXPECT_EQ(p.Lang.EastAsia, "");
             EXPECT_EQ(p.Lang.Bidi, "");
         }},
        {"border none keeps the base", R"(<w:bdr w:val="none"/>)",
         [](auto& p) { EXPECT_EQ(p.rare().TextBorder.Style, model::BorderStyle::Single); }},
        {"border without size", R"(<w:bdr w:val="dotted" w:color="auto"/>)",
         [](auto& p) {
             EXPECT_EQ(p.rare().TextBorder.Style, model::BorderStyle::Dotted);
             // The size is 0 and not the base's 1, so a border that is read replaces the whole
             // edge, not single fields of it. Sizes come in eighths of a point, so the next case
             // turns 4 into 0.5.
             EXPECT_EQ(p.rare().TextBorder.Sz, 0);
             EXPECT_EQ(p.rare().TextBorder.Color, "auto");
         }},
        {"border in eighths", R"(<w:bdr w:val="single" w:sz="4"/>)",
         [](auto& p) { EXPECT_EQ(p.rare().TextBorder.Sz, 0.5); }},
        {"glow defaults", R"(<w14:glow/>)",
         [](auto& p) {
             // An empty glow element still switches the effect on, with this fallback colour and
             // radius.
             EXPECT_EQ(p.rare().W14GlowColor, "FFFF00");
             EXPECT_EQ(p.rare().W14GlowRadiusPt, 3);
         }},
        {"glow with radius and colour",
         R"(<w14:glow w14:rad="63500"><w14:solidFill><w14:srgbClr w14:val="#a0b0c0"/></w14:solidFill></w14:glow>)",
         [](auto& p) {
             // The leading "#" is removed and the digits are put in upper case. The radius is in
             // EMU, 12700 to the point, so 63500 becomes 5.
             EXPECT_EQ(p.rare().W14GlowColor, "A0B0C0");
             EXPECT_EQ(p.rare().W14GlowRadiusPt, 5);
         }},
        {"legacy shadow", R"(<w:shadow/>)", [](auto& p) { EXPECT_EQ(p.rare().W14ShadowColor, "808080"); }},
        {"shadow turned off", R"(<w:shadow w:val="0"/>)",
         [](auto& p) { EXPECT_EQ(p.rare().W14ShadowColor, ""); }},
        {"text outline from the first gradient stop with a colour",
         R"(<w14:textOutline w14:w="25400"><w14:gradFill><w14:gsLst><w14:gs w14:pos="0"><w14:schemeClr w14:val="accent1"/></w14:gs>)"
         R"(<w14:gs w14:pos="1"><w14:srgbClr w14:val="00ff00"/></w14:gs></w14:gsLst></w14:gradFill></w14:textOutline>)",
         [](auto& p) {
             // The stop at position 0 has only a scheme colour, which gives no RGB value here, so
             // the search goes on to the second stop. The width is in EMU too: 25400 / 12700 is 2.
             EXPECT_EQ(p.rare().W14OutlineColor, "00FF00");
             EXPECT_EQ(p.rare().W14OutlineWidthPt, 2);
         }},
        {"text fill with a theme colour gives none", R"(<w14:textFill><w14:solidFill><w14:schemeClr w14:val="accent1"/></w14:solidFill></w14:textFill>)",
         [](auto& p) { EXPECT_EQ(p.rare().W14TextFillColor, ""); }},
        {"fit text needs a width", R"(<w:fitText w:id="7"/>)",
         [](auto& p) {
             // The id 7 is in the XML but is not kept, since without a width the element is
             // ignored as a whole.
             EXPECT_EQ(p.rare().FitTextID, 0);
             EXPECT_EQ(p.rare().FitTextWidthPt, 0);
         }},
        {"fit text", R"(<w:fitText w:val="1440" w:id="7"/>)",
         [](auto& p) {
             EXPECT_EQ(p.rare().FitTextID, 7);
             // The width is in twentieths of a point: 1440 / 20 is 72.
             EXPECT_EQ(p.rare().FitTextWidthPt, 72);
         }},
        {"the later text effect wins", R"(<w:outline/><w:emboss/>)",
         [](auto& p) { EXPECT_EQ(p.rare().TextEffect, model::TextEffect::Outline); }},
        {"vanish by either element", R"(<w:vanish w:val="0"/><w:specVanish/>)",
         [](auto& p) { EXPECT_TRUE(p.Vanish); }},
        {"a repeated vertAlign without val keeps the earlier value", R"(<w:vertAlign w:val="superscript"/><w:vertAlign/>)",
         [](auto& p) { EXPECT_EQ(p.VertAlign, model::VertAlign::Superscript); }},
        {"position, spacing and kerning", R"(<w:position w:val="-3"/><w:spacing w:val="30"/><w:kern w:val="28"/>)",
         [](auto& p) {
             // Three units meet here. Position and kerning are in half-points, so -3 gives -1.5
             // and 28 gives 14, while spacing is in twentieths of a point, so 30 gives 1.5.
             EXPECT_EQ(p.PositionPt, -1.5);
             EXPECT_EQ(p.LetterSpacingPt, 1.5);
             EXPECT_EQ(p.KernThresholdPt, 14);
         }},
        {"east Asian layout", R"(<w:eastAsianLayout w:combine="1" w:combineBrackets="round" w:vert="on"/>)",
         [](auto& p) {
             // The layout is optional and is dereferenced below, so the check has to stop here
             // when it is absent.
             ASSERT_TRUE(p.rare().EALayout);
             EXPECT_TRUE(p.rare().EALayout->Combine);
             EXPECT_EQ(p.rare().EALayout->CombineBrackets, "round");
             // "on" reads as false, by the same rule as for the bold toggle above.
             EXPECT_FALSE(p.rare().EALayout->Vert);
         }},
        {"highlight none and shading auto change nothing", R"(<w:highlight w:val="none"/><w:shd w:fill="auto"/>)",
         [](auto& p) {
             EXPECT_EQ(p.rare().Highlight, "");
             EXPECT_EQ(p.rare().Shading, "");
         }},
        {"contextual alternates default to true", R"(<w14:cntxtAlts/>)",
         [](auto& p) { EXPECT_EQ(p.rare().W14CntxtAlts, "true"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base is passed by const reference and the result is a new object, so no case sees
        // the changes of an earlier one.
        c.check(fromRPr(c.rPr, styled));
    }
}

// Unlike other texts, w:vertAlign is taken whatever its value, so one without "val" empties
// the base's.
TEST(RPrToProps, VertAlignWithoutValEmptiesTheBase) {
    RunProps base;
    base.VertAlign = model::VertAlign::Subscript;
    // The element stands alone here. When an earlier w:vertAlign in the same w:rPr has given a
    // value, one without "val" leaves that value in place, as the table above shows.
    EXPECT_EQ(fromRPr("<w:vertAlign/>", base).VertAlign, model::VertAlign::Unset);
}

// The names of the enumerated run properties, each read over a superscript, double-underlined
// base with a dot emphasis: a name not known reads as what the run is then drawn as (a single
// underline, the baseline, a dot), and "none" as no value, which keeps the base's.
TEST(RPrToProps, EnumeratedNamesReadAsValues) {
    RunProps base;
    base.Underline = true;
    base.UnderlineStyle = model::UnderlineStyle::Double;
    base.VertAlign = model::VertAlign::Superscript;
    base.editRare().Em = model::EmphasisMark::Dot;

    // An empty val is written as w:val="", so these rows test an attribute that is present but
    // empty, not a missing one.
    const auto read = [&base](const std::string& el, const std::string& val) {
        return fromRPr("<w:" + el + R"( w:val=")" + val + R"("/>)", base);
    };
    using U = model::UnderlineStyle;
    // Names are matched by exact case: "Dash" is not known and falls back to Single, while "dash"
    // is found. The last two rows give Double because the base's style is kept.
    const struct {
        const char* val;
        U style;
    } underlines[] = {
        {"single", U::Single},   {"words", U::Words},
        {"thick", U::Thick},     {"dottedHeavy", U::DottedHeavy},
        {"dash", U::Dash},       {"dashLongHeavy", U::DashLongHeavy},
        {"dotDash", U::DotDash}, {"dashDotDotHeavy", U::DashDotDotHeavy},
        {"wavyDouble", U::WavyDouble}, {"Dash", U::Single},
        {"none", U::Double},     {"", U::Double},
    };
    for (const auto& c : underlines) {
        SCOPED_TRACE(std::string("u ") + c.val);
        EXPECT_EQ(read("u", c.val).UnderlineStyle, c.style);
    }

    using V = model::VertAlign;
    // An empty value clears the base's superscript to Unset, where an empty underline value leaves
    // its base alone. Baseline is a value of its own and differs from Unset.
    const struct {
        const char* val;
        V align;
    } aligns[] = {{"superscript", V::Superscript}, {"subscript", V::Subscript},
                  {"baseline", V::Baseline},       {"raised", V::Baseline},
                  {"", V::Unset}};
    for (const auto& c : aligns) {
        SCOPED_TRACE(std::string("vertAlign ") + c.val);
        EXPECT_EQ(read("vertAlign", c.val).VertAlign, c.align);
    }

    using E = model::EmphasisMark;
    const struct {
        const char* val;
        E mark;
    } marks[] = {{"comma", E::Comma}, {"circle", E::Circle}, {"underDot", E::UnderDot},
                 {"star", E::Dot},    {"none", E::Dot}};
    for (const auto& c : marks) {
        SCOPED_TRACE(std::string("em ") + c.val);
        EXPECT_EQ(read("em", c.val).rare().Em, c.mark);
    }

    using A = model::AnimationEffect;
    // The base sets no effect, so an unknown name and "none" both end as None.
    const struct {
        const char* val;
        A effect;
    } effects[] = {{"blinkBackground", A::BlinkBackground}, {"antsRed", A::AntsRed},
                   {"sparkle", A::Sparkle}, {"glow", A::None}, {"none", A::None}};
    for (const auto& c : effects) {
        SCOPED_TRACE(std::string("effect ") + c.val);
        EXPECT_EQ(read("effect", c.val).rare().AnimationEffect, c.effect);
    }
}

// A merge treats false, zero and empty fields of the overlay as not given. The overlay's Bold is
// false and its FontSize unset, yet the result is bold at size 12. Lang is merged part by part, so
// "en-US" and "zh-CN" end up side by side.
TEST(MergeRunProps, OverlayAddsButNeverClears) {
    RunProps base;
    base.Bold = true;
    base.FontSize = 12;
    base.Color = "0000FF";
    base.Lang.Latin = "en-US";
    base.editRare().TextBorder = {model::BorderStyle::Single, 0.5, "", ""};
    RunProps overlay;
    overlay.Italic = true;
    overlay.Lang.EastAsia = "zh-CN";
    overlay.Color = "FF0000";
    overlay.UnderlineStyle = model::UnderlineStyle::Wave;  // taken independently of Underline
    // Kept as a separate value so that the merged layout can be compared as a whole.
    const EALayoutInfo ea{true, "round", false, false};
    overlay.editRare().EALayout = ea;

    RunProps m = MergeRunProps(base, overlay);
    EXPECT_TRUE(m.Bold);
    EXPECT_TRUE(m.Italic);
    EXPECT_EQ(m.FontSize, 12);
    EXPECT_EQ(m.Color, "FF0000");
    EXPECT_EQ(m.Lang.Latin, "en-US");
    EXPECT_EQ(m.Lang.EastAsia, "zh-CN");
    EXPECT_EQ(m.rare().TextBorder.Style, model::BorderStyle::Single);
    // The style is Wave although Underline is false, so a reader of merged properties must test
    // the flag and not infer it from the style.
    EXPECT_FALSE(m.Underline);
    EXPECT_EQ(m.UnderlineStyle, model::UnderlineStyle::Wave);
    EXPECT_EQ(m.rare().EALayout, ea);

    // an explicit "none" replaces the edge
    overlay.editRare().TextBorder = {model::BorderStyle::None, 0, "", ""};
    // None counts as a value in a merge, unlike Unset, which keeps the base's edge. This differs
    // from reading w:bdr with "none", which leaves the base's border in place.
    EXPECT_EQ(MergeRunProps(base, overlay).rare().TextBorder.Style, model::BorderStyle::None);
}

// Rare formatting merges as the rest does whichever side holds a record of it, and a side
// without one leaves the other's record shared, not copied.
TEST(MergeRunProps, RareFormattingFromEitherSide) {
    // Three inputs: one that never touched its rare record, one with shading only, and one with
    // shading and a border. They are reused by several cases, so a merge that wrote into an input
    // would disturb the later ones.
    RunProps none;
    RunProps shaded;
    shaded.editRare().Shading = "FFFF00";
    RunProps bordered;
    bordered.editRare().Shading = "00FF00";
    bordered.editRare().TextBorder = {model::BorderStyle::Single, 1, "", ""};

    struct Case {
        const char* name;
        // The inputs are held by reference and not copied, so record sharing is tested against the
        // objects themselves. They have to outlive the table.
        const RunProps& base;
        const RunProps& overlay;
        const char* shading;
        model::BorderStyle border;
        const RunProps* sharesRecordWith;  // null: a merged record of its own
    };
    const Case cases[] = {
        {"neither", none, none, "", model::BorderStyle::Unset, &none},
        {"base only", shaded, none, "FFFF00", model::BorderStyle::Unset, &shaded},
        {"overlay only", none, shaded, "FFFF00", model::BorderStyle::Unset, &shaded},
        {"both, the overlay's shading wins", shaded, bordered, "00FF00", model::BorderStyle::Single,
         nullptr},
        {"both, the base's border stays", bordered, shaded, "FFFF00", model::BorderStyle::Single,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunProps m = MergeRunProps(c.base, c.overlay);
        EXPECT_EQ(m.rare().Shading, c.shading);
        EXPECT_EQ(m.rare().TextBorder.Style, c.border);
        if (c.sharesRecordWith) {
            // This covers the "neither" case as well: two properties without a rare record are
            // expected to count as sharing.
            EXPECT_TRUE(m.rareRecord().sharedWith(c.sharesRecordWith->rareRecord()));
        } else {
            // When both sides hold a record, the result needs one of its own. Writing into either
            // shared record would change the formatting of every RunProps that holds it.
            EXPECT_FALSE(m.rareRecord().sharedWith(c.base.rareRecord()));
            EXPECT_FALSE(m.rareRecord().sharedWith(c.overlay.rareRecord()));
        }
    }
    // Neither input changed.
    EXPECT_EQ(shaded.rare().Shading, "FFFF00");
    EXPECT_EQ(bordered.rare().Shading, "00FF00");
    // In one case above, this input was merged with the bordered one. An edge found here would
    // mean that the merge had written into the shared record.
    EXPECT_FALSE(shaded.rare().TextBorder.Has());
}

// The layers a run goes through: document defaults, paragraph style, character style, own
// properties (each an rPr read with rPrToProps, stacked with MergeRunProps).
TEST(MergeRunProps, LayersStackInOrder) {
    // The colour shows the order of the layers: 111111 from the defaults, then 0000FF from the
    // paragraph style, then FF0000 from the character style. The size is set only here, so its 22
    // half-points come through every layer as 11.
    RunProps defaults = fromRPr(R"(<w:sz w:val="22"/><w:color w:val="111111"/>)");
    RunProps paraStyle = fromRPr(R"(<w:b/><w:color w:val="0000FF"/>)");
    RunProps charStyle = fromRPr(R"(<w:color w:val="FF0000"/><w:i/>)");
    RunProps base = MergeRunProps(defaults, paraStyle);
    // The run's own w:rPr is read directly over the merged styles and not merged as one more
    // overlay. A merge cannot clear a flag, so the bold from the paragraph style would survive the
    // run's w:val="0".
    RunProps run = fromRPr(R"(<w:b w:val="0"/>)", MergeRunProps(base, charStyle));
    EXPECT_EQ(run.FontSize, 11);
    EXPECT_EQ(run.Color, "FF0000");
    EXPECT_TRUE(run.Italic);
    EXPECT_FALSE(run.Bold);  // the run's own toggle turns the style's bold off
}

}  // namespace
}  // namespace tessaro::docx
