/*
 * Checks how DrawingML fills and picture effects are read into model values. Each parsing test
 * turns a short XML snippet into a part with fragment, hands its root to one parse function and
 * compares the fields that come back; nothing is drawn. The expected numbers carry the unit
 * conversions: 60000 units to a degree, 100000 to a whole and 12700 EMU to a point. The tests
 * share only a constant theme map, so their order does not matter, and some pass an empty theme
 * instead.
 */
#include <gtest/gtest.h>

#include "docx/drawing/effects.h"
#include "docx/drawing/fills.h"
#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

// Maps a scheme colour name to six hex digits without a leading #. With this map a schemeClr
// resolves only if it names accent2.
const ThemeColors kTheme = {{"accent2", "ED7D31"}};

TEST(GradientFill, KindAngleAndStops) {
    // The kind follows whichever of lin and path comes last, but the angle outlives a later path:
    // 2700000 / 60000 = 45 is still reported for a radial gradient.
    struct Case {
        const char* name;
        std::string xml;
        const char* kind;
        double angle;
        // Position as a fraction, then colour. A pos of 100000 becomes 1 and a gs without pos
        // counts as 0. Stops stay in document order, here 1, 0, 0, so users of the list cannot
        // assume rising positions. Lower-case hex such as ff0000 comes back in upper case.
        std::vector<std::pair<double, std::string>> stops;
    } cases[] = {
        {"path then lin: the later decides",
         "<a:gradFill><a:path path=\"circle\"/><a:lin ang=\"2700000\"/></a:gradFill>", "linear",
         45, {}},
        {"lin then path", "<a:gradFill><a:lin ang=\"2700000\"/><a:path/></a:gradFill>", "radial",
         45, {}},
        {"stops in the order written, unsorted",
         "<a:gradFill><a:gsLst><a:gs pos=\"100000\"><a:srgbClr val=\"ff0000\"/></a:gs>"
         "<a:gs pos=\"0\"><a:schemeClr val=\"accent2\"/></a:gs><a:gs><a:prstClr val=\"blue\"/>"
         "</a:gs></a:gsLst><a:lin ang=\"5400000\" scaled=\"1\"/></a:gradFill>",
         "linear", 90, {{1, "FF0000"}, {0, "ED7D31"}, {0, "0000FF"}}},
        {"bad angle keeps 0", "<a:gradFill><a:lin ang=\"NaN\"/></a:gradFill>", "linear", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = fragment(c.xml);
        gradientSpec g = parseGradFillTheme(part->root(), kTheme);
        EXPECT_EQ(model::xmlName(g.kind), c.kind);
        EXPECT_DOUBLE_EQ(g.angle, c.angle);
        // Must be an ASSERT: the loop below runs over g.stops and indexes c.stops with the same i,
        // so a longer result would read past the expected vector.
        ASSERT_EQ(g.stops.size(), c.stops.size());
        for (std::size_t i = 0; i < g.stops.size(); ++i) {
            EXPECT_DOUBLE_EQ(g.stops[i].Pos, c.stops[i].first);
            EXPECT_EQ(g.stops[i].Color, c.stops[i].second);
            EXPECT_DOUBLE_EQ(g.stops[i].Alpha, 1);
        }
    }
}

// A scheme colour that cannot be resolved does not remove its stop. The position 50000 / 100000 =
// 0.5 is kept and only the colour is empty, so callers have to cope with an empty colour.
TEST(GradientFill, ThemeLessTwinLeavesSchemeStopsEmpty) {
    auto part = fragment("<a:gradFill><a:gsLst><a:gs pos=\"50000\"><a:schemeClr val=\"accent2\"/>"
                         "</a:gs></a:gsLst></a:gradFill>");
    gradientSpec g = parseGradFill(part->root());
    ASSERT_EQ(g.stops.size(), 1u);
    EXPECT_DOUBLE_EQ(g.stops[0].Pos, 0.5);
    EXPECT_EQ(g.stops[0].Color, "");
}

TEST(PatternFill, PresetColoursAndAverage) {
    struct Case {
        const char* xml;
        const char* preset;
        const char* fg;
        const char* bg;
        // With both colours present this is the mean of each channel, rounded down: (255 + 0) / 2
        // = 127, which is 7F. With only one colour present it is that colour, while the missing
        // one stays empty in its own field.
        const char* average;
    } cases[] = {
        {"<a:pattFill prst=\"pct50\"><a:fgClr><a:srgbClr val=\"C00000\"/></a:fgClr></a:pattFill>",
         "pct50", "C00000", "", "C00000"},
        {"<a:pattFill prst=\"dkDnDiag\"><a:fgClr><a:srgbClr val=\"FFFFFF\"/></a:fgClr>"
         "<a:bgClr><a:srgbClr val=\"000000\"/></a:bgClr></a:pattFill>",
         "dkDnDiag", "FFFFFF", "000000", "7F7F7F"},
        {"<a:pattFill><a:bgClr><a:schemeClr val=\"accent2\"/></a:bgClr></a:pattFill>", "", "",
         "ED7D31", "ED7D31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto part = fragment(c.xml);
        patternSpec p = parsePattFillSpec(part->root(), kTheme);
        EXPECT_EQ(p.preset, c.preset);
        EXPECT_EQ(p.fg, c.fg);
        EXPECT_EQ(p.bg, c.bg);
        EXPECT_EQ(p.average, c.average);
    }
    // A leading # is accepted on input and absent from the result. A colour with five digits or a
    // non-hex digit makes the whole average empty; the valid first colour is not used in its
    // place.
    EXPECT_EQ(averageHexColor("FF0000", "#0000FF"), "7F007F");
    EXPECT_EQ(averageHexColor("FF0000", "00FF0"), "");
    EXPECT_EQ(averageHexColor("FF0000", "GG0000"), "");
}

TEST(EffectList, ShadowsGlowSoftEdgeAndReflection) {
    // Repeated elements show which one wins. The first outerShdw keeps the outer slot against a
    // second one at 381000 / 12700 = 30 pt and against the prstShdw. For softEdge the first
    // readable radius counts: bad is skipped, 25400 gives 2 pt and 50800 is ignored.
    auto part = fragment(
        "<a:effectLst><a:glow rad=\"63500\"><a:schemeClr val=\"accent2\"><a:alpha val=\"40000\"/>"
        "</a:schemeClr></a:glow>"
        "<a:outerShdw blurRad=\"50800\" dist=\"38100\" dir=\"2700000\" algn=\"tl\">"
        "<a:prstClr val=\"black\"><a:alpha val=\"40000\"/></a:prstClr></a:outerShdw>"
        "<a:outerShdw dist=\"381000\"/><a:prstShdw prst=\"shdw1\" dist=\"12700\"/>"
        "<a:innerShdw dist=\"38100\"><a:srgbClr val=\"FF0000\"/></a:innerShdw>"
        "<a:softEdge rad=\"bad\"/><a:softEdge rad=\"25400\"/><a:softEdge rad=\"50800\"/>"
        "<a:reflection blurRad=\"6350\" stA=\"52000\" endA=\"x\" dist=\"12700\" "
        "fadeDir=\"5400000\"/><a:blur rad=\"1\"/></a:effectLst>");
    effectList fx = parseEffectListExt(part->root(), kTheme);
    ASSERT_TRUE(fx.outerShadow);
    // The distance is 38100 / 12700 = 3 pt and the direction 2700000 / 60000 = 45 degrees, so both
    // offsets are 3 * 0.70711 = 2.1213. The expected value is itself rounded, hence the tolerance.
    EXPECT_NEAR(fx.outerShadow->OffsetXPt, 2.1213, 1e-4);
    EXPECT_NEAR(fx.outerShadow->OffsetYPt, 2.1213, 1e-4);
    EXPECT_DOUBLE_EQ(fx.outerShadow->BlurPt, 4);
    EXPECT_EQ(fx.outerShadow->Color, "000000");
    EXPECT_DOUBLE_EQ(fx.outerShadow->Alpha, 0.4);  // the colour's alpha
    ASSERT_TRUE(fx.innerShadow);
    EXPECT_DOUBLE_EQ(fx.innerShadow->Alpha, 1);  // a colour without alpha is opaque
    EXPECT_DOUBLE_EQ(fx.innerShadow->OffsetXPt, 3);  // no direction: straight right
    EXPECT_DOUBLE_EQ(fx.innerShadow->OffsetYPt, 0);
    EXPECT_EQ(fx.innerShadow->Color, "FF0000");
    ASSERT_TRUE(fx.glow);
    EXPECT_DOUBLE_EQ(fx.glow->RadiusPt, 5);
    EXPECT_EQ(fx.glow->Color, "ED7D31");
    EXPECT_DOUBLE_EQ(fx.softEdgePt, 2);
    ASSERT_TRUE(fx.reflection);
    EXPECT_DOUBLE_EQ(fx.reflection->BlurPt, 0.5);
    EXPECT_DOUBLE_EQ(fx.reflection->StartA, 0.52);
    // An endA that is not a number ends up as 0 without spoiling the other attributes of the
    // reflection.
    EXPECT_DOUBLE_EQ(fx.reflection->EndA, 0);
    EXPECT_DOUBLE_EQ(fx.reflection->DistPt, 1);
    EXPECT_DOUBLE_EQ(fx.reflection->FadeDirDg, 90);
}

TEST(EffectList, DefaultsOfGlowAndReflection) {
    auto part = fragment("<a:effectLst><a:glow/><a:reflection/><a:prstShdw dist=\"12700\"/>"
                         "</a:effectLst>");
    effectList fx = parseEffectListExt(part->root(), {});
    ASSERT_TRUE(fx.glow);
    // Without a colour child the glow is opaque yellow, and a reflection without stA starts at
    // half opacity.
    EXPECT_EQ(fx.glow->Color, "FFFF00");
    EXPECT_DOUBLE_EQ(fx.glow->Alpha, 1);
    ASSERT_TRUE(fx.reflection);
    EXPECT_DOUBLE_EQ(fx.reflection->StartA, 0.5);
    EXPECT_DOUBLE_EQ(fx.reflection->EndA, 0);
    ASSERT_TRUE(fx.outerShadow);  // a preset shadow fills the outer slot
    EXPECT_DOUBLE_EQ(fx.outerShadow->OffsetXPt, 1);
    EXPECT_FALSE(fx.innerShadow);
}

// Joins the kinds with commas, so one string comparison reveals a wrong order, a repeat and a lost
// entry alike.
std::string effectsText(const std::vector<model::ImageEffect>& effects) {
    std::string s;
    for (const auto& e : effects) {
        if (!s.empty()) s += ",";
        s += e.Kind;
    }
    return s;
}

TEST(BlipEffects, KindsInDocumentOrderWithParameters) {
    // Repeats are kept as separate entries. The first alphaModFix and the first biLevel carry no
    // attribute, which exposes their defaults, and the second of each carries a value.
    auto part = fragment(
        "<a:blip r:embed=\"rId1\"><a:grayscl/>"
        "<a:duotone><a:prstClr val=\"black\"/><a:srgbClr val=\"d9c3a5\"><a:tint val=\"50000\"/>"
        "</a:srgbClr><a:srgbClr val=\"FF0000\"/></a:duotone>"
        "<a:lum bright=\"70000\" contrast=\"-70000\"/>"
        "<a:alphaModFix/><a:biLevel/><a:alphaModFix amt=\"35000\"/><a:biLevel thresh=\"25000\"/>"
        "<a:hsl hue=\"5400000\" sat=\"50000\" lum=\"-10000\"/><a:blur rad=\"127000\"/>"
        "<a:tint amt=\"40000\"/><a:shade amt=\"20000\"/><a:alphaInv/>"
        "<a:clrChange><a:clrFrom><a:srgbClr val=\"FFFFFF\"/></a:clrFrom>"
        "<a:clrTo><a:srgbClr val=\"FFFFFF\"><a:alpha val=\"0\"/></a:srgbClr></a:clrTo>"
        "</a:clrChange>"
        "<a:clrRepl><a:srgbClr val=\"000000\"><a:shade val=\"1000\"/></a:srgbClr></a:clrRepl>"
        "<a:extLst><a:ext uri=\"{96DAC541-7B7A-43D3-8B79-37D633B846F1}\">"
        "<asvg:svgBlip xmlns:asvg=\"s\"/><asvg:svgBlip xmlns:asvg=\"s\" r:embed=\"rId7\"/>"
        "<asvg:svgBlip xmlns:asvg=\"s\" r:embed=\"rId8\"/></a:ext></a:extLst></a:blip>");
    blipEffects fx = parseBlipEffects(part->root(), {});
    EXPECT_EQ(effectsText(fx.effects),
              "grayscl,duotone,lum,alphaModFix,biLevel,alphaModFix,biLevel,hsl,blur,tint,shade,"
              "alphaInv,clrChange,shade");
    // The first svgBlip has no r:embed and is passed over; the next one supplies the id and the
    // third no longer changes it. Their prefix is bound to the namespace s, so recognition does
    // not hang on a particular namespace URI.
    EXPECT_EQ(fx.svgImageID, "rId7");
    // Stops the test before the fixed indices below, which go up to 13, could run past the end.
    ASSERT_EQ(fx.effects.size(), 14u);
    const auto& e = fx.effects;
    EXPECT_EQ(e[1].FgHex, "000000");
    // A tint of 50000 moves each channel halfway to 255: D9 is 217, and (217 + 255) / 2 = 236 =
    // EC. This tint is folded into the colour and does not appear in the list of kinds.
    EXPECT_EQ(e[1].BgHex, "ECE1D2");  // only the first two colours count
    EXPECT_DOUBLE_EQ(e[2].Bright, 0.7);
    EXPECT_DOUBLE_EQ(e[2].Contrast, -0.7);
    // Amount is a percentage, so a missing amt means 100 and 35000 becomes 35. Bright, Contrast,
    // Threshold, Saturation and Lum are fractions instead.
    EXPECT_DOUBLE_EQ(e[3].Amount, 100);
    EXPECT_DOUBLE_EQ(e[4].Threshold, 0.5);
    EXPECT_DOUBLE_EQ(e[5].Amount, 35);
    EXPECT_DOUBLE_EQ(e[6].Threshold, 0.25);
    EXPECT_DOUBLE_EQ(e[7].HueDeg, 90);
    EXPECT_DOUBLE_EQ(e[7].Saturation, 0.5);
    EXPECT_DOUBLE_EQ(e[7].Lum, -0.1);
    // The radius is divided like a length in points: 127000 / 12700 = 10.
    EXPECT_DOUBLE_EQ(e[8].BlurRadiusPx, 10);
    EXPECT_DOUBLE_EQ(e[9].Amount, 40);
    EXPECT_DOUBLE_EQ(e[10].Amount, 20);
    EXPECT_EQ(e[12].FgHex, "FFFFFF");
    // The target colour has alpha 0 in the XML, but the hex holds only its RGB, so source and
    // target look equal here.
    EXPECT_EQ(e[12].BgHex, "FFFFFF");
    // A modifier inside an effect that is not read still counts, without parameters: its
    // val is no amt.
    EXPECT_DOUBLE_EQ(e[13].Amount, 0);
}

TEST(BlipEffects, DuotoneWithOneColourGetsWhite) {
    auto part = fragment("<a:blip><a:duotone><a:prstClr val=\"black\"/></a:duotone></a:blip>");
    blipEffects fx = parseBlipEffects(part->root(), {});
    ASSERT_EQ(fx.effects.size(), 1u);
    EXPECT_EQ(fx.effects[0].FgHex, "000000");
    EXPECT_EQ(fx.effects[0].BgHex, "FFFFFF");
    EXPECT_EQ(fx.svgImageID, "");
}

}  // namespace
}  // namespace tessaro::docx
