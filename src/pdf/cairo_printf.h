// cairo's printf into its output streams, _cairo_output_stream_printf and _vprintf, which every
// page's content goes through glyph by glyph and number by number. When cairo comes from its
// static archive, the build makes cairo's own two definitions weak in its copy of the archive
// and has the linker take these in from the first archive that defines them
// (cmake/static_archives.cmake), so that every caller in cairo reaches them; the one call bound
// inside cairo's own object (its _cairo_output_stream_print_matrix jumps to its printf) still
// ends in this vprintf. They format with formatCairo (cairo_format.h), text that is cairo's
// byte for byte, and write it in one piece where cairo writes each conversion and each stretch
// between two on its own. The streams those pieces go to are byte-by-byte state machines, so
// the bytes that come out are the same.
//
// Linked against a shared cairo, nothing refers to these: cairo's library binds its own hidden
// definitions, and this file's object is never taken out of the archive.
#pragma once

#include <cstdarg>
#include <cstddef>

#include <cairo.h>

extern "C" {
typedef struct _cairo_output_stream cairo_output_stream_t;

void _cairo_output_stream_vprintf(cairo_output_stream_t* stream, const char* fmt, std::va_list ap) noexcept;
void _cairo_output_stream_printf(cairo_output_stream_t* stream, const char* fmt, ...) noexcept;

// cairo's own, defined in its archive (hidden in its shared library).
void _cairo_output_stream_write(cairo_output_stream_t* stream, const void* data, std::size_t length);
cairo_status_t _cairo_output_stream_get_status(cairo_output_stream_t* stream);
}
