/*
 * Serialises named streams into one compound file image: a header sector followed by the sectors
 * gathered in body. Sectors are numbered from 0 by their place in body, and addChain grows body
 * and fat together, so the index of a FAT entry is the number of the sector it describes. The
 * streams are placed before the directory, which records their start sectors, and the FAT follows
 * because it has to describe what precedes it. The header is filled in at the end, when the start
 * sectors and counts are known.
 */
#include "support/cfb_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace tessaro::test {
namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
// Also written to the header, so a reader splits streams at the same size: 4095 bytes go to the
// mini stream, 4096 bytes get sectors of their own.
constexpr std::size_t kMiniCutoff = 4096;
constexpr std::size_t kMini = 64;

void put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put64(std::string& s, std::size_t at, std::uint64_t v) {
    put32(s, at, static_cast<std::uint32_t>(v));
    put32(s, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// Division rounded up: 513 bytes in 512-byte sectors give (513 + 511) / 512 = 2, and 0 bytes give
// 0.
std::size_t ceilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// One directory entry; `name` is ASCII.
std::string dirEntry(const std::string& name, std::uint8_t type, std::uint32_t left,
                     std::uint32_t right, std::uint32_t child, std::uint32_t start,
                     std::uint64_t size) {
    std::string e(128, '\0');
    // The name field is 64 bytes of UTF-16, so 31 characters and a terminating zero unit fill it.
    if (name.size() > 31) throw std::invalid_argument("cfb name too long");
    for (std::size_t i = 0; i < name.size(); ++i) put16(e, 2 * i, static_cast<unsigned char>(name[i]));
    // Length in bytes with the terminator counted: "Root Entry" has 10 characters, so 2 * 11 = 22.
    put16(e, 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    e[66] = static_cast<char>(type);
    e[67] = 1;  // black
    put32(e, 68, left);
    put32(e, 72, right);
    put32(e, 76, child);
    put32(e, 116, start);
    put64(e, 120, size);
    return e;
}

// Directory order of siblings: shorter names first, then by upper-cased name.
bool siblingLess(const CfbStream* a, const CfbStream* b) {
    if (a->name.size() != b->name.size()) return a->name.size() < b->name.size();
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    return upper(a->name) < upper(b->name);
}

}  // namespace

std::string writeCfb(const std::vector<CfbStream>& streams, int majorVersion) {
    const std::size_t sect = majorVersion == 4 ? 4096 : 512;
    const std::size_t per = sect / 4;

    // Sector layout: big streams, the mini stream, the mini FAT, the directory, the FAT, the
    // extra FAT list.
    std::vector<std::uint32_t> fat;
    std::string body;  // every sector after the header, in order
    // Appends data as consecutive zero-padded sectors and returns the first one's number. With 5
    // sectors present, 1200 bytes at 512 a sector add the entries 6, 7 and kEnd and return 5.
    // Empty data takes no sector and gives kEnd.
    auto addChain = [&](const std::string& data) -> std::uint32_t {
        if (data.empty()) return kEnd;
        std::size_t n = ceilDiv(data.size(), sect);
        auto first = static_cast<std::uint32_t>(fat.size());
        for (std::size_t i = 0; i < n; ++i)
            fat.push_back(i + 1 < n ? static_cast<std::uint32_t>(fat.size() + 1) : kEnd);
        std::string padded = data;
        padded.resize(n * sect, '\0');
        body += padded;
        return first;
    };

    std::vector<std::uint32_t> starts(streams.size());
    std::string mini;
    std::vector<std::uint32_t> miniFat;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& d = streams[i].data;
        if (d.size() >= kMiniCutoff) {
            starts[i] = addChain(d);
        } else if (d.empty()) {
            starts[i] = kEnd;
        } else {
            // Start numbers here count 64-byte units of the mini stream, not sectors of the file.
            // A stream of 100 bytes takes 2 units, and miniFat and mini must grow by the same 2
            // for the numbers to stay right.
            std::size_t n = ceilDiv(d.size(), kMini);
            starts[i] = static_cast<std::uint32_t>(miniFat.size());
            for (std::size_t k = 0; k < n; ++k)
                miniFat.push_back(k + 1 < n ? static_cast<std::uint32_t>(miniFat.size() + 1) : kEnd);
            std::string padded = d;
            padded.resize(n * kMini, '\0');
            mini += padded;
        }
    }
    // The gathered small streams are stored as one ordinary chain, which the root entry points to.
    const std::uint32_t miniStart = addChain(mini);
    std::string miniFatBytes(miniFat.size() * 4, '\0');
    for (std::size_t i = 0; i < miniFat.size(); ++i) put32(miniFatBytes, 4 * i, miniFat[i]);
    const std::uint32_t miniFatStart = miniFat.empty() ? kEnd : addChain(miniFatBytes);
    const std::size_t miniFatSectors = ceilDiv(miniFatBytes.size(), sect);

    // Directory: the root, then the streams as a chain of right siblings in directory order.
    std::vector<const CfbStream*> order;
    for (const auto& s : streams) order.push_back(&s);
    std::sort(order.begin(), order.end(), siblingLess);
    std::string dir = dirEntry("Root Entry", 5, kNoStream, kNoStream, order.empty() ? kNoStream : 1,
                               miniStart, mini.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The pointers in order still point into streams, so subtraction recovers the original
        // index that starts is filled by.
        std::size_t i = static_cast<std::size_t>(order[k] - streams.data());
        // The root is entry 0 and sorted stream k is entry k + 1, so its right sibling is k + 2.
        // Three streams get the links 2, 3 and none.
        std::uint32_t right = k + 1 < order.size() ? static_cast<std::uint32_t>(k + 2) : kNoStream;
        dir += dirEntry(order[k]->name, 2, kNoStream, right, kNoStream, starts[i],
                        order[k]->data.size());
    }
    dir.resize(ceilDiv(dir.size(), sect) * sect, '\0');
    const std::uint32_t dirStart = addChain(dir);

    // The FAT must also cover its own sectors and the extra list's.
    std::size_t fatSectors = 0, difatSectors = 0;
    // Adding FAT sectors can itself call for more of them, so the counts are recomputed until they
    // settle. With 128 entries a sector and 128 sectors in use, the first pass gives 1, the second
    // (129 entries) gives 2 and the third (130) confirms 2.
    for (;;) {
        std::size_t total = fat.size() + fatSectors + difatSectors;
        std::size_t f = ceilDiv(total, per);
        std::size_t g = f > 109 ? ceilDiv(f - 109, per - 1) : 0;
        if (f == fatSectors && g == difatSectors) break;
        fatSectors = f;
        difatSectors = g;
    }
    const auto fatStart = static_cast<std::uint32_t>(fat.size());
    for (std::size_t i = 0; i < fatSectors; ++i) fat.push_back(kFatSect);
    const auto difatStart = static_cast<std::uint32_t>(fat.size());
    for (std::size_t i = 0; i < difatSectors; ++i) fat.push_back(kDifatSect);
    // This can only lengthen the table, because the loop above made room for the entries just
    // pushed.
    fat.resize(fatSectors * per, kFree);
    std::string fatBytes(fat.size() * 4, '\0');
    for (std::size_t i = 0; i < fat.size(); ++i) put32(fatBytes, 4 * i, fat[i]);
    body += fatBytes;

    std::string difat(difatSectors * sect, '\0');
    for (std::size_t g = 0; g < difatSectors; ++g) {
        for (std::size_t k = 0; k < per - 1; ++k) {
            // Extra sector g continues after the header's 109 entries. Its last slot is kept for
            // the link to the next one, so at 512 bytes sector 1 starts at index 109 + 127 = 236.
            std::size_t index = 109 + g * (per - 1) + k;
            put32(difat, g * sect + 4 * k,
                  index < fatSectors ? fatStart + static_cast<std::uint32_t>(index) : kFree);
        }
        put32(difat, g * sect + 4 * (per - 1),
              g + 1 < difatSectors ? difatStart + static_cast<std::uint32_t>(g + 1) : kEnd);
    }
    body += difat;

    // The header fills a whole sector, which puts sector n at file offset (n + 1) * sect.
    std::string header(sect, '\0');
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) header[i] = static_cast<char>(sig[i]);
    put16(header, 24, 0x3E);
    put16(header, CfbHeader::kMajorVersion, static_cast<std::uint16_t>(majorVersion));
    put16(header, 28, 0xFFFE);
    // The sector size is stored as a power of two: 2^12 = 4096, 2^9 = 512.
    put16(header, CfbHeader::kSectorShift, majorVersion == 4 ? 12 : 9);
    put16(header, 32, 6);
    put32(header, 40, majorVersion == 4 ? static_cast<std::uint32_t>(dir.size() / sect) : 0);
    put32(header, CfbHeader::kFatSectors, static_cast<std::uint32_t>(fatSectors));
    put32(header, CfbHeader::kFirstDirSector, dirStart);
    put32(header, 56, static_cast<std::uint32_t>(kMiniCutoff));
    put32(header, CfbHeader::kFirstMiniFatSector, miniFatStart);
    put32(header, 64, static_cast<std::uint32_t>(miniFatSectors));
    put32(header, CfbHeader::kFirstDifatSector, difatSectors ? difatStart : kEnd);
    put32(header, CfbHeader::kDifatSectors, static_cast<std::uint32_t>(difatSectors));
    for (std::size_t i = 0; i < 109; ++i)
        put32(header, CfbHeader::kFatList + 4 * i,
              i < fatSectors ? fatStart + static_cast<std::uint32_t>(i) : kFree);
    return header + body;
}

}  // namespace tessaro::test
