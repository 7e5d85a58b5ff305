#include "platform/zip/whole_stream_deflate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/zip/deflate.h"

namespace tessaro::zip {
namespace {

thread_local bool failed = false;

// What the caller has written to one stream, and once it is ended, the compressed bytes still
// to hand back.
struct Stream {
    std::vector<std::uint8_t> input;
    std::string output;
    std::size_t handed = 0;
    bool ended = false;
};

Stream* streamOf(z_streamp strm) { return reinterpret_cast<Stream*>(strm->state); }

}  // namespace

bool takeDeflateFailure() { return std::exchange(failed, false); }

}  // namespace tessaro::zip

using tessaro::zip::Stream;

// cairo's deflate stream and QPDF's Pl_Flate call deflateInit, then deflate with Z_NO_FLUSH as
// data comes, then deflate with Z_FINISH until Z_STREAM_END, emptying the output buffer after
// each call, then deflateEnd. Both repeat the finishing call until they see Z_STREAM_END (cairo
// loops forever on an error code), so that is what the end returns even when compressing
// failed (the failure is marked for the writer instead).
extern "C" {

int tessaro_deflateInit_(z_streamp strm, int /*level*/, const char* /*version*/,
                         int stream_size) noexcept {
    if (strm == nullptr || stream_size != static_cast<int>(sizeof(z_stream))) return Z_VERSION_ERROR;
    auto* s = new (std::nothrow) Stream;
    if (s == nullptr) return Z_MEM_ERROR;
    strm->state = reinterpret_cast<internal_state*>(s);
    strm->total_in = 0;
    strm->total_out = 0;
    strm->msg = nullptr;
    return Z_OK;
}

int tessaro_deflate(z_streamp strm, int flush) noexcept {
    Stream* s = strm == nullptr ? nullptr : tessaro::zip::streamOf(strm);
    if (s == nullptr) return Z_STREAM_ERROR;
    if (strm->avail_in > 0) {
        if (s->ended) return Z_STREAM_ERROR;
        try {
            s->input.insert(s->input.end(), strm->next_in, strm->next_in + strm->avail_in);
        } catch (const std::bad_alloc&) {
            tessaro::zip::failed = true;
        }
        strm->next_in += strm->avail_in;
        strm->total_in += strm->avail_in;
        strm->avail_in = 0;
    }
    if (flush != Z_FINISH) return Z_OK;
    if (!s->ended) {
        s->ended = true;
        try {
            if (!tessaro::zip::failed) {
                s->output = tessaro::zip::zlibCompress(s->input, tessaro::zip::Effort::Fast);
            }
        } catch (const std::exception&) {
            tessaro::zip::failed = true;
        }
        std::vector<std::uint8_t>().swap(s->input);
    }
    const std::size_t n = std::min<std::size_t>(strm->avail_out, s->output.size() - s->handed);
    if (n > 0) std::memcpy(strm->next_out, s->output.data() + s->handed, n);
    s->handed += n;
    strm->next_out += n;
    strm->avail_out -= static_cast<uInt>(n);
    strm->total_out += n;
    return s->handed == s->output.size() ? Z_STREAM_END : Z_OK;
}

int tessaro_deflateEnd(z_streamp strm) noexcept {
    if (strm == nullptr) return Z_STREAM_ERROR;
    delete tessaro::zip::streamOf(strm);
    strm->state = nullptr;
    return Z_OK;
}

}  // extern "C"
