// Raster pictures: decoding by the data's own header, SVG rasterising and PNG encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessaro::image {

enum class Format { Unknown, Png, Jpeg, Gif, Bmp, Tiff, Webp };

// Identifies a raster format by the leading bytes of the data (not by any file name).
Format sniffFormat(std::span<const std::byte> data);

// A decoded picture: 8-bit RGBA, not premultiplied, rows top to bottom, Width * Height * 4
// bytes in Rgba.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
    // The original JPEG bytes when the picture was decoded from a JPEG; whoever changes the
    // pixels must clear it. A PDF writer embeds these bytes as they are.
    std::shared_ptr<const std::string> Jpeg;
};

// Decodes PNG, JPEG, GIF (first frame), BMP/DIB, TIFF (first page) or WebP, chosen by
// sniffFormat. Throws Error when the format is unknown, the data is damaged, or the picture has
// more pixels than limits::kMaxPicturePixels (checked before any pixel is decoded).
Picture decode(std::span<const std::byte> data);

// Decodes a device-independent bitmap without its file header (as held by EMF records and
// CF_DIB clipboard data). Throws Error as decode does.
Picture decodeDib(std::span<const std::byte> data);

// Renders an SVG document at its own size (in CSS pixels at 96 dpi), never loading anything
// from outside the given bytes. Throws Error when it does not parse or has no size.
Picture rasterizeSvg(std::span<const std::byte> data);

// Encodes a picture as PNG bytes. Throws Error on an empty picture.
std::string encodePng(const Picture& picture);

}  // namespace tessaro::image
