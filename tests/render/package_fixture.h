// Render tests that start from a package: a DocxBuilder's bytes parsed by the reader, rendered
// into memory and read back.
#pragma once

#include <memory>
#include <string>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"

namespace tessaro::render::fixture {

inline std::unique_ptr<model::Document> parsePackage(const test::DocxBuilder& b) {
    const std::string bytes = b.bytes();
    MemorySource source(bytes.data(), bytes.size());
    return docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
}

inline std::string renderPackage(const test::DocxBuilder& b, Options opts = testOptions()) {
    return renderBytes(*parsePackage(b), std::move(opts));
}

// The section properties of US Letter with one-inch margins: the column runs from x 72 to 540,
// from y 72 down.
inline constexpr const char* kLetterSectPr =
    R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" )"
    R"(w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr>)";

// A w:numbering part holding `abstractNums` and `nums` (the w:abstractNum and w:num elements).
inline std::string numberingPart(const std::string& content) {
    return std::string("<w:numbering ") + test::DocxBuilder::kNamespaces + ">" + content +
           "</w:numbering>";
}

// A header or footer part (`root` "hdr" or "ftr") holding `bodyXml`.
inline std::string storyPart(const std::string& root, const std::string& bodyXml) {
    return "<w:" + root + " " + test::DocxBuilder::kNamespaces + ">" + bodyXml + "</w:" + root +
           ">";
}

}  // namespace tessaro::render::fixture
