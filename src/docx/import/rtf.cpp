#include "docx/import/rtf.h"

#include <array>

#include "platform/base/strings.h"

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

}  // namespace

std::string stripRTF(std::string_view rtf) {
    std::string out;
    out.reserve(rtf.size());
    int depth = 0;
    int skip = 0;  // the depth of the skipped group; 0: nothing skipped
    const std::size_t n = rtf.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = rtf[i];
        if (c == '\\') {
            if (i + 1 >= n) break;  // a backslash at the very end writes nothing
            const char d = rtf[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                out += d;
                i += 2;
                continue;
            }
            if (d == '\'') {
                if (i + 3 < n) {
                    int hi = text::hexDigit(rtf[i + 2]);
                    int lo = text::hexDigit(rtf[i + 3]);
                    if (hi >= 0 && lo >= 0) out += static_cast<char>(hi * 16 + lo);
                    i += 4;
                } else {
                    i += 1;  // too short: the quote is read as text
                }
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && isLetter(rtf[j])) ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            while (j < n && ((rtf[j] >= '0' && rtf[j] <= '9') || rtf[j] == '-')) ++j;
            if (j < n && rtf[j] == ' ') ++j;
            if (word == "par" || word == "pard" || word == "sect" || word == "line") {
                if (!out.empty() && out.back() != '\n') out += '\n';
            } else if (word == "tab") {
                out += '\t';
            } else if (isSkippedDestination(word)) {
                skip = depth;
            }
            i = j;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (skip == depth) skip = 0;
            if (depth > 0) --depth;
        } else if ((skip >= 1 && depth >= skip) || c == '\r' || c == '\n') {
            // skipped text, or a source line break
        } else {
            out += c;
        }
        ++i;
    }
    return std::string(text::trimSpace(out));
}

}  // namespace tessaro::docx
