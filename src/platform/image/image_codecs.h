// Internal to the picture decoders: one entry point per format and the helpers they share.
// Each decoder checks the picture's size against limits::kMaxPicturePixels before it
// allocates any pixel memory, and reports every failure as Error("<format>: ...").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/image.h"

namespace tessaro::image::detail {

Picture decodePng(std::span<const std::byte> data);
Picture decodeJpeg(std::span<const std::byte> data);
Picture decodeGif(std::span<const std::byte> data);
Picture decodeBmp(std::span<const std::byte> data);
Picture decodeTiff(std::span<const std::byte> data);
Picture decodeWebp(std::span<const std::byte> data);

// The size each decoder above gives, read from the header alone. Throws Error as the decoder
// does for a header that is damaged or a size over the limit.
struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
Size sizePng(std::span<const std::byte> data);
Size sizeJpeg(std::span<const std::byte> data);
Size sizeGif(std::span<const std::byte> data);
Size sizeBmp(std::span<const std::byte> data);
Size sizeTiff(std::span<const std::byte> data);
Size sizeWebp(std::span<const std::byte> data);

// Throws Error("<format>: ...") unless both sides are positive and their product stays within
// limits::kMaxPicturePixels.
void checkSize(const char* format, std::uint64_t width, std::uint64_t height);

// A picture of the given (checked) size with every pixel transparent black.
Picture makePicture(const char* format, std::uint64_t width, std::uint64_t height);

// Turns premultiplied R,G,B,A bytes into straight alpha, in place.
void unpremultiply(std::span<std::uint8_t> rgba);

}  // namespace tessaro::image::detail
