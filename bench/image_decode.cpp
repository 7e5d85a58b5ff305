// Decoding a photo-sized PNG and JPEG of a few MB each, and encoding the PNG back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/image/image.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

using tessaro::image::Picture;

constexpr int kWidth = 2400;
constexpr int kHeight = 1800;

// A smooth gradient with mild noise: compresses like a photograph, not like flat colour.
Picture photo(int width, int height) {
    Picture p;
    p.Width = width;
    p.Height = height;
    p.Rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    std::mt19937 rng(1);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = int(rng() % 48);
            p.Rgba[i++] = std::uint8_t((x * 255 / width + n) & 255);
            p.Rgba[i++] = std::uint8_t((y * 255 / height + n) & 255);
            p.Rgba[i++] = std::uint8_t(((x + y) * 127 / (width + height) + n) & 255);
            p.Rgba[i++] = 255;
        }
    }
    return p;
}

std::string jpegOf(const Picture& p) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(p.Width);
    cinfo.image_height = JDIMENSION(p.Height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(p.Rgba.data()) +
                       std::size_t(cinfo.next_scanline) * std::size_t(p.Width) * 4;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

const Picture& source() {
    static const Picture p = photo(kWidth, kHeight);
    return p;
}

void decodeBench(benchmark::State& state, const std::string& data) {
    for (auto _ : state) {
        Picture p = tessaro::image::decode(bytesOf(data));
        benchmark::DoNotOptimize(p.Rgba.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    state.counters["MB"] = double(data.size()) / 1e6;
    state.counters["Mpx/s"] = benchmark::Counter(
        double(state.iterations()) * kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
}

void BM_DecodePng(benchmark::State& state) {
    static const std::string png = tessaro::image::encodePng(source());
    decodeBench(state, png);
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
    static const std::string jpeg = jpegOf(source());
    decodeBench(state, jpeg);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_EncodePng(benchmark::State& state) {
    for (auto _ : state) {
        std::string png = tessaro::image::encodePng(source());
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(
        double(state.iterations()) * kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
