// SVG rasterising with librsvg onto a cairo image surface.
//
// The handle is made from the bytes alone, with no base file and without
// RSVG_HANDLE_FLAG_UNLIMITED: librsvg then resolves no relative or absolute reference to a
// file or the network (only data: URLs inside the document), and libxml2 keeps its limits on
// entity expansion and nesting. A document that declares entities is refused before librsvg
// sees it (see refuseEntityDeclarations).
//
// librsvg is opened on the first SVG a process meets instead of being linked: linking it
// loads glib, gio, pango, harfbuzz, libxml2 and some twenty more libraries into every process,
// about a third of the start-up time of a one-page conversion, and most documents carry no
// SVG. Only its declarations are included; every call goes through the table loaded below.
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <fmt/format.h>

#include <algorithm>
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
#include "platform/image/svg_work.h"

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

Handle openHandle(const Rsvg& api, std::span<const std::byte> data) {
    GError* error = nullptr;
    Handle handle(api.newFromData(reinterpret_cast<const guint8*>(data.data()), data.size(), &error));
    if (!handle) throw Error("svg: " + takeMessage(api, error, "cannot parse"));
    api.setDpi(handle.get(), kDpi);
    return handle;
}

// The raster of a document: twice its view box (or its width and height), or the fallback
// square for a document with no usable size, which is then drawn in its own units.
struct Raster {
    int width = kFallbackSide;
    int height = kFallbackSide;
    bool sized = false;
    double boxWidth = 0;
    double boxHeight = 0;
};

Raster rasterOf(const Rsvg& api, RsvgHandle* handle) {
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    api.intrinsicDimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    Raster r;
    if (hasViewBox) {
        r.boxWidth = viewBox.width;
        r.boxHeight = viewBox.height;
    } else if (!api.intrinsicSizeInPixels(handle, &r.boxWidth, &r.boxHeight)) {
        r.boxWidth = r.boxHeight = 0;
    }
    const int width = rasterSide(r.boxWidth);
    const int height = rasterSide(r.boxHeight);
    r.sized = width > 0 && height > 0;
    if (r.sized) {
        r.width = width;
        r.height = height;
    }
    return r;
}

// Throws for a document whose DOCTYPE declares entities. Within its limits libxml2 still lets
// a few declarations expand into megabytes of text, and some declarations make librsvg leak
// memory on every document; drawings rarely need them. The bytes are searched as they are:
// "<!ENTITY" has no other spelling in XML, and the NUL bytes of UTF-16 or UTF-32 text are
// dropped first so that those encodings are read too. The search runs from the DOCTYPE to the
// end, which may refuse a document that merely mentions the word in a comment after one.
void refuseEntityDeclarations(std::span<const std::byte> data) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::string narrow;
    if (text.find('\0') != std::string_view::npos) {
        narrow.reserve(text.size());
        for (char c : text)
            if (c != '\0') narrow += c;
        text = narrow;
    }
    const std::size_t doctype = text.find("<!DOCTYPE");
    if (doctype != std::string_view::npos &&
        text.find("<!ENTITY", doctype) != std::string_view::npos) {
        throw Error("svg: declares entities");
    }
}

Picture render(const Rsvg& api, RsvgHandle* handle, const Raster& r, int width, int height) {
    Picture picture = detail::makePicture("svg", std::uint64_t(width), std::uint64_t(height));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw Error("svg: out of memory");
    // Rendering the document into a viewport the size of its view box maps the view box onto
    // it exactly (whatever preserveAspectRatio says); the scale then stretches each axis on
    // its own to the raster. A document without a usable size has no scale (nothing maps its
    // units onto the raster), and the scale of a view box of astronomical size (1e300 units
    // onto 4096 pixels) may leave cairo a matrix it cannot invert: such documents draw
    // nothing, leaving the raster transparent.
    const double sx = r.sized ? width / r.boxWidth : 0;
    const double sy = r.sized ? height / r.boxHeight : 0;
    if (std::isfinite(sx * sy) && sx * sy > 0) {
        cairo_scale(cr.get(), sx, sy);
        const RsvgRectangle viewport{0, 0, r.boxWidth, r.boxHeight};
        GError* error = nullptr;
        if (!api.renderDocument(handle, cr.get(), &viewport, &error))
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

}  // namespace

Picture rasterizeSvg(std::span<const std::byte> data) {
    return rasterizeSvg(data, limits::kMaxSvgRasterSide, limits::kMaxSvgRasterSide);
}

// Throws for a document that draws more elements than one conversion may draw in all.
void refuseOverBudget(const SvgWork& work) {
    if (work.elements > static_cast<double>(limits::kMaxSvgElementsDrawn))
        throw Error(fmt::format("svg: draws {:.0f} elements, more than {}", work.elements,
                                limits::kMaxSvgElementsDrawn));
}

Picture rasterizeSvg(std::span<const std::byte> data, int maxWidth, int maxHeight) {
    return rasterizeSvg(data, maxWidth, maxHeight, svgWork(data));
}

Picture rasterizeSvg(std::span<const std::byte> data, int maxWidth, int maxHeight,
                     const SvgWork& work) {
    const Rsvg& api = rsvg();
    refuseEntityDeclarations(data);
    refuseOverBudget(work);
    const double passes = work.filterPasses;
    Handle handle = openHandle(api, data);
    const Raster r = rasterOf(api, handle.get());
    double width = std::clamp(maxWidth, 1, r.width);
    double height = std::clamp(maxHeight, 1, r.height);
    if (passes > 0 && width * height * passes > limits::kMaxSvgFilterPixels) {
        const double shrink = std::sqrt(limits::kMaxSvgFilterPixels / (width * height * passes));
        width = std::max(1.0, std::floor(width * shrink));
        height = std::max(1.0, std::floor(height * shrink));
    }
    return render(api, handle.get(), r, static_cast<int>(width), static_cast<int>(height));
}

Picture probeSvg(std::shared_ptr<const std::string> data) {
    if (!data) throw Error("svg: no data");
    const std::span<const std::byte> bytes = std::as_bytes(std::span(data->data(), data->size()));
    const Rsvg& api = rsvg();
    refuseEntityDeclarations(bytes);
    refuseOverBudget(svgWork(bytes));
    Handle handle = openHandle(api, bytes);
    const Raster r = rasterOf(api, handle.get());
    Picture picture;
    picture.Width = r.width;
    picture.Height = r.height;
    picture.Encoded = std::move(data);
    picture.EncodedFormat = Format::Svg;
    return picture;
}

}  // namespace tessaro::image
