// Small helpers for reader tests: parse a DocxBuilder package, wrap part bodies, and parse an
// element snippet with the WordprocessingML namespaces declared.
#pragma once

#include <memory>
#include <string>

#include "docx/docx.h"
#include "docx/types.h"
#include "platform/source.h"
#include "platform/xml.h"
#include "support/docx_builder.h"

namespace tessaro::test {

// The package parsed with an empty password; throws Error as the loader does.
inline std::unique_ptr<docx::Document> parsePackage(const DocxBuilder& b) {
    std::string bytes = b.bytes();
    MemorySource src(bytes.data(), bytes.size());
    return docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
}

// A whole part whose root element `root` (with its prefix, "w:styles") holds `inner`.
inline std::string partXml(const std::string& root, const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + root + " " +
           DocxBuilder::kNamespaces + ">" + inner + "</" + root + ">";
}

// `inner` wrapped in the element `root` with the namespaces declared, parsed; the element
// is part.root().
inline std::unique_ptr<xml::Part> elementXml(const std::string& root, const std::string& inner) {
    auto part = std::make_unique<xml::Part>("<" + root + " " + DocxBuilder::kNamespaces + ">" +
                                            inner + "</" + root + ">");
    part->throwIfError();
    return part;
}

}  // namespace tessaro::test
