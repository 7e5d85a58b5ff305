// A read-only MS-CFB compound file reader: the container that holds an encrypted package's
// "EncryptionInfo" and "EncryptedPackage" streams.
//
// The reader never fails on a damaged table: a table, directory or stream that runs out of
// the container, a broken chain or a looping chain simply gives fewer entries or fewer bytes.
// Every chain walk ends at an end-of-chain or free number, at a sector that does not lie
// wholly inside the container, at a sector number that has no table entry, or after as many
// visits as the container has sectors (the mini stream has 64-byte sectors), so nothing read
// from the file can make a walk loop or allocate more than the container could supply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::docx {

// One directory entry in use (object type not 0).
struct cfbDirEntry {
    std::string name;            // UTF-8, from at most 32 UTF-16LE code units
    std::uint8_t objType = 0;    // 1 storage, 2 stream, 5 root storage
    std::uint32_t startSect = 0; // first sector, or first mini sector for a mini stream
    std::uint64_t size = 0;      // stream size in bytes
};

struct cfbReader {
    std::string_view data;            // the whole container, owned by the caller
    std::uint32_t sectSz = 0;         // sector size in bytes; 0 when no sector is usable
    std::vector<std::uint32_t> fat;   // fat[n]: the sector after sector n
    std::vector<std::uint32_t> miniFat;
    std::string mini;                 // the mini stream (the root entry's stream)
    std::vector<cfbDirEntry> dirs;    // entries in directory order

    // The bytes of the first stream entry named exactly `name`; nothing when there is none.
    // Streams below 4096 bytes come from the mini stream when there is one.
    std::optional<std::string> readStream(std::string_view name) const;
    // A stream read through the FAT from `start`, cut to `size` bytes (shorter when its chain
    // holds less).
    std::string readStreamFAT(std::uint32_t start, std::uint64_t size) const;
};

// Parses the header, the FAT (the 109 sectors the header lists, then the extra sector list
// for larger files), the directory, the mini FAT and the mini stream. Throws Error
// "cfb: too short for header" or "cfb: bad signature"; nothing else fails.
cfbReader openCFB(std::string_view data);

// Decodes one 128-byte directory slot.
cfbDirEntry parseCFBDirEntry(const unsigned char* slot);

}  // namespace tessaro::docx
