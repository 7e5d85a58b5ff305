/*
 * Turns a colour text and its modifiers into a new colour text. ApplyColorMods parses six
 * hexadecimal digits into channel fractions, blends tint and shade in RGB, goes through HSL only
 * when a lightness or saturation modifier is set, and writes the bytes back through channelByte.
 * themeShadeTintMods only builds a ColorMods for such a call. No state is kept between calls.
 */
#include "model/colours.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace tessaro::model {
namespace {

std::string_view withoutHash(std::string_view s) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    return s;
}

bool isHex6(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (text::hexDigit(c) < 0) return false;
    return true;
}

// p is the lowest and q the highest channel value. The callers shift a hue by at most a third of a
// turn, so one wrap brings t back into 0..1.
double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

void appendHexByte(std::string& out, std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
}

}  // namespace

HslColor rgbToHsl(double r, double g, double b) {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    HslColor out;
    out.l = (max + min) / 2;
    // A grey leaves here with hue and saturation 0; going on would divide by d = 0.
    if (max == min) return out;
    const double d = max - min;
    out.s = out.l > 0.5 ? d / (2 - max - min) : d / (max + min);
    // The 6 keeps the hue from going negative: r=1, g=0, b=0.5 gives -0.5 + 6 = 5.5, then 5.5 / 6
    // = 0.917.
    if (max == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    out.h /= 6;
    return out;
}

RgbColor hslToRgb(double h, double s, double l) {
    if (s == 0) return {l, l, l};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {hueChannel(p, q, h + 1.0 / 3), hueChannel(p, q, h), hueChannel(p, q, h - 1.0 / 3)};
}

std::uint8_t channelByte(double c) {
    // Written so that NaN and out-of-range values never reach the float-to-integer conversion.
    const double v = c * 255 + 0.5;
    if (!(v >= 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v);
}

std::string ApplyColorMods(std::string_view color, const ColorMods& m) {
    const std::string_view hex = withoutHash(color);
    const bool hslMods = m.lumMod != 0 || m.lumOff != 0 || m.satMod != 0 || m.satOff != 0;
    // Comes before the digit check, so a word such as "auto" is upper-cased too.
    if (!hslMods && m.tint == 0 && m.shade == 0) return text::asciiUpper(hex);
    if (!isHex6(hex)) return std::string(hex);
    auto channel = [&](std::size_t i) {
        return (text::hexDigit(hex[i]) * 16 + text::hexDigit(hex[i + 1])) / 255.0;
    };
    double r = channel(0), g = channel(2), b = channel(4);
    if (m.tint > 0) {
        r += (1 - r) * m.tint;
        g += (1 - g) * m.tint;
        b += (1 - b) * m.tint;
    }
    if (m.shade > 0) {
        r *= 1 - m.shade;
        g *= 1 - m.shade;
        b *= 1 - m.shade;
    }
    if (hslMods) {
        HslColor hsl = rgbToHsl(r, g, b);
        if (m.lumMod > 0) hsl.l *= m.lumMod;
        if (m.lumOff > 0) hsl.l += m.lumOff;
        if (m.satMod > 0) hsl.s *= m.satMod;
        if (m.satOff > 0) hsl.s += m.satOff;
        // Keeps hslToRgb within its range: l = 0.8 with lumMod 0.5 and lumOff 0.7 reaches 1.1 and
        // becomes 1.
        hsl.l = std::clamp(hsl.l, 0.0, 1.0);
        hsl.s = std::clamp(hsl.s, 0.0, 1.0);
        const RgbColor rgb = hslToRgb(hsl.h, hsl.s, hsl.l);
        r = rgb.r;
        g = rgb.g;
        b = rgb.b;
    }
    std::string out;
    out.reserve(6);
    for (const double c : {r, g, b}) appendHexByte(out, channelByte(c));
    return out;
}

ColorMods themeShadeTintMods(double shade, double tint) {
    const double scale = shade == 0 ? 1 : shade;
    ColorMods m;
    // Shade 0 and tint 0.4 give lumMod 0.6 and lumOff 0.4, so lightness 0.5 becomes 0.7.
    if (tint > 0) {
        m.lumMod = scale * (1 - tint);
        m.lumOff = tint;
    } else {
        m.lumMod = scale * (1 + tint);
    }
    return m;
}

}  // namespace tessaro::model
