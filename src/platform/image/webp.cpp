// WebP decoding with libwebp (still pictures; an animation's container is refused).
#include <webp/decode.h>

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

// Only the bitstream header is parsed here, so decodeWebp can learn the dimensions before it makes
// the pixel buffer.
detail::Size detail::sizeWebp(std::span<const std::byte> data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(bytes, data.size(), &features);
    if (status != VP8_STATUS_OK)
        throw Error(fmt::format("webp: cannot read the header (status {})", int(status)));
    if (features.has_animation) throw Error("webp: animations are not supported");
    // Negative dimensions become 0 before the cast, since -1 as an unsigned 64-bit number would be
    // 18446744073709551615.
    const Size size{static_cast<std::uint64_t>(std::max(features.width, 0)),
                    static_cast<std::uint64_t>(std::max(features.height, 0))};
    checkSize("webp", size.width, size.height);
    return size;
}

Picture detail::decodeWebp(std::span<const std::byte> data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    const Size size = sizeWebp(data);
    Picture picture = makePicture("webp", size.width, size.height);
    // The stride is four bytes (R, G, B, A) per pixel: a picture 10 pixels wide has rows of 40
    // bytes. libwebp returns null when decoding fails or the buffer is too small for stride times
    // height.
    if (!WebPDecodeRGBAInto(bytes, data.size(), picture.Rgba.data(), picture.Rgba.size(),
                            picture.Width * 4))
        throw Error("webp: damaged data");
    return picture;
}

}  // namespace tessaro::image
