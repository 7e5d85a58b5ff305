// Tables rendered from a package built in memory and read back: a Letter page with one-inch
// margins (text box x 72 to 540, y 72 to 720), the built-in font at 11 points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/source.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render::tabletest {

inline constexpr double kLeft = 72, kTop = 72, kRight = 540, kBottom = 720;

inline const char* kLetterSection =
    R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>)"
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>)";

inline std::string p(const std::string& text, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") +
           "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

inline std::string tc(const std::string& content, const std::string& tcPr = "") {
    return "<w:tc>" + (tcPr.empty() ? "" : "<w:tcPr>" + tcPr + "</w:tcPr>") + content + "</w:tc>";
}

inline std::string tr(const std::string& cells, const std::string& trPr = "") {
    return "<w:tr>" + (trPr.empty() ? "" : "<w:trPr>" + trPr + "</w:trPr>") + cells + "</w:tr>";
}

inline std::string tbl(const std::string& rows, const std::string& tblPr = "",
                       const std::vector<int>& gridTwips = {}) {
    std::string grid;
    if (!gridTwips.empty()) {
        grid = "<w:tblGrid>";
        for (int w : gridTwips) grid += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
        grid += "</w:tblGrid>";
    }
    return "<w:tbl><w:tblPr>" + tblPr + "</w:tblPr>" + grid + rows + "</w:tbl>";
}

// Every edge of a table single and black.
inline const char* kAllBorders =
    R"(<w:tblBorders><w:top w:val="single" w:sz="8"/><w:left w:val="single" w:sz="8"/>)"
    R"(<w:bottom w:val="single" w:sz="8"/><w:right w:val="single" w:sz="8"/>)"
    R"(<w:insideH w:val="single" w:sz="8"/><w:insideV w:val="single" w:sz="8"/></w:tblBorders>)";

struct rendered {
    std::unique_ptr<model::Document> doc;
    std::string pdf;
};

// Parses the package and renders it with the test options.
inline rendered renderPackage(const test::DocxBuilder& builder, Options opts = fixture::testOptions()) {
    const std::string bytes = builder.bytes();
    MemorySource src(bytes.data(), bytes.size());
    rendered out;
    out.doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    opts.DefaultFontSize = 11;
    out.pdf = fixture::renderBytes(*out.doc, std::move(opts));
    return out;
}

inline rendered renderBody(const std::string& body, const std::string& styles = "") {
    auto b = test::DocxBuilder::withBody(body + kLetterSection);
    if (!styles.empty())
        b.part("word/styles.xml", std::string("<w:styles ") + test::DocxBuilder::kNamespaces + ">" +
                                      styles + "</w:styles>");
    return renderPackage(b);
}

// The first word on the page that is exactly `text`.
inline std::optional<test::PdfWord> word(const test::PdfReader& pdf, int page, const std::string& text) {
    for (auto& w : pdf.words(page)) {
        if (w.Text == text) return w;
    }
    return std::nullopt;
}

// How many words on the page are exactly `text`.
inline int count(const test::PdfReader& pdf, int page, const std::string& text) {
    int n = 0;
    for (const auto& w : pdf.words(page)) n += w.Text == text;
    return n;
}

// True when the raster has a dark pixel (each channel below 160) in the box (points, at the
// raster's 2 pixels per point).
inline bool inkIn(const test::PdfRaster& r, double x0, double y0, double x1, double y1) {
    for (int y = static_cast<int>(y0 * 2); y <= static_cast<int>(y1 * 2); ++y) {
        for (int x = static_cast<int>(x0 * 2); x <= static_cast<int>(x1 * 2); ++x) {
            if (x < 0 || y < 0 || x >= r.Width || y >= r.Height) continue;
            const unsigned c = r.at(x, y);
            if (((c >> 16) & 0xff) < 160 && ((c >> 8) & 0xff) < 160 && (c & 0xff) < 160) return true;
        }
    }
    return false;
}

}  // namespace tessaro::render::tabletest
