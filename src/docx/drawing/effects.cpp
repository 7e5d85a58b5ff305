/*
 * Turns DrawingML effect markup into model records. A shape's effect list is read from its direct
 * children, while a picture's blip is searched recursively, since its effects may sit inside
 * wrapper elements. Numbers pass through scaled, which leaves the field alone when the attribute
 * does not parse, so a default has to be assigned before that call. Colours are resolved against
 * the theme the caller hands down, and results collect in a record that the entry function owns
 * and passes by reference through the recursion.
 */
#include "docx/drawing/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

constexpr double kEmuPerPoint = 12700;

// A numeric attribute divided by `scale` into `field`, left alone when it does not parse.
void scaled(pugi::xml_node el, std::string_view name, double scale, double& field) {
    if (auto v = xml::floatAttr(el, name)) field = *v / scale;
}

// Expects a name that isImageEffect accepts. Names without a branch here, grayscl and alphaInv,
// come back with only Kind set, so an effect that has parameters needs an entry in both functions.
model::ImageEffect effectOf(pugi::xml_node el, std::string_view name, const ThemeColors& theme) {
    model::ImageEffect e;
    e.Kind = name;
    if (name == "hsl") {
        // Angles are in 60000ths of a degree and fractions in 100000ths: hue 5400000 gives 90 and
        // sat 50000 gives 0.5.
        scaled(el, "hue", 60000, e.HueDeg);
        scaled(el, "sat", 100000, e.Saturation);
        scaled(el, "lum", 100000, e.Lum);
    } else if (name == "lum") {
        scaled(el, "bright", 100000, e.Bright);
        scaled(el, "contrast", 100000, e.Contrast);
    } else if (name == "blur") {
        scaled(el, "rad", kEmuPerPoint, e.BlurRadiusPx);
    } else if (name == "tint" || name == "shade") {
        // Amount is a percentage, not a fraction: amt 40000 gives 40.
        scaled(el, "amt", 1000, e.Amount);
    } else if (name == "biLevel") {
        // Assigned before scaled so that a missing or malformed thresh keeps one half; thresh
        // 25000 replaces it with 0.25.
        e.Threshold = 0.5;
        scaled(el, "thresh", 100000, e.Threshold);
    } else if (name == "duotone") {
        std::vector<std::string> colors = drainColorListUntilEnd(el, 2, theme);
        if (!colors.empty()) e.FgHex = colors[0];
        // With fewer than two colours found the second one is white, so a single colour still
        // yields a pair.
        e.BgHex = colors.size() >= 2 ? colors[1] : "FFFFFF";
    } else if (name == "clrChange") {
        std::tie(e.FgHex, e.BgHex) = drainClrChangeFromTo(el, theme);
    } else if (name == "alphaModFix") {
        // A missing amt means full opacity, 100 percent, so this has to precede the read.
        e.Amount = 100;
        scaled(el, "amt", 1000, e.Amount);
    }
    return e;
}

bool isImageEffect(std::string_view name) {
    return name == "hsl" || name == "lum" || name == "blur" || name == "tint" ||
           name == "shade" || name == "grayscl" || name == "biLevel" || name == "duotone" ||
           name == "alphaInv" || name == "clrChange" || name == "alphaModFix";
}

// Descends through every element it does not recognise but stops at an effect, so a tint that
// modifies a colour inside a duotone does not become an entry of its own.
void walkBlip(pugi::xml_node el, const ThemeColors& theme, blipEffects& out) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (isImageEffect(name)) {
            out.effects.push_back(effectOf(c, name, theme));
        } else if (name == "svgBlip") {
            // An svgBlip with an empty or absent embed leaves the id empty, so a later one can
            // still supply it.
            if (out.svgImageID.empty()) out.svgImageID = xml::attrValue(c, "embed");
        } else {
            walkBlip(c, theme, out);
        }
    }
}

// The limit counts the whole subtree, because `out` is shared by all levels of the recursion. Once
// it is full the walk goes on but adds nothing.
void drainColors(pugi::xml_node el, std::size_t maxColors, const ThemeColors& theme,
                 std::vector<std::string>& out) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        if (out.size() < maxColors) {
            if (auto v = colorLeafValue(c, theme)) {
                out.push_back(model::ApplyColorMods(*v, readColorMods(c)));
                // A colour that was taken is not descended into; its children have already been
                // applied as modifiers.
                continue;
            }
        }
        drainColors(c, maxColors, theme, out);
    }
}

// Each match overwrites the earlier one, even with an empty result, and is not searched for
// further pairs.
void drainFromTo(pugi::xml_node el, const ThemeColors& theme,
                 std::pair<std::string, std::string>& out) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        if (xml::is(c, "clrFrom"))
            out.first = ScanColor(c, theme);
        else if (xml::is(c, "clrTo"))
            out.second = ScanColor(c, theme);
        else
            drainFromTo(c, theme, out);
    }
}

}  // namespace

model::ShadowEffect parseShadowElem(pugi::xml_node shadow, const ThemeColors& theme) {
    model::ShadowEffect s;
    s.Color = "000000";
    s.Alpha = 1;
    scaled(shadow, "blurRad", kEmuPerPoint, s.BlurPt);
    double dist = 0, dirDeg = 0;
    scaled(shadow, "dist", kEmuPerPoint, dist);
    scaled(shadow, "dir", 60000, dirDeg);
    // Polar to Cartesian, with y growing down the page: dist 38100 and dir 5400000 are 3 pt at 90
    // degrees, which gives an offset of about (0, 3).
    double dir = dirDeg * std::numbers::pi / 180;
    s.OffsetXPt = std::cos(dir) * dist;
    s.OffsetYPt = std::sin(dir) * dist;
    // Black from above stays unless a colour is found.
    if (std::string color = ScanColor(shadow, theme); !color.empty()) s.Color = std::move(color);
    // Shadows are nearly always written translucent (black at 35 to 60 percent): the colour's
    // alpha is the shadow's opacity, which the drawer imitates by blending over white.
    if (const rawColor raw = scanColorRaw(shadow, theme); raw.found && raw.mods.alpha > 0)
        s.Alpha = std::min(raw.mods.alpha, 1.0);
    return s;
}

// A filled optional marks its kind as taken, so later duplicates are skipped. Outer and preset
// shadows share one slot, and whichever comes first wins.
effectList parseEffectListExt(pugi::xml_node effectLst, const ThemeColors& theme) {
    effectList out;
    for (pugi::xml_node c : effectLst.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "outerShdw" || name == "prstShdw") {
            if (!out.outerShadow) out.outerShadow = parseShadowElem(c, theme);
        } else if (name == "innerShdw") {
            if (!out.innerShadow) out.innerShadow = parseShadowElem(c, theme);
        } else if (name == "glow") {
            if (out.glow) continue;
            model::GlowEffect g;
            g.Alpha = 1;
            g.Color = "FFFF00";
            scaled(c, "rad", kEmuPerPoint, g.RadiusPt);
            if (std::string color = ScanColor(c, theme); !color.empty()) g.Color = std::move(color);
            out.glow = std::move(g);
        } else if (name == "softEdge") {
            // Zero doubles as the mark for not yet read, so a radius of 0 or one that does not
            // parse leaves the field open to the next softEdge.
            if (out.softEdgePt == 0) scaled(c, "rad", kEmuPerPoint, out.softEdgePt);
        } else if (name == "reflection") {
            if (out.reflection) continue;
            model::ReflectionEffect r;
            // These two opacities stand only when the attributes are absent; stA 30000 gives 0.3.
            r.StartA = 0.5;
            r.EndA = 0;
            scaled(c, "blurRad", kEmuPerPoint, r.BlurPt);
            scaled(c, "dist", kEmuPerPoint, r.DistPt);
            scaled(c, "fadeDir", 60000, r.FadeDirDg);
            // A present start or end opacity that is not a number counts as 0.
            if (xml::attr(c, "stA")) r.StartA = xml::floatAttr(c, "stA").value_or(0) / 100000;
            if (xml::attr(c, "endA")) r.EndA = xml::floatAttr(c, "endA").value_or(0) / 100000;
            out.reflection = r;
        }
    }
    return out;
}

blipEffects parseBlipEffects(pugi::xml_node blip, const ThemeColors& theme) {
    blipEffects out;
    walkBlip(blip, theme, out);
    return out;
}

std::vector<std::string> drainColorListUntilEnd(pugi::xml_node el, std::size_t maxColors,
                                                const ThemeColors& theme) {
    std::vector<std::string> out;
    drainColors(el, maxColors, theme, out);
    return out;
}

std::pair<std::string, std::string> drainClrChangeFromTo(pugi::xml_node clrChange,
                                                         const ThemeColors& theme) {
    // Either half stays empty when its element does not occur.
    std::pair<std::string, std::string> out;
    drainFromTo(clrChange, theme, out);
    return out;
}

}  // namespace tessaro::docx
