// Decoding a photo-sized PNG and JPEG of a few MB each, and encoding the PNG back.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "support/jpeg_writer.h"

namespace {

using tessaro::image::Picture;

// With kHeight this gives 4.32 Mpx, or 17,280,000 bytes of RGBA. The Mpx/s counters use these two
// constants too, so every picture measured here must keep this size.
constexpr int kWidth = 2400;
constexpr int kHeight = 1800;

// A smooth gradient with mild noise: compresses like a photograph, not like flat colour.
Picture photo(int width, int height) {
    Picture p;
    p.Width = width;
    p.Height = height;
    p.Rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    // The fixed seed makes each run produce the same pixels, and so the same input to compare
    // timings on.
    std::mt19937 rng(1);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One n, 0 to 47, is added to all three colours, so the noise shifts brightness rather
            // than hue. The mask wraps instead of clamping: at x = 2399 red is 254 + 47 = 301,
            // stored as 45.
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
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(p.Width) * std::size_t(p.Height) * 3);
    for (std::size_t i = 0; i < p.Rgba.size(); i += 4) rgb.insert(rgb.end(), &p.Rgba[i], &p.Rgba[i] + 3);
    return tessaro::test::writeJpeg(p.Width, p.Height, 3, rgb, false, 92);
}

// The span only borrows the string's bytes, so the string must outlive it.
std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

const Picture& source() {
    static const Picture p = photo(kWidth, kHeight);
    return p;
}

void decodeBench(benchmark::State& state, const std::string& data) {
    for (auto _ : state) {
        // The picture is built and destroyed inside the loop, so allocating and freeing its pixels
        // is part of the time.
        Picture p = tessaro::image::decode(bytesOf(data));
        benchmark::DoNotOptimize(p.Rgba.data());
    }
    // Bytes here are the compressed input, so PNG and JPEG rates are not directly comparable;
    // Mpx/s is.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    state.counters["MB"] = double(data.size()) / 1e6;
    state.counters["Mpx/s"] = benchmark::Counter(
        double(state.iterations()) * kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
}

void BM_DecodePng(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static encodes once, outside the timed loop.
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
