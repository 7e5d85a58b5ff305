// Small helpers for the story reader tests: parse a DocxBuilder package, read one part of it
// directly, and show a block list as text.
#pragma once

#include <memory>
#include <string>

#include "docx/docx.h"
#include "docx/types.h"
#include "platform/error.h"
#include "platform/source.h"
#include "platform/zip.h"
#include "support/docx_builder.h"

namespace tessaro::docx::storytest {

inline std::unique_ptr<Document> parsePackage(const test::DocxBuilder& builder) {
    std::string bytes = builder.bytes();
    return ParseWithPassword(MemorySource(bytes.data(), bytes.size()),
                             static_cast<std::int64_t>(bytes.size()), "");
}

// The message of the Error that parsing the package throws ("" when it parses).
inline std::string parseError(const test::DocxBuilder& builder) {
    try {
        parsePackage(builder);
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
