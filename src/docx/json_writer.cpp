#include "docx/json_writer.h"

#include <cmath>

#include <fmt/format.h>

namespace tessaro::docx::json {

namespace {

// Length of the well-formed UTF-8 sequence starting at s[i] (lead byte >= 0x80), or 0
// when it is not one (stray continuation, overlong form, surrogate, beyond U+10FFFF,
// truncated).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = at(0);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
        len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        len = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        len = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    if (at(1) < lo || at(1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if (at(k) < 0x80 || at(k) > 0xbf) return 0;
    }
    return len;
}

}  // namespace

void Json::key(std::string_view name) {
    separate();
    string(name);
    out_ += ": ";
    afterKey_ = true;
}

void Json::number(double v) {
    if (!std::isfinite(v)) {
        null();
        return;
    }
    // {fmt} writes the shortest text that reads back the same, without any locale.
    raw(fmt::format("{}", v));
}

void Json::text(std::string_view s) {
    separate();
    string(s);
}

void Json::open(char c) {
    separate();
    out_ += c;
    first_.push_back(true);
}

void Json::close(char c) {
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) newline();
    out_ += c;
}

void Json::raw(std::string_view s) {
    separate();
    out_ += s;
}

// Before a key or a value: a comma after an earlier sibling and a new line, except for
// the value that follows its key.
void Json::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    newline();
}

void Json::newline() {
    out_ += '\n';
    out_.append(2 * first_.size(), ' ');
}

void Json::string(std::string_view s) {
    out_ += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            escapeAscii(c);
            ++i;
            continue;
        }
        std::size_t len = utf8Length(s, i);
        if (len == 0) {
            out_ += "\\ufffd";
            ++i;
        } else {
            out_.append(s.substr(i, len));
            i += len;
        }
    }
    out_ += '"';
}

void Json::escapeAscii(unsigned char c) {
    switch (c) {
    case '"': out_ += "\\\""; return;
    case '\\': out_ += "\\\\"; return;
    case '\n': out_ += "\\n"; return;
    case '\r': out_ += "\\r"; return;
    case '\t': out_ += "\\t"; return;
    case '\b': out_ += "\\b"; return;
    case '\f': out_ += "\\f"; return;
    default: break;
    }
    if (c < 0x20 || c == 0x7f) {
        out_ += fmt::format("\\u{:04x}", c);
    } else {
        out_ += static_cast<char>(c);
    }
}

}  // namespace tessaro::docx::json
