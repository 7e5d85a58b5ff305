#include "docx/embed/eps.h"

#include <cstdint>
#include <span>

#include "docx/package/read_notes.h"
#include "platform/base/error.h"

namespace tessaro::docx {

namespace {

std::uint32_t u32(std::string_view d, std::size_t at) {
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + i]));
    };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

}  // namespace

std::optional<image::Picture> extractEPSPreviewBytes(std::string_view eps) {
    constexpr std::size_t kHeaderBytes = 30;
    if (eps.size() < kHeaderBytes || !eps.starts_with("\xC5\xD0\xD3\xC6")) return std::nullopt;
    // A 64-bit sum of two 32-bit fields cannot wrap around.
    const std::uint64_t offset = u32(eps, 20);
    const std::uint64_t length = u32(eps, 24);
    if (offset == 0 || length == 0 || offset + length > eps.size()) return std::nullopt;
    const std::string_view preview = eps.substr(offset, length);
    try {
        return image::decode(std::as_bytes(std::span(preview.data(), preview.size())));
    } catch (const Error&) {
        // Loses nothing more than a file without a preview: the picture's labelled
        // placeholder stands for it either way.
        return std::nullopt;
    }
}

std::optional<image::Picture> extractEPSPreview(const zip::Entry& part, correctionNotes* notes) {
    try {
        return extractEPSPreviewBytes(part.read());
    } catch (const Error& e) {
        // Shown as its labelled placeholder.
        noteDrop(notes, "picture " + part.name(), e.what());
        return std::nullopt;
    }
}

}  // namespace tessaro::docx
