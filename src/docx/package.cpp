#include "docx/docx.h"

#include "platform/error.h"

namespace tessaro::docx {

// The package reader is not built yet: refuse rather than report success.
std::unique_ptr<Document> OpenWithPassword(const std::string&, const std::string&) {
    throw Error("package reader not available in this build");
}

std::unique_ptr<Document> ParseWithPassword(const RandomAccessSource&, std::int64_t,
                                            const std::string&) {
    throw Error("package reader not available in this build");
}

}  // namespace tessaro::docx
