// Picture colour effects. Effects that treat each channel on its own (lum, tint, shade) go
// through a 256-entry table; the others are computed per pixel. Each effect is one sweep over
// the pixels of the one copy made for the whole list.
#include "render/image/image_effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/image/image.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

using Table = std::array<std::uint8_t, 256>;

// A fraction kept inside [lo, hi]; NaN counts as lo.
double clampTo(double v, double lo, double hi) {
    // The negated test also catches NaN, for which every comparison is false; with v < lo instead,
    // NaN would slip past both tests and come out as hi.
    if (!(v > lo)) return lo;
    return v < hi ? v : hi;
}

// A value in [0, 255.x] truncated towards zero into a channel.
std::uint8_t channel(double v) { return static_cast<std::uint8_t>(clampTo(v, 0, 255)); }

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels: pure red
// gives 76.245. Alpha is not read.
double luminance(const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// Returns -1 for a character that is no hexadecimal digit, which mustHex takes as the signal to
// use its fallback.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `fn` runs 256 times whatever the picture's size. The counter is an int because a std::uint8_t
// would wrap from 255 to 0 and never end the loop.
template <class Fn>
Table channelTable(Fn fn) {
    Table t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = fn(c);
    return t;
}

// Runs `fn` on every pixel (a pointer to its four bytes).
template <class Fn>
void eachPixel(std::vector<std::uint8_t>& rgba, Fn fn) {
    // The loop stops only when p equals end, so the buffer length must be a multiple of 4; the
    // size check in applyImageEffects ensures that before an effect runs.
    std::uint8_t* p = rgba.data();
    std::uint8_t* const end = p + rgba.size();
    for (; p != end; p += 4) fn(p);
}

void applyTable(std::vector<std::uint8_t>& rgba, const Table& t) {
    eachPixel(rgba, [&t](std::uint8_t* p) {
        p[0] = t[p[0]];
        p[1] = t[p[1]];
        p[2] = t[p[2]];
    });
}

void applyHsl(std::vector<std::uint8_t>& rgba, const model::ImageEffect& e) {
    // The three settings are relative: hue is a turn added to the pixel's own, while saturation
    // and luminance are factors around 1, so 0.5 multiplies by 1.5 and -1 gives 0. A value that is
    // not finite leaves its component unchanged.
    const double turn = std::isfinite(e.HueDeg) ? e.HueDeg / 360 : 0;
    const double sat = std::isfinite(e.Saturation) ? 1 + e.Saturation : 1;
    const double lum = std::isfinite(e.Lum) ? 1 + e.Lum : 1;
    eachPixel(rgba, [&](std::uint8_t* p) {
        const Hsl hsl = rgbToHSL(Rgb{p[0], p[1], p[2]});
        double h = hsl.H + turn;
        // Brings the hue back into one turn in either direction: 1.15 becomes 0.15 and -0.1
        // becomes 0.9.
        h -= std::floor(h);
        const Rgb c = hslToRGB(h, clampTo(hsl.S * sat, 0, 1), clampTo(hsl.L * lum, 0, 1));
        p[0] = c.R;
        p[1] = c.G;
        p[2] = c.B;
    });
}

void applySepia(std::vector<std::uint8_t>& rgba) {
    eachPixel(rgba, [](std::uint8_t* p) {
        // All three channels are copied first, since p[0] is overwritten before the other two sums
        // need the old red. The sums can pass 255 (white gives about 344 for red), where channel()
        // stops them.
        const double r = p[0], g = p[1], b = p[2];
        p[0] = channel(0.393 * r + 0.769 * g + 0.189 * b);
        p[1] = channel(0.349 * r + 0.686 * g + 0.168 * b);
        p[2] = channel(0.272 * r + 0.534 * g + 0.131 * b);
    });
}

void applyBiLevel(std::vector<std::uint8_t>& rgba, double threshold) {
    // Thresholds outside [0, 1] make every pixel white or black; the clamp keeps that and the
    // integer conversion defined.
    int t = static_cast<int>(clampTo(threshold, -1, 2) * 255);
    // A threshold whose product truncates to 0, such as 0 or 0.003, selects the middle level 128
    // instead of turning every pixel white.
    if (t == 0) t = 128;
    eachPixel(rgba, [t](std::uint8_t* p) {
        const std::uint8_t v = static_cast<int>(luminance(p)) >= t ? 255 : 0;
        p[0] = p[1] = p[2] = v;
    });
}

void applyDuotone(std::vector<std::uint8_t>& rgba, const model::ImageEffect& e) {
    const auto dark = mustHex(e.FgHex, {0, 0, 0, 255});
    const auto light = mustHex(e.BgHex, {255, 255, 255, 255});
    eachPixel(rgba, [&](std::uint8_t* p) {
        // The luminance is the position between the two colours: 0 gives FgHex, 1 gives BgHex.
        // With channels 100 and 200, l = 0.25 gives 75 + 50 = 125. It is computed before the loop
        // starts overwriting the channels it depends on.
        const double l = luminance(p) / 255;
        for (int i = 0; i < 3; ++i) p[i] = channel(dark[i] * (1 - l) + light[i] * l);
    });
}

void applyGrayscale(std::vector<std::uint8_t>& rgba) {
    eachPixel(rgba, [](std::uint8_t* p) { p[0] = p[1] = p[2] = channel(luminance(p)); });
}

void applyColorChange(std::vector<std::uint8_t>& rgba, const model::ImageEffect& e) {
    const auto from = mustHex(e.FgHex, {0, 0, 0, 255});
    const auto to = mustHex(e.BgHex, {0, 0, 0, 255});
    eachPixel(rgba, [&](std::uint8_t* p) {
        // Only an exact match of all three colour channels is replaced; alpha is neither compared
        // nor changed.
        if (p[0] == from[0] && p[1] == from[1] && p[2] == from[2]) {
            p[0] = to[0];
            p[1] = to[1];
            p[2] = to[2];
        }
    });
}

void applyEffect(std::vector<std::uint8_t>& rgba, const model::ImageEffect& e) {
    const std::string& k = e.Kind;
    if (k == "hsl") {
        applyHsl(rgba, e);
    } else if (k == "lum") {
        // adjustLum treats its channels alike and independently, so passing c three times and
        // keeping the first result gives the entry for all of them.
        const auto t = channelTable([&e](int c) {
            const auto c8 = static_cast<std::uint8_t>(c);
            return adjustLum(c8, c8, c8, e.Bright, e.Contrast)[0];
        });
        applyTable(rgba, t);
    } else if (k == "tint") {
        // Moves each channel towards 255 by Amount percent: at 40, a channel of 100 becomes 155 *
        // 0.4 + 100 = 162.
        const double t = clampTo(e.Amount / 100, 0, 1);
        applyTable(rgba, channelTable([t](int c) { return channel((255 - c) * t + c); }));
    } else if (k == "shade") {
        // Scales each channel towards 0: at 25, a channel of 200 becomes 150.
        const double d = clampTo(e.Amount / 100, 0, 1);
        applyTable(rgba, channelTable([d](int c) { return channel(c * (1 - d)); }));
    } else if (k == "sepia") {
        applySepia(rgba);
    } else if (k == "biLevel") {
        applyBiLevel(rgba, e.Threshold);
    } else if (k == "duotone") {
        applyDuotone(rgba, e);
    } else if (k == "grayscl") {
        applyGrayscale(rgba);
    } else if (k == "alphaInv") {
        eachPixel(rgba, [](std::uint8_t* p) { p[3] = static_cast<std::uint8_t>(255 - p[3]); });
    } else if (k == "clrChange") {
        applyColorChange(rgba, e);
    } else if (k == "alphaModFix") {
        // An Amount that is zero, negative or NaN counts as 100 and leaves alpha as it is; at 50,
        // an alpha of 255 becomes 127.
        const double m = e.Amount > 0 ? std::min(e.Amount, 100.0) : 100;
        eachPixel(rgba, [m](std::uint8_t* p) { p[3] = channel(p[3] * m / 100); });
    }
}

// Kinds that change pixels; a list of none of them (only "blur", say) keeps the picture as
// it is, with its JPEG bytes.
bool changesPixels(const model::ImageEffect& e) {
    // Keep these names in step with applyEffect: a kind handled there but absent here has no
    // effect when no listed kind accompanies it.
    static constexpr std::string_view kKinds[] = {"hsl",      "lum",       "tint",       "shade",
                                                  "sepia",    "biLevel",   "duotone",    "grayscl",
                                                  "alphaInv", "clrChange", "alphaModFix"};
    return std::find(std::begin(kKinds), std::end(kKinds), e.Kind) != std::end(kKinds);
}

}  // namespace

std::array<std::uint8_t, 3> adjustLum(std::uint8_t r, std::uint8_t g, std::uint8_t b, double bright,
                                      double contrast) {
    const auto one = [&](std::uint8_t c) {
        // Contrast stretches the distance from mid-grey 0.5, then brightness shifts the result:
        // 255 with contrast 0 and bright -0.25 gives 0.75, stored as 191.
        const double v = (c / 255.0 - 0.5) * (contrast + 1) + 0.5 + bright;
        return channel(clampTo(v, 0, 1) * 255);
    };
    return {one(r), one(g), one(b)};
}

std::array<std::uint8_t, 4> mustHex(std::string_view text, std::array<std::uint8_t, 4> fallback) {
    // Characters after the sixth are ignored, so alpha stays 255 even for longer text. A leading
    // '#' is not a digit and leads to the fallback.
    if (text.size() < 6) return fallback;
    std::array<std::uint8_t, 4> out{0, 0, 0, 255};
    for (std::size_t i = 0; i < 3; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return fallback;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

PicturePtr applyImageEffects(const PicturePtr& pic,
                             const std::vector<model::ImageEffect>& effects) {
    // Returning the same pointer keeps the source's JPEG bytes; an empty list also ends here, as
    // none_of is true for it. The sides are tested before the casts, which would turn negative
    // values into huge ones, and widened before multiplying so the product does not overflow int.
    if (!pic || std::none_of(effects.begin(), effects.end(), changesPixels) || pic->Width <= 0 ||
        pic->Height <= 0 ||
        pic->Rgba.size() !=
            static_cast<std::size_t>(pic->Width) * static_cast<std::size_t>(pic->Height) * 4) {
        return pic;
    }
    auto out = std::make_shared<image::Picture>();
    out->Width = pic->Width;
    out->Height = pic->Height;
    out->Rgba = pic->Rgba;  // new pixels: the source's JPEG bytes no longer describe them
    // Effects run in list order, each on the pixels the one before left, so reordering the list
    // can change the picture.
    for (const auto& e : effects) applyEffect(out->Rgba, e);
    return out;
}

}  // namespace tessaro::render
