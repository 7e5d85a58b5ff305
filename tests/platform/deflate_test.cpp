// The zlib streams that PDF pictures are stored as: what libdeflate's own decompressor (and so
// any FlateDecode reader) reads back.
#include "platform/zip/deflate.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <libdeflate.h>

namespace tessaro::zip {
namespace {

TEST(Deflate, ZlibStreamsReadBackExactly) {
    std::mt19937 rng(7);
    // The fixed seed gives the same noise on each run. 65536 bytes are one more than a stored
    // deflate block can hold, so data that will not shrink has to span blocks.
    std::vector<std::uint8_t> noise(65536);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> rows;
    for (int i = 0; i < 1 << 20; ++i) rows.push_back(static_cast<std::uint8_t>(i % 251));
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"incompressible", noise},
        {"repetitive megabyte", rows},
    };
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string z = zlibCompress(c.data);
        ASSERT_GE(z.size(), 6u);  // header and Adler-32 checksum
        EXPECT_EQ(static_cast<unsigned char>(z[0]) & 0x0F, 8) << "deflate method";
        std::vector<std::uint8_t> back(c.data.size());
        std::size_t got = 0;
        // With a pointer for the actual size, libdeflate reports short output through got and not
        // as an error, hence the size check below. Output longer than back would fail here.
        ASSERT_EQ(libdeflate_zlib_decompress(d, z.data(), z.size(), back.data(), back.size(), &got),
                  LIBDEFLATE_SUCCESS);
        EXPECT_EQ(got, c.data.size());
        EXPECT_EQ(back, c.data);
    }
    // The rows repeat every 251 bytes; 1048576 / 50 allows at most 20971 bytes.
    EXPECT_LT(zlibCompress(rows).size(), rows.size() / 50);
    libdeflate_free_decompressor(d);
}

}  // namespace
}  // namespace tessaro::zip
