#include "docx/crypt/cfb.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/base/error.h"
#include "support/cfb_writer.h"

namespace tessaro::docx {
namespace {

using test::CfbHeader;
using test::writeCfb;

constexpr std::uint32_t kEnd = 0xFFFFFFFE;

void put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

std::string pattern(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// A header of the given major version and sector shift and nothing else: no FAT, no
// directory.
std::string bareHeader(std::uint16_t major, std::uint16_t shift) {
    std::string h = writeCfb({});
    h.resize(512);
    put16(h, CfbHeader::kMajorVersion, major);
    put16(h, CfbHeader::kSectorShift, shift);
    return h;
}

std::string error(std::string_view data) {
    try {
        openCFB(data);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(OpenCFB, RefusesOnlyAShortOrUnsignedHeader) {
    std::string good = bareHeader(3, 9);
    std::string unsigned_ = good;
    unsigned_[7] = 0;
    EXPECT_EQ(error(good.substr(0, 511)), "cfb: too short for header");
    EXPECT_EQ(error(""), "cfb: too short for header");
    EXPECT_EQ(error(unsigned_), "cfb: bad signature");
    EXPECT_EQ(error("PK\x03\x04" + std::string(600, '\0')), "cfb: bad signature");
    // A bare 512-byte header opens, but sector 0 would need 1,024 bytes.
    cfbReader r = openCFB(good);
    EXPECT_TRUE(r.dirs.empty());
    EXPECT_FALSE(r.readStream("EncryptionInfo"));
}

TEST(OpenCFB, SectorSizeFollowsTheVersionThenTheShift) {
    struct Case {
        std::uint16_t major, shift;
        std::uint32_t want;
    } cases[] = {
        {3, 9, 512},  {3, 12, 512},  // version 3 always has 512-byte sectors
        {4, 9, 4096}, {4, 12, 4096}, {5, 10, 1024}, {2, 7, 128},
        {5, 16, 65536}, {5, 17, 0},  {5, 63, 0},    {5, 65535, 0},  // beyond 64 KiB: none usable
    };
    for (const auto& c : cases) {
        std::string h = bareHeader(c.major, c.shift);
        h.resize(3 * 65536 + 512, '\0');
        EXPECT_EQ(openCFB(h).sectSz, c.want) << c.major << "/" << c.shift;
    }
}

TEST(ParseCFBDirEntry, DecodesTheNameWithinItsSlot) {
    auto slot = [](std::u16string name, std::uint16_t nameLen) {
        std::string s(128, '\0');
        for (std::size_t i = 0; i < name.size() && i < 32; ++i) put16(s, 2 * i, name[i]);
        put16(s, 64, nameLen);
        s[66] = 2;
        put32(s, 116, 7);
        put32(s, 120, 0x10);
        put32(s, 124, 0x1);  // the high word of the size counts too
        return s;
    };
    struct Case {
        std::u16string name;
        std::uint16_t nameLen;
        std::string want;
    } cases[] = {
        {u"EncryptionInfo", 30, "EncryptionInfo"},
        {u"Abc", 0, ""},
        {u"Abc", 1, ""},
        {u"Abc", 4, "A"},  // the length counts the terminating unit
        {std::u16string(32, u'x'), 66, std::string(32, 'x')},
        {std::u16string(32, u'x'), 200, std::string(32, 'x')},
        {u"\x06" u"DataSpaces", 24, "\x06" "DataSpaces"},
        {u"\xD834\xDD1E", 6, "\xF0\x9D\x84\x9E"},        // a surrogate pair: U+1D11E
        {u"\xD834" u"A", 6, "\xEF\xBF\xBD" "A"},          // a lone surrogate
        {u"\xE9", 4, "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        std::string s = slot(c.name, c.nameLen);
        cfbDirEntry e = parseCFBDirEntry(reinterpret_cast<const unsigned char*>(s.data()));
        EXPECT_EQ(e.name, c.want) << c.nameLen;
        EXPECT_EQ(e.objType, 2);
        EXPECT_EQ(e.startSect, 7u);
        EXPECT_EQ(e.size, 0x100000010u);
    }
}

TEST(ReadStream, FindsStreamsByExactNameInTheMiniStreamOrThroughTheFat) {
    const std::string small = pattern(4095, 1), big = pattern(4096, 2), tiny = "abc";
    for (int major : {3, 4}) {
        const std::string file =
            writeCfb({{"Small", small}, {"Big", big}, {"Tiny", tiny}, {"Empty", ""}}, major);
        cfbReader r = openCFB(file);
        EXPECT_EQ(r.sectSz, major == 3 ? 512u : 4096u);
        ASSERT_EQ(r.dirs.size(), 5u);
        EXPECT_EQ(r.dirs[0].objType, 5);
        EXPECT_EQ(r.readStream("Small"), small);
        EXPECT_EQ(r.readStream("Big"), big);
        EXPECT_EQ(r.readStream("Tiny"), tiny);
        EXPECT_EQ(r.readStream("Empty"), "");
        EXPECT_FALSE(r.readStream("small"));  // names are case-sensitive
        EXPECT_FALSE(r.readStream("Root Entry"));  // not a stream
        EXPECT_FALSE(r.readStream("Missing"));
    }
}

// Directory entry `i` of a file written by writeCfb with 512-byte sectors.
std::size_t dirEntryOffset(const std::string& file, std::size_t i) {
    return (get32(file, CfbHeader::kFirstDirSector) + 1) * 512 + 128 * i;
}

TEST(ReadStream, SmallStreamsGoThroughTheFatWhenThereIsNoMiniStream) {
    const std::string big = pattern(5000, 3);
    std::string file = writeCfb({{"Big", big}, {"Small", "0123456789"}});
    // Without its size the root has no mini stream; the small stream's first mini sector
    // number (0) is then read as sector 0, the big stream's first sector.
    put32(file, dirEntryOffset(file, 0) + 120, 0);
    cfbReader r = openCFB(file);
    EXPECT_TRUE(r.mini.empty());
    EXPECT_EQ(r.readStream("Small"), big.substr(0, 10));
    // Likewise when the root is not the first kept entry.
    file = writeCfb({{"Big", big}, {"Small", "0123456789"}});
    file[dirEntryOffset(file, 0) + 66] = 1;
    EXPECT_TRUE(openCFB(file).mini.empty());
}

TEST(ReadStream, LoopingAndBrokenChainsEndWithWhatTheyGathered) {
    const std::string data = pattern(9 * 512, 4);  // sectors 0 to 8
    const std::string file = writeCfb({{"S", data}});
    const std::size_t fat = (get32(file, CfbHeader::kFatList) + 1) * 512;

    // A stream whose second sector points back to itself repeats it up to the declared size.
    std::string loop = file;
    put32(loop, fat + 4 * 1, 1);
    std::string want = data.substr(0, 512);
    for (int i = 0; i < 8; ++i) want += data.substr(512, 512);
    EXPECT_EQ(openCFB(loop).readStream("S"), want);

    // A chain broken after its first sector gives one sector.
    std::string broken = file;
    put32(broken, fat, kEnd);
    EXPECT_EQ(openCFB(broken).readStream("S"), data.substr(0, 512));

    // A directory sector that points to itself is read again and again, but only as many
    // times as the container has sectors.
    std::string dirLoop = file;
    const std::uint32_t dirSect = get32(file, CfbHeader::kFirstDirSector);
    put32(dirLoop, fat + 4 * dirSect, dirSect);
    cfbReader r = openCFB(dirLoop);
    EXPECT_EQ(r.dirs.size(), 2 * (dirLoop.size() / 512));  // the root and "S" each time
    EXPECT_EQ(r.readStream("S"), data);

    // A declared size far beyond the container reserves nothing extra and gives what is there.
    std::string huge = file;
    put32(huge, dirEntryOffset(file, 1) + 124, 0x7FFFFFFF);
    EXPECT_EQ(openCFB(huge).readStream("S"), data);
}

TEST(OpenCFB, ReadsFatSectorsBeyondTheHeaderListThroughTheExtraList) {
    // 8 MB of 512-byte sectors need 128 FAT sectors: 109 in the header, the rest in the
    // extra list.
    const std::string data = pattern(8 << 20, 5);
    const std::string file = writeCfb({{"EncryptedPackage", data}});
    ASSERT_GT(get32(file, CfbHeader::kFatSectors), 109u);
    cfbReader r = openCFB(file);
    EXPECT_EQ(r.readStream("EncryptedPackage"), data);

    // The header list alone covers about 7 MB: without the extra list the stream stops there.
    std::string headerOnly = file;
    put32(headerOnly, CfbHeader::kFirstDifatSector, kEnd);
    auto cut = openCFB(headerOnly).readStream("EncryptedPackage");
    ASSERT_TRUE(cut);
    EXPECT_LT(cut->size(), data.size());
    EXPECT_EQ(*cut, data.substr(0, cut->size()));

    // An extra list that points to itself and repeats a FAT sector stops once the FAT covers
    // the container.
    std::string loop = file;
    const std::uint32_t difat = get32(file, CfbHeader::kFirstDifatSector);
    const std::uint32_t listed = get32(file, CfbHeader::kFatSectors) - 109;
    for (std::uint32_t k = listed; k < 127; ++k)
        put32(loop, (difat + 1) * 512 + 4 * k, get32(file, CfbHeader::kFatList));
    put32(loop, (difat + 1) * 512 + 508, difat);
    put32(loop, CfbHeader::kFatSectors, 0xFFFFFFFF);
    cfbReader looped = openCFB(loop);
    EXPECT_LE(looped.fat.size(), loop.size() / 512 + 128);
    EXPECT_EQ(looped.readStream("EncryptedPackage"), data);
}

TEST(OpenCFB, AFatListThatRepeatsOneSectorDoesNotOutgrowTheContainer) {
    std::string file = writeCfb({{"S", pattern(4096, 6)}});
    const std::uint32_t fatSect = get32(file, CfbHeader::kFatList);
    for (std::size_t i = 0; i < 109; ++i) put32(file, CfbHeader::kFatList + 4 * i, fatSect);
    put32(file, CfbHeader::kFatSectors, 109);
    cfbReader r = openCFB(file);
    EXPECT_EQ(r.fat.size(), 128u);  // one sector's worth: it already covers every sector
    EXPECT_TRUE(r.readStream("S"));
}

}  // namespace
}  // namespace tessaro::docx
