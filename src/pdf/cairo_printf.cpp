#include "pdf/cairo_printf.h"

#include <cstddef>

#include "pdf/cairo_format.h"

namespace {

void writeToStream(void* stream, const char* data, std::size_t size) {
    _cairo_output_stream_write(static_cast<cairo_output_stream_t*>(stream), data, size);
}

}  // namespace

extern "C" {

// A stream in error takes nothing, as in cairo; _cairo_output_stream_write checks it too, for a
// stream that fails part way.
void _cairo_output_stream_vprintf(cairo_output_stream_t* stream, const char* fmt, std::va_list ap) noexcept {
    if (_cairo_output_stream_get_status(stream) != CAIRO_STATUS_SUCCESS) return;
    tessaro::pdf::formatCairo(writeToStream, stream, fmt, ap);
}

void _cairo_output_stream_printf(cairo_output_stream_t* stream, const char* fmt, ...) noexcept {
    std::va_list ap;
    va_start(ap, fmt);
    _cairo_output_stream_vprintf(stream, fmt, ap);
    va_end(ap);
}

}  // extern "C"
