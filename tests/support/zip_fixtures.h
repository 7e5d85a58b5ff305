// Hand-made ZIP archives for tests whose point is the archive bytes themselves: duplicate entry
// names and deflate streams that inflate far beyond their size.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::test {

// An archive of stored (uncompressed) entries in the given order; names may repeat.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries);

// An archive whose one entry `name` deflates `zeros` zero bytes (about 1000:1), so a few
// hundred kilobytes inflate to hundreds of megabytes. Built without holding the zeros.
std::string zeroBombZip(const std::string& name, std::uint64_t zeros);

}  // namespace tessaro::test
