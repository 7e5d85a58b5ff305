/*
 * Maps the case of UTF-8 text in two ways. The full mappings take a byte-wise shortcut for ASCII
 * where the language allows it, and otherwise convert to UTF-16, map under a locale and convert
 * back. The simple mapping walks the UTF-8 directly, one code point at a time, and needs no
 * locale.
 */
#include "platform/unicode/case_mapping.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string>

namespace tessaro::unicode {
namespace {

icu::Locale localeOf(std::string_view lang) {
    if (lang.empty()) return icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(lang.data(), static_cast<std::int32_t>(lang.size())), status);
    // A rejected tag falls back to the root locale, so a bad language never makes the mapping
    // fail.
    if (U_FAILURE(status) || locale.isBogus()) return icu::Locale::getRoot();
    return locale;
}

bool isAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// ASCII text maps the same in every language but Turkish and Azeri ("i" and "I"), and most
// texts asked for are ASCII: they skip ICU's conversions.
bool asciiFastPath(std::string_view text, std::string_view lang) {
    return isAscii(text) && !lang.starts_with("tr") && !lang.starts_with("az");
}

}  // namespace

std::string toUpper(std::string_view text, std::string_view lang) {
    std::string out;
    if (asciiFastPath(text, lang)) {
        out.reserve(text.size());
        for (const char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        return out;
    }
    // The temporary string is mapped in place and then appended to the still empty result. Its
    // length may change, as when "ß" becomes "SS".
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(localeOf(lang))
        .toUTF8String(out);
    return out;
}

std::string toLower(std::string_view text, std::string_view lang) {
    std::string out;
    if (asciiFastPath(text, lang)) {
        out.reserve(text.size());
        for (const char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        return out;
    }
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(localeOf(lang))
        .toUTF8String(out);
    return out;
}

std::string toLowerSimple(std::string_view text) {
    std::string out;
    // This is only a first guess: U+023A takes two bytes but its lower case U+2C65 takes three, so
    // the string may still grow.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto len = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < len) {
        const std::int32_t start = i;
        UChar32 c;
        // Advances i past the sequence just read and sets c negative if it is ill-formed. At least
        // one byte is consumed each time, so the loop ends.
        U8_NEXT(p, i, len, c);
        if (c < 0) {
            // Copies the bytes just skipped: a lone 0xFF moves i by one, and that one byte is
            // kept.
            out.append(text.substr(static_cast<std::size_t>(start),
                                   static_cast<std::size_t>(i - start)));
            continue;
        }
        // u_tolower maps a valid code point to a valid one, which takes at most four bytes.
        std::uint8_t buf[U8_MAX_LENGTH];
        std::int32_t n = 0;
        // Writes at n and advances it, so n ends as the byte count: U+00C4 becomes U+00E4, stored
        // as C3 A4 with n = 2.
        U8_APPEND_UNSAFE(buf, n, u_tolower(c));
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace tessaro::unicode
