#include "model_json/json_writer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/base/utf8.h"

namespace tessaro::model::json {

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
        // A byte that starts no well-formed sequence decodes alone.
        const std::size_t len = text::decodeUtf8At(s, i).second;
        if (len == 1) {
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

}  // namespace tessaro::model::json
