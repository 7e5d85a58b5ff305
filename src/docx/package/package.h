// The package loader behind ParseWithPassword, with the decompression caps as a parameter so
// tests can reach them with small inputs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "docx/parse_state.h"
#include "platform/base/source.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// ParseWithPassword with the given caps instead of the program's limits.
std::unique_ptr<Document> parsePackage(const RandomAccessSource& source, std::int64_t size,
                                       const std::string& password,
                                       const zip::ReadLimits& limits);

}  // namespace tessaro::docx
