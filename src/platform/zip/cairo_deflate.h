// cairo writes every page's content and every embedded font through zlib's deflate at zlib's
// default level, which was a tenth of the time of a text document. When cairo comes from its
// static archive, the build renames the three zlib functions cairo calls to the ones in
// cairo_deflate.cpp (cmake/static_archives.cmake): they keep each stream whole and compress it
// with libdeflate (deflate.h, Effort::Fast) when cairo ends it, a few per cent larger in a
// fraction of the time. Linked against a shared cairo, cairo keeps zlib.
#pragma once

#include <zlib.h>

// zlib's deflateInit_, deflate and deflateEnd, for cairo's calls (see above): a stream is
// compressed whole when deflate is first called with Z_FINISH, then handed out as the output
// buffer allows, Z_STREAM_END with the last of it.
extern "C" {
int tessaro_cairo_deflateInit_(z_streamp strm, int level, const char* version, int stream_size) noexcept;
int tessaro_cairo_deflate(z_streamp strm, int flush) noexcept;
int tessaro_cairo_deflateEnd(z_streamp strm) noexcept;
}

namespace tessaro::zip {

// Whether a stream cairo ended on this thread since the last call could not be compressed
// because memory ran out; cairo has then written that stream empty, so its document must not
// be kept. Clears the mark.
bool takeCairoDeflateFailure();

}  // namespace tessaro::zip
