// Pictures as cairo image surfaces.
#include <cstring>
#include <span>
#include <string>

#include <fmt/format.h>

#include "pdf/writer_impl.h"
#include "platform/base/error.h"

namespace tessaro::pdf {
namespace {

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

std::optional<image::JpegInfo> embeddedJpeg(const image::Picture& picture) {
    if (!picture.Jpeg) return std::nullopt;
    const std::optional<image::JpegInfo> info =
        image::embeddableJpeg(std::as_bytes(std::span(picture.Jpeg->data(), picture.Jpeg->size())));
    if (!info || info->Width != picture.Width || info->Height != picture.Height) return std::nullopt;
    return info;
}

Surface pictureSurface(const image::Picture& picture, std::uint32_t id) {
    const int w = picture.Width;
    const int h = picture.Height;
    // The original JPEG is used when its frame header agrees with the pixels: cairo then
    // embeds its bytes and never reads the surface's pixels, so they are left blank. A header
    // that does not agree would make cairo fall back to those blank pixels.
    const bool useJpeg = embeddedJpeg(picture).has_value();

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
