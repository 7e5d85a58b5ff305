// Any sequence of calls with any values yields a clean PDF: the writer refuses or skips what it
// cannot draw, so nothing puts cairo into its sticky error state.
#include <cmath>
#include <limits>
#include <random>

#include <gmock/gmock.h>

#include "pdf_test_util.h"
#include "platform/base/error.h"
#include "platform/image/image.h"

namespace tessaro::pdf {
namespace {

using namespace pdftest;

// Drives a Writer with long runs of randomly chosen calls and arguments, then has the resulting
// PDF checked by qpdf. The small generators supply numbers, strings and point lists, and call()
// picks one writer operation and feeds it from them. They all draw from one engine, so an added or
// removed draw changes everything that follows it for the same seed. The test gives each seed its
// own writer, keeps that writer through refused calls, and writes the document in whatever state
// the last call left it.
class RandomCalls {
public:
    explicit RandomCalls(unsigned seed) : rng_(seed) {}

    // About one value in three comes from the table of extremes, the rest lie from -1000 up to
    // 1000.
    double value() {
        static constexpr double inf = std::numeric_limits<double>::infinity();
        static const double special[] = {0, -0.0, 1, -1, 1e-300, 1e-5, 1e-4, 12, 1e4, 10001, 70000,
                                         1e6, 1.0000001e6, -1e6, 1e300, -1e300, inf, -inf,
                                         std::numeric_limits<double>::quiet_NaN()};
        if (rng_() % 3 == 0) return special[rng_() % std::size(special)];
        return std::uniform_real_distribution<double>(-1000, 1000)(rng_);
    }
    // Up to 11 bytes, possibly none. About a third are arbitrary, so zero bytes and malformed
    // UTF-8 turn up among the letters.
    std::string text() {
        std::string s;
        for (unsigned n = rng_() % 12; n > 0; --n) {
            s += static_cast<char>(rng_() % 3 ? 'a' + rng_() % 26 : rng_() % 256);
        }
        return s;
    }
    // Zero to five points, so lists too short to enclose an area occur too. The braces fix the
    // order of the draws: x before y.
    std::vector<Point> points() {
        std::vector<Point> p;
        for (unsigned n = rng_() % 6; n > 0; --n) p.push_back({value(), value()});
        return p;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(rng_()); }
    unsigned pick(unsigned n) { return rng_() % n; }

    // Begin and end calls are picked independently, so they arrive unpaired, repeated or in the
    // wrong order. The compiler chooses the order in which a call's arguments are evaluated, so a
    // seed may give other values in another build.
    void call(Writer& w, const std::shared_ptr<image::Picture>& picture) {
        switch (pick(24)) {
        case 0: return w.addPage(value(), value());
        case 1: return w.addPage();
        case 2: return w.selectPage(static_cast<int>(pick(5)));
        case 3:
            switch (pick(4)) {
            case 0: return w.beginBackground();
            case 1: return w.endBackground();
            case 2: return w.beginUnderlay();
            default: return w.endUnderlay();
            }
        case 4: return w.setFont(pick(2) ? "doc" : "other", value());
        case 5: return w.setFontSize(value());
        case 6: return w.setCharSpacing(value());
        case 7: return w.setTextColor({byte(), byte(), byte()});
        case 8: return w.textCell(text());
        case 9: return w.textPath(text());
        case 10: return pick(2) ? w.setX(value()) : w.setY(value());
        case 11: return w.setLineWidth(value());
        case 12: return w.line(value(), value(), value(), value());
        case 13: return w.rect(value(), value(), value(), value(), static_cast<Paint>(pick(3)));
        case 14: return w.polygon(points(), static_cast<Paint>(pick(3)));
        case 15: return w.ellipse(value(), value(), value(), value(), static_cast<Paint>(pick(3)));
        case 16: {
            // Named so that the storage outlives the span, which passes on zero, one or both
            // entries.
            const std::vector<double> dash{value(), value()};
            return w.setDash(std::span(dash).first(pick(3)));
        }
        case 17: {
            const auto kind = pick(3);
            if (kind == 0) return w.rotate(value(), value(), value());
            if (kind == 1) return w.stretch(value(), value(), value(), value());
            return w.endRotation();
        }
        case 18: return pick(2) ? w.beginClip(points()) : w.endClip();
        case 19: return w.image(picture, value(), value(), value(), value());
        case 20: return w.externalLink(value(), value(), value(), value(), text());
        case 21: return w.internalLink(value(), value(), value(), value(), text());
        case 22: return w.addAnchor(text());
        // Takes the remaining pick, 23. The second argument runs from -1 to 4, the last from -1 to
        // 1.
        default: w.addOutlineItem(text(), static_cast<int>(pick(6)) - 1, value(), static_cast<int>(pick(3)) - 1);
        }
    }

private:
    std::mt19937 rng_;
};

TEST(Robustness, AnyCallsWriteACleanFile) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        RandomCalls random(seed);
        Writer w = a4Writer();
        w.addFont("other", kDejaVu);
        auto picture = std::make_shared<image::Picture>();
        picture->Width = 3;
        picture->Height = 2;
        // Four bytes for each of the 3 x 2 pixels.
        for (int i = 0; i < 24; ++i) picture->Rgba.push_back(random.byte());
        for (int i = 0; i < 300; ++i) {
            try {
                // Only Error is caught: another exception type ends the test as a failure.
                random.call(w, picture);
            } catch (const Error&) {
                // Refusals are part of the contract; the writer must stay usable.
            }
        }
        // Names the seed in a failure reported by the check below, so that the run can be repeated
        // alone.
        SCOPED_TRACE(seed);
        writeChecked(w);
    }
}

}  // namespace
}  // namespace tessaro::pdf
