// Pictures and shapes for the render tests: DrawingML snippets in a package built in memory,
// pictures made pixel by pixel, and a bare drawing pass whose page is read back as paths.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "docx/docx.h"
#include "model/document.h"
#include "pdf/writer.h"
#include "platform/base/source.h"
#include "platform/image/image.h"
#include "render/render_fixture.h"
#include "render/renderer.h"
#include "render/text/fonts.h"
#include "support/docx_builder.h"
#include "support/render_harness.h"
#include "support/pdf_content.h"
#include "support/pdf_reader.h"

namespace tessaro::render::drawtest {

// A picture of w x h pixels whose pixel (x, y) is colour(x, y) = 0xRRGGBB, opaque.
inline std::shared_ptr<image::Picture> picture(int w, int h,
                                               const std::function<unsigned(int, int)>& colour) {
    auto p = std::make_shared<image::Picture>();
    p->Width = w;
    p->Height = h;
    p->Rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned c = colour(x, y);
            p->Rgba.insert(p->Rgba.end(),
                           {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c), 255});
        }
    }
    return p;
}

// The colour of pixel (x, y) as 0xRRGGBB.
inline unsigned pixel(const image::Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.Width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return (unsigned{p.Rgba[i]} << 16) | (unsigned{p.Rgba[i + 1]} << 8) | p.Rgba[i + 2];
}

inline std::string pngBytes(const image::Picture& p) { return image::encodePng(p); }

// A run holding an inline drawing of `cx` by `cy` EMU whose graphic data is `graphic`.
inline std::string inlineDrawing(const std::string& graphic, long cx = 1270000, long cy = 635000,
                                 const std::string& extra = "") {
    return "<w:r><w:drawing><wp:inline xmlns:wp14=\"http://schemas.microsoft.com/office/word/"
           "2010/wordprocessingDrawing\"><wp:extent cx=\"" +
           std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>" + extra +
           "<wp:docPr id=\"1\" name=\"d\"/><a:graphic><a:graphicData>" + graphic +
           "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

inline std::string picGraphic(const std::string& blipFill, const std::string& spPr = "") {
    return "<pic:pic><pic:blipFill>" + blipFill + "</pic:blipFill><pic:spPr>" + spPr +
           "</pic:spPr></pic:pic>";
}

inline std::string shapeGraphic(const std::string& spPr) {
    return "<wps:wsp><wps:spPr>" + spPr + "</wps:spPr></wps:wsp>";
}

// An extended chart part (cx:chartSpace): a waterfall of the days Mon, Tue and Wed, series
// "Sales", titled "Weekly Figures".
inline std::string waterfallChartPart() {
    return "<cx:chartSpace xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\">"
           "<cx:chartData><cx:data id=\"0\"><cx:strDim type=\"cat\"><cx:lvl ptCount=\"3\">"
           "<cx:pt idx=\"0\">Mon</cx:pt><cx:pt idx=\"1\">Tue</cx:pt><cx:pt idx=\"2\">Wed</cx:pt>"
           "</cx:lvl></cx:strDim><cx:numDim type=\"val\"><cx:lvl ptCount=\"3\"><cx:pt idx=\"0\">10"
           "</cx:pt><cx:pt idx=\"1\">-4</cx:pt><cx:pt idx=\"2\">6</cx:pt></cx:lvl></cx:numDim>"
           "</cx:data></cx:chartData><cx:chart><cx:title><cx:tx><cx:txData><cx:v>Weekly Figures"
           "</cx:v></cx:txData></cx:tx></cx:title><cx:plotArea><cx:plotAreaRegion>"
           "<cx:series layoutId=\"waterfall\"><cx:tx><cx:txData><cx:f>Sheet1!$B$1</cx:f>"
           "<cx:v>Sales</cx:v></cx:txData></cx:tx><cx:dataId val=\"0\"/></cx:series>"
           "</cx:plotAreaRegion></cx:plotArea><cx:legend pos=\"r\"/></cx:chart></cx:chartSpace>";
}

// A document whose body is the paragraphs `before`, then a paragraph holding the chart part
// `part` (a classic chart part, or with `extended` a chart extension part) as an inline
// drawing of `cx` by `cy` EMU.
inline test::DocxBuilder chartDocument(const std::string& part, bool extended, long cx, long cy,
                                       const std::string& before = "") {
    const std::string graphic =
        "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "r:id=\"rIdChart\"/>";
    const std::string type =
        extended ? "http://schemas.microsoft.com/office/2014/relationships/chartEx"
                 : test::relType("chart");
    return test::DocxBuilder::withBody(before + "<w:p>" + inlineDrawing(graphic, cx, cy) +
                                       "</w:p>")
        .part("word/charts/chart1.xml", part)
        .rel("rIdChart", type, "charts/chart1.xml");
}

// A package whose body is `body`, with the PNG `png` as picture rId9.
inline test::DocxBuilder withPicture(const std::string& body, const std::string& png) {
    return test::DocxBuilder::withBody(body)
        .part("word/media/p.png", png)
        .rel("rId9", test::relType("image"), "media/p.png");
}

inline std::unique_ptr<model::Document> parse(const test::DocxBuilder& b) {
    const std::string bytes = b.bytes();
    MemorySource source(bytes.data(), bytes.size());
    return docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
}

inline std::string renderDocx(const test::DocxBuilder& b) {
    return fixture::renderBytes(*parse(b));
}

// A renderer over a fresh writer holding one A4 page, with the built-in font registered. The
// page is the writer's alone: no page start of the layout (decorations, borders) runs.
struct DrawPass : fixture::Harness {
    DrawPass() : fixture::Harness({}, fixture::testOptions(), fixture::kA4Page, 0) {
        writer.addPage();
    }

    // What the page holds so far, read back from the written file.
    test::PdfDrawing drawing() const { return test::pageDrawing(test::PdfReader(bytes()), 1); }
};

}  // namespace tessaro::render::drawtest
