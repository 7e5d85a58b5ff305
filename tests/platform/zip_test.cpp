/*
 * Builds small archives in memory and opens them to check lookup by name, reading, damage
 * detection and the caps on decompressed data. Each test wraps its bytes in a MemorySource, opens
 * an Archive over it and reads through the entries that find returns. Reads are charged to a
 * budget that belongs to the archive or is handed on to an archive nested in it, so the order and
 * number of reads matter in the cap tests.
 */
#include "platform/zip/zip.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/base/error.h"
#include "support/docx_builder.h"
#include "support/time_budget.h"
#include "support/zip_fixtures.h"

namespace tessaro::zip {
namespace {

using test::storedZip;
using test::zeroBombZip;

// Opening must throw: the Archive constructor runs inside the try block, and reaching the line
// after it is the failure.
TEST(ZipArchive, RefusesWhatIsNoArchive) {
    // Half of a valid archive still starts with a proper local header but has lost the directory
    // at its end, so a check of the first bytes alone would let it through.
    const std::string pk = storedZip({{"a", "x"}});
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"seven bytes", "PK\x03\x04xyz"},
        {"text", "<?xml version=\"1.0\"?><w:document/>"},
        {"cut before the central directory", pk.substr(0, pk.size() / 2)},
    };
    for (const auto& c : cases) {
        MemorySource src(c.bytes.data(), c.bytes.size());
        try {
            Archive a(src, c.bytes.size());
            ADD_FAILURE() << c.what << ": opened";
        } catch (const Error& e) {
            EXPECT_STRNE(e.what(), "") << c.what;
        }
    }
}

TEST(ZipArchive, FindsEntriesByExactNameAndTheLaterDuplicateWins) {
    // Four entries but three distinct names: two differ only in the case of one letter, and the
    // first name comes twice.
    std::string bytes = storedZip({{"word/document.xml", "first"},
                                   {"word/Document.xml", "capital"},
                                   {"word/media/a.png", "png"},
                                   {"word/document.xml", "second"}});
    MemorySource src(bytes.data(), bytes.size());
    Archive a(src, bytes.size());
    ASSERT_NE(a.find("word/document.xml"), nullptr);
    EXPECT_EQ(a.find("word/document.xml")->read(), "second");
    EXPECT_EQ(a.find("word/Document.xml")->read(), "capital");
    EXPECT_EQ(a.find("word/DOCUMENT.xml"), nullptr);
    EXPECT_EQ(a.find("/word/document.xml"), nullptr);
    EXPECT_EQ(a.entries().size(), 3u);

    // The prefix is matched with case as well, so the capital Document.xml stays out, and the
    // duplicated name is listed once.
    auto under = a.withPrefix("word/d");
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0]->name(), "word/document.xml");
    EXPECT_EQ(a.find("word/media/a.png")->readPrefix(2), "pn");
    // A prefix longer than the entry gives the whole entry and is no error.
    EXPECT_EQ(a.find("word/media/a.png")->readPrefix(40), "png");
}

TEST(ZipArchive, ReadsDeflatedEntriesAndDetectsDamage) {
    std::string bytes = test::DocxBuilder::withBody("<w:p/>").bytes();
    MemorySource src(bytes.data(), bytes.size());
    Archive a(src, bytes.size());
    ASSERT_NE(a.find("word/document.xml"), nullptr);
    EXPECT_NE(a.find("word/document.xml")->read().find("<w:body><w:p/></w:body>"),
              std::string::npos);

    // A flipped byte in a stored entry's data fails its CRC.
    std::string damaged = storedZip({{"a.xml", "hello world"}});
    // The fixed part of a local header is 30 bytes and the name a.xml takes 5, so this reaches the
    // first data byte and turns h into H.
    damaged[30 + 5] ^= 0x20;
    MemorySource dsrc(damaged.data(), damaged.size());
    Archive d(dsrc, damaged.size());
    // The archive still opens over the damaged entry; the checksum fails only when the entry is
    // read.
    EXPECT_THROW(d.find("a.xml")->read(), Error);
}

// A deflated entry is read whole when its headers agree with its data; when they do not, the
// reader still gives the true bytes (the declared size is never believed) or fails on damage.
TEST(ZipArchive, DeflatedEntriesWithHeadersThatLieOrDamagedData) {
    std::string text;
    // Comes to 82,890 bytes, well under the 1 MiB part cap set below, so no case can fail for its
    // true size.
    for (int i = 0; i < 2000; ++i) text += "<w:p><w:r><w:t>line " + std::to_string(i) + "</w:t></w:r></w:p>";
    const std::string deflated = test::rawDeflate(text);
    const std::uint32_t crc = test::crc32(text);
    const auto size = static_cast<std::uint32_t>(text.size());
    std::string flipped = deflated;
    // Changes a byte in the middle of the compressed data, leaving the zip headers as they were.
    flipped[flipped.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string data;
        std::uint32_t crc, size;
        bool reads;  // false: Error
    } cases[] = {
        {"honest", deflated, crc, size, true},
        {"size declared one short", deflated, crc, size - 1, true},
        {"size declared one long", deflated, crc, size + 1, true},
        {"size declared zero", deflated, crc, 0, true},
        {"size declared past the cap", deflated, crc, 0x7FFFFFFFu, true},
        {"wrong CRC", deflated, crc ^ 1, size, false},
        {"stream cut short", deflated.substr(0, deflated.size() / 2), crc, size, false},
        {"damaged stream", flipped, crc, size, false},
        {"no deflate data", std::string(40, '\xFF'), crc, size, false},
        {"bytes after the stream", deflated + "trailing", crc, size, true},
    };
    for (const auto& c : cases) {
        std::string bytes = test::deflatedZip("a.xml", c.data, c.crc, c.size);
        MemorySource src(bytes.data(), bytes.size());
        Archive a(src, bytes.size(), {1 << 20, 8 << 20});
        try {
            std::string got = a.find("a.xml")->read();
            EXPECT_TRUE(c.reads) << c.what << ": read";
            EXPECT_EQ(got, text) << c.what;
            // The budget is charged with the bytes really produced, whatever size the header
            // declares, even zero or nearly 2 GiB.
            EXPECT_EQ(a.budget()->spent(), text.size()) << c.what;
        } catch (const Error& e) {
            EXPECT_FALSE(c.reads) << c.what << ": " << e.what();
            EXPECT_STRNE(e.what(), "") << c.what;
        }
    }
}

TEST(ZipArchive, StopsInflatingAtThePartAndPackageCaps) {
    // In the package case each read of 3 MiB fits the part cap of 4 MiB, and the running sum goes
    // 3, 6, 9, so the third read passes 8 MiB and throws.
    struct Case {
        const char* what;
        std::uint64_t zeros;
        int reads;
        ReadLimits limits;
        const char* message;  // empty: every read succeeds
        std::uint64_t readCap = 0;  // a lower cap for the read itself, or 0
    } cases[] = {
        {"part at the cap", 1 << 20, 1, {1 << 20, 8 << 20}, ""},
        {"part over the cap", 64 << 20, 1, {1 << 20, 8 << 20},
         "part larger than 1 MiB decompressed"},
        {"package over the cap", 3 << 20, 3, {4 << 20, 8 << 20},
         "package holds more than 8 MiB of decompressed data"},
        {"part at a lower cap of the read", 1 << 20, 1, {8 << 20, 64 << 20}, "", 1 << 20},
        {"part over a lower cap of the read", 4 << 20, 1, {8 << 20, 64 << 20},
         "part larger than 1 MiB decompressed", 1 << 20},
    };
    for (const auto& c : cases) {
        std::string bytes = zeroBombZip("bomb.xml", c.zeros);
        MemorySource src(bytes.data(), bytes.size());
        Archive a(src, bytes.size(), c.limits);
        std::string error;
        // Timed so that a reader which inflates all the data before it compares the size with the
        // cap can be told from one that stops at the cap.
        auto start = std::chrono::steady_clock::now();
        try {
            for (int i = 0; i < c.reads; ++i) {
                const Entry& e = *a.find("bomb.xml");
                // A read over a cap throws before the sizes are compared, so this comparison
                // counts only for reads that succeed.
                EXPECT_EQ((c.readCap ? e.read(c.readCap) : e.read()).size(), c.zeros);
            }
        } catch (const Error& e) {
            error = e.what();
        }
        // The string stays empty when no read threw, which is what an empty message in the table
        // expects.
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(5)) << c.what;
    }
}

// Archives opened over entries of another archive draw on its budget, so a package inside a
// package cannot read the package cap twice over.
TEST(ZipArchive, ArchivesOverEntriesShareTheOuterBudget) {
    std::string inner = zeroBombZip("bomb.xml", 3 << 20);
    std::string outerBytes = storedZip({{"inner.zip", inner}});
    MemorySource src(outerBytes.data(), outerBytes.size());
    Archive outer(src, outerBytes.size(), {4 << 20, 8 << 20});
    const Entry* e = outer.find("inner.zip");
    ASSERT_NE(e, nullptr);
    std::string innerBytes = e->read();
    // Taking the inner package out of the outer one already costs its stored bytes.
    EXPECT_EQ(outer.budget()->spent(), innerBytes.size());

    MemorySource innerSrc(innerBytes.data(), innerBytes.size());
    // The nested archive must be given the outer limits and budget explicitly; the entry reaches
    // both through its archive.
    Archive nested(innerSrc, innerBytes.size(), e->archive().limits(), e->archive().budget());
    EXPECT_EQ(nested.budget(), outer.budget());
    // Reading the same entry again is charged again: two reads make 6 MiB, and a third would make
    // 9 against the cap of 8.
    nested.find("bomb.xml")->read();
    nested.find("bomb.xml")->read();  // 6 MiB plus the inner package's own bytes
    try {
        nested.find("bomb.xml")->read();
        ADD_FAILURE() << "the third read passes the shared budget";
    } catch (const Error& err) {
        EXPECT_STREQ(err.what(), "package holds more than 8 MiB of decompressed data");
    }
}

}  // namespace
}  // namespace tessaro::zip
