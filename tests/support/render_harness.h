// A renderer built by hand for tests of single layout and drawing operations (the render tests
// only): a fresh writer, the built-in font registered, the page geometry set and the first
// pages started; and the stroked lines of a page read back from its content stream.
#pragma once

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "render/layout.h"
#include "render/render_fixture.h"
#include "render/renderer.h"
#include "render/text/fonts.h"
#include "support/pdf_reader.h"

namespace tessaro::render::fixture {

// A page size in points.
struct PageSize {
    double width = 0;
    double height = 0;
};
inline constexpr PageSize kLetterPage{612, 792};
inline constexpr PageSize kA4Page{11906 / 20.0, 16838 / 20.0};

// A renderer over `doc` on pages of `page` with one-inch margins, the text box the page's
// width less the margins, the default font size 11 points unless the options set one, and
// `pages` pages started with newPage (none: the geometry is set, no page exists yet).
struct Harness {
    model::Document doc;
    pdf::Writer writer;
    std::unique_ptr<renderer> r;

    explicit Harness(model::Document d = {}, Options o = testOptions(),
                     PageSize page = kLetterPage, int pages = 1)
        : doc(std::move(d)), writer(pdf::Config{page.width, page.height, {}, {}}) {
        if (o.DefaultFontSize == 0) o.DefaultFontSize = 11;  // settled, as the render entry does
        r = std::make_unique<renderer>(writer, doc, o, fieldVars{});
        registerFonts(*r);
        r->page.pageW = page.width;
        r->page.pageH = page.height;
        r->page.marL = r->page.marR = r->page.marT = r->page.marB = 72;
        r->page.contentW = page.width - 144;
        for (int i = 0; i < pages; ++i) newPage(*r);
    }

    // The file written so far.
    std::string bytes() const {
        std::ostringstream out;
        writer.write(out);
        return std::move(out).str();
    }

    // The width of `text` in the built-in regular face at `size` points.
    double width(const std::string& text, double size = 11) {
        writer.setFont(std::string(kFontRegular), size);
        return writer.textWidth(text);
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
