// Writes MS-CFB compound files for tests: the container of encrypted packages. Independent of
// the reader under test, so the two check each other; the output also opens in other readers
// of the format (olefile, msoffcrypto-tool).
#pragma once

#include <string>
#include <vector>

namespace tessaro::test {

struct CfbStream {
    std::string name;
    std::string data;
};

// A compound file whose root storage holds `streams`. Major version 3 gives 512-byte sectors,
// 4 gives 4096-byte sectors. Streams below 4096 bytes go into the mini stream; FAT sectors
// beyond the 109 that the header lists go into extra (DIFAT) sectors.
std::string writeCfb(const std::vector<CfbStream>& streams, int majorVersion = 3);

// Offsets of the header fields that tests patch.
struct CfbHeader {
    static constexpr std::size_t kMajorVersion = 26;
    static constexpr std::size_t kSectorShift = 30;
    static constexpr std::size_t kFatSectors = 44;
    static constexpr std::size_t kFirstDirSector = 48;
    static constexpr std::size_t kFirstMiniFatSector = 60;
    static constexpr std::size_t kFirstDifatSector = 68;
    static constexpr std::size_t kDifatSectors = 72;
    static constexpr std::size_t kFatList = 76;
};

}  // namespace tessaro::test
