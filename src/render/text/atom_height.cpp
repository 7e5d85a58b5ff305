// Height prediction for a list of atoms at a given width: the line filler that draws them
// fills them, and the lines' heights are added up instead of drawn.
#include "render/text/atoms.h"

#include "render/text/line_layout.h"

namespace tessaro::render {

namespace {

// Adds up the lines of a fixed width, drawing nothing and placing no object.
class heightSum final : public lineSink {
public:
    heightSum(const renderer& r, double width, std::vector<double>* each)
        : r_(r), width_(width), each_(each) {}

    double available(double hang) override { return width_ + hang; }
    void endLine(const filledLine& line, bool /*last*/) override {
        const double h = ruledLineHeight(r_, line.height);
        total_ += h;
        if (each_ != nullptr) each_->push_back(h);
    }
    double total() const { return total_; }

private:
    const renderer& r_;
    double width_;
    std::vector<double>* each_;
    double total_ = 0;
};

}  // namespace

double measureAtomsHeight(renderer& r, const std::vector<atom>& atoms, double w,
                          std::vector<double>* lineHeights) {
    // The filler consumes the atoms it fills; the caller's are kept for drawing.
    std::vector<atom> copy = atoms;
    heightSum sink(r, w, lineHeights);
    fillLines(r, copy, sink);
    return sink.total();
}

}  // namespace tessaro::render
