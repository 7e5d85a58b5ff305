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

// One pass over RTF: the text written, the group depth and the skipped group, and the
// fallback characters of "\uN".
class rtfReader {
public:
    explicit rtfReader(std::size_t size) { text_.out.reserve(size); }

    // "\\", "\{" or "\}": the character itself.
    void symbol(char d) {
        if (toSkip_ > 0)
            --toSkip_;
        else if (!skipped())
            text_.ascii(d);
    }

    // "\'hh": one byte of the code page; `hi` or `lo` is negative when not a hex digit.
    void hexByte(int hi, int lo) {
        if (toSkip_ > 0)
            --toSkip_;
        else if (hi >= 0 && lo >= 0 && !skipped())
            text_.byte(static_cast<char>(hi * 16 + lo));
    }

    void controlWord(std::string_view word, std::optional<int> param) {
        // A control word ends the fallback of a "\uN" before it.
        toSkip_ = 0;
        if (word == "par" || word == "pard" || word == "sect" || word == "line") {
            text_.flush();
            if (!text_.out.empty() && text_.out.back() != '\n') text_.out += '\n';
        } else if (word == "tab") {
            text_.ascii('\t');
        } else if (word == "u" && param) {
            // A signed 16-bit value: negative numbers stand for 65536 + N.
            const int unit = *param < 0 ? *param + 65536 : *param;
            if (!skipped()) text_.unit(static_cast<std::uint32_t>(unit) & 0xFFFF);
            toSkip_ = fallbackChars_.back();
        } else if (word == "uc" && param && *param >= 0) {
            fallbackChars_.back() = *param;
        } else if (word == "ansicpg" && param) {
            text_.setCodePage(*param);
        } else if (isSkippedDestination(word)) {
            skipGroup();
        }
    }

    // "\*": the group is a destination to ignore unless the reader knows its control word.
    // This reader takes text from no such destination (generator, theme data, latent styles,
    // field instructions, bookmarks...), so the whole group is skipped.
    void ignorableDestination() {
        toSkip_ = 0;
        skipGroup();
    }

    // Any character but a backslash: a group's start or end, or text.
    void character(char c) {
        if (c == '{') {
            toSkip_ = 0;
            ++depth_;
            if (fallbackChars_.size() <= limits::kMaxRtfGroupSettings)
                fallbackChars_.push_back(fallbackChars_.back());
        } else if (c == '}') {
            toSkip_ = 0;
            if (skip_ == depth_) skip_ = 0;
            if (depth_ > 0) {
                if (static_cast<std::size_t>(depth_) < fallbackChars_.size())
                    fallbackChars_.pop_back();
                --depth_;
            }
        } else if (c == '\r' || c == '\n') {
            // a source line break
        } else if (toSkip_ > 0) {
            --toSkip_;
        } else if (!skipped()) {
            text_.ascii(c);
        }
    }

    std::string finish() {
        text_.flush();
        return std::string(text::trimSpace(text_.out));
    }

private:
    bool skipped() const { return skip_ >= 1 && depth_ >= skip_; }

    // Skips the current group, unless a group around it is skipped already: that group's end
    // ends the skipping, not the end of a destination nested in it.
    void skipGroup() {
        if (!skipped()) skip_ = depth_;
    }

    rtfText text_;
    int depth_ = 0;
    int skip_ = 0;  // the depth of the skipped group; 0: nothing skipped
    // "\ucN" holds for the rest of its group: the value outside every group, then that of each
    // open group, innermost last (groups past limits::kMaxRtfGroupSettings share the last).
    std::vector<int> fallbackChars_{kDefaultFallbackChars};
    int toSkip_ = 0;  // fallback characters still to pass over after "\uN"
};

// Reads the control word whose backslash is at `i` (its letters, its numeric parameter and
// the space that ends it) into `reader`; returns where the text after it starts.
std::size_t readControlWord(std::string_view rtf, std::size_t i, rtfReader& reader) {
    const std::size_t n = rtf.size();
    std::size_t j = i + 1;
    while (j < n && isLetter(rtf[j])) ++j;
    const std::string_view word = rtf.substr(i + 1, j - i - 1);
    const std::size_t digitsAt = j;
    while (j < n && ((rtf[j] >= '0' && rtf[j] <= '9') || rtf[j] == '-')) ++j;
    const std::optional<int> param = parameterOf(rtf.substr(digitsAt, j - digitsAt));
    if (j < n && rtf[j] == ' ') ++j;
    reader.controlWord(word, param);
    return j;
}

}  // namespace

std::string stripRTF(std::string_view rtf) {
    rtfReader reader(rtf.size());
    const std::size_t n = rtf.size();
    std::size_t i = 0;
    while (i < n) {
        if (rtf[i] != '\\') {
            reader.character(rtf[i]);
            ++i;
            continue;
        }
        if (i + 1 >= n) break;  // a backslash at the very end writes nothing
        const char d = rtf[i + 1];
        if (d == '\\' || d == '{' || d == '}') {
            reader.symbol(d);
            i += 2;
        } else if (d == '*') {
            reader.ignorableDestination();
            i += 2;
        } else if (d == '\'') {
            if (i + 3 < n) {
                reader.hexByte(text::hexDigit(rtf[i + 2]), text::hexDigit(rtf[i + 3]));
                i += 4;
            } else {
                i += 1;  // too short: the quote is read as text
            }
        } else {
            i = readControlWord(rtf, i, reader);
        }
    }
    return reader.finish();
}

}  // namespace tessaro::docx
