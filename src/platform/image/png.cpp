// PNG decoding and encoding with libpng.
//
// libpng reports errors by longjmp. Every function here that calls setjmp keeps only trivially
// destructible locals, so a longjmp out of libpng skips no destructor; owning objects (the
// png_struct, the pixel vector) live in the caller's frame.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

namespace {

// State shared with libpng's callbacks; a plain struct, so longjmp may cross it.
struct PngIo {
    // The input when reading; it is borrowed, and pos never passes size.
    const std::byte* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    // The output when writing, owned by encodePng; null when reading.
    std::string* out = nullptr;
    // Starts as all zeros, so an empty message means that libpng reported no error.
    char message[160] = {};
};

// The error pointer and the I/O pointer are both set to the same PngIo, so a message written here
// is the one the caller reads after a failure.
PngIo& ioOf(png_structp png) { return *static_cast<PngIo*>(png_get_error_ptr(png)); }

// libpng requires that an error handler does not return. The jump lands in whichever function here
// last called setjmp, and that function returns false. At most 159 characters are copied, so the
// final zero of message stays.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    std::strncpy(ioOf(png).message, message ? message : "error", sizeof(PngIo::message) - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep out, png_size_t n) {
    PngIo& io = *static_cast<PngIo*>(png_get_io_ptr(png));
    // Subtracting cannot wrap because pos is at most size, whereas pos + n might. png_error does
    // not return, so a short read copies nothing.
    if (io.size - io.pos < n) png_error(png, "truncated data");
    std::memcpy(out, io.data + io.pos, n);
    io.pos += n;
}

// Owns libpng's read and info structs for one decode. Copying is deleted because two owners would
// free the same structs twice. The PngIo passed in must outlive the object, since libpng keeps a
// pointer to it.
class ReadStruct {
public:
    explicit ReadStruct(PngIo& io)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning)) {
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) {
            // A constructor that throws never gets its destructor run, so whatever was created is
            // freed here.
            png_destroy_read_struct(&png_, &info_, nullptr);
            throw Error("png: out of memory");
        }
    }
    ~ReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// The writing counterpart of ReadStruct, with the same ownership and lifetime rules.
class WriteStruct {
public:
    explicit WriteStruct(PngIo& io)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning)) {
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) {
            png_destroy_write_struct(&png_, &info_);
            throw Error("png: out of memory");
        }
    }
    ~WriteStruct() { png_destroy_write_struct(&png_, &info_); }
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Reads the header and sets up the transforms to 8-bit RGBA. False on a libpng error.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    // Each function that calls into libpng sets its own jump target, because jumping to a function
    // that has already returned is undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    // Scales 16-bit samples rather than dropping the low byte: 0x00ff becomes 1, not 0.
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // no effect where alpha exists
    png_set_interlace_handling(png);
    // Applies the transforms requested above to info, so that the row size read next is that of
    // the output rows.
    png_read_update_info(png, info);
    // The row pointers are spaced 4 bytes per pixel, so a longer row would run into the next one.
    // A mismatch returns false with no message, which decodePng reports as an unsupported layout.
    return png_get_rowbytes(png, info) == std::size_t{*width} * 4;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to IEND, so data cut off after the last row fails as well.
    png_read_end(png, nullptr);
    return true;
}

// A C++ exception must not travel through libpng's C frames, so a failed append is caught and
// turned into a libpng error. png_error is called after the handler has ended, so its longjmp does
// not leave a catch block.
void writeData(png_structp png, png_bytep data, png_size_t n) {
    PngIo& io = *static_cast<PngIo*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        io.out->append(reinterpret_cast<const char*>(data), n);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) png_error(png, "out of memory");
}

// A string needs no flushing, but given a null function libpng would fall back to its own, which
// treats the I/O pointer as a FILE.
void flushData(png_structp) {}

bool writeImage(png_structp png, png_infop info, const Picture& picture, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width),
                 static_cast<png_uint_32>(picture.Height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// The pointers look into the caller's buffer, which must not be resized while they are in use. At
// width 5, row 2 starts at byte 40.
std::vector<png_bytep> rowPointers(std::uint8_t* pixels, int width, int height) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = pixels + y * static_cast<std::size_t>(width) * 4;
    return rows;
}

}  // namespace

detail::Size detail::sizePng(std::span<const std::byte> data) {
    // IHDR comes first, right after the signature.
    constexpr std::size_t kIhdrEnd = 8 + 8 + 8;
    // Eight signature bytes and a four-byte chunk length put the type at 12, the width at 16 and
    // the height at 20, so 24 bytes are enough.
    if (data.size() < kIhdrEnd || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        throw Error("png: no header");
    // PNG integers are big-endian: 00 00 01 2c reads as 300.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
    };
    checkSize("png", be32(16), be32(20));
    return {be32(16), be32(20)};
}

Picture detail::decodePng(std::span<const std::byte> data) {
    // The size is checked before libpng reads the chunks that follow IHDR.
    sizePng(data);
    // Declared before the ReadStruct so that it is destroyed after it.
    PngIo io;
    io.data = data.data();
    io.size = data.size();
    ReadStruct read(io);
    png_set_read_fn(read.png(), &io, readData);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(read.png(), read.info(), &width, &height))
        throw Error(std::string("png: ") + (io.message[0] ? io.message : "unsupported layout"));
    Picture picture = makePicture("png", width, height);
    std::vector<png_bytep> rows = rowPointers(picture.Rgba.data(), picture.Width, picture.Height);
    // On failure the partly filled picture is discarded by the throw.
    if (!readRows(read.png(), rows.data())) throw Error(std::string("png: ") + io.message);
    return picture;
}

std::string encodePng(const Picture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0)
        throw Error("png: cannot encode an empty picture");
    // libpng reads Height rows of Width * 4 bytes through bare pointers, so a shorter buffer would
    // be read past its end.
    if (picture.Rgba.size() !=
        static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height) * 4)
        throw Error("png: pixel buffer does not match the picture's size");
    std::string out;
    PngIo io;
    io.out = &out;
    WriteStruct write(io);
    png_set_write_fn(write.png(), &io, writeData, flushData);
    // The cast is there because libpng takes non-const rows; writing only reads them.
    std::vector<png_bytep> rows =
        rowPointers(const_cast<std::uint8_t*>(picture.Rgba.data()), picture.Width, picture.Height);
    if (!writeImage(write.png(), write.info(), picture, rows.data()))
        throw Error(std::string("png: ") + io.message);
    return out;
}

}  // namespace tessaro::image
