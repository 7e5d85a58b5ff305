// Reading EMF pictures (a photo-sized bitmap record; a technical drawing of many thousand
// drawing records, as outline group and as text), EPS previews, and laying out SmartArt
// diagrams from their node texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "docx/drawing/smartart.h"
#include "docx/embed/emf.h"
#include "docx/embed/eps.h"
#include "platform/image/image.h"

namespace {

// Writes the low byte first whatever the host's byte order, as EMF needs: 80 becomes 50 00 00 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The size field counts its own 8-byte type and size prefix. EMF records must be multiples of 4
// bytes long, so callers pass bodies that already are.
std::string record(std::uint32_t type, const std::string& body) {
    std::string r;
    put32(r, type);
    put32(r, static_cast<std::uint32_t>(8 + body.size()));
    return r + body;
}

std::string ints(std::initializer_list<std::uint32_t> values) {
    std::string b;
    for (std::uint32_t v : values) put32(b, v);
    return b;
}

std::string emfHeader(std::uint32_t w, std::uint32_t h) {
    std::string body = ints({0, 0, w, h});
    // Zeros fill the rest of the header, making the record 8 + 80 = 88 bytes.
    body.resize(80, '\0');
    return record(1, body);
}

// A 24-bit bitmap of w x h pixels in an EMR_STRETCHDIBITS record.
std::string bitmapEmf(std::uint32_t w, std::uint32_t h) {
    // Bitmap rows are padded to 4 bytes: w = 5 needs 15 bytes and takes 16, while w = 2400 needs
    // exactly 7200.
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    std::string bits(std::size_t{stride} * h, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<char>(i * 7);
    std::string bmi = ints({40, w, h});
    bmi += std::string{'\x01', '\0', '\x18', '\0'};  // planes 1, 24 bits
    // Completes the 40-byte bitmap header (12 + 4 + 24); its zero compression field means plain
    // uncompressed pixels.
    bmi += std::string(24, '\0');
    std::string body(72, '\0');
    // Offsets count from the start of the record: the bitmap header begins at 8 + 72 = 80 and is
    // 40 bytes long, so the pixels begin at 120. Changing the body's length means changing these.
    std::string fields = ints({80, 40, 120, static_cast<std::uint32_t>(bits.size())});
    body.replace(40, 16, fields);
    return emfHeader(w, h) + record(81, body + bmi + bits);
}

// A drawing of `n` groups of records: a pen, a 16-bit polyline of 12 points, a rectangle, a
// move and a line, and a text record.
std::string drawingEmf(int n) {
    std::string emf = emfHeader(2000, 2000);
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::uint32_t>(i);
        // Pens cycle through 16 slots, and the next record selects the slot just filled. The
        // colour product wraps modulo 2^32, which unsigned arithmetic defines.
        emf += record(38, ints({u % 16, 0, 1 + u % 3, 0, u * 2654435761u}));
        emf += record(37, ints({u % 16}));
        // The 12 is the point count and must match the loop below.
        std::string poly = ints({0, 0, 0, 0, 12});
        // Packs x into the low half and y into the high half; the shift binds tighter than the |.
        // For u = 5, k = 2 this is 7 | 200 << 16, the point (7, 200).
        for (std::uint32_t k = 0; k < 12; ++k) put32(poly, ((u + k) % 2000) | (k * 100) << 16);
        emf += record(87, poly);
        emf += record(43, ints({u % 1900, u % 1700, u % 1900 + 50, u % 1700 + 30}));
        emf += record(27, ints({u % 2000, 0}));
        // The line starts at the position set by the move record before it, so the two must stay
        // in this order.
        emf += record(54, ints({0, u % 2000}));
        std::string text(68, '\0');
        // Six characters, starting 8 + 68 = 76 bytes into the record, right after the fixed part.
        text.replace(36, 8, ints({6, 76}));
        // Each ASCII character becomes two bytes of UTF-16LE, so the text adds 12 bytes and the
        // record stays a multiple of 4.
        for (char c : std::string("Label ")) text += {c, '\0'};
        emf += record(84, text);
    }
    return emf;
}

void BM_EmfBitmap(benchmark::State& state) {
    const std::string emf = bitmapEmf(2400, 1800);
    for (auto _ : state) benchmark::DoNotOptimize(tessaro::docx::emfBytesToDIBPicture(emf));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(emf.size()));
}
BENCHMARK(BM_EmfBitmap)->Unit(benchmark::kMillisecond);

void BM_EmfOutline(benchmark::State& state) {
    // Each group is seven records, so the arguments 2000 and 20000 give 14,000 and 140,000 drawing
    // records.
    const std::string emf = drawingEmf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tessaro::docx::emfBytesToVMLShape(emf));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(emf.size()));
}
BENCHMARK(BM_EmfOutline)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_EmfText(benchmark::State& state) {
    const std::string emf = drawingEmf(20000);
    for (auto _ : state) benchmark::DoNotOptimize(tessaro::docx::emfBytesText(emf));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(emf.size()));
}
BENCHMARK(BM_EmfText)->Unit(benchmark::kMillisecond);

void BM_EpsPreview(benchmark::State& state) {
    tessaro::image::Picture p{800, 600, std::vector<std::uint8_t>(800 * 600 * 4, 0x7F), {}};
    const std::string png = tessaro::image::encodePng(p);
    std::string eps = "\xC5\xD0\xD3\xC6";
    // Three offset and length pairs: an empty PostScript section at 30, no metafile, and the PNG
    // as the preview, also at 30. With the 4-byte signature and the 2 bytes added next, the header
    // is exactly 30 bytes.
    eps += ints({30, 0, 0, 0, 30, static_cast<std::uint32_t>(png.size())});
    eps += std::string(2, '\0');
    eps += png;
    for (auto _ : state) benchmark::DoNotOptimize(tessaro::docx::extractEPSPreviewBytes(eps));
}
BENCHMARK(BM_EpsPreview)->Unit(benchmark::kMillisecond);

void BM_SmartArtLayouts(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += (i ? " → " : "") + std::string("Step ") + std::to_string(i);
    const char* kinds[] = {"process", "list", "cycle", "hierarchy", "pyramid", "matrix", "radial"};
    // One iteration lays out all seven kinds, so the reported time is their sum.
    for (auto _ : state)
        for (const char* kind : kinds)
            benchmark::DoNotOptimize(
                tessaro::docx::synthesizeSmartArtLayoutKind(text, kind, 480, 240));
}
BENCHMARK(BM_SmartArtLayouts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
