// cairo writes every page's content and every embedded font through zlib's deflate at zlib's
// default level, which was a tenth of the time of a text document, and QPDF its object streams
// (a sixteenth of a batch of short documents). When they come from their static archives, the
// build renames the three zlib functions they call to the ones here
// (cmake/static_archives.cmake): they keep each stream whole and compress it with libdeflate
// (deflate.h, Effort::Fast) when the caller ends it, a few per cent larger in a fraction of the
// time. Linked against shared libraries, both keep zlib.
#pragma once

#include <zlib.h>

// zlib's deflateInit_, deflate and deflateEnd, for cairo's and QPDF's calls (see above): a stream is
// compressed whole when deflate is first called with Z_FINISH, then handed out as the output
// buffer allows, Z_STREAM_END with the last of it.
extern "C" {
int tessaro_deflateInit_(z_streamp strm, int level, const char* version, int stream_size) noexcept;
int tessaro_deflate(z_streamp strm, int flush) noexcept;
int tessaro_deflateEnd(z_streamp strm) noexcept;
}

namespace tessaro::zip {

// Whether a stream ended on this thread since the last call could not be compressed because
// memory ran out; cairo or QPDF has then written that stream empty, so its document must not
// be kept. Clears the mark.
bool takeDeflateFailure();

}  // namespace tessaro::zip
