#include "docx/crypt/cfb.h"

#include <algorithm>
#include <cstring>

#include "platform/base/error.h"
#include "platform/base/utf8.h"

namespace tessaro::docx {
namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kDirEntrySize = 128;
constexpr std::size_t kMiniSector = 64;
// Streams below this size live in the mini stream.
constexpr std::uint64_t kMiniCutoff = 4096;
// Sector sizes beyond 64 KiB are not a compound file's; such a header leaves no sector
// usable rather than letting a shift of up to 65,535 overflow the offset arithmetic.
constexpr unsigned kMaxSectorShift = 16;

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

bool endsChain(std::uint32_t sect) { return sect == kEndOfChain || sect == kFreeSect; }

// Where sector `sect` starts, when it lies wholly inside the container.
std::optional<std::uint64_t> sectorOffset(const cfbReader& r, std::uint32_t sect) {
    if (r.sectSz == 0) return std::nullopt;
    std::uint64_t start = (static_cast<std::uint64_t>(sect) + 1) * r.sectSz;
    if (start + r.sectSz > r.data.size()) return std::nullopt;
    return start;
}

// How many sectors the container holds: the bound on the visits of every chain walk.
std::uint64_t sectorCount(const cfbReader& r) { return r.sectSz ? r.data.size() / r.sectSz : 0; }

// Walks the chain from `start` through `table`, calling visit(offset of the sector) for each
// usable sector until visit returns false. Ends at end-of-chain or free, at an unusable
// sector, at a number without a table entry, or after sectorCount() visits.
template <class Visit>
void walkFatChain(const cfbReader& r, std::uint32_t start, Visit&& visit) {
    const std::uint64_t maxVisits = sectorCount(r);
    std::uint32_t sect = start;
    for (std::uint64_t visits = 0; visits < maxVisits && !endsChain(sect); ++visits) {
        auto offset = sectorOffset(r, sect);
        if (!offset || !visit(*offset)) return;
        if (sect >= r.fat.size()) return;
        sect = r.fat[sect];
    }
}

// Appends the numbers of the FAT sector `sect` to the FAT; false when the sector is not
// usable, which ends the reading of FAT sectors.
bool appendFatSector(cfbReader& r, std::uint32_t sect) {
    auto offset = sectorOffset(r, sect);
    if (!offset) return false;
    const unsigned char* p = bytesOf(r.data) + *offset;
    for (std::uint32_t i = 0; i + 4 <= r.sectSz; i += 4) r.fat.push_back(le32(p + i));
    return true;
}

void readFat(cfbReader& r, const unsigned char* header) {
    const std::uint32_t declared = le32(header + 44);
    // A FAT that covers every sector of the container is complete: entries past it could only
    // name sectors beyond the end. Stopping there also keeps a sector list that repeats one
    // sector from growing the table beyond the size of the container.
    const std::uint64_t enough = sectorCount(r);
    std::uint64_t taken = 0;
    auto take = [&](std::uint32_t sect) {
        if (taken >= declared || r.fat.size() >= enough) return false;
        ++taken;
        return appendFatSector(r, sect);
    };
    for (std::size_t i = 0; i < kHeaderFatEntries; ++i)
        if (!take(le32(header + 76 + 4 * i))) return;

    // Files of more than 109 FAT sectors (about 7 MB with 512-byte sectors) list the rest in
    // a chain of extra sectors: each holds sector numbers and, in its last four bytes, the
    // number of the next extra sector.
    if (r.sectSz < 8) return;
    const std::uint32_t perSector = r.sectSz / 4 - 1;
    std::uint32_t sect = le32(header + 68);
    const std::uint64_t maxVisits = sectorCount(r);
    for (std::uint64_t visits = 0; visits < maxVisits && !endsChain(sect); ++visits) {
        auto offset = sectorOffset(r, sect);
        if (!offset) return;
        const unsigned char* p = bytesOf(r.data) + *offset;
        for (std::uint32_t i = 0; i < perSector; ++i)
            if (!take(le32(p + 4 * i))) return;
        sect = le32(p + 4 * perSector);
    }
}

}  // namespace

cfbDirEntry parseCFBDirEntry(const unsigned char* slot) {
    cfbDirEntry e;
    std::uint16_t nameLen = le16(slot + 64);
    std::size_t bytes = nameLen > 2 ? std::min<std::size_t>(nameLen - 2u, 64) : 0;
    text::appendUtf16Le(e.name, std::string_view(reinterpret_cast<const char*>(slot), bytes));
    e.objType = slot[66];
    e.startSect = le32(slot + 116);
    e.size = le64(slot + 120);
    return e;
}

cfbReader openCFB(std::string_view data) {
    if (data.size() < kHeaderSize) throw Error("cfb: too short for header");
    if (std::memcmp(data.data(), kSignature, sizeof kSignature) != 0)
        throw Error("cfb: bad signature");
    const unsigned char* header = bytesOf(data);

    cfbReader r;
    r.data = data;
    std::uint16_t major = le16(header + 26);
    std::uint16_t shift = le16(header + 30);
    if (major == 3)
        r.sectSz = 512;
    else if (major == 4)
        r.sectSz = 4096;
    else
        r.sectSz = shift <= kMaxSectorShift ? std::uint32_t{1} << shift : 0;

    readFat(r, header);

    walkFatChain(r, le32(header + 48), [&](std::uint64_t offset) {
        const unsigned char* p = bytesOf(data) + offset;
        for (std::uint32_t i = 0; i + kDirEntrySize <= r.sectSz; i += kDirEntrySize) {
            cfbDirEntry e = parseCFBDirEntry(p + i);
            if (e.objType != 0) r.dirs.push_back(std::move(e));
        }
        return true;
    });

    walkFatChain(r, le32(header + 60), [&](std::uint64_t offset) {
        const unsigned char* p = bytesOf(data) + offset;
        for (std::uint32_t i = 0; i + 4 <= r.sectSz; i += 4) r.miniFat.push_back(le32(p + i));
        return true;
    });

    if (!r.dirs.empty() && r.dirs.front().objType == 5 && r.dirs.front().size > 0)
        r.mini = r.readStreamFAT(r.dirs.front().startSect, r.dirs.front().size);
    return r;
}

std::string cfbReader::readStreamFAT(std::uint32_t start, std::uint64_t size) const {
    std::string out;
    if (size == 0) return out;
    // The declared size is the file's word: reserve no more than the container holds.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, data.size())));
    walkFatChain(*this, start, [&](std::uint64_t offset) {
        out.append(data.substr(offset, sectSz));
        return out.size() < size;
    });
    if (out.size() > size) out.resize(static_cast<std::size_t>(size));
    return out;
}

std::optional<std::string> cfbReader::readStream(std::string_view name) const {
    auto it = std::find_if(dirs.begin(), dirs.end(), [&](const cfbDirEntry& e) {
        return e.objType == 2 && e.name == name;
    });
    if (it == dirs.end()) return std::nullopt;
    if (it->size >= kMiniCutoff || mini.empty()) return readStreamFAT(it->startSect, it->size);

    std::string out;
    const std::uint64_t maxVisits = mini.size() / kMiniSector;
    std::uint32_t m = it->startSect;
    for (std::uint64_t visits = 0; visits < maxVisits && !endsChain(m); ++visits) {
        std::uint64_t offset = static_cast<std::uint64_t>(m) * kMiniSector;
        if (offset + kMiniSector > mini.size()) break;
        out.append(mini, static_cast<std::size_t>(offset), kMiniSector);
        if (out.size() >= it->size || m >= miniFat.size()) break;
        m = miniFat[m];
    }
    if (out.size() > it->size) out.resize(static_cast<std::size_t>(it->size));
    return out;
}

}  // namespace tessaro::docx
