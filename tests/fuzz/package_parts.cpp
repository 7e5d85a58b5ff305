/*
 * Moves a package between its structured text form, a map from entry name to bytes, and a ZIP
 * archive. splitParts reads the text into the map, joinParts writes the map back as text, and
 * storedZip turns the same map into an archive, with the small helpers below supplying its
 * checksums and little-endian fields. The functions share no state apart from a constant lookup
 * table, and output follows the map's sorted order, so equal maps give equal bytes.
 */
#include "package_parts.h"

#include <array>
#include <cstdint>

namespace tessaro::fuzz {
namespace {

// The CRC-32 that ZIP uses, bit-reversed and table-driven: the low byte of the running value,
// mixed with the next input byte, picks the entry. "123456789" gives 0xCBF43926, and empty input
// gives 0 because the start value and the final inversion cancel.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends the low 16 bits, low byte first, and drops the rest: 0x12345 goes out as 45 23.
void le16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void le32(std::string& out, std::uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

}  // namespace

std::map<std::string, std::string> splitParts(std::string_view input) {
    std::map<std::string, std::string> parts;
    std::size_t at = input.find('\0');
    // Here `at` stands on the NUL that opens a part; the NUL that ends it opens the next one, so
    // it is not skipped.
    while (at != std::string_view::npos) {
        const std::size_t start = at + 1;
        const std::size_t next = input.find('\0', start);
        const std::string_view chunk =
            input.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        const std::size_t newline = chunk.find('\n');
        // A chunk with no newline, or with an empty name, is dropped. A newline at the very end
        // still makes a part, with no bytes.
        if (newline != std::string_view::npos && newline > 0) {
            parts[std::string(chunk.substr(0, newline))] = std::string(chunk.substr(newline + 1));
        }
        at = next;
    }
    return parts;
}

std::string joinParts(const std::map<std::string, std::string>& parts) {
    std::string out;
    for (const auto& [name, bytes] : parts) {
        out += '\0';
        out += name;
        out += '\n';
        out += bytes;
    }
    return out;
}

// Local headers with their data, then the central directory and its end record; sizes stay
// far below the 4 GiB that needs ZIP64, since fuzz inputs are small.
std::string storedZip(const std::map<std::string, std::string>& parts) {
    std::string out;
    std::string directory;
    std::uint32_t count = 0;
    for (const auto& [name, bytes] : parts) {
        // The format's 16-bit fields: longer names and more entries are left out.
        if (name.size() > 0xFFFF || count == 0xFFFF) continue;
        const std::uint32_t crc = crc32(bytes);
        const auto size = static_cast<std::uint32_t>(bytes.size());
        // Taken before the local header is written, so the directory entry points at the header's
        // signature.
        const auto offset = static_cast<std::uint32_t>(out.size());
        le32(out, 0x04034b50);
        le16(out, 20);  // version needed
        le16(out, 0);   // flags
        le16(out, 0);   // stored
        le16(out, 0);   // time
        le16(out, 0x21);  // date: 1980-01-01
        le32(out, crc);
        // Compressed and uncompressed size are equal, since stored data is not compressed.
        le32(out, size);
        le32(out, size);
        le16(out, static_cast<std::uint32_t>(name.size()));
        le16(out, 0);
        out += name;
        out += bytes;

        le32(directory, 0x02014b50);
        le16(directory, 20);  // version made by
        le16(directory, 20);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0x21);
        le32(directory, crc);
        le32(directory, size);
        le32(directory, size);
        le16(directory, static_cast<std::uint32_t>(name.size()));
        le16(directory, 0);  // extra
        le16(directory, 0);  // comment
        le16(directory, 0);  // disk
        le16(directory, 0);  // internal attributes
        le32(directory, 0);  // external attributes
        le32(directory, offset);
        directory += name;
        ++count;
    }
    // Must be read before the directory is appended, while the archive still ends where the
    // directory will begin.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    // The end record is written even with no entries; an empty map gives just these 22 bytes.
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, count);
    le16(out, count);
    le32(out, static_cast<std::uint32_t>(directory.size()));
    le32(out, directoryOffset);
    le16(out, 0);
    return out;
}

}  // namespace tessaro::fuzz
