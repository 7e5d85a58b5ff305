#include "docx/import/chunk_text.h"

#include <algorithm>
#include <array>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/unicode/utf16.h"

namespace tessaro::docx {
namespace {

using unicode::ByteOrder;

// How much of a chunk is read for the byte order and a declaration of its character set: an
// HTML document declares it in its head, which browsers look for in the first 1,024 bytes;
// in UTF-16 those characters take twice as many.
constexpr std::size_t kSniffBytes = 2048;

// The names web pages and MIME headers give UTF-16 (the WHATWG encoding labels; "unicode" is
// the one Windows programs write).
constexpr std::array<std::string_view, 9> kUtf16Names = {
    "utf-16",      "utf-16le", "utf-16be",        "unicode",  "unicodefeff",
    "unicodefffe", "ucs-2",    "iso-10646-ucs-2", "csunicode"};

// Whether `text` declares a UTF-16 character set with "charset" or "encoding" (an optional
// quote after the "="), in any letter case.
bool declaresUtf16(std::string_view text) {
    const std::string lowered = text::asciiLower(text);
    for (std::string_view key : {"charset", "encoding"}) {
        for (std::size_t at = lowered.find(key); at != std::string::npos;
             at = lowered.find(key, at + 1)) {
            std::string_view rest = std::string_view(lowered).substr(at + key.size());
            rest = text::trimSpace(rest);
            if (!rest.starts_with('=')) continue;
            rest = text::trimSpace(rest.substr(1));
            if (rest.starts_with('"') || rest.starts_with('\'')) rest.remove_prefix(1);
            const std::string_view name = rest.substr(0, rest.find_first_of("\"'; \t\r\n>/?"));
            if (std::ranges::find(kUtf16Names, name) != kUtf16Names.end()) return true;
        }
    }
    return false;
}

// The byte order the NUL bytes of `bytes` show: text in the ASCII range has its zero byte
// first in big-endian units and second in little-endian ones; little-endian on a tie.
ByteOrder orderOfNuls(std::string_view bytes) {
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
    return even > odd ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
}

std::string decode(std::string_view bytes, ByteOrder order) {
    std::string text = unicode::decodeUtf16(bytes, order, limits::kMaxPartBytes);
    std::erase(text, '\0');
    return text;
}

}  // namespace

std::string chunkText(std::string bytes, std::string_view header) {
    const std::string_view all = bytes;
    if (all.starts_with("\xFF\xFE")) return decode(all.substr(2), ByteOrder::LittleEndian);
    if (all.starts_with("\xFE\xFF")) return decode(all.substr(2), ByteOrder::BigEndian);
    // Without NUL bytes the text is 8-bit whatever it is labelled: UTF-16 gives every ASCII
    // character (all markup) a zero byte.
    if (all.find('\0') == std::string_view::npos) return bytes;
    // Text can only declare its character set in characters it can be read in: the head is
    // read in the byte order its NUL bytes show.
    const std::string_view head = all.substr(0, kSniffBytes);
    const ByteOrder order = orderOfNuls(head);
    if (declaresUtf16(header) || declaresUtf16(decode(head, order))) return decode(all, order);
    throw Error("binary content of an unknown kind");
}

}  // namespace tessaro::docx
