// Hand-made ZIP archives for tests whose point is the archive bytes themselves: duplicate entry
// names and deflate streams that inflate far beyond their size.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::test {

// The CRC-32 of ZIP and PNG.
std::uint32_t crc32(const std::string& data);

// An archive of stored (uncompressed) entries in the given order; names may repeat.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries);

// An archive whose entry `name` deflates `zeros` zero bytes (about 160:1), so a few megabytes
// inflate to hundreds of megabytes; built without holding the zeros. `others` are added as
// stored entries before it.
std::string zeroBombZip(const std::string& name, std::uint64_t zeros,
                        const std::vector<std::pair<std::string, std::string>>& others = {});

// An archive of one entry `name` whose data is the raw deflate stream `deflated`, declaring
// `crc` and `size` as its CRC-32 and uncompressed size (true or not).
std::string deflatedZip(const std::string& name, const std::string& deflated, std::uint32_t crc,
                        std::uint32_t size);

// `data` as a raw deflate stream (no zlib header or checksum).
std::string rawDeflate(const std::string& data);

}  // namespace tessaro::test
