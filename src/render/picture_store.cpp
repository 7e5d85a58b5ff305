/*
 * Resolves a picture to something with pixels and keeps each outcome, good or failed, in one of
 * two maps. shown() hands back the source when it can be placed as it is, rasterises an SVG for
 * its box, and leaves the rest to pixels(), which decodes a picture or, for a crop, resolves the
 * whole first and cuts the crop through derived(). Both maps take from the same pixel budget
 * before the work starts, and nothing is given back if that work then fails.
 */
#include "render/picture_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "render/image/images.h"

namespace tessaro::render {

namespace {

// CSS pixels per point, and how many raster pixels an SVG gets per CSS pixel it is drawn at:
// twice, so its edges stay sharp on screen and in print.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kSvgOversample = 2.0;

// The raster side for a side drawn `points` long, at most `own` (the SVG's own raster side).
int drawnSide(double points, int own) {
    // A 72 point side gives 72 * 96/72 * 2 = 192 pixels: an SVG 500 pixels wide is rasterised at
    // 192, one 150 wide stays at 150.
    const double px = std::ceil(points * kPixelsPerPoint * kSvgOversample);
    if (!(px >= 1)) return own;  // not a positive number: its own size
    return px >= own ? own : static_cast<int>(px);
}

}  // namespace

// svgElementBudget_ keeps the starting figure for the refusal message, while svgElementsLeft_
// counts down.
pictureStore::pictureStore(std::uint64_t pixelBudget, std::uint64_t svgElementBudget)
    : budget_(pixelBudget),
      svgElementBudget_(svgElementBudget),
      svgElementsLeft_(svgElementBudget) {}

bool pictureStore::charge(int w, int h, std::string& why) {
    // Widened before multiplying, since 100000 x 100000 overflows an int; a negative side counts
    // as 0 rather than turning into a huge unsigned number.
    const std::uint64_t n = std::uint64_t(std::max(w, 0)) * std::uint64_t(std::max(h, 0));
    if (n > budget_) {
        why = fmt::format("picture of {}x{} pixels is past the pixel budget of this document "
                          "({} pixels left of {})",
                          w, h, budget_, limits::kMaxConversionPixels);
        return false;
    }
    budget_ -= n;
    return true;
}

bool pictureStore::chargeSvg(const image::SvgWork& work, std::string& why) {
    // Compared as a double and converted only once it fits, because nested references can push the
    // count very high.
    if (work.elements > static_cast<double>(svgElementsLeft_)) {
        why = fmt::format("SVG picture drawing {:.0f} elements is past the SVG budget of this "
                          "document ({} elements left of {})",
                          work.elements, svgElementsLeft_, svgElementBudget_);
        return false;
    }
    svgElementsLeft_ -= static_cast<std::uint64_t>(work.elements);
    return true;
}

const pictureStore::entry& pictureStore::decoded(const PicturePtr& source, int w, int h) {
    auto [it, fresh] = decoded_.try_emplace({source.get(), w, h});
    entry& e = it->second;
    if (!fresh) return e;
    // Set before any early return, so a failed entry holds its source too.
    e.source = source;
    const image::Picture& p = *source;
    if (!p.Encoded) {
        e.why = "picture has no data";
        return e;
    }
    const std::span<const std::byte> bytes =
        std::as_bytes(std::span(p.Encoded->data(), p.Encoded->size()));
    try {
        if (p.EncodedFormat == image::Format::Svg) {
            // Its work is read and charged before librsvg sees it: nested references can make
            // a few bytes draw millions of elements.
            const image::SvgWork work = image::svgWork(bytes);
            // Elements are charged first, so an SVG refused for them takes no pixels from the
            // budget.
            if (!chargeSvg(work, e.why) || !charge(w, h, e.why)) return e;
            e.picture = std::make_shared<const image::Picture>(image::rasterizeSvg(bytes, w, h, work));
        } else {
            // For these formats w and h serve only as key and charge; decode() works from the
            // bytes alone.
            if (!charge(w, h, e.why)) return e;
            e.picture = std::make_shared<const image::Picture>(image::decode(bytes));
        }
    } catch (const Error& err) {
        e.why = err.what();
    } catch (const std::bad_alloc&) {
        e.why = "out of memory";
    }
    return e;
}

pictureStore::PicturePtr pictureStore::pixels(const PicturePtr& source, std::string& why) {
    if (!source) {
        why = "no picture";
        return nullptr;
    }
    if (source->hasPixels()) return source;
    if (const PicturePtr& whole = source->CropOf) {
        // Crops of one picture share its decoded whole: two 200x100 crops of an encoded 1000x800
        // picture cost 800,000 + 2 * 20,000 pixels.
        const PicturePtr all = pixels(whole, why);
        if (!all) return nullptr;
        const image::Picture& view = *source;
        return derived(all, fmt::format("crop {},{},{},{}", view.CropLeft, view.CropTop,
                                        view.Width, view.Height),
                       view.Width, view.Height,
                       [&] {
                           return copyRect(*all, view.CropLeft, view.CropTop, view.Width,
                                           view.Height);
                       },
                       why);
    }
    const entry& e = decoded(source, source->Width, source->Height);
    why = e.why;
    return e.picture;
}

pictureStore::PicturePtr pictureStore::shown(const PicturePtr& source, double drawnW,
                                             double drawnH, std::string& why) {
    if (!source) {
        why = "no picture";
        return nullptr;
    }
    if (source->hasPixels() || source->Jpeg || source->Png) return source;
    if (source->EncodedFormat != image::Format::Svg) return pixels(source, why);
    // Each raster size is its own entry and charge, but boxes large enough to reach the SVG's own
    // size share one.
    const entry& e = decoded(source, drawnSide(drawnW, source->Width),
                             drawnSide(drawnH, source->Height));
    why = e.why;
    return e.picture;
}

pictureStore::PicturePtr pictureStore::derived(const PicturePtr& source,
                                               const std::string& processing, int width,
                                               int height,
                                               const std::function<PicturePtr()>& make,
                                               std::string& why) {
    // Width and height are not in the key, so `processing` must name everything that changes the
    // result, as the crop text does with its rectangle.
    auto [it, fresh] = derived_.try_emplace({source.get(), processing});
    entry& e = it->second;
    if (fresh) e.source = source;
    if (fresh && charge(width, height, e.why)) {
        try {
            e.picture = make();
        } catch (const Error& err) {
            e.why = err.what();
        } catch (const std::bad_alloc&) {
            e.why = "out of memory";
        }
    }
    why = e.why;
    return e.picture;
}

}  // namespace tessaro::render
