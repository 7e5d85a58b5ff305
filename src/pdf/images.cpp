// Pictures as cairo image surfaces.
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "pdf/writer_impl.h"
#include "platform/base/error.h"

namespace tessaro::pdf {
namespace {

struct JpegHeader {
    int Width = 0;
    int Height = 0;
    int Components = 0;
};

// Reads the frame header (SOFn) of JPEG data; nullopt when there is none before the scan.
std::optional<JpegHeader> readJpegHeader(const std::string& d) {
    const auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(d[i])); };
    if (d.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    while (pos + 4 <= d.size()) {
        if (u8(pos) != 0xFF) return std::nullopt;
        const unsigned marker = u8(pos + 1);
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        const std::size_t len = (u8(pos + 2) << 8) | u8(pos + 3);
        if (len < 2) return std::nullopt;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                         marker != 0xCC;
        if (sof) {
            if (pos + 10 > d.size()) return std::nullopt;
            return JpegHeader{static_cast<int>((u8(pos + 7) << 8) | u8(pos + 8)),
                              static_cast<int>((u8(pos + 5) << 8) | u8(pos + 6)),
                              static_cast<int>(u8(pos + 9))};
        }
        if (marker == 0xDA) return std::nullopt;  // start of scan without a frame header
        pos += 2 + len;
    }
    return std::nullopt;
}

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw Error(fmt::format("cairo: {}", cairo_status_to_string(status)));
}

void attachMime(cairo_surface_t* s, const char* type, std::shared_ptr<const std::string> data) {
    auto* holder = new std::shared_ptr<const std::string>(std::move(data));
    const auto destroy = [](void* p) { delete static_cast<std::shared_ptr<const std::string>*>(p); };
    const auto status = cairo_surface_set_mime_data(
        s, type, reinterpret_cast<const unsigned char*>((*holder)->data()), (*holder)->size(), destroy,
        holder);
    if (status != CAIRO_STATUS_SUCCESS) {
        delete holder;
        check(status);
    }
}

}  // namespace

Surface pictureSurface(const image::Picture& picture, std::uint32_t id) {
    const int w = picture.Width;
    const int h = picture.Height;
    // The original JPEG is used when its frame header agrees with the pixels: cairo then
    // embeds its bytes and never reads the surface's pixels, so they are left blank. A header
    // that does not agree would make cairo fall back to those blank pixels.
    const std::optional<JpegHeader> jpeg =
        picture.Jpeg ? readJpegHeader(*picture.Jpeg) : std::nullopt;
    const bool useJpeg = jpeg && jpeg->Width == w && jpeg->Height == h &&
                         (jpeg->Components == 1 || jpeg->Components == 3 || jpeg->Components == 4);

    bool opaque = true;
    if (!useJpeg) {
        for (std::size_t i = 3; i < picture.Rgba.size(); i += 4) {
            if (picture.Rgba[i] != 255) {
                opaque = false;
                break;
            }
        }
    }
    Surface s(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h));
    check(cairo_surface_status(s.get()));
    if (useJpeg) {
        attachMime(s.get(), CAIRO_MIME_TYPE_JPEG, picture.Jpeg);
    } else {
        cairo_surface_flush(s.get());
        unsigned char* data = cairo_image_surface_get_data(s.get());
        const int stride = cairo_image_surface_get_stride(s.get());
        const std::uint8_t* src = picture.Rgba.data();
        for (int row = 0; row < h; ++row) {
            auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
            for (int col = 0; col < w; ++col, src += 4) {
                const std::uint32_t a = src[3];
                // cairo keeps native-endian 0xAARRGGBB words with premultiplied colour.
                const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                dst[col] = opaque ? (0xFF000000u | (std::uint32_t{src[0]} << 16) |
                                     (std::uint32_t{src[1]} << 8) | src[2])
                                  : ((a << 24) | (pre(src[0]) << 16) | (pre(src[1]) << 8) | pre(src[2]));
            }
        }
        cairo_surface_mark_dirty(s.get());
    }
    // Surfaces with the same unique id are embedded once however often they are painted.
    attachMime(s.get(), CAIRO_MIME_TYPE_UNIQUE_ID,
               std::make_shared<const std::string>(fmt::format("tessaro-image-{}", id)));
    return s;
}

}  // namespace tessaro::pdf
