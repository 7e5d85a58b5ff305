// Encrypted packages through the loader: decrypted with the right password and parsed like
// any package; refused with a clear message otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/corpus.h"
#include "crypt_fixture.h"
#include "docx/crypt/offcrypto_format.h"
#include "docx/docx.h"
#include "docx/reader_fixture.h"
#include "support/large_docx.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace crypt_test;

// The loader gives this message without the "decrypt docx: " prefix that it puts before a
// decryptor's own message.
const std::string kPasswordMessage =
    "docx is password-protected (MS-OFFCRYPTO container); it opens only with its password";

// The source ends with this call while the tests go on reading the Document, so they also rely on
// the Document holding what it needs by then.
std::unique_ptr<Document> parse(const std::string& bytes, const std::string& password) {
    MemorySource src(bytes.data(), bytes.size());
    return ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), password);
}

TEST(EncryptedPackage, ParsesWithThePasswordAndAsksForItOtherwise) {
    const std::string docx =
        test::DocxBuilder::withBody("<w:p><w:r><w:t>Inside the envelope</w:t></w:r></w:p>").bytes();
    test::AgileOptions agile;
    agile.spinCount = 1000;
    // The two-byte letters make the result depend on how the password is converted for key
    // derivation. An ASCII password would come out right even if its bytes were merely widened to
    // 16 bits.
    const std::string password = "p\xC3\xA4ss w\xC3\xB6rd";  // "päss wörd"
    const std::string containers[] = {
        test::encryptedContainer(test::encryptRc4CryptoApi(docx, password)),
        test::encryptedContainer(test::encryptStandard(docx, password)),
        test::encryptedContainer(test::encryptAgile(docx, password, agile)),
    };
    for (const auto& c : containers) {
        auto doc = parse(c, password);
        EXPECT_EQ(readertest::blocksText(doc->Body), "Inside the envelope");
        EXPECT_EQ(errorOf([&] { parse(c, "pass word"); }),
                  std::string("decrypt docx: ") + kWrongPassword);
        // An empty password counts as none given, so the loader asks for one. DecryptOOXML called
        // directly with an empty password reports a wrong password instead.
        EXPECT_EQ(errorOf([&] { parse(c, ""); }), kPasswordMessage);
    }
    // A container inside a container is not opened with the same password.
    const std::string twice = test::encryptedContainer(
        test::encryptAgile(containers[0], password, agile));
    // The inner container has the same password, so trying it again would succeed and return a
    // document. The message shows that the loader stops after one layer.
    EXPECT_EQ(errorOf([&] { parse(twice, password); }), kPasswordMessage);
    // A plain package opened with a password is simply read.
    EXPECT_EQ(readertest::blocksText(parse(docx, "unused")->Body), "Inside the envelope");
}

TEST(EncryptedPackage, AnAgilePackageOverTenMegabytesDecryptsWhole) {
    const std::string docx = test::largePictureDocx(10u << 20, 40);
    // The size is a premise of the test: the 109 FAT sectors listed in the header cover 109 * 128
    // sectors of 512 bytes, about 7 MB. Ten megabytes take 20,480 sectors and so at least 160 FAT
    // sectors.
    ASSERT_GT(docx.size(), 10u << 20);
    test::AgileOptions agile;  // the default work factor of 100,000 rounds
    const std::string container = test::encryptedContainer(test::encryptAgile(docx, "big", agile));
    // More FAT sectors than the header lists: the rest are found through the extra list.
    ASSERT_GT(static_cast<unsigned char>(container[test::CfbHeader::kFatSectors]) |
                  (static_cast<unsigned char>(container[test::CfbHeader::kFatSectors + 1]) << 8),
              109);
    EXPECT_EQ(DecryptOOXML(container, "big"), docx);
    auto doc = parse(container, "big");
    EXPECT_EQ(doc->Images.count("rIdPic"), 1u);
    EXPECT_EQ(doc->Body.size(), 79u);  // 40 pages and 39 page breaks
}

// A file that cannot be opened gives an empty string rather than an error, so callers check for
// that first. Binary mode keeps line-end translation from changing the bytes.
std::string fixture(const std::string& name) {
    std::ifstream f(std::string(TESSARO_SOURCE_DIR) + "/tests/docx/crypt/fixtures/" + name,
                    std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Checked-in files of each scheme, which another decryptor opens to the same package.
TEST(EncryptedPackage, FixturesDecryptToTheirPlainPackage) {
    const std::string plain = fixture("plain.docx");
    ASSERT_FALSE(plain.empty());
    const std::string password = "Fixture-P\xC3\xA4ssword";
    for (const char* name : {"agile_sha512_aes256.docx", "agile_sha1_aes128.docx",
                             "standard_aes128.docx", "rc4_cryptoapi_128.docx"}) {
        SCOPED_TRACE(name);
        const std::string container = fixture(name);
        ASSERT_FALSE(container.empty());
        std::string decrypted;
        EXPECT_EQ(errorOf([&] { decrypted = DecryptOOXML(container, password); }), "");
        EXPECT_TRUE(decrypted == plain);
        auto doc = parse(container, password);
        ASSERT_EQ(doc->Body.size(), 100u);
        // blocksText puts a bar between blocks, so the 38 characters are the 37 of the first
        // paragraph and the bar that shows where it ends.
        EXPECT_EQ(readertest::blocksText(doc->Body).substr(0, 38), "Paragraph 1 of the encrypted fixture.|");
        // A plain a stands in place of the accented one, so a conversion that dropped accents
        // would wrongly accept it. There is no prefix in the message because the loader is not
        // involved.
        EXPECT_EQ(errorOf([&] { DecryptOOXML(container, "Fixture-Password"); }), kWrongPassword);
    }
}

// The encrypted documents of the shared corpus, with the passwords it lists.
TEST(EncryptedPackage, CorpusSamplesDecryptWithTheirKnownPasswords) {
    const std::filesystem::path dir = test::corpusDir();
    TESSARO_SKIP_WITHOUT_CORPUS(dir);
    int decrypted = 0;
    for (const auto& row : test::readCorpusIndex(dir / "INDEX.tsv")) {
        if (row.encrypted != "yes") continue;
        SCOPED_TRACE(row.file);
        FileSource src((dir / row.file).string());
        const auto size = static_cast<std::int64_t>(src.size());
        std::unique_ptr<Document> doc;
        EXPECT_EQ(errorOf([&] { doc = ParseWithPassword(src, size, row.password); }), "");
        // A sample that failed is already reported above; skipping it here avoids a null document
        // and lets the remaining rows run.
        if (doc) {
            EXPECT_FALSE(doc->Sections.empty());
            EXPECT_FALSE(readertest::blocksText(doc->Body).empty());
            ++decrypted;
        }
        // Appending a letter gives a password that is sure to differ from the listed one. The same
        // source is parsed three times per row, so reading it must not use it up.
        EXPECT_EQ(errorOf([&] { ParseWithPassword(src, size, row.password + "x"); }),
                  std::string("decrypt docx: ") + kWrongPassword);
        EXPECT_EQ(errorOf([&] { ParseWithPassword(src, size, ""); }), kPasswordMessage);
    }
    // Keeps the test from passing on an index in which few or no rows are marked as encrypted,
    // when the loop would check next to nothing.
    EXPECT_GE(decrypted, 5);
}

}  // namespace
}  // namespace tessaro::docx
