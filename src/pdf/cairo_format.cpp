#include "pdf/cairo_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tessaro::pdf {
namespace {

// The text of one call is gathered here and handed on when the call ends or the buffer fills.
constexpr std::size_t kBufferSize = 1024;
// What cairo's snprintf could write of one integer into its 512-byte buffer: a wider field is
// cut there.
constexpr std::size_t kIntegerMax = 511;
// Room kept free before each conversion but a string: the longest an integer or a number can be.
constexpr std::size_t kConversionMax = std::max(kIntegerMax, kCairoNumberMax);
static_assert(kConversionMax <= kBufferSize);
// Widths past this one give the same first kIntegerMax characters as this one does.
constexpr int kWidthMax = 1024;

class Output {
public:
    Output(CairoSink sink, void* context) : sink_(sink), context_(context) {}

    // Where the next characters go, with at least n free.
    char* room(std::size_t n) {
        if (kBufferSize - used_ < n) flush();
        return buffer_ + used_;
    }
    void advance(char* end) { used_ = static_cast<std::size_t>(end - buffer_); }

    void append(const char* data, std::size_t size) {
        if (size > kBufferSize - used_) {
            flush();
            if (size > kBufferSize) {
                sink_(context_, data, size);
                return;
            }
        }
        std::memcpy(buffer_ + used_, data, size);
        used_ += size;
    }

    void flush() {
        if (used_ > 0) sink_(context_, buffer_, used_);
        used_ = 0;
    }

private:
    CairoSink sink_;
    void* context_;
    char buffer_[kBufferSize];
    std::size_t used_ = 0;
};

struct IntegerSpec {
    char conversion = 'd';
    bool zeroPad = false;
    bool leftAlign = false;
    int width = 0;
};

// Writes one integer as snprintf writes it for cairo's directive into a 512-byte buffer; out
// has room for kIntegerMax characters.
char* formatInteger(char* out, const IntegerSpec& spec, bool negative, unsigned long long magnitude) {
    char digits[24];
    const int base = spec.conversion == 'o' ? 8 : (spec.conversion == 'x' || spec.conversion == 'X') ? 16 : 10;
    char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
    if (spec.conversion == 'X') {
        for (char* c = digits; c != digitsEnd; ++c) {
            if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
        }
    }
    const int length = static_cast<int>(digitsEnd - digits) + (negative ? 1 : 0);
    const int pad = std::max(0, spec.width - length);
    // Built whole, then cut as snprintf cuts it.
    char field[kWidthMax + sizeof digits + 1];
    char* p = field;
    if (!spec.leftAlign && !spec.zeroPad) p = std::fill_n(p, pad, ' ');
    if (negative) *p++ = '-';
    if (!spec.leftAlign && spec.zeroPad) p = std::fill_n(p, pad, '0');
    p = std::copy(digits, digitsEnd, p);
    if (spec.leftAlign) p = std::fill_n(p, pad, ' ');
    const auto size = std::min(static_cast<std::size_t>(p - field), kIntegerMax);
    return std::copy_n(field, size, out);
}

// One directive: its flags, width and length modifier, and the conversion character ('\0' when
// the format ends inside it).
struct Directive {
    bool zeroPad = false;
    bool starWidth = false;
    int digitsWidth = 0;
    bool isLong = false;
    char conversion = '\0';
};

// Reads the directive whose '%' is just before `f`; returns the character after its conversion
// (or the format's end, when the format ends inside the directive).
const char* readDirective(const char* f, Directive& d) {
    if (*f == '0') {
        d.zeroPad = true;
        ++f;
    }
    if (*f == '*') {
        d.starWidth = true;
        ++f;
    }
    while (*f >= '0' && *f <= '9') {
        d.digitsWidth = std::min(d.digitsWidth * 10 + (*f - '0'), kWidthMax);
        ++f;
    }
    if (*f == 'l') {
        d.isLong = true;
        ++f;
    }
    d.conversion = *f;
    return d.conversion == '\0' ? f : f + 1;
}

// The field of an integer directive; `starred` is the width argument of a '*' directive. A
// negative width pads on the right, with spaces.
IntegerSpec integerSpec(const Directive& d, std::optional<int> starred) {
    IntegerSpec spec;
    spec.conversion = d.conversion;
    spec.zeroPad = d.zeroPad;
    spec.width = d.digitsWidth;
    if (starred) {
        const int width = *starred;
        spec.leftAlign = width < 0;
        spec.width =
            width < 0 ? (width < -kWidthMax ? kWidthMax : -width) : std::min(width, kWidthMax);
    }
    return spec;
}

// Copies the text up to the next directive or the format's end; returns where it stopped.
const char* appendLiteral(Output& output, const char* f) {
    const char* text = f;
    while (*f != '\0' && *f != '%') ++f;
    output.append(text, static_cast<std::size_t>(f - text));
    return f;
}

}  // namespace

char* formatCairoNumber(char* out, double d, bool limitedPrecision) {
    // Negative zero prints as 0.
    if (d == 0.0) d = 0.0;
    if (!std::isfinite(d)) {
        // "inf", "-inf", "nan" or "-nan", whichever of cairo's formats reaches them.
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%f", d);
        return std::copy_n(text, std::clamp(n, 0, static_cast<int>(sizeof text) - 1), out);
    }
    char* const last = out + kCairoNumberMax;
    char* end;
    if (limitedPrecision) {
        end = std::to_chars(out, last, d, std::chars_format::fixed, 3).ptr;
    } else if (std::fabs(d) >= 0.1) {
        end = std::to_chars(out, last, d, std::chars_format::fixed, 6).ptr;
    } else {
        // Six significant digits after the zeros that follow the point, counted in the number
        // printed with 18 decimals (so that a value rounding up to the next power of ten counts
        // as that power), and 18 decimals when that needs more.
        end = std::to_chars(out, last, d, std::chars_format::fixed, 18).ptr;
        const char* p = out;
        if (*p == '-') ++p;
        while (p != end && *p >= '0' && *p <= '9') ++p;
        if (p != end && *p == '.') ++p;
        int zeros = 0;
        while (p != end && *p == '0') {
            ++zeros;
            ++p;
        }
        const int decimals = zeros + 6;
        if (decimals < 18) end = std::to_chars(out, last, d, std::chars_format::fixed, decimals).ptr;
    }
    if (std::memchr(out, '.', static_cast<std::size_t>(end - out)) != nullptr) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    return end;
}

void formatCairo(CairoSink sink, void* context, const char* fmt, std::va_list ap) {
    // A lone character: how cairo writes each glyph of a font whose codes are single bytes, by
    // far the most frequent call, passed on without the general machinery.
    if (fmt[0] == '%' && fmt[1] == 'c' && fmt[2] == '\0') {
        const char c = static_cast<char>(va_arg(ap, int));
        if (c != '\0') sink(context, &c, 1);
        return;
    }
    Output output(sink, context);
    const char* f = fmt;
    while (*f != '\0') {
        if (*f != '%') {
            f = appendLiteral(output, f);
            continue;
        }
        const char* const start = f;
        Directive d;
        f = readDirective(f + 1, d);
        const char conversion = d.conversion;
        if (conversion == '\0') {
            // The format ends inside a directive.
            output.append(start, static_cast<std::size_t>(f - start));
            break;
        }
        switch (conversion) {
            case 'd':
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                const IntegerSpec spec =
                    integerSpec(d, d.starWidth ? std::optional(va_arg(ap, int)) : std::nullopt);
                bool negative = false;
                unsigned long long magnitude;
                if (conversion == 'd') {
                    const long long value = d.isLong ? va_arg(ap, long) : va_arg(ap, int);
                    negative = value < 0;
                    magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                         : static_cast<unsigned long long>(value);
                } else {
                    magnitude = d.isLong ? static_cast<unsigned long>(va_arg(ap, long))
                                         : static_cast<unsigned>(va_arg(ap, int));
                }
                output.advance(formatInteger(output.room(kConversionMax), spec, negative, magnitude));
                break;
            }
            case 'f':
            case 'g':
            case 's':
            case 'c':
            case '%':
                if (d.isLong) {
                    output.append(start, static_cast<std::size_t>(f - start));
                } else if (conversion == 's') {
                    const char* s = va_arg(ap, const char*);
                    if (s != nullptr) output.append(s, std::strlen(s));
                } else if (conversion == 'c') {
                    // A NUL writes nothing, as in cairo, which measures what it formats.
                    const char c = static_cast<char>(va_arg(ap, int));
                    if (c != '\0') output.append(&c, 1);
                } else if (conversion == '%') {
                    output.append("%", 1);
                } else {
                    const double value = va_arg(ap, double);
                    output.advance(formatCairoNumber(output.room(kConversionMax), value, conversion == 'g'));
                }
                break;
            default:
                output.append(start, static_cast<std::size_t>(f - start));
                break;
        }
    }
    output.flush();
}

}  // namespace tessaro::pdf
