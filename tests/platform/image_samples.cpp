/*
 * Builds PNG, GIF, TIFF and lossless WebP files as byte strings by driving libpng, giflib, libtiff
 * and libwebp. The PNG and GIF writers give the library a callback that appends to a local string,
 * the TIFF writer goes through a temporary file that it reads back and deletes, and the WebP
 * writer copies a buffer the library allocated. Sizes in a spec are not checked against its pixel
 * vectors, so callers must supply matching data.
 */
#include "image_samples.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace tessaro::image::samples {

namespace {

// The io pointer is the address of writePng's local string, so that string has to outlive the
// write struct.
void appendPng(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

}  // namespace

std::string writePng(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Flat R,G,B values become libpng entries; a last group of fewer than three values is dropped.
    for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(spec.transparentGrey);
    // With transparentGrey at -1 the cast above yields 65535, but a null pointer is passed
    // instead, so that value goes unused.
    if (!spec.transparency.empty() || spec.transparentGrey >= 0)
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()),
                     spec.transparentGrey >= 0 ? &grey : nullptr);
    png_write_info(png, info);
    if (!spec.headerOnly) {
        // Deriving the stride from the data fits every bit depth: 45 bytes over 3 rows give 15.
        // The height must not be zero.
        const std::size_t stride = spec.rows.size() / std::size_t(spec.height);
        std::vector<png_bytep> rows;
        for (int y = 0; y < spec.height; ++y)
            rows.push_back(const_cast<png_bytep>(spec.rows.data()) + stride * std::size_t(y));
        // libpng runs the Adam7 passes itself over these pointers, so rows stay in plain order
        // even for an interlaced file.
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

int appendGif(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), std::size_t(n));
    // giflib takes any other count as a failed write.
    return n;
}

}  // namespace

std::string writeGif(const GifSpec& spec) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendGif, &error);
    const int entries = int(spec.palette.size() / 3);
    // giflib makes a map for power-of-two counts alone, so six palette values (two entries) work
    // and nine do not.
    ColorMapObject* map = GifMakeMapObject(entries, nullptr);
    for (int i = 0; i < entries; ++i)
        map->Colors[i] = {spec.palette[std::size_t(i) * 3], spec.palette[std::size_t(i) * 3 + 1],
                          spec.palette[std::size_t(i) * 3 + 2]};
    // The version goes out with the screen descriptor, so it has to be chosen first; the
    // transparency extension needs GIF89a.
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, 0, map), GIF_OK);
    if (spec.transparent >= 0) {
        const GifByteType gce[4] = {1, 0, 0, GifByteType(spec.transparent)};
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlace,
                               nullptr),
              GIF_OK);
    auto put = [&](int y) {
        auto* line = const_cast<GifPixelType*>(spec.indexes.data()) +
                     std::size_t(y) * std::size_t(spec.width);
        EXPECT_EQ(EGifPutLine(gif, line, spec.width), GIF_OK);
    };
    if (spec.interlace) {
        // giflib writes lines in the order given, so the passes are made here: nine rows go out as
        // 0, 8, 4, 2, 6, 1, 3, 5, 7.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < spec.height; y += step[pass]) put(y);
    } else {
        for (int y = 0; y < spec.height; ++y) put(y);
    }
    // Closing writes the trailer into the string. The screen descriptor took its own copy of the
    // map, so this one is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

std::string writeTiff(const TiffSpec& spec) {
    // Named by process: the test executable runs as several shards at once.
    const std::string path =
        ::testing::TempDir() + "image_sample." + std::to_string(::getpid()) + ".tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    auto page = [&](int width, int height, const std::uint8_t* pixels) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(spec.samples));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     spec.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
        if (spec.samples == 4) {
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (pixels) {
            for (int y = 0; y < height; ++y)
                TIFFWriteScanline(tif,
                                  const_cast<std::uint8_t*>(pixels) +
                                      std::size_t(y) * std::size_t(width * spec.samples),
                                  std::uint32_t(y), 0);
        } else {
            // Only the first row, so the file stays small but has its strip.
            std::vector<std::uint8_t> row(std::size_t(width * spec.samples), 0);
            TIFFWriteScanline(tif, row.data(), 0, 0);
        }
        // Ends this page and starts an empty directory, which is why every call sets all its tags
        // again.
        TIFFWriteDirectory(tif);
    };
    page(spec.width, spec.height, spec.pixels.empty() ? nullptr : spec.pixels.data());
    if (spec.secondPage) {
        const std::vector<std::uint8_t> one(std::size_t(spec.samples), 0);
        page(1, 1, one.data());
    }
    // Closing flushes the file, so it must come before the read.
    TIFFClose(tif);
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::remove(path.c_str());
    return buffer.str();
}

std::string writeWebpLossless(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::uint8_t* data = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &data);
    std::string out(reinterpret_cast<char*>(data), size);
    WebPFree(data);
    return out;
}

}  // namespace tessaro::image::samples
