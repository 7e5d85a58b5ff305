// What the rendering benchmarks share: options that need no system font, the process's peak
// memory, the page count of a produced PDF, and small documents built in memory.
#pragma once

#include <qpdf/qpdf-c.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "render/options.h"
#include "render/text/builtin_font.h"

namespace tessaro::bench {

// Render options with the built-in regular font, so timings do not depend on installed fonts.
inline render::Options builtinFontOptions() {
    render::Options o;
    o.FontRegular = std::string(render::builtinFontPath);
    return o;
}

// The peak resident memory of this process so far, in MiB.
inline double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The number of pages of `pdf`, read through QPDF's C interface (its C++ headers do not
// compile as C++20 with clang 14).
inline int pdfPageCount(const std::string& pdf) {
    qpdf_data parsed = qpdf_init();
    qpdf_read_memory(parsed, "bench", pdf.data(), pdf.size(), nullptr);
    const int pages = qpdf_get_num_pages(parsed);
    qpdf_cleanup(&parsed);
    return pages;
}

// A run of plain text.
inline model::Run textRun(std::string text) {
    model::Run run;
    run.Text = std::move(text);
    return run;
}

// A paragraph of the runs, as a block.
inline std::shared_ptr<model::Block> paragraph(std::vector<model::Run> runs) {
    model::Paragraph p;
    p.Runs = std::move(runs);
    return std::make_shared<model::Block>(std::move(p));
}

// A document of the one section, on the default page.
inline model::Document oneSection(model::Section s) {
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(std::move(s));
    return doc;
}

}  // namespace tessaro::bench
