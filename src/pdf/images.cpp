// Pictures as cairo image surfaces, and the pixels that the finishing pass embeds for them.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "pdf/writer_impl.h"
#include "platform/base/error.h"
#include "platform/zip/deflate.h"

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

namespace {

// Stand-in JPEG data of `width` x `height` pixels: what cairo reads of it (the frame header's
// size and component count), with a comment naming what it stands for, and no scan, so no
// JPEG data of a document (embedded only when whole) can be equal to it.
std::string standInJpeg(std::string_view note, int width, int height) {
    std::string d = "\xFF\xD8\xFF\xFE";
    d += static_cast<char>((note.size() + 2) >> 8);
    d += static_cast<char>((note.size() + 2) & 0xFF);
    d += note;
    // A baseline frame header of one 8-bit component; no scan follows.
    d += std::string("\xFF\xC0\x00\x0B\x08", 5);
    d += static_cast<char>(height >> 8);
    d += static_cast<char>(height & 0xFF);
    d += static_cast<char>(width >> 8);
    d += static_cast<char>(width & 0xFF);
    d += std::string("\x01\x01\x11\x00\xFF\xD9", 6);
    return d;
}

std::string pixelPlaceholder(std::uint32_t id, int width, int height) {
    return standInJpeg(fmt::format("tessaro pixels {}", id), width, height);
}

// A blank pixel that cairo embeds as the JPEG data `jpeg`, once however often it is painted.
Surface jpegSurface(std::shared_ptr<const std::string> jpeg, std::string uniqueId) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    check(cairo_surface_status(s.get()));
    attachMime(s.get(), CAIRO_MIME_TYPE_JPEG, std::move(jpeg));
    // Surfaces with the same unique id are embedded once however often they are painted.
    attachMime(s.get(), CAIRO_MIME_TYPE_UNIQUE_ID, std::make_shared<const std::string>(std::move(uniqueId)));
    return s;
}

// Samples that are each 0 or 255, `width` to a row, as one bit each, every row padded to a
// whole byte.
std::vector<std::uint8_t> packBits(const std::vector<std::uint8_t>& samples, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t rowBytes = (w + 7) / 8;
    const std::size_t rows = samples.size() / w;
    std::vector<std::uint8_t> out(rowBytes * rows, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            if (samples[y * w + x] != 0) out[y * rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return out;
}

bool twoLevels(const std::vector<std::uint8_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](std::uint8_t v) { return v == 0 || v == 255; });
}

// The samples compressed, as 1-bit samples when every one is 0 or 255 (black-and-white
// pictures, alpha that is all or nothing): eight times less to compress and to store.
std::string compressSamples(const std::vector<std::uint8_t>& samples, int width, bool oneComponent,
                            int& bits) {
    bits = oneComponent && twoLevels(samples) ? 1 : 8;
    return zip::zlibCompress(bits == 1 ? packBits(samples, width) : samples);
}

}  // namespace

Surface pictureSurface(const image::Picture& picture, std::uint32_t id, bool ownJpeg) {
    // cairo places the picture and embeds the JPEG data attached to the surface as it is,
    // never reading the surface's pixels, and takes the image's size from that data. So the
    // surface is one blank pixel, painted over the unit square: a surface of the picture's
    // size would reserve its pixels and, once the page's recording holds it, cost a copy of
    // them when it is released. The data is the picture's own JPEG when it shows exactly the
    // picture, else a stand-in that the finishing pass replaces by the picture's pixels,
    // compressed once (PixelImage).
    return jpegSurface(ownJpeg ? picture.Jpeg
                               : std::make_shared<const std::string>(
                                     pixelPlaceholder(id, picture.Width, picture.Height)),
                       fmt::format("tessaro-image-{}", id));
}

FormStandIn formStandIn(std::uint64_t key, double width, double height) {
    return {standInJpeg(fmt::format("tessaro form {}", key), 1, 1), width, height};
}

Surface formStandInSurface(const FormStandIn& form, std::uint64_t key) {
    return jpegSurface(std::make_shared<const std::string>(form.Placeholder),
                       fmt::format("tessaro-form-{}", key));
}

PixelImage pixelImage(const image::Picture& picture, std::uint32_t id) {
    PixelImage out;
    out.Placeholder = pixelPlaceholder(id, picture.Width, picture.Height);
    const std::size_t count = std::size_t(picture.Width) * std::size_t(picture.Height);
    if (picture.Png && !picture.hasPixels()) {
        // The PNG's own compressed rows, read through PNG predictors.
        out.Grey = picture.Png->Grey;
        out.Colour = picture.Png->Zlib;
        out.PngColumns = picture.Width;
        return out;
    }
    if (!picture.hasPixels()) {
        // Refused JPEG data and no pixels: black, as cairo shows a surface never drawn on.
        out.Grey = true;
        out.Colour = zip::zlibCompress(std::vector<std::uint8_t>(count, 0));
        return out;
    }
    const std::uint8_t* px = picture.Rgba.data();
    bool opaque = true;
    bool grey = true;
    for (std::size_t i = 0; i < count && (opaque || grey); ++i) {
        const std::uint8_t* p = px + i * 4;
        opaque = opaque && p[3] == 255;
        grey = grey && p[0] == p[1] && p[1] == p[2];
    }
    // A grey picture needs one sample per pixel.
    out.Grey = grey;
    std::vector<std::uint8_t> samples(count * (grey ? 1 : 3));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = px + i * 4;
        if (grey) {
            samples[i] = p[0];
        } else {
            std::memcpy(&samples[i * 3], p, 3);
        }
    }
    out.Colour = compressSamples(samples, picture.Width, grey, out.Bits);
    if (!opaque) {
        samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) samples[i] = px[i * 4 + 3];
        out.Alpha = compressSamples(samples, picture.Width, true, out.AlphaBits);
    }
    return out;
}

}  // namespace tessaro::pdf
