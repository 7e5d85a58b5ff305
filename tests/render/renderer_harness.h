// A renderer built by hand for tests of single drawing operations, and the stroked lines of a
// page read back from its content stream.
#pragma once

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "render/layout.h"
#include "render/renderer.h"
#include "render/text/fonts.h"
#include "render/render_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render::fixture {

// A renderer on a US Letter page (612 x 792) with one-inch margins and the built-in font
// registered, its first page started.
struct Harness {
    model::Document doc;
    pdf::Writer writer{pdf::Config{612, 792, {}}};
    std::unique_ptr<renderer> r;

    explicit Harness(model::Document d = {}, Options o = testOptions()) : doc(std::move(d)) {
        o.DefaultFontSize = 11;
        r = std::make_unique<renderer>(writer, doc, o, fieldVars{});
        registerFonts(*r);
        r->page.pageW = 612;
        r->page.pageH = 792;
        r->page.marL = r->page.marR = r->page.marT = r->page.marB = 72;
        r->page.contentW = 612 - 144;
        newPage(*r);
    }

    std::string bytes() const {
        std::ostringstream out;
        writer.write(out);
        return std::move(out).str();
    }
};

// One straight stroked segment in page points (y down), with the line width it was drawn in.
struct Stroke {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;
};

// The "x y m x y l S" segments of a content stream written by the PDF writer (whose page
// matrix flips y, so the numbers are the writer's own coordinates), in drawing order.
inline std::vector<Stroke> strokes(const std::string& content) {
    static const std::regex token(
        R"((-?[\d.]+) w|(-?[\d.]+) (-?[\d.]+) m (-?[\d.]+) (-?[\d.]+) l S)");
    std::vector<Stroke> out;
    double width = 1;
    for (std::sregex_iterator it(content.begin(), content.end(), token), end; it != end; ++it) {
        const auto& m = *it;
        if (m[1].matched) {
            width = std::stod(m[1]);
            continue;
        }
        out.push_back({std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), width});
    }
    return out;
}

}  // namespace tessaro::render::fixture
