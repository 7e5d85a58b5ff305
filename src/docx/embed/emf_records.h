// The record list of an Enhanced Metafile (MS-EMF), shared by the readers of its bitmaps, text
// and drawing records. Every number is little-endian; every record starts with its type and
// its size in bytes (the 8 bytes of these two fields included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaro::docx::emf {

// Record types read by this program.
inline constexpr std::uint32_t kHeader = 1;
inline constexpr std::uint32_t kPolyBezier = 2;
inline constexpr std::uint32_t kPolygon = 3;
inline constexpr std::uint32_t kPolyline = 4;
inline constexpr std::uint32_t kSetWindowExtEx = 9;
inline constexpr std::uint32_t kSetWindowOrgEx = 10;
inline constexpr std::uint32_t kSetViewportExtEx = 11;
inline constexpr std::uint32_t kSetViewportOrgEx = 12;
inline constexpr std::uint32_t kSetMapMode = 17;
inline constexpr std::uint32_t kMoveToEx = 27;
inline constexpr std::uint32_t kSaveDC = 33;
inline constexpr std::uint32_t kRestoreDC = 34;
inline constexpr std::uint32_t kSelectObject = 37;
inline constexpr std::uint32_t kCreatePen = 38;
inline constexpr std::uint32_t kEllipse = 42;
inline constexpr std::uint32_t kRectangle = 43;
inline constexpr std::uint32_t kRoundRect = 44;
inline constexpr std::uint32_t kArc = 45;
inline constexpr std::uint32_t kChord = 46;
inline constexpr std::uint32_t kPie = 47;
inline constexpr std::uint32_t kLineTo = 54;
inline constexpr std::uint32_t kBitBlt = 76;
inline constexpr std::uint32_t kStretchBlt = 77;
inline constexpr std::uint32_t kSetDIBitsToDevice = 80;
inline constexpr std::uint32_t kStretchDIBits = 81;
inline constexpr std::uint32_t kExtTextOutA = 83;
inline constexpr std::uint32_t kExtTextOutW = 84;
inline constexpr std::uint32_t kPolyBezier16 = 85;
inline constexpr std::uint32_t kPolygon16 = 86;
inline constexpr std::uint32_t kPolyline16 = 87;

// Little-endian fields; the caller has checked that they lie within `d`.
inline std::uint32_t u32(std::string_view d, std::size_t at) {
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + i]));
    };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
inline std::int32_t s32(std::string_view d, std::size_t at) {
    return static_cast<std::int32_t>(u32(d, at));
}
inline std::int16_t s16(std::string_view d, std::size_t at) {
    const auto b = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(d[at + i]));
    };
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b(0) | b(1) << 8));
}

// One record: its type, its whole bytes (at least 8) and where it starts in the metafile.
struct record {
    std::uint32_t type = 0;
    std::string_view bytes;
    std::size_t offset = 0;
};

// Calls visit(record) for each record from the start of `data` while at least 8 bytes remain;
// a size below 8 or past the end of the data ends the walk, and so does a visit that returns
// false. No header record is required; the end-of-file record is an ordinary one, so the
// walk runs to the end of the data.
template <class Visit>
void walkRecords(std::string_view data, Visit&& visit) {
    std::size_t at = 0;
    while (data.size() - at >= 8) {
        const std::uint32_t type = u32(data, at);
        const std::uint32_t size = u32(data, at + 4);
        if (size < 8 || size > data.size() - at) return;
        if (!visit(record{type, data.substr(at, size), at})) return;
        at += size;
    }
}

}  // namespace tessaro::docx::emf
