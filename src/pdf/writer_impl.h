// The writer's recorded document: what the public Writer methods fill and what the cairo replay
// (render_pages.cpp) and, through FinishInput, the QPDF finishing pass (finish.cpp) read. Only
// writer.cpp changes it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/finish.h"
#include "pdf/fonts.h"
#include "pdf/page_ops.h"
#include "pdf/writer.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"

namespace tessaro::pdf {

// Extents below this are treated as zero: scaling an image or a font into them gives cairo a
// singular matrix.
inline constexpr double kMinExtent = 1e-4;

// Whether `v` is a coordinate, size or length the writer accepts (limits::kMaxCoordinate).
inline bool usable(double v) {
    return v == v && v >= -limits::kMaxCoordinate && v <= limits::kMaxCoordinate;
}

struct Writer::Impl {
    Config config;
    DocInfo info;

    std::vector<std::unique_ptr<Font>> fonts;
    std::map<std::string, std::uint32_t, std::less<>> fontKeys;

    std::vector<std::vector<double>> dashes{{}};  // index 0: solid
    std::vector<std::shared_ptr<const image::Picture>> images;
    // For each picture, what embeddedJpeg says of it: read once, when the picture is added.
    std::vector<std::optional<image::JpegInfo>> imageJpegs;
    std::unordered_map<const image::Picture*, std::uint32_t> imageIndex;

    std::vector<Page> pages;
    int current = 0;  // 1-based, 0 before the first page
    enum class Layer : std::uint8_t { Content, Background, Underlay };
    Layer layer = Layer::Content;  // where drawing on the current page goes
    // The stacked piece drawing on the current page goes to (beginStacked): its side and its
    // place in that side's list, which no other piece is added to while it is open.
    // stackDepth counts the stacking brackets open, nested ones included; a bracket opened
    // without a page or inside a form has no piece.
    struct StackedRef {
        bool behind = false;
        std::size_t index = 0;
    };
    std::optional<StackedRef> stacked;
    int stackDepth = 0;
    Layer layerBeforeStack = Layer::Content;

    // Drawing state.
    struct DrawState {
        std::optional<std::uint32_t> font;
        double fontSize = 0;
        double charSpacing = 0;
        Rgb textColor, strokeColor, fillColor;
        double lineWidth = 1;
        std::uint32_t dash = 0;
        double x = 0, y = 0;
    };
    DrawState state;

    // Drawing placed on many pages: its layers are a page's (Width and Height those of the page
    // it was drawn on), replayed once into the file and referred to by FormOp.
    struct Form {
        Page drawing;
        std::vector<Link> links;  // as made while it was drawn; Page is set where it is placed
        DrawState after;          // the drawing state the form's drawing left
    };
    std::vector<Form> forms;
    std::optional<std::size_t> openForm;  // the form being drawn
    Layer layerBeforeForm = Layer::Content;

    std::vector<Link> links;
    std::map<std::string, Anchor> anchors;
    std::vector<OutlineItem> outline;
    std::vector<OutlineId> outlineRoots;

    // The page (or open form) and list that drawing goes to now, or null without a page.
    Page* page() {
        if (current == 0) return nullptr;
        if (openForm) return &forms[*openForm].drawing;
        return &pages[static_cast<std::size_t>(current - 1)];
    }
    // The open stacked piece of the current page, or null (none open, or a form is drawn).
    StackedPiece* stackedPiece() {
        if (!stacked || openForm || current == 0) return nullptr;
        Page& p = pages[static_cast<std::size_t>(current - 1)];
        return &(stacked->behind ? p.Behind : p.Front)[stacked->index];
    }
    OpList* list() {
        Page* p = page();
        if (!p) return nullptr;
        if (layer == Layer::Underlay) return &p->Underlay;
        if (StackedPiece* piece = stackedPiece()) {
            return layer == Layer::Background ? &piece->Background : &piece->Content;
        }
        return layer == Layer::Background ? &p->Background : &p->Content;
    }
    StrokeStyle stroke() const { return {state.strokeColor, state.lineWidth, state.dash}; }
};

// Replays every page into a cairo PDF surface and returns the bytes cairo wrote. The forms
// placed on the pages are appended to `forms`, each written alone on a page after the
// document's pages (see FormStandIn).
std::string renderPages(const Writer::Impl& doc, std::vector<FormStandIn>& forms);

// The facts of the picture's JPEG data when pictureSurface embeds that data as it is (it is
// whole, a PDF reader can read it, and its frame has the picture's size); nullopt when the
// picture's pixels are embedded instead.
std::optional<image::JpegInfo> embeddedJpeg(const image::Picture& picture);

// A cairo image surface for a picture, one pixel that stands for the unit square, ready to be
// painted; `id` makes every placement of the same picture share one image in the file. With
// `ownJpeg` (embeddedJpeg gave the picture's JPEG data) cairo embeds that data; otherwise the
// image cairo writes is a stand-in that pixelImage(picture, id) replaces.
Surface pictureSurface(const image::Picture& picture, std::uint32_t id, bool ownJpeg);

// The stand-in for a form's layer (`key` names the form and layer), and the surface cairo is
// given to paint it.
FormStandIn formStandIn(std::uint64_t key, double width, double height);
Surface formStandInSurface(const FormStandIn& form, std::uint64_t key);

// The picture's pixels, compressed, and the stand-in that pictureSurface gave cairo for them.
PixelImage pixelImage(const image::Picture& picture, std::uint32_t id);

}  // namespace tessaro::pdf
