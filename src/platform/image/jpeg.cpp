// JPEG decoding with libjpeg-turbo, and a reader of the marker segments that tells whether the
// data can go into a PDF as it is.
//
// libjpeg reports errors through error_exit, which here longjmps back into the one function
// that called setjmp; that function keeps only trivially destructible locals, and the
// decompressor and the pixel vector are owned by its caller.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

namespace tessaro::image {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

JpegError& errorOf(j_common_ptr cinfo) { return *reinterpret_cast<JpegError*>(cinfo->err); }

[[noreturn]] void onErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->format_message)(cinfo, errorOf(cinfo).message);
    std::longjmp(errorOf(cinfo).jump, 1);
}

// Warnings and traces are not printed; only the end of data inside the scan matters, because
// libjpeg would otherwise fill the missing rows with grey and call it a success.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) errorOf(cinfo).truncated = true;
}

void onProgress(j_common_ptr cinfo) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > limits::kMaxJpegScans) {
        std::snprintf(errorOf(cinfo).message, sizeof(JpegError::message), "more than %d scans",
                      limits::kMaxJpegScans);
        std::longjmp(errorOf(cinfo).jump, 1);
    }
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    jpeg_progress_mgr progress{};
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// Reads the header and chooses the output colour space. False on a libjpeg error.
bool readHeader(Decompressor& d, std::span<const std::byte> data) {
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    if (d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK)
        d.cinfo.out_color_space = JCS_CMYK;
    else
        d.cinfo.out_color_space = JCS_EXT_RGBA;  // grey, YCbCr and RGB, alpha set to 255
    return true;
}

// A decompressor with this file's error, message and progress handlers, its header read; a
// header libjpeg refuses is an error.
std::unique_ptr<Decompressor> openJpeg(std::span<const std::byte> data) {
    auto d = std::make_unique<Decompressor>();
    d->cinfo.err = jpeg_std_error(&d->error.mgr);
    d->error.mgr.error_exit = onErrorExit;
    d->error.mgr.emit_message = onMessage;
    d->progress.progress_monitor = onProgress;
    if (!readHeader(*d, data)) throw Error(std::string("jpeg: ") + d->error.message);
    return d;
}

bool readPixels(Decompressor& d, std::uint8_t* pixels, std::size_t stride) {
    if (setjmp(d.error.jump)) return false;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_components != 4) {
        std::snprintf(d.error.message, sizeof(JpegError::message), "unsupported colour layout");
        return false;
    }
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = pixels + stride * d.cinfo.output_scanline;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// CMYK to RGB in place. Adobe's encoders store CMYK inverted (255 means no ink), which the
// APP14 marker announces; others store it as printed.
void cmykToRgba(std::span<std::uint8_t> pixels, bool inverted) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixels[i] = static_cast<std::uint8_t>((c * k + 127) / 255);
        pixels[i + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        pixels[i + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        pixels[i + 3] = 255;
    }
}

}  // namespace

namespace {

// The marker segments of a JPEG from the start of image to the end of image, walked without
// decoding: the frame header's facts, whether the coding is one a DCTDecode filter reads, and
// whether the walk reached the end of image.
struct Markers {
    std::optional<JpegInfo> frame;
    bool dctCoding = false;  // baseline, extended or progressive Huffman, 8-bit samples
    bool whole = false;      // reached EOI after a frame and a scan
};

Markers walkMarkers(std::span<const std::byte> data) {
    Markers m;
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t n = data.size();
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return m;
    std::size_t pos = 2;
    bool scanned = false;
    while (pos + 1 < n) {
        if (d[pos] != 0xFF) return m;
        const unsigned marker = d[pos + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++pos;
            continue;
        }
        if (marker == 0xD9) {
            m.whole = m.frame && scanned;
            return m;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length follows
            pos += 2;
            continue;
        }
        if (pos + 4 > n) return m;
        const std::size_t length = std::size_t{d[pos + 2]} << 8 | d[pos + 3];
        if (length < 2 || pos + 2 + length > n) return m;
        const unsigned char* body = d + pos + 4;
        const std::size_t bodySize = length - 2;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                         marker != 0xCC;
        if (sof) {
            if (m.frame || bodySize < 6) return m;  // a second frame: not a plain picture
            JpegInfo info;
            info.Height = int(body[1]) << 8 | body[2];
            info.Width = int(body[3]) << 8 | body[4];
            info.Components = body[5];
            info.Progressive = marker == 0xC2;
            m.frame = info;
            m.dctCoding = marker <= 0xC2 && body[0] == 8;
        }
        pos += 2 + length;
        if (marker != 0xDA) continue;
        // Entropy-coded data runs to the next marker: a 0xFF not followed by a stuffed 0x00
        // or a restart marker.
        scanned = true;
        for (;;) {
            const void* ff = std::memchr(d + pos, 0xFF, n - pos);
            if (!ff) return m;
            pos = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - d);
            if (pos + 1 >= n) return m;
            const unsigned next = d[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {  // fill bytes: the marker follows them
                ++pos;
                continue;
            }
            break;
        }
    }
    return m;
}

// Whether an Adobe APP14 segment stands anywhere before the first scan.
bool hasAdobeMarker(std::span<const std::byte> data) {
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t pos = 2;
    while (pos + 4 <= data.size() && d[pos] == 0xFF) {
        const unsigned marker = d[pos + 1];
        if (marker == 0xDA || marker == 0xD9) break;
        const std::size_t length = std::size_t{d[pos + 2]} << 8 | d[pos + 3];
        if (marker == 0xEE && length >= 7 && pos + 9 <= data.size() &&
            std::memcmp(d + pos + 4, "Adobe", 5) == 0)
            return true;
        pos += 2 + length;
    }
    return false;
}

}  // namespace

std::optional<JpegInfo> embeddableJpeg(std::span<const std::byte> data) {
    Markers m = walkMarkers(data);
    if (!m.whole || !m.dctCoding || !m.frame) return std::nullopt;
    JpegInfo& info = *m.frame;
    if (info.Components != 1 && info.Components != 3 && info.Components != 4) return std::nullopt;
    if (info.Width <= 0 || info.Height <= 0 ||
        std::uint64_t(info.Width) * std::uint64_t(info.Height) > limits::kMaxPicturePixels)
        return std::nullopt;
    info.Adobe = hasAdobeMarker(data);
    return info;
}

detail::Size detail::sizeJpeg(std::span<const std::byte> data) {
    const Markers m = walkMarkers(data);
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (m.frame) {
        width = std::uint64_t(std::max(m.frame->Width, 0));
        height = std::uint64_t(std::max(m.frame->Height, 0));
    } else {
        // Segments that the walk cannot follow (stray bytes between markers) may still be
        // read by libjpeg, which skips them with a warning.
        const auto d = openJpeg(data);
        width = d->cinfo.image_width;
        height = d->cinfo.image_height;
    }
    checkSize("jpeg", width, height);
    return {width, height};
}

Picture detail::decodeJpeg(std::span<const std::byte> data) {
    const auto d = openJpeg(data);
    Picture picture = makePicture("jpeg", d->cinfo.image_width, d->cinfo.image_height);
    const bool cmyk = d->cinfo.out_color_space == JCS_CMYK;
    if (!readPixels(*d, picture.Rgba.data(), static_cast<std::size_t>(picture.Width) * 4))
        throw Error(std::string("jpeg: ") + d->error.message);
    if (d->error.truncated) throw Error("jpeg: truncated data");
    if (cmyk) cmykToRgba(picture.Rgba, d->cinfo.saw_Adobe_marker);
    return picture;
}

}  // namespace tessaro::image
