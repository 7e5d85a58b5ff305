// Readers for the parts that media relationships point at: raster pictures, the labels of EMF
// and WMF pictures that are kept instead of a picture, and the plain text of chart and SmartArt
// data parts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// Reads a raster picture (PNG, JPEG, GIF, BMP, TIFF, WebP), its format chosen by the data's own
// header, never by the part name: the picture keeps the part's bytes and the size its header
// gives, and is decoded when the layout shows it (image::probe). Throws Error when the part
// cannot be read, the format is none of these, the header is damaged or the picture is over
// the pixel limit.
image::Picture loadImage(const zip::Entry& part);

// The label kept for an EMF or WMF picture that is not shown as a picture: "EMF" or "WMF";
// then " <width>×<height>" when the header gives a positive size; then, for EMF holding text,
// ": " and that text (over 80 bytes: its first 77 bytes, never splitting a character, and
// "…"). `target` is the relationship target, whose ending (any letter case) decides besides
// the content; `part` may be null (then the name alone decides). Nothing when the picture is
// neither EMF nor WMF. Never throws.
std::optional<std::string> vectorMediaFormat(std::string_view target, const zip::Entry* part);

struct MediaSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};
// The size in an EMF header's bounds (device units) or a placeable WMF header (logical units),
// read from the picture's first 40 bytes; nothing unless both sides are positive.
std::optional<MediaSize> emfWmfDimensions(std::string_view kind,
                                          const std::array<unsigned char, 40>& header);

// The character data of a chart part, each piece trimmed, empty pieces dropped, joined with
// one blank. On malformed XML `text` holds what was gathered before the error, then Error is
// thrown.
void extractChartText(const zip::Entry& part, std::string& text);

// The texts of a SmartArt data part's points (connection and presentation points skipped),
// joined with " → ". On malformed XML `text` holds the texts so far and Error is thrown.
void extractDiagramText(const zip::Entry& part, std::string& text);

}  // namespace tessaro::docx
