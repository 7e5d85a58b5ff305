// Shared helpers of the PDF writer tests: test fonts and writing a document to bytes.
#pragma once

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pdf/writer.h"
#include "support/pdf_reader.h"

namespace tessaro::pdf::pdftest {

inline const std::string kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";  // a collection

// A writer on A4 with Liberation Sans under "doc" at 12 pt and one page.
inline Writer a4Writer(Config config = {}) {
    config.PageWidth = 595;
    config.PageHeight = 842;
    Writer w(config);
    w.addFont("doc", kSans);
    w.setFont("doc", 12);
    w.addPage();
    return w;
}

// Writes the document and checks that qpdf finds nothing wrong with it.
inline std::string writeChecked(const Writer& w, const std::string& password = {}) {
    std::ostringstream out;
    w.write(out);
    const std::string bytes = std::move(out).str();
    EXPECT_EQ(test::qpdfCheck(bytes, password), "");
    return bytes;
}

}  // namespace tessaro::pdf::pdftest
