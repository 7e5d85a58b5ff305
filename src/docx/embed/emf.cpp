// EMF bitmap records and text records. The drawing records are read in emf_shapes.cpp.
#include "docx/embed/emf.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "docx/embed/emf_records.h"
#include "platform/base/error.h"
#include "platform/base/utf8.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// Where a bitmap record keeps the offsets and lengths of its header and pixel areas, counted
// from the record's start, and the size a record needs to hold them.
struct bitmapFields {
    std::size_t minSize;
    std::size_t offBmi;  // offBmiSrc; cbBmiSrc, offBitsSrc, cbBitsSrc follow at 4-byte steps
};

const bitmapFields* bitmapFieldsOf(std::uint32_t type) {
    static constexpr bitmapFields kBitBlt{100, 84};
    static constexpr bitmapFields kStretchBlt{108, 84};
    static constexpr bitmapFields kSetDIBits{64, 48};
    static constexpr bitmapFields kStretchDIBits{72, 48};
    switch (type) {
        case emf::kBitBlt: return &kBitBlt;
        case emf::kStretchBlt: return &kStretchBlt;
        case emf::kSetDIBitsToDevice: return &kSetDIBits;
        case emf::kStretchDIBits: return &kStretchDIBits;
        default: return nullptr;
    }
}

// The smallest bitmap header (BITMAPINFOHEADER).
constexpr std::uint64_t kDibHeaderBytes = 40;

std::span<const std::byte> bytesOf(std::string_view s) {
    return std::as_bytes(std::span(s.data(), s.size()));
}

// The bitmap of one record, read but not decoded, or nothing when its areas do not lie within
// the metafile or the bitmap would not decode.
std::optional<image::Picture> recordBitmap(std::string_view emf, const emf::record& rec,
                                           const bitmapFields& f, std::uint64_t keepPixels) {
    const std::string_view r = rec.bytes;
    // 64-bit sums of 32-bit values: no offset or length can wrap around.
    const std::uint64_t offBmi = rec.offset + std::uint64_t{emf::u32(r, f.offBmi)};
    const std::uint64_t cbBmi = emf::u32(r, f.offBmi + 4);
    const std::uint64_t offBits = rec.offset + std::uint64_t{emf::u32(r, f.offBmi + 8)};
    const std::uint64_t cbBits = emf::u32(r, f.offBmi + 12);
    if (cbBmi < kDibHeaderBytes || cbBits == 0) return std::nullopt;
    if (offBmi + cbBmi > emf.size() || offBits + cbBits > emf.size()) return std::nullopt;
    try {
        return image::probeDib(bytesOf(emf.substr(offBmi, cbBmi)),
                               bytesOf(emf.substr(offBits, cbBits)), keepPixels);
    } catch (const Error&) {
        return std::nullopt;  // compressed, damaged or too large: try the next record
    }
}

// The text of one text record; empty when its string does not lie within the record.
std::string recordText(const emf::record& rec) {
    // Chars at 44 and offString at 48; the string starts after the record's fixed part.
    constexpr std::uint64_t kFixedPart = 52;
    const std::string_view r = rec.bytes;
    if (r.size() < kFixedPart) return {};
    const std::uint64_t chars = emf::u32(r, 44);
    const std::uint64_t offset = emf::u32(r, 48);
    const std::uint64_t unit = rec.type == emf::kExtTextOutW ? 2 : 1;
    if (chars == 0 || offset < kFixedPart || offset + chars * unit > r.size()) return {};
    const std::string_view piece = r.substr(offset, chars * unit);
    if (unit == 1) return text::toValidUtf8(piece);
    std::string out;
    text::appendUtf16Le(out, piece);
    return out;
}

}  // namespace

std::optional<image::Picture> emfBytesToDIBPicture(std::string_view emf,
                                                   std::uint64_t keepPixels) {
    std::optional<image::Picture> picture;
    emf::walkRecords(emf, [&](const emf::record& rec) {
        const bitmapFields* f = bitmapFieldsOf(rec.type);
        if (f && rec.bytes.size() >= f->minSize) picture = recordBitmap(emf, rec, *f, keepPixels);
        return !picture;
    });
    return picture;
}

std::string emfBytesText(std::string_view emf) {
    std::string text;
    emf::walkRecords(emf, [&](const emf::record& rec) {
        if (rec.type != emf::kExtTextOutA && rec.type != emf::kExtTextOutW) return true;
        std::string piece = recordText(rec);
        if (piece.empty()) return true;
        if (!text.empty()) text += ' ';
        text += piece;
        return true;
    });
    return text;
}

std::string extractEMFText(const zip::Entry& part) {
    try {
        return emfBytesText(part.read());
    } catch (const Error&) {
        // Loses nothing of its own: the label goes without the text, and the unreadable part
        // is noted where its picture is read.
        return {};
    }
}

}  // namespace tessaro::docx
