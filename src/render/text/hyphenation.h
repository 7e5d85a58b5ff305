// Hyphenation points of a word for the line breaker: a small pattern hyphenator with built-in
// tables for English, German, French, Spanish and Italian.
//
// A table is a list of patterns. A pattern's key is a short lower-case letter sequence; a "."
// at its start stands for the beginning of the word, a "." at its end for its end. Each
// pattern allows a break at one gap of its key: the gap before the key's byte `gap` (counted
// from 0), or after the key when `gap` is the key's length. Where patterns of a table overlap,
// every gap that any of them marks is a break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::render {

struct hyphenPattern {
    std::string_view key;
    std::uint8_t gap = 0;
};

using hyphenTable = std::span<const hyphenPattern>;

// The table for a language tag: the tag is lower-cased and cut at its first "-" or "_"; "de",
// "ger", "deu" give German, "fr", "fra", "fre" French, "es", "spa" Spanish, "it", "ita"
// Italian, anything else (the empty tag included) English.
hyphenTable hyphenTableFor(std::string_view lang);

// Byte offsets into the UTF-8 word, ascending, where it may break (the caller adds the hyphen):
// none for a word shorter than 6 bytes or holding anything but letters (digits, punctuation,
// hyphens, soft hyphens, apostrophes, malformed bytes). The patterns are matched on the word
// lower-cased character by character; a break leaves at least 2 bytes of the lower-cased word
// before it and 3 after it. Offsets always fall between two characters of the word as given.
std::vector<std::size_t> hyphenateWithPatterns(const std::string& word, hyphenTable table);

// hyphenateWithPatterns with the table of language tag `lang`.
std::vector<std::size_t> hyphenateForLang(const std::string& word, const std::string& lang);

}  // namespace tessaro::render
