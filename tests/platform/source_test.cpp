/*
 * Reads a memory source and a file source through the same readAt contract, which copies at most
 * what remains after the offset and returns that count, then checks how nested error prefixes
 * combine.
 */
#include "platform/base/source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/base/error.h"

namespace tessaro {
namespace {

TEST(MemorySource, ReadsWithinAndPastTheEnd) {
    const char data[] = "abcdef";
    MemorySource src(data, 6);
    char buf[8] = {};
    EXPECT_EQ(src.readAt(2, buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(src.readAt(4, buf, 8), 2u);
    EXPECT_EQ(src.readAt(6, buf, 1), 0u);
    EXPECT_EQ(src.readAt(100, buf, 1), 0u);
}

TEST(FileSource, ReadsAFileAndRefusesWhatIsNotOne) {
    std::string path = ::testing::TempDir() + "source_test.bin";
    {
        // The inner scope closes the stream, so the bytes are on disk before FileSource opens the
        // path.
        std::ofstream f(path, std::ios::binary);
        f << "hello";
    }
    FileSource src(path);
    EXPECT_EQ(src.size(), 5u);
    char buf[5];
    EXPECT_EQ(src.readAt(1, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "ello");
    std::remove(path.c_str());

    EXPECT_THROW(FileSource{::testing::TempDir()}, Error);
    EXPECT_THROW(FileSource(path + ".missing"), Error);
}

TEST(Error, PrefixesTheChain) {
    try {
        // The inner prefix is added first while the exception unwinds, so the outermost step ends
        // up leftmost.
        withPrefix("parse docx", [] { withPrefix("open zip", [] { throw Error("bad"); }); });
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "parse docx: open zip: bad");
    }
}

}  // namespace
}  // namespace tessaro
