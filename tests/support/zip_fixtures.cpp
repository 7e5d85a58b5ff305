#include "support/zip_fixtures.h"

#include <array>
#include <span>

#include "platform/zip/deflate.h"

namespace tessaro::test {
namespace {

void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Writes bits least significant first, as deflate packs them.
class BitWriter {
public:
    void bits(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            if (used_ == 0) out_ += '\0';
            if ((value >> i) & 1) out_.back() = static_cast<char>(out_.back() | (1 << used_));
            used_ = (used_ + 1) % 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) bits((value >> i) & 1, 1);
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    int used_ = 0;
};

// A raw deflate stream of `zeros` zero bytes in one fixed-Huffman block: a literal 0, then
// matches of 258 bytes at distance 1 (13 bits each, about 160:1), then literals for the rest.
std::string deflateZeros(std::uint64_t zeros) {
    BitWriter w;
    w.bits(1, 1);  // last block
    w.bits(1, 2);  // fixed Huffman codes
    std::uint64_t left = zeros;
    if (left > 0) {
        w.code(0x30, 8);  // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        w.code(0xC5, 8);  // length code 285: 258 bytes
        w.code(0, 5);     // distance code 0: one byte back
    }
    for (; left > 0; --left) w.code(0x30, 8);
    w.code(0, 7);  // end of block
    return w.take();
}

struct RawEntry {
    std::string name;
    std::string data;  // as stored in the archive
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // uncompressed size as declared
};

std::string rawZip(const std::vector<RawEntry>& entries) {
    std::string out, central;
    for (const auto& e : entries) {
        auto offset = static_cast<std::uint32_t>(out.size());
        auto header = [&](std::string& s, bool isCentral) {
            put32(s, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral) put16(s, 20);
            put16(s, 20);
            put16(s, 0);  // flags
            put16(s, e.method);
            put16(s, 0);  // time
            put16(s, 0);  // date
            put32(s, e.crc);
            put32(s, static_cast<std::uint32_t>(e.data.size()));
            put32(s, e.size);
            put16(s, static_cast<std::uint32_t>(e.name.size()));
            put16(s, 0);  // extra
            if (isCentral) {
                put16(s, 0);  // comment
                put16(s, 0);  // disk
                put16(s, 0);  // internal attributes
                put32(s, 0);  // external attributes
                put32(s, offset);
            }
            s += e.name;
        };
        header(out, false);
        out += e.data;
        header(central, true);
    }
    auto cdOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
}

RawEntry stored(const std::string& name, const std::string& data) {
    return RawEntry{name, data, 0, crc32(data), static_cast<std::uint32_t>(data.size())};
}

}  // namespace

std::uint32_t crc32(const std::string& data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<RawEntry> raw;
    for (const auto& [name, data] : entries) raw.push_back(stored(name, data));
    return rawZip(raw);
}

std::string zeroBombZip(const std::string& name, std::uint64_t zeros,
                        const std::vector<std::pair<std::string, std::string>>& others) {
    std::vector<RawEntry> raw;
    for (const auto& [otherName, data] : others) raw.push_back(stored(otherName, data));
    RawEntry bomb{name, deflateZeros(zeros), 8, 0, 0};
    // Small bombs are honest (right CRC and size) so they can be read whole; big ones claim a
    // thousand bytes, like a real bomb, and are never read to their end.
    if (zeros <= (64u << 20)) {
        bomb.crc = crc32(std::string(zeros, '\0'));
        bomb.size = static_cast<std::uint32_t>(zeros);
    } else {
        bomb.size = 1000;
    }
    raw.push_back(std::move(bomb));
    return rawZip(raw);
}

std::string deflatedZip(const std::string& name, const std::string& deflated, std::uint32_t crc,
                        std::uint32_t size) {
    return rawZip({RawEntry{name, deflated, 8, crc, size}});
}

std::string rawDeflate(const std::string& data) {
    // A zlib stream is a two-byte header, the deflate stream, and a four-byte checksum.
    std::string z = zip::zlibCompress(
        std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    return z.substr(2, z.size() - 6);
}

}  // namespace tessaro::test
