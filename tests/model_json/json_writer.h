// A small pretty-printing JSON writer for the model dump: two-space indentation, one member
// or element per line, "{}" and "[]" for empty containers, locale-free numbers.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::model::json {

class Json {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // Starts a member of the open object; the next value written is its value.
    void key(std::string_view name);

    void null() { raw("null"); }
    void boolean(bool b) { raw(b ? "true" : "false"); }

    template <class Int>
    void integer(Int v) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        raw(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }

    // The shortest decimal text that reads back the same; null for NaN and infinities,
    // which JSON cannot hold.
    void number(double v);

    // A string value: JSON escapes, valid UTF-8 kept, and each byte that does not begin a
    // well-formed UTF-8 sequence written as U+FFFD.
    void text(std::string_view s);

    std::string take() { return std::move(out_); }

private:
    void open(char c);
    void close(char c);
    void raw(std::string_view s);
    void separate();
    void newline();
    void string(std::string_view s);
    void escapeAscii(unsigned char c);

    std::string out_;
    std::vector<bool> first_;  // per open container: no member written yet
    bool afterKey_ = false;
};

}  // namespace tessaro::model::json
