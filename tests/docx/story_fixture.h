// Helpers of the story reader tests, beside those of reader_fixture.h: the parse error of a
// package, one part of a package read directly, and a block list shown as text.
#pragma once

#include <memory>
#include <string>

#include "docx/docx.h"
#include "docx/types.h"
#include "reader_fixture.h"
#include "platform/error.h"
#include "platform/source.h"
#include "platform/zip.h"
#include "support/docx_builder.h"

namespace tessaro::docx::storytest {

using readertest::parseDocx;

// The message of the Error that parsing the package throws ("" when it parses).
inline std::string parseError(const test::DocxBuilder& builder) {
    try {
        parseDocx(builder);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// One part of a package, opened as the loader opens it.
class PackagePart {
public:
    PackagePart(const test::DocxBuilder& builder, const std::string& name)
        : bytes_(builder.bytes()),
          source_(bytes_.data(), bytes_.size()),
          archive_(source_, bytes_.size()),
          entry_(archive_.find(name)) {}
    const zip::Entry& entry() const { return *entry_; }

private:
    std::string bytes_;
    MemorySource source_;
    zip::Archive archive_;
    const zip::Entry* entry_;
};

// The text of a paragraph's runs.
inline std::string runText(const Paragraph& p) {
    std::string s;
    for (const Run& r : p.Runs) s += r.Text;
    return s;
}

// Each block's text, paragraphs separated by "|"; a table shows as "<table>".
inline std::string blocksText(const Blocks& blocks) {
    std::string s;
    for (const auto& b : blocks) {
        if (!s.empty()) s += "|";
        if (const auto* p = std::get_if<Paragraph>(b.get())) s += runText(*p);
        else s += "<table>";
    }
    return s;
}

// A paragraph of one text run.
inline std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

}  // namespace tessaro::docx::storytest
