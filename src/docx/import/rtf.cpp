#include "docx/import/rtf.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"
#include "platform/unicode/code_page.h"

namespace tessaro::docx {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Destinations whose text is not document text.
bool isSkippedDestination(std::string_view word) {
    constexpr std::array<std::string_view, 7> kSkipped = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer"};
    for (std::string_view s : kSkipped)
        if (word == s) return true;
    return false;
}

// The code page of text written as "\'hh" when the document names none, and the number of
// fallback characters after "\uN" when no "\ucN" is in force.
constexpr int kDefaultCodePage = 1252;
constexpr int kDefaultFallbackChars = 1;

// The text being written: characters given by number, and bytes of the document's code page
// that are decoded together (a double-byte page spreads one character over two "\'hh").
class rtfText {
public:
    std::string out;

    void setCodePage(int page) { codePage_ = page; }

    void byte(char b) {
        flushSurrogate();
        bytes_ += b;
    }

    // A UTF-16 unit given by "\uN": a high surrogate waits for the low one that completes it.
    void unit(std::uint32_t u) {
        flushBytes();
        if (u >= 0xD800 && u <= 0xDBFF) {
            flushSurrogate();
            high_ = u;
            return;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            if (high_) {
                text::appendUtf8(out, 0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00));
                high_ = 0;
            } else {
                text::appendUtf8(out, 0xFFFD);
            }
            return;
        }
        flushSurrogate();
        if (u != 0) text::appendUtf8(out, u);
    }

    void ascii(char c) {
        flush();
        out += c;
    }

    void flush() {
        flushBytes();
        flushSurrogate();
    }

private:
    void flushBytes() {
        if (bytes_.empty()) return;
        out += unicode::decodeCodePage(bytes_, codePage_);
        bytes_.clear();
    }
    void flushSurrogate() {
        if (high_) text::appendUtf8(out, 0xFFFD);
        high_ = 0;
    }

    int codePage_ = kDefaultCodePage;
    std::string bytes_;
    std::uint32_t high_ = 0;
};

// The numeric parameter of a control word, when it reads as an int.
std::optional<int> parameterOf(std::string_view digits) {
    int v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string stripRTF(std::string_view rtf) {
    rtfText text;
    text.out.reserve(rtf.size());
    int depth = 0;
    int skip = 0;  // the depth of the skipped group; 0: nothing skipped
    // "\ucN" holds for the rest of its group: the value outside every group, then that of each
    // open group, innermost last (groups past limits::kMaxRtfGroupSettings share the last).
    std::vector<int> fallbackChars{kDefaultFallbackChars};
    int toSkip = 0;  // fallback characters still to pass over after "\uN"
    const auto skipped = [&] { return skip >= 1 && depth >= skip; };
    const std::size_t n = rtf.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = rtf[i];
        if (c == '\\') {
            if (i + 1 >= n) break;  // a backslash at the very end writes nothing
            const char d = rtf[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                if (toSkip > 0)
                    --toSkip;
                else if (!skipped())
                    text.ascii(d);
                i += 2;
                continue;
            }
            if (d == '\'') {
                if (i + 3 < n) {
                    const int hi = text::hexDigit(rtf[i + 2]);
                    const int lo = text::hexDigit(rtf[i + 3]);
                    if (toSkip > 0)
                        --toSkip;
                    else if (hi >= 0 && lo >= 0 && !skipped())
                        text.byte(static_cast<char>(hi * 16 + lo));
                    i += 4;
                } else {
                    i += 1;  // too short: the quote is read as text
                }
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && isLetter(rtf[j])) ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            const std::size_t digitsAt = j;
            while (j < n && ((rtf[j] >= '0' && rtf[j] <= '9') || rtf[j] == '-')) ++j;
            const std::optional<int> param = parameterOf(rtf.substr(digitsAt, j - digitsAt));
            if (j < n && rtf[j] == ' ') ++j;
            i = j;
            // A control word ends the fallback of a "\uN" before it.
            toSkip = 0;
            if (word == "par" || word == "pard" || word == "sect" || word == "line") {
                text.flush();
                if (!text.out.empty() && text.out.back() != '\n') text.out += '\n';
            } else if (word == "tab") {
                text.ascii('\t');
            } else if (word == "u" && param) {
                // A signed 16-bit value: negative numbers stand for 65536 + N.
                if (!skipped()) text.unit(static_cast<std::uint32_t>(*param < 0 ? *param + 65536 : *param) & 0xFFFF);
                toSkip = fallbackChars.back();
            } else if (word == "uc" && param && *param >= 0) {
                fallbackChars.back() = *param;
            } else if (word == "ansicpg" && param) {
                text.setCodePage(*param);
            } else if (isSkippedDestination(word)) {
                skip = depth;
            }
            continue;
        }
        if (c == '{') {
            toSkip = 0;
            ++depth;
            if (fallbackChars.size() <= limits::kMaxRtfGroupSettings)
                fallbackChars.push_back(fallbackChars.back());
        } else if (c == '}') {
            toSkip = 0;
            if (skip == depth) skip = 0;
            if (depth > 0) {
                if (static_cast<std::size_t>(depth) < fallbackChars.size()) fallbackChars.pop_back();
                --depth;
            }
        } else if (c == '\r' || c == '\n') {
            // a source line break
        } else if (toSkip > 0) {
            --toSkip;
        } else if (!skipped()) {
            text.ascii(c);
        }
        ++i;
    }
    text.flush();
    return std::string(text::trimSpace(text.out));
}

}  // namespace tessaro::docx
