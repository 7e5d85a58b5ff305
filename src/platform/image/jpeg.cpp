// JPEG decoding with libjpeg-turbo.
//
// libjpeg reports errors through error_exit, which here longjmps back into the one function
// that called setjmp; that function keeps only trivially destructible locals, and the
// decompressor and the pixel vector are owned by its caller.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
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

Picture detail::decodeJpeg(std::span<const std::byte> data) {
    auto d = std::make_unique<Decompressor>();
    d->cinfo.err = jpeg_std_error(&d->error.mgr);
    d->error.mgr.error_exit = onErrorExit;
    d->error.mgr.emit_message = onMessage;
    d->progress.progress_monitor = onProgress;
    if (!readHeader(*d, data)) throw Error(std::string("jpeg: ") + d->error.message);
    Picture picture = makePicture("jpeg", d->cinfo.image_width, d->cinfo.image_height);
    const bool cmyk = d->cinfo.out_color_space == JCS_CMYK;
    if (!readPixels(*d, picture.Rgba.data(), static_cast<std::size_t>(picture.Width) * 4))
        throw Error(std::string("jpeg: ") + d->error.message);
    if (d->error.truncated) throw Error("jpeg: truncated data");
    if (cmyk)
        cmykToRgba(picture.Rgba, d->cinfo.saw_Adobe_marker);
    else
        picture.Jpeg = std::make_shared<const std::string>(
            reinterpret_cast<const char*>(data.data()), data.size());
    return picture;
}

}  // namespace tessaro::image
