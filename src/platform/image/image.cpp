/*
 * Tells a raster picture's format from its leading bytes and hands the data to that format's
 * codec. Probing reads only the size and keeps the encoded data, while decoding makes the pixels;
 * both start from the same sniffing, so they agree on the format. The helpers at the end serve the
 * codecs: the size check comes before the pixel buffer is allocated, and colours are turned back
 * to straight alpha in place.
 */
#include "platform/image/image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

namespace {

bool startsWith(std::span<const std::byte> data, std::size_t offset, const char* magic,
                std::size_t n) {
    // The length test comes first, so memcmp never reads past the end of short or empty data. The
    // count is explicit because some signatures contain zero bytes.
    return data.size() >= offset + n && std::memcmp(data.data() + offset, magic, n) == 0;
}

}  // namespace

Format sniffFormat(std::span<const std::byte> data) {
    if (startsWith(data, 0, "\x89PNG\r\n\x1a\n", 8)) return Format::Png;
    if (startsWith(data, 0, "\xff\xd8\xff", 3)) return Format::Jpeg;
    if (startsWith(data, 0, "GIF87a", 6) || startsWith(data, 0, "GIF89a", 6)) return Format::Gif;
    if (startsWith(data, 0, "BM", 2)) return Format::Bmp;
    // Classic TIFF (42) and BigTIFF (43), in either byte order.
    if (startsWith(data, 0, "II*\0", 4) || startsWith(data, 0, "MM\0*", 4) ||
        startsWith(data, 0, "II+\0", 4) || startsWith(data, 0, "MM\0+", 4))
        return Format::Tiff;
    // Bytes 4 to 7 hold the RIFF chunk size, which varies, so they are not compared.
    if (startsWith(data, 0, "RIFF", 4) && startsWith(data, 8, "WEBP", 4)) return Format::Webp;
    return Format::Unknown;
}

Picture probe(std::shared_ptr<const std::string> data) {
    if (!data) throw Error("image: no data");
    const std::span<const std::byte> bytes = std::as_bytes(std::span(data->data(), data->size()));
    Picture picture;
    detail::Size size;
    picture.EncodedFormat = sniffFormat(bytes);
    switch (picture.EncodedFormat) {
        case Format::Png:
            size = detail::sizePng(bytes);
            // Runs only once sizePng has accepted the header; a PNG that cannot be embedded still
            // gives a picture, with Png left unset.
            if (auto rows = embeddablePng(bytes)) picture.Png = std::make_shared<const PngRows>(std::move(*rows));
            break;
        case Format::Jpeg:
            if (const auto info = embeddableJpeg(bytes)) {
                size = {std::uint64_t(info->Width), std::uint64_t(info->Height)};
                // Shares the caller's string with Encoded below; no bytes are copied.
                picture.Jpeg = data;
            } else {
                size = detail::sizeJpeg(bytes);
            }
            break;
        case Format::Gif: size = detail::sizeGif(bytes); break;
        case Format::Bmp: size = detail::sizeBmp(bytes); break;
        case Format::Tiff: size = detail::sizeTiff(bytes); break;
        case Format::Webp: size = detail::sizeWebp(bytes); break;
        case Format::Svg:
        case Format::Unknown: throw Error("image: unknown format");
    }
    // Every size has passed checkSize, so both sides fit an int.
    picture.Width = static_cast<int>(size.width);
    picture.Height = static_cast<int>(size.height);
    // The move comes last because the bytes span looks into this string.
    picture.Encoded = std::move(data);
    return picture;
}

Picture decode(std::span<const std::byte> data) {
    switch (sniffFormat(data)) {
        case Format::Png: return detail::decodePng(data);
        case Format::Jpeg: return detail::decodeJpeg(data);
        case Format::Gif: return detail::decodeGif(data);
        case Format::Bmp: return detail::decodeBmp(data);
        case Format::Tiff: return detail::decodeTiff(data);
        case Format::Webp: return detail::decodeWebp(data);
        case Format::Svg:
        case Format::Unknown: break;
    }
    throw Error("image: unknown format");
}

namespace detail {

// Zero is tested first. The side limits come before the product, and even 0xffffffff squared stays
// below 2^64.
void checkSize(const char* format, std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0)
        throw Error(fmt::format("{}: empty picture ({}x{})", format, width, height));
    // Both sides fit in 32 bits for every format, so the product cannot overflow.
    if (width > 0xffffffffu || height > 0xffffffffu || width * height > limits::kMaxPicturePixels)
        throw Error(fmt::format("{}: picture too large ({}x{} pixels, at most {})", format, width,
                                height, limits::kMaxPicturePixels));
}

Picture makePicture(const char* format, std::uint64_t width, std::uint64_t height) {
    checkSize(format, width, height);
    Picture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    // New bytes are zero, hence transparent black; 3 x 2 pixels take 24 bytes.
    picture.Rgba.resize(static_cast<std::size_t>(width * height * 4));
    return picture;
}

void unpremultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            // With alpha 0 no colour can be recovered, and the division below would be by zero.
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. A channel
            // above its alpha, such as 200 at alpha 100, gives 510 and is cut to 255.
            const unsigned v = (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<std::uint8_t>(std::min(v, 255u));
        }
    }
}

}  // namespace detail

}  // namespace tessaro::image
