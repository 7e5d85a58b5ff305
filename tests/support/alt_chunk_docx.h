// A package whose body is one altChunk, part word/<name> holding `payload`, between the
// paragraphs "Before" and "After".
#pragma once

#include <string>

#include "support/docx_builder.h"

namespace tessaro::test {

inline std::string altChunkDocx(const std::string& name, const std::string& payload) {
    const auto para = [](const char* text) {
        return std::string("<w:p><w:r><w:t>") + text + "</w:t></w:r></w:p>";
    };
    return DocxBuilder::withBody(para("Before") + "<w:altChunk r:id=\"rIdChunk\"/>" +
                                 para("After"))
        .part("word/" + name, payload)
        .rel("rIdChunk", relType("aFChunk"), name)
        .bytes();
}

}  // namespace tessaro::test
