// Colours of vector shapes: hexadecimal forms, VML colour names and palette indexes.
#include "render/shapes/shape_colours.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/colour_names.h"
#include "platform/base/strings.h"

namespace tessaro::render {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True for an empty view as well, so callers check the length first.
bool allHex(std::string_view s) { return std::ranges::all_of(s, isHexDigit); }

// Takes 0xRRGGBB: each cast keeps only the low eight bits, so 0xFF8800 gives FF, 88 and 00.
Rgb fromWord(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

// VML accepts the CSS colour names as colour values.
std::optional<Rgb> namedColourValue(std::string_view text) {
    if (auto rgb = model::cssNamedColour(text)) return fromWord(*rgb);
    return std::nullopt;
}

// The text without a trailing palette index: "DAEEF3 [664]" gives "DAEEF3".
std::string_view withoutPaletteIndex(std::string_view s) {
    if (!s.ends_with(']')) return s;
    const std::size_t open = s.rfind('[');
    if (open == std::string_view::npos) return s;
    // Leaves out both brackets: "DAEEF3 [664]" has 12 characters with "[" at 7, so the index is
    // the 12 - 7 - 2 = 3 characters "664".
    const std::string_view index = s.substr(open + 1, s.size() - open - 2);
    if (index.empty() || !std::ranges::all_of(index, [](char c) { return c >= '0' && c <= '9'; }))
        return s;
    // Without this trim the space before the bracket would stay, and "DAEEF3 " would fail the
    // six-digit test in shapeColour.
    return text::trimSpace(s.substr(0, open));
}

}  // namespace

std::optional<Rgb> shapeColour(std::string_view colour) {
    std::string_view s = withoutPaletteIndex(text::trimSpace(colour));
    if (s.starts_with('#')) s.remove_prefix(1);
    if (s.size() == 6 && allHex(s)) return parseHexColor(s);
    if (auto named = namedColourValue(s)) return named;
    if (s.size() == 3 && allHex(s)) {
        // The array has no terminating null, so the view is given its length.
        const char doubled[6] = {s[0], s[0], s[1], s[1], s[2], s[2]};
        return parseHexColor(std::string_view(doubled, 6));
    }
    return std::nullopt;
}

Rgb shapeColourOrBlack(std::string_view colour) { return shapeColour(colour).value_or(Rgb{}); }

Rgb blendOverWhite(Rgb c, double alpha) {
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so any
    // non-finite opacity counts as opaque.
    if (!std::isfinite(alpha)) alpha = 1;
    alpha = std::clamp(alpha, 0.0, 1.0);
    const auto blend = [alpha](std::uint8_t v) {
        // Black at 0.5 gives 127.5, stored as 127.
        const double out = v * alpha + (1 - alpha) * 255;
        return static_cast<std::uint8_t>(std::clamp(out, 0.0, 255.0));
    };
    return {blend(c.R), blend(c.G), blend(c.B)};
}

}  // namespace tessaro::render
