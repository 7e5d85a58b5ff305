// Packages that embed documents and workbooks, for the embedded-object tests.
#pragma once

#include <string>

#include "support/docx_builder.h"

namespace tessaro::docx::embedtest {

// A body paragraph holding one OLE object that names relationship `rid` (no preview).
inline std::string objectPara(const std::string& rid, const std::string& prog = "Word.Document.12") {
    return R"(<w:p><w:r><w:object><o:OLEObject Type="Embed" ProgID=")" + prog +
           R"(" r:id=")" + rid + R"("/></w:object></w:r></w:p>)";
}

// A package whose body is `body` and that stores `inner` as word/embeddings/<name> under the
// package relationship `rid`.
inline test::DocxBuilder embedding(const std::string& body, const std::string& rid,
                                   const std::string& name, const std::string& inner) {
    return test::DocxBuilder::withBody(body)
        .part("word/embeddings/" + name, inner)
        .rel(rid, test::relType("package"), "embeddings/" + name);
}

}  // namespace tessaro::docx::embedtest
