// The pictures of one conversion as the layout shows them.
//
// The document holds its pictures as the package gave them: bytes and the size their header
// states (image::probe, image::probeSvg). The store turns a picture into what the PDF writer
// places, when a run that shows it is laid out or drawn: the picture itself when the writer can
// embed it as it is (JPEG data carried as its own bytes, or a picture that already has
// pixels), else its pixels, decoded on first use (an SVG rasterised no larger than it is
// drawn). Pictures made from pixels (crops, mirrored and recoloured copies) are kept here too.
//
// Everything made is kept for the rest of the conversion, so a picture shown many times, or
// laid out again by a later pass, is decoded once and embedded once (the writer embeds one
// picture object once). Every pixel decoded or made is charged against one budget per
// conversion (limits::kMaxConversionPixels) before any is allocated, and every SVG element
// drawn against another (limits::kMaxSvgElementsDrawn) before librsvg is called; a picture
// past a budget is not made, and its caller shows a placeholder instead. Failures are kept too, so a damaged
// picture is tried once.
//
// RenderWriter makes one store for a conversion and hands it to every pass of it;
// one thread uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/limits.h"

namespace tessaro::image {
struct Picture;
struct SvgWork;
}

namespace tessaro::render {

class pictureStore {
public:
    using PicturePtr = std::shared_ptr<const image::Picture>;

    // The budgets of one conversion; tests give smaller ones.
    explicit pictureStore(std::uint64_t pixelBudget = limits::kMaxConversionPixels,
                          std::uint64_t svgElementBudget = limits::kMaxSvgElementsDrawn);

    // `source` with pixels: itself when it has them, else decoded (an SVG at its own raster
    // size). Null, with the reason in `why`, when it does not decode or is past the budget.
    PicturePtr pixels(const PicturePtr& source, std::string& why);

    // What the writer places for `source` drawn in a box of drawnW x drawnH points: `source`
    // itself when it has pixels or JPEG data the writer embeds, an SVG rasterised no larger
    // than twice the box in CSS pixels (96 per inch; sizes that are not positive numbers
    // leave its own raster size), else pixels(source). Null as pixels().
    PicturePtr shown(const PicturePtr& source, double drawnW, double drawnH, std::string& why);

    // The picture `make` builds from `source`, width x height pixels, kept under `source` and
    // `processing` (a text naming the whole processing): made once, charged before `make`
    // runs. Null, with the reason in `why`, when past the budget or when `make` throws Error.
    PicturePtr derived(const PicturePtr& source, const std::string& processing, int width,
                       int height, const std::function<PicturePtr()>& make, std::string& why);

    // Pixels that may still be decoded or made in this conversion.
    std::uint64_t pixelsLeft() const { return budget_; }

private:
    struct entry {
        PicturePtr source;   // held, so the address in the key stays its own
        PicturePtr picture;  // null when it failed
        std::string why;
    };
    // Charges w x h pixels, or says why not.
    bool charge(int w, int h, std::string& why);
    // Charges the elements an SVG draws, or says why not.
    bool chargeSvg(const image::SvgWork& work, std::string& why);
    const entry& decoded(const PicturePtr& source, int w, int h);

    std::uint64_t budget_;
    const std::uint64_t svgElementBudget_;
    std::uint64_t svgElementsLeft_;
    // By source picture and raster size.
    std::map<std::tuple<const image::Picture*, int, int>, entry> decoded_;
    std::map<std::pair<const image::Picture*, std::string>, entry> derived_;
};

}  // namespace tessaro::render
