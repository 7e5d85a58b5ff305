// Raster pictures: reading their size from the header, decoding by the data's own header, SVG
// rasterising and PNG encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::image {

// Svg is never sniffed: an SVG document is known by its part name.
enum class Format { Unknown, Png, Jpeg, Gif, Bmp, Tiff, Webp, Svg };

// Identifies a raster format by the leading bytes of the data (not by any file name).
Format sniffFormat(std::span<const std::byte> data);

struct PngRows;

// A picture: either decoded, 8-bit RGBA, not premultiplied, rows top to bottom, Width * Height *
// 4 bytes in Rgba; or read but not decoded yet (see probe): Rgba is empty, Encoded holds the
// data and EncodedFormat its format, and Width and Height are the size decoding would give.
struct Picture {
    Picture() = default;
    // Decoded pixels (and JPEG data that shows exactly them, for the writer to embed).
    Picture(int width, int height, std::vector<std::uint8_t> rgba,
            std::shared_ptr<const std::string> jpeg = {})
        : Width(width), Height(height), Rgba(std::move(rgba)), Jpeg(std::move(jpeg)) {}

    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
    // JPEG data that shows exactly this picture and that a PDF can carry as it is (see
    // embeddableJpeg): set by probe, never by decode. Whoever makes new pixels from the picture
    // leaves it unset on the result. A PDF writer embeds these bytes instead of pixels.
    std::shared_ptr<const std::string> Jpeg;
    // The same for PNG data whose compressed rows a PDF can carry as they are (embeddablePng).
    std::shared_ptr<const PngRows> Png;
    // The data of a picture not decoded yet, and its format.
    std::shared_ptr<const std::string> Encoded;
    Format EncodedFormat = Format::Unknown;
    // A picture that shows the Width x Height rectangle of CropOf whose top-left pixel is
    // (CropLeft, CropTop), without pixels of its own: a crop is drawn by placing and clipping
    // CropOf, so the source stays as it is (its JPEG data embedded unchanged).
    std::shared_ptr<const Picture> CropOf;
    int CropLeft = 0;
    int CropTop = 0;

    // Whether Rgba holds the Width x Height pixels (false for a picture not decoded).
    bool hasPixels() const {
        return Width > 0 && Height > 0 &&
               Rgba.size() == static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4;
    }
};

// Reads a raster picture's format and size from its header, without decoding a pixel: the
// picture returned holds the data (Encoded) and the size decode gives; Jpeg is set as well
// when the data is a JPEG that embeddableJpeg accepts (grey, colour or CMYK), and Png when it
// is PNG data that embeddablePng accepts. Throws Error as
// decode does when the format is unknown, the header is damaged or the size is over
// limits::kMaxPicturePixels (damage past the header shows only when the pixels are decoded).
Picture probe(std::shared_ptr<const std::string> data);

// What a JPEG's markers say, read without decoding the scans.
struct JpegInfo {
    int Width = 0;
    int Height = 0;
    int Components = 0;     // 1 grey, 3 YCbCr or RGB, 4 CMYK or YCCK
    bool Progressive = false;
    // An Adobe APP14 marker is present: four-component data is then stored inverted (255
    // means no ink), as Adobe's encoders write it.
    bool Adobe = false;
};

// The JPEG's facts when a PDF reader can show the data as it is (a DCTDecode image): a frame
// of 8-bit samples, baseline, extended or progressive Huffman coding, 1, 3 or 4 components,
// a size within limits::kMaxPicturePixels given in the frame header, and marker segments
// that run whole from the start of image to the end of image (so truncated data is refused).
// Nothing otherwise; never throws.
std::optional<JpegInfo> embeddableJpeg(std::span<const std::byte> data);

// The compressed rows of PNG data, as a PDF image with FlateDecode and PNG predictors reads
// them.
struct PngRows {
    std::string Zlib;   // the IDAT chunks' data joined: one zlib stream of filtered rows
    bool Grey = false;  // one sample per pixel, else red, green and blue
};

// The rows of PNG data when a PDF reader shows them as decode shows the picture: 8-bit grey
// or RGB, not interlaced, no transparent colour, a size within limits::kMaxPicturePixels,
// every chunk whole with a right CRC up to IEND, and IDAT data that inflates to exactly the
// picture's rows, each behind a filter type of 0 to 4. Gamma and colour profile chunks are
// left aside, as decode leaves them. Nothing otherwise; never throws.
std::optional<PngRows> embeddablePng(std::span<const std::byte> data);

// Decodes PNG, JPEG, GIF (first frame), BMP/DIB, TIFF (first page) or WebP, chosen by
// sniffFormat. Throws Error when the format is unknown, the data is damaged, or the picture has
// more pixels than limits::kMaxPicturePixels (checked before any pixel is decoded).
// Every format ends as 8-bit RGBA: 16-bit, palette, grey and grey+alpha PNGs, interlaced PNGs
// and GIFs, CMYK JPEGs (Adobe's inverted form too) and TIFFs with either kind of alpha.
// A truncated file is an error, not a partly grey picture. EXIF orientation is not applied.
// A GIF's picture is its first frame alone, whatever logical screen it is placed on.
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

// The same bitmap read but not decoded: every check decodeDib makes, then a picture whose
// Encoded data is a BMP file of the header area and the pixel rows (EncodedFormat Bmp), which
// decode turns into exactly what decodeDib(header, bits) gives. A bitmap of more than
// `keepPixels` pixels gives a picture of its size without data (nothing is copied). Throws
// Error as decodeDib does. Lets a bitmap be charged to a pixel budget before its pixels are
// made.
Picture probeDib(std::span<const std::byte> header, std::span<const std::byte> bits,
                 std::uint64_t keepPixels);

// Rasterises an SVG document, never loading anything from outside the given bytes (no base
// URI, so external images, stylesheets and entities are refused; data: URLs inside still
// work). The raster is twice the view box (the root's width and height in CSS pixels at 96 dpi
// when it has no viewBox), each side truncated; when either side is not above 0 both become
// 512, and each side is then limited to limits::kMaxSvgRasterSide. The view box fills the
// raster, each axis scaled on its own. A document with no usable size (zero, negative, not a
// number, infinite), or whose scale onto the raster is too small to be represented, gives a
// transparent raster (512 x 512 for the former) with nothing drawn.
// Throws Error ("svg: ...") when the bytes do not parse as SVG or do not render, and ("svg:
// declares entities") for a document whose DOCTYPE declares entities, which librsvg never sees.
Picture rasterizeSvg(std::span<const std::byte> data);

// Reads an SVG document without drawing it: the picture returned holds the data (Encoded, with
// EncodedFormat Svg) and, as its size, the raster that rasterizeSvg(data) draws. Throws Error
// ("svg: ...") when the bytes do not parse as SVG or declare entities, or when drawing them
// would cost more than any picture is worth (a feTurbulence of more than
// limits::kMaxSvgTurbulenceOctaves octaves, whose work grows with the octaves whatever the
// raster).
Picture probeSvg(std::shared_ptr<const std::string> data);

// Rasterises as rasterizeSvg(data), into a raster no wider than maxWidth and no taller than
// maxHeight (each at least 1): a picture drawn small on the page is not drawn large first. A
// document that uses filters gets fewer pixels still, keeping the raster's proportions: its
// filter passes (each a sweep over the raster, some far costlier than others) share
// limits::kMaxSvgFilterPixels. The view box fills the raster as above. Throws as probeSvg and
// rasterizeSvg do.
Picture rasterizeSvg(std::span<const std::byte> data, int maxWidth, int maxHeight);

// Encodes a picture as an 8-bit RGBA PNG with libpng's default settings. Throws Error on an
// empty picture or one whose Rgba does not hold Width * Height * 4 bytes.
std::string encodePng(const Picture& picture);

}  // namespace tessaro::image
