// Height prediction for a list of atoms at a given width: the line filler that draws them
// fills them, and the lines' heights are added up instead of drawn.
#include "render/text/atoms.h"

#include "render/text/called_above.h"
#include "render/text/line_layout.h"

namespace tessaro::render {

namespace {

// Places the lines of a fixed width from cursorY as drawing places them beside the float
// bands (the bands of the paragraph's own floating objects made as drawing makes them), and
// adds up their heights; draws nothing, turns no page.
class heightSum final : public lineSink {
public:
    heightSum(renderer& r, double width, std::vector<double>* each)
        : r_(r), width_(width), each_(each) {}

    double available(double hang, double need) override {
        return lineRoomAtCursor(r_, hang, width_, need);
    }
    void endLine(const filledLine& line, bool /*last*/) override {
        const double top = r_.page.cursorY;
        r_.page.cursorY = lineTopBesideBands(r_, line.hang, width_);
        r_.page.cursorY += ruledLineHeight(r_, line.height);
        if (each_ != nullptr) each_->push_back(r_.page.cursorY - top);
    }
    void beforeLines(std::span<const atom> atoms, double hang) override {
        paragraphTop_ = r_.page.cursorY;
        const anchorOrigin at{paragraphTop_, paragraphTop_, r_.page.marL - hang};
        for (const atom& a : atoms) {
            if (placedBeforeLines(a)) addAnchoredObjectBand(r_, a, at);
        }
    }
    void placeAtReference(const atom& a, double lineEnd) override {
        addAnchoredObjectBand(
            r_, a, anchorOrigin{paragraphTop_, r_.page.cursorY, r_.page.marL + lineEnd});
    }
    void placeFloating(const atom& a, bool wrapped) override {
        if (wrapped) addWrappedObjectBand(r_, a);
    }

private:
    renderer& r_;
    double width_;
    std::vector<double>* each_;
    double paragraphTop_ = 0;
};

}  // namespace

double measureAtomsHeight(renderer& r, const std::vector<atom>& atoms, double w,
                          std::vector<double>* lineHeights) {
    // The filler consumes the atoms it fills; the caller's are kept for drawing.
    std::vector<atom> copy = atoms;
    const double top = r.page.cursorY;
    heightSum sink(r, w, lineHeights);
    fillLines(r, copy, sink);
    return r.page.cursorY - top;
}

}  // namespace tessaro::render
