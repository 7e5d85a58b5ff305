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
// Every format ends as 8-bit RGBA: 16-bit, palette, grey and grey+alpha PNGs, interlaced PNGs
// and GIFs, CMYK JPEGs (Adobe's inverted form too) and TIFFs with either kind of alpha.
// A truncated file is an error, not a partly grey picture. EXIF orientation is not applied.
// Picture::Jpeg is set for greyscale and YCbCr/RGB JPEGs; a CMYK JPEG leaves it empty, since
// only its decoded RGB pixels show the colours right in every PDF reader.
// A GIF's first frame is placed on its logical screen (transparent where it does not cover).
Picture decode(std::span<const std::byte> data);

// Decodes a device-independent bitmap without its file header (as held by EMF records and
// CF_DIB clipboard data): the BITMAPINFOHEADER, its colour masks or colour table, then the
// pixel rows. Throws Error as decode does.
Picture decodeDib(std::span<const std::byte> data);

// The same for a bitmap whose header (with its colour table) and pixel rows lie apart, as
// EMR_STRETCHDIBITS and its kin store them. Accepted: a header of at least 40 bytes, width
// and height 1..limits::kMaxDibSide (a negative height means top-down rows) within
// limits::kMaxPicturePixels, pixel rows padded to 32 bits, no compression or bit fields
// with 16 or 32 bits; 1, 4, 8 bits per pixel index the colour table (biClrUsed entries, else
// 2^bits; an index past the table is opaque black), 16 bits are always read as 5-5-5,
// 24 bits as B,G,R and 32 bits as B,G,R,A with an alpha of 0 taken as opaque. Bit-field masks
// are not read. Anything else throws Error.
Picture decodeDib(std::span<const std::byte> header, std::span<const std::byte> bits);

// Rasterises an SVG document, never loading anything from outside the given bytes (no base
// URI, so external images, stylesheets and entities are refused; data: URLs inside still
// work). The raster is twice the view box (the root's width and height in CSS pixels at 96 dpi
// when it has no viewBox), each side truncated; when either side is not above 0 both become
// 512, and each side is then limited to limits::kMaxSvgRasterSide. The view box fills the
// raster, each axis scaled on its own. A document with no usable size (zero, negative, not a
// number, infinite), or whose scale onto the raster is too small to be represented, gives a
// transparent raster (512 x 512 for the former) with nothing drawn.
// Throws Error ("svg: ...") when the bytes do not parse as SVG or do not render.
Picture rasterizeSvg(std::span<const std::byte> data);

// Encodes a picture as an 8-bit RGBA PNG with libpng's default settings. Throws Error on an
// empty picture or one whose Rgba does not hold Width * Height * 4 bytes.
std::string encodePng(const Picture& picture);

}  // namespace tessaro::image
