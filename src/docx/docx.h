// The package reader's entry points: open a .docx package into a Document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/source.h"

namespace tessaro::model {
struct Document;
}

namespace tessaro::docx {

using model::Document;

// Opens the file at `path` and parses it. Throws Error on failure.
std::unique_ptr<Document> OpenWithPassword(const std::string& path, const std::string& password);

// Parses the package read from `src`, of `size` bytes. Throws Error on failure.
std::unique_ptr<Document> ParseWithPassword(const RandomAccessSource& src, std::int64_t size,
                                            const std::string& password);

}  // namespace tessaro::docx
