// The text cairo's own printf writes into its output streams (cairo-output-stream.c in cairo
// 1.16), made without libc's snprintf and written in few pieces. cairo formats every number of
// every page's content through it, one call or more per glyph, and its version hands each
// conversion to snprintf and each piece of text to the stream on its own; cairo_printf.cpp puts
// this one in its place when cairo comes from its static archive.
//
// The conversions are cairo's: d u o x X, each with an optional l (long), an optional 0 flag
// and a width of digits or * (an int argument before the value; a negative one pads on the
// right); s (no width; a null pointer writes nothing, where cairo would crash); c (a NUL writes
// nothing); %%; f and g as formatCairoNumber writes them.
// Flags and widths before s, c, f, g and %% change nothing, as in cairo. A directive cairo does
// not know (cairo stops on an assertion) is written out as it stands and takes no argument.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace tessaro::pdf {

// The longest text formatCairoNumber writes: the sign, the 309 digits of the largest double,
// the point and six decimals.
inline constexpr std::size_t kCairoNumberMax = 320;

// Writes d at out as cairo's "%f" (limitedPrecision false) or "%g" (true) does and returns the
// end; out must have room for kCairoNumberMax characters. "%f" gives six decimals from 0.1 up
// and six significant digits below (at most 18 decimals), "%g" three decimals; both then drop
// trailing zeros and a trailing point, and print a negative zero as 0 (but a small negative
// number that rounds to zero as -0). Infinities and NaNs are written as libc writes them.
char* formatCairoNumber(char* out, double d, bool limitedPrecision);

// Receives formatted text in order; the pieces' boundaries carry no meaning.
using CairoSink = void (*)(void* context, const char* data, std::size_t size);

// Formats fmt with ap as cairo's _cairo_output_stream_vprintf does (see above) and hands the
// text to sink: in one piece for a call whose text is at most 512 characters long, in a few
// for longer ones.
void formatCairo(CairoSink sink, void* context, const char* fmt, std::va_list ap);

}  // namespace tessaro::pdf
