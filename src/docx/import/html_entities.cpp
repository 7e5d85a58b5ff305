#include "docx/import/html_entities.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/base/strings.h"
#include "platform/base/utf8.h"

namespace tessaro::docx {
namespace {

// The furthest a ";" may stand from its "&": a name of at most 11 bytes between them.
constexpr std::size_t kMaxEntityReach = 12;

// The named entities understood, case-sensitively. nbsp becomes an ordinary space so that
// imported text breaks and measures like the text around it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kNamed = {{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", " "},
    {"copy", "\u00A9"},
    {"reg", "\u00AE"},
    {"ndash", "\u2013"},
    {"mdash", "\u2014"},
    {"lsquo", "\u2018"},
    {"rsquo", "\u2019"},
    {"ldquo", "\u201C"},
    {"rdquo", "\u201D"},
    {"trade", "\u2122"},
    {"hellip", "\u2026"},
}};

// The code of a character reference "#123" or "#x7B" (either letter case of the x): digits
// only, greater than 0 and at most the largest signed 32-bit number.
std::optional<std::uint32_t> referenceCode(std::string_view name) {
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    int base = 10;
    std::string_view digits = name.substr(1);
    if (digits[0] == 'x' || digits[0] == 'X') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        int d = base == 16 ? text::hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (value > 0x7FFFFFFF) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string decodeHTMLEntities(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (amp != std::string_view::npos) {
        out.append(text.substr(pos, amp - pos));
        // Only the reach is searched, so a text of many "&" without ";" stays linear.
        std::size_t semi = text.substr(amp + 1, kMaxEntityReach).find(';');
        if (semi != std::string_view::npos) semi += amp + 1;
        if (semi == std::string_view::npos) {
            out += '&';
            pos = amp + 1;
        } else {
            std::string_view name = text.substr(amp + 1, semi - amp - 1);
            bool done = false;
            for (const auto& [entity, value] : kNamed) {
                if (name == entity) {
                    out.append(value);
                    done = true;
                    break;
                }
            }
            if (!done) {
                if (auto code = referenceCode(name))
                    text::appendUtf8(out, static_cast<char32_t>(*code));
                else
                    out.append(text.substr(amp, semi - amp + 1));
            }
            pos = semi + 1;
        }
        amp = text.find('&', pos);
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace tessaro::docx
