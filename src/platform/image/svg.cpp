// SVG rasterising with librsvg onto a cairo image surface.
//
// The handle is made from the bytes alone, with no base file and without
// RSVG_HANDLE_FLAG_UNLIMITED: librsvg then resolves no relative or absolute reference to a
// file or the network (only data: URLs inside the document), and libxml2 keeps its limits on
// entity expansion and nesting.
//
// librsvg is opened on the first SVG a process meets instead of being linked: linking it
// loads glib, gio, pango, harfbuzz, libxml2 and some twenty more libraries into every process,
// about a third of the start-up time of a one-page conversion, and most documents carry no
// SVG. Only its declarations are included; every call goes through the table loaded below.
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

namespace {

// The raster is drawn at twice the document's size, so a picture scaled up on the page keeps
// its edges; a side is capped at limits::kMaxSvgRasterSide.
constexpr double kScale = 2.0;
// Size of the raster for a document whose size is missing, zero or unusable.
constexpr int kFallbackSide = 512;
constexpr double kDpi = 96.0;

// The librsvg soname this build was compiled against.
constexpr const char* kLibrary = "librsvg-2.so.2";

// The functions used here, looked up once per process. The library stays loaded until the
// process ends, as the functions may be called from any conversion thread at any time.
struct Rsvg {
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_set_dpi) setDpi = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    std::string failure;  // why the library could not be used; empty when it can

    Rsvg() {
        void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            failure = why ? why : kLibrary;
            return;
        }
        // Symbols of librsvg's own dependencies (gobject, glib) are found through its handle.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (!fn && failure.empty()) failure = std::string(kLibrary) + " lacks " + name;
        };
        find(newFromData, "rsvg_handle_new_from_data");
        find(setDpi, "rsvg_handle_set_dpi");
        find(intrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
        find(intrinsicSizeInPixels, "rsvg_handle_get_intrinsic_size_in_pixels");
        find(renderDocument, "rsvg_handle_render_document");
        find(objectUnref, "g_object_unref");
        find(errorFree, "g_error_free");
    }
};

const Rsvg& rsvg() {
    static const Rsvg api;
    if (!api.failure.empty()) throw Error("svg: " + api.failure);
    return api;
}

struct HandleFree {
    void operator()(RsvgHandle* h) const { rsvg().objectUnref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;
using Surface = std::unique_ptr<cairo_surface_t, Free<cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Free<cairo_destroy>>;

std::string takeMessage(const Rsvg& api, GError* error, const char* fallback) {
    std::string message = error && error->message ? error->message : fallback;
    if (error) api.errorFree(error);
    return message;
}

// Twice a side, truncated, or 0 when that is not a positive number.
int rasterSide(double side) {
    const double scaled = side * kScale;
    if (!std::isfinite(scaled) || scaled < 1.0) return 0;
    constexpr int kMax = limits::kMaxSvgRasterSide;
    return scaled >= kMax ? kMax : static_cast<int>(scaled);
}

}  // namespace

Picture rasterizeSvg(std::span<const std::byte> data) {
    const Rsvg& api = rsvg();
    GError* error = nullptr;
    Handle handle(api.newFromData(reinterpret_cast<const guint8*>(data.data()), data.size(), &error));
    if (!handle) throw Error("svg: " + takeMessage(api, error, "cannot parse"));
    api.setDpi(handle.get(), kDpi);

    // The view box, or the root's width and height when it has none.
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    api.intrinsicDimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    double boxWidth = 0;
    double boxHeight = 0;
    if (hasViewBox) {
        boxWidth = viewBox.width;
        boxHeight = viewBox.height;
    } else if (!api.intrinsicSizeInPixels(handle.get(), &boxWidth, &boxHeight)) {
        boxWidth = boxHeight = 0;
    }
    int width = rasterSide(boxWidth);
    int height = rasterSide(boxHeight);
    const bool sized = width > 0 && height > 0;
    if (!sized) width = height = kFallbackSide;
    // The scales that map the view box onto the raster. A document without a usable size has
    // none (nothing maps its units onto the raster), and the scale of a view box of
    // astronomical size (1e300 units onto 4096 pixels) may leave cairo a matrix it cannot
    // invert: such documents draw nothing, leaving the raster transparent.
    const double sx = sized ? width / boxWidth : 0;
    const double sy = sized ? height / boxHeight : 0;
    const bool drawable = sized && std::isfinite(sx * sy) && sx * sy > 0;

    Picture picture = detail::makePicture("svg", std::uint64_t(width), std::uint64_t(height));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw Error("svg: out of memory");
    if (drawable) {
        // Rendering the document into a viewport the size of its view box maps the view box
        // onto it exactly (whatever preserveAspectRatio says); the scale then stretches each
        // axis on its own to the raster.
        cairo_scale(cr.get(), sx, sy);
        const RsvgRectangle viewport{0, 0, boxWidth, boxHeight};
        if (!api.renderDocument(handle.get(), cr.get(), &viewport, &error))
            throw Error("svg: " + takeMessage(api, error, "cannot render"));
    }
    cairo_surface_flush(surface.get());

    // cairo's ARGB32 is premultiplied, one native-endian word per pixel.
    const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!pixels) throw Error("svg: out of memory");
    std::uint8_t* out = picture.Rgba.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, out += 4) {
            std::uint32_t argb = 0;
            std::memcpy(&argb, row + x * 4, 4);
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
            out[3] = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    detail::unpremultiply(picture.Rgba);
    return picture;
}

}  // namespace tessaro::image
