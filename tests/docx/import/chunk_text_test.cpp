// A chunk's bytes as text: UTF-16 by its byte-order mark or by what it declares, 8-bit text as
// stored, and other content with NUL bytes refused.
#include "docx/import/chunk_text.h"

#include <gtest/gtest.h>

#include <string>

#include "docx/import/mhtml.h"
#include "platform/base/error.h"
#include "support/utf16_text.h"

namespace tessaro::docx {
namespace {

using test::utf16Bytes;

constexpr bool kBig = true, kLittle = false, kNoMark = false;

TEST(ChunkText, Utf16IsDecodedByItsMarkOrItsDeclaration) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string header;
        std::string want;
    };
    const Case cases[] = {
        {"little-endian after its mark", utf16Bytes(u"<p>Gr\u00FC\u00DFe \u20AC</p>", kLittle),
         "", "<p>Gr\u00FC\u00DFe \u20AC</p>"},
        {"big-endian after its mark", utf16Bytes(u"One\r\nTwo \U0001F600", kBig), "",
         "One\r\nTwo \U0001F600"},
        {"a mark without NUL bytes", utf16Bytes(u"\u4E2D\u6587", kBig), "", "\u4E2D\u6587"},
        {"NUL characters are dropped", utf16Bytes(std::u16string(u"a\0b", 3), kLittle), "",
         "ab"},
        {"an HTML meta charset",
         utf16Bytes(u"<meta charset=\"UTF-16\"><p>x</p>", kLittle, kNoMark), "",
         "<meta charset=\"UTF-16\"><p>x</p>"},
        {"a content type in a meta, big-endian",
         utf16Bytes(u"<meta http-equiv=Content-Type content='text/html; charset=utf-16'>", kBig,
                    kNoMark),
         "", "<meta http-equiv=Content-Type content='text/html; charset=utf-16'>"},
        {"Word's own name for it",
         utf16Bytes(u"<meta content=\"text/html; charset=unicode\">", kLittle, kNoMark), "",
         "<meta content=\"text/html; charset=unicode\">"},
        {"an XML declaration",
         utf16Bytes(u"<?xml version=\"1.0\" encoding = 'utf-16'?><html/>", kBig, kNoMark), "",
         "<?xml version=\"1.0\" encoding = 'utf-16'?><html/>"},
        {"a MIME header naming it", utf16Bytes(u"<p>x</p>", kBig, kNoMark),
         "content-type: text/html; charset=\"utf-16\"", "<p>x</p>"},
        // Text without NUL bytes cannot be UTF-16 with markup, however it is labelled.
        {"8-bit text declaring UTF-16 stays", "<meta charset=utf-16><p>caf\xE9</p>", "",
         "<meta charset=utf-16><p>caf\xE9</p>"},
        {"8-bit text under a header naming UTF-16 stays", "<p>x</p>",
         "content-type: text/html; charset=unicode", "<p>x</p>"},
        {"a UTF-8 mark stays", "\xEF\xBB\xBFplain", "", "\xEF\xBB\xBFplain"},
        {"other character sets are not applied", "caf\xE9", "content-type: text/html; charset=x",
         "caf\xE9"},
    };
    for (const Case& c : cases) EXPECT_EQ(chunkText(c.bytes, c.header), c.want) << c.name;
}

TEST(ChunkText, NulBytesWithoutMarkOrDeclarationAreBinary) {
    const std::string cases[] = {
        std::string("GIF89a\x01\x00\x01\x00", 10),
        utf16Bytes(u"<p>UTF-16 that says nothing of it</p>", kLittle, kNoMark),
        // A declaration of another character set, or past the head that is read for it.
        utf16Bytes(u"<meta charset=\"windows-1252\"><p>x</p>", kLittle, kNoMark),
        utf16Bytes(std::u16string(1100, u' ') + u"<meta charset=utf-16>", kLittle, kNoMark),
    };
    for (const std::string& bytes : cases) {
        try {
            chunkText(bytes);
            ADD_FAILURE() << "read as text: " << bytes;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "binary content of an unknown kind");
        }
    }
}

// The HTML part of an MHTML chunk is read by the same rules, with its own header.
TEST(ChunkText, MhtmlPartsInUtf16) {
    const auto mhtml = [](const std::string& partHeader, const std::string& base64) {
        return "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
               "--b\r\nContent-Type: text/html" +
               partHeader + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 +
               "\r\n--b--\r\n";
    };
    // "<p>Hi</p>" as UTF-16LE, with and without its mark.
    EXPECT_EQ(extractMHTMLHTMLPart(mhtml("", "//48AHAAPgBIAGkAPAAvAHAAPgA=")), "<p>Hi</p>");
    EXPECT_EQ(extractMHTMLHTMLPart(mhtml("; charset=\"utf-16\"", "PABwAD4ASABpADwALwBwAD4A")),
              "<p>Hi</p>");
    EXPECT_THROW(extractMHTMLHTMLPart(mhtml("", "PABwAD4ASABpADwALwBwAD4A")), Error);
}

}  // namespace
}  // namespace tessaro::docx
