// DrawingML effects: a shape's a:effectLst (shadows, glow, soft edge, reflection) and the
// colour effects inside a picture's a:blip, colours resolved against a theme (colors.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/colors.h"
#include "model/drawing.h"

namespace tessaro::docx {

// What an a:effectLst holds; each member is the first of its kind in the list.
struct effectList {
    std::optional<model::ShadowEffect> outerShadow;  // a:outerShdw or a:prstShdw
    std::optional<model::ShadowEffect> innerShadow;
    std::optional<model::GlowEffect> glow;
    std::optional<model::ReflectionEffect> reflection;
    double softEdgePt = 0;  // the first soft edge radius that parses
};
effectList parseEffectListExt(pugi::xml_node effectLst, const ThemeColors& theme);

// An a:outerShdw, a:prstShdw or a:innerShdw: offset from dist and dir (0 degrees points
// right, 90 down the page), blur radius, colour (black when none); opacity from the colour's
// a:alpha (at most 1), 1 when it has none.
model::ShadowEffect parseShadowElem(pugi::xml_node shadow, const ThemeColors& theme);

// The colour effects of an a:blip in document order, recognised by local name at any depth
// (so a tint or shade modifier inside an effect that is not read still counts), and the
// relationship id of the first SVG alternative (asvg:svgBlip) that names one.
struct blipEffects {
    std::vector<model::ImageEffect> effects;
    std::string svgImageID;
};
blipEffects parseBlipEffects(pugi::xml_node blip, const ThemeColors& theme);

// The first `maxColors` colour leaves of the subtree, with their modifiers applied; an
// unresolved scheme colour gives "".
std::vector<std::string> drainColorListUntilEnd(pugi::xml_node el, std::size_t maxColors,
                                                const ThemeColors& theme);

// The colours of an a:clrChange: (a:clrFrom, a:clrTo), the last of each counting.
std::pair<std::string, std::string> drainClrChangeFromTo(pugi::xml_node clrChange,
                                                         const ThemeColors& theme);

}  // namespace tessaro::docx
