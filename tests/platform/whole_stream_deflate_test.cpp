// The zlib functions that cairo's and QPDF's archives call in place of zlib's: driven the way
// cairo's deflate stream drives them, the stream they hand out is one that zlib inflates back
// exactly.
#include "platform/zip/whole_stream_deflate.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessaro::zip {
namespace {

// Writes `data` in pieces of `chunk` bytes, then finishes with an output buffer of `outSize`
// bytes emptied after each call, as cairo does; returns what came out.
std::string driveDeflate(const std::vector<std::uint8_t>& data, std::size_t chunk, std::size_t outSize) {
    z_stream z{};
    EXPECT_EQ(tessaro_deflateInit_(&z, Z_DEFAULT_COMPRESSION, ZLIB_VERSION, sizeof(z_stream)), Z_OK);
    std::string out;
    std::vector<unsigned char> buf(outSize);
    const auto drain = [&] {
        out.append(reinterpret_cast<const char*>(buf.data()), outSize - z.avail_out);
        z.next_out = buf.data();
        z.avail_out = static_cast<uInt>(outSize);
    };
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(outSize);
    for (std::size_t at = 0; at < data.size(); at += chunk) {
        std::vector<unsigned char> piece(data.begin() + static_cast<std::ptrdiff_t>(at),
                                         data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + chunk)));
        z.next_in = piece.data();
        z.avail_in = static_cast<uInt>(piece.size());
        EXPECT_EQ(tessaro_deflate(&z, Z_NO_FLUSH), Z_OK);
        EXPECT_EQ(z.avail_in, 0u);
        drain();
    }
    int status = Z_OK;
    for (int calls = 0; status != Z_STREAM_END && calls < 100000; ++calls) {
        status = tessaro_deflate(&z, Z_FINISH);
        drain();
    }
    EXPECT_EQ(status, Z_STREAM_END);
    EXPECT_EQ(z.total_in, data.size());
    EXPECT_EQ(z.total_out, out.size());
    EXPECT_EQ(tessaro_deflateEnd(&z), Z_OK);
    return out;
}

TEST(CairoDeflate, StreamsInflateBackExactly) {
    std::mt19937 rng(3);
    std::vector<std::uint8_t> noise(100000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> text;
    for (int i = 0; i < 20000; ++i) {
        for (char c : std::string("[(word)-318(") + std::to_string(i) + ")]TJ\n") text.push_back(static_cast<std::uint8_t>(c));
    }
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        std::size_t chunk, outSize;
    } cases[] = {
        {"empty", {}, 16384, 16384},
        {"content in cairo's 16 KB pieces", text, 16384, 16384},
        {"output handed out a few bytes at a time", text, 1000, 7},
        {"incompressible, larger than the output buffer", noise, 16384, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string z = driveDeflate(c.data, c.chunk, c.outSize);
        std::vector<unsigned char> back(c.data.size() + 1);
        uLongf got = back.size();
        ASSERT_EQ(uncompress(back.data(), &got, reinterpret_cast<const Bytef*>(z.data()), z.size()), Z_OK);
        back.resize(got);
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), c.data);
    }
    EXPECT_FALSE(takeDeflateFailure());
}

}  // namespace
}  // namespace tessaro::zip
