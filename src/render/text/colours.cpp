#include "render/text/colours.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "model/colours.h"
#include "platform/base/strings.h"

namespace tessaro::render {
namespace {

std::uint8_t hexPair(char hi, char lo) {
    int h = text::hexDigit(hi);
    int l = text::hexDigit(lo);
    if (h < 0 || l < 0) return 0;
    return static_cast<std::uint8_t>(h * 16 + l);
}


constexpr std::array<std::pair<std::string_view, Rgb>, 16> kHighlights = {{
    {"black", {0, 0, 0}},
    {"blue", {0, 0, 255}},
    {"cyan", {0, 255, 255}},
    {"green", {0, 255, 0}},
    {"magenta", {255, 0, 255}},
    {"red", {255, 0, 0}},
    {"yellow", {255, 255, 0}},
    {"white", {255, 255, 255}},
    {"darkBlue", {0, 0, 128}},
    {"darkCyan", {0, 128, 128}},
    {"darkGreen", {0, 128, 0}},
    {"darkMagenta", {128, 0, 128}},
    {"darkRed", {128, 0, 0}},
    {"darkYellow", {128, 128, 0}},
    {"darkGray", {128, 128, 128}},
    {"lightGray", {192, 192, 192}},
}};

}  // namespace

Rgb parseHexColor(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return {};
    return {hexPair(text[0], text[1]), hexPair(text[2], text[3]), hexPair(text[4], text[5])};
}

Hsl rgbToHSL(Rgb c) {
    const model::HslColor hsl = model::rgbToHsl(c.R / 255.0, c.G / 255.0, c.B / 255.0);
    return {hsl.h, hsl.s, hsl.l};
}

Rgb hslToRGB(double h, double s, double l) {
    const model::RgbColor c = model::hslToRgb(h, s, l);
    return {model::channelByte(c.r), model::channelByte(c.g), model::channelByte(c.b)};
}

std::string applyColorMods(std::string_view text, double lumMod, double lumOff) {
    if (lumMod == 0 && lumOff == 0) return std::string(text);
    // Read as parseHexColor reads it, so text that is no colour counts as black.
    const Rgb c = parseHexColor(text);
    return model::ApplyColorMods(fmt::format("{:02X}{:02X}{:02X}", c.R, c.G, c.B),
                                 model::themeShadeTintMods(lumMod, lumOff));
}

std::optional<Rgb> highlightRGB(std::string_view name) {
    for (const auto& [n, c] : kHighlights) {
        if (n == name) return c;
    }
    return std::nullopt;
}

std::optional<Rgb> runBackgroundRGB(std::string_view highlight, std::string_view shading) {
    if (!highlight.empty()) {
        if (auto c = highlightRGB(highlight)) return c;
    }
    if (!shading.empty()) return parseHexColor(shading);
    return std::nullopt;
}

bool isDarkFill(Rgb fill) {
    // White stands out more than black: the contrast ratio of white against the fill,
    // (1 + 0.05) / (L + 0.05), beats black's, (L + 0.05) / 0.05, with L the fill's relative
    // luminance (sRGB channels made linear, WCAG weights). Dark blues, reds and purples and
    // greys darker than 767676 take white text; yellows, greens, light tints and mid greys keep
    // black.
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(fill.R) + 0.7152 * linear(fill.G) + 0.0722 * linear(fill.B);
    return (l + 0.05) * (l + 0.05) < 1.05 * 0.05;
}

Rgb autoTextColor(std::optional<Rgb> backdrop) {
    if (backdrop && isDarkFill(*backdrop)) return {255, 255, 255};
    return {};
}

Rgb runTextColor(std::string_view color, std::string_view themeColor, double lumMod,
                 double lumOff, const ThemeColors& theme, std::optional<Rgb> backdrop) {
    if (!color.empty()) return parseHexColor(color);
    if (!themeColor.empty()) {
        auto it = theme.find(std::string(themeColor));
        if (it != theme.end()) return parseHexColor(applyColorMods(it->second, lumMod, lumOff));
    }
    return autoTextColor(backdrop);
}

}  // namespace tessaro::render
