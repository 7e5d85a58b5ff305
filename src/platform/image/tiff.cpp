// TIFF decoding with libtiff: the first page, read from memory through client procedures
// that map the bytes in place, converted by TIFFReadRGBAImageOriented.
//
// Errors and warnings go to per-handle handlers (TIFFOpenOptions), never to libtiff's global
// handlers, which would print to stderr and are process-wide state.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

namespace {

struct MemoryFile {
    std::span<const std::byte> data;
    std::uint64_t pos = 0;
    char message[256] = {};
};

MemoryFile& fileOf(thandle_t h) { return *static_cast<MemoryFile*>(h); }

tmsize_t readProc(thandle_t h, void* out, tmsize_t n) {
    MemoryFile& f = fileOf(h);
    if (n <= 0 || f.pos >= f.data.size()) return 0;
    const std::uint64_t take =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(n), f.data.size() - f.pos);
    std::memcpy(out, f.data.data() + f.pos, take);
    f.pos += take;
    return static_cast<tmsize_t>(take);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    MemoryFile& f = fileOf(h);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = f.pos;
    if (whence == SEEK_END) base = f.data.size();
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    f.pos = base + offset;  // past the end is allowed; reads there return nothing
    return f.pos;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return fileOf(h).data.size(); }

int mapProc(thandle_t h, void** base, toff_t* size) {
    MemoryFile& f = fileOf(h);
    // libtiff only reads through the mapping, but its interface takes a non-const pointer.
    *base = const_cast<std::byte*>(f.data.data());
    *size = f.data.size();
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto& f = *static_cast<MemoryFile*>(user);
    if (!f.message[0]) std::vsnprintf(f.message, sizeof f.message, format, args);
    return 1;  // handled: libtiff's global handler is not called
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

[[noreturn]] void fail(const MemoryFile& f, const char* fallback) {
    throw Error(std::string("tiff: ") + (f.message[0] ? f.message : fallback));
}

using TiffHandle = std::unique_ptr<TIFF, Free<TIFFClose>>;

// Opens the file at its first page, which libtiff reads on opening.
TiffHandle openTiff(MemoryFile& file) {
    std::unique_ptr<TIFFOpenOptions, Free<TIFFOpenOptionsFree>> options(TIFFOpenOptionsAlloc());
    if (!options) throw Error("tiff: out of memory");
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &file);
    // No single allocation beyond what the largest accepted picture needs (its strips or
    // tiles included); damaged tags cannot make libtiff reserve gigabytes.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(),
                                        static_cast<tmsize_t>(limits::kMaxPicturePixels * 8));
    // "m" is not given, so libtiff reads strips straight from the mapped bytes.
    TiffHandle tif(TIFFClientOpenExt("memory", "r", &file, readProc, writeProc, seekProc,
                                     closeProc, sizeProc, mapProc, unmapProc, options.get()));
    if (!tif) fail(file, "not a TIFF file");
    return tif;
}

detail::Size pageSize(TIFF* tif, const MemoryFile& file) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        fail(file, "no image size");
    detail::checkSize("tiff", width, height);
    return {width, height};
}

}  // namespace

detail::Size detail::sizeTiff(std::span<const std::byte> data) {
    MemoryFile file{data};
    const TiffHandle tif = openTiff(file);
    return pageSize(tif.get(), file);
}

Picture detail::decodeTiff(std::span<const std::byte> data) {
    MemoryFile file{data};
    const TiffHandle tif = openTiff(file);
    const Size size = pageSize(tif.get(), file);
    const auto width = static_cast<std::uint32_t>(size.width);
    const auto height = static_cast<std::uint32_t>(size.height);
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif.get(), reason)) throw Error(std::string("tiff: ") + reason);

    Picture picture = makePicture("tiff", width, height);
    // libtiff fills 32-bit words laid out as A<<24 | B<<16 | G<<8 | R, premultiplied whenever
    // the picture has alpha (it premultiplies unassociated alpha itself).
    auto* raster = reinterpret_cast<std::uint32_t*>(picture.Rgba.data());
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 1))
        fail(file, "cannot read the pixels");
    for (std::size_t i = 0; i < picture.Rgba.size(); i += 4) {
        std::uint32_t abgr = 0;
        std::memcpy(&abgr, &picture.Rgba[i], 4);
        picture.Rgba[i] = static_cast<std::uint8_t>(TIFFGetR(abgr));
        picture.Rgba[i + 1] = static_cast<std::uint8_t>(TIFFGetG(abgr));
        picture.Rgba[i + 2] = static_cast<std::uint8_t>(TIFFGetB(abgr));
        picture.Rgba[i + 3] = static_cast<std::uint8_t>(TIFFGetA(abgr));
    }
    unpremultiply(picture.Rgba);
    return picture;
}

}  // namespace tessaro::image
