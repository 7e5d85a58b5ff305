#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docx/archive_fixture.h"
#include "docx/docx.h"
#include "docx/parse_state.h"
#include "docx/parts/fonttable.h"
#include "docx/reader_fixture.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;

using readertest::fragment;
using readertest::parseDocx;

constexpr const char* kGuid = "{00112233-4455-6677-8899-AABBCCDDEEFF}";
// The key Word obfuscates with: the GUID's 32 digits read as bytes from the end, not the
// GUID's memory form (whose first three groups are byte-reversed).
constexpr std::array<std::uint8_t, 16> kGuidBytes = {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA,
                                                     0x99, 0x88, 0x77, 0x66, 0x55, 0x44,
                                                     0x33, 0x22, 0x11, 0x00};

TEST(FontKeys, GuidSpellingsGiveOneKey) {
    for (const char* key : {"{00112233-4455-6677-8899-AABBCCDDEEFF}",
                            "00112233-4455-6677-8899-AABBCCDDEEFF",
                            "{00112233-4455-6677-8899-aabbccddeeff}",
                            " \t{00112233-4455-6677-8899-AaBbCcDdEeFf}\n"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(guidToBytes(key), kGuidBytes);
    }
}

TEST(FontKeys, MalformedGuidsFail) {
    struct Case {
        const char* key;
        const char* message;  // nullptr: any message
    };
    const Case cases[] = {
        {"{00112233-4455-6677-8899AABBCCDDEEFF}", "docx: malformed font GUID"},
        {"", "docx: malformed font GUID"},
        {"{00112233-4455-6677-8899-AABBCCDDEEFF-00}", "docx: malformed font GUID"},
        {"{0011223-34455-6677-8899-AABBCCDDEEFF}", "docx: malformed font GUID component"},
        {"{{00112233-4455-6677-8899-AABBCCDDEEFF}}", "docx: malformed font GUID component"},
        {"{00112233-4455-6677-8899-AABBCCDDEEFG}", nullptr},
        {"{0x112233-4455-6677-8899-AABBCCDDEEFF}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            guidToBytes(c.key);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

// Obfuscation as Word writes it: the face's bytes 0..15 are XORed with the key's digit pairs
// read from the last to the first (the whole key text backwards, pair by pair); bytes 16..31
// repeat it.
std::string obfuscate(std::string face) {
    const std::uint8_t sequence[16] = {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88,
                                       0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
    for (std::size_t i = 0; i < 32 && i < face.size(); ++i)
        face[i] = static_cast<char>(static_cast<std::uint8_t>(face[i]) ^ sequence[i % 16]);
    return face;
}

TEST(FontKeys, OnlyTheFirst32BytesChange) {
    for (std::size_t size : {0u, 5u, 31u, 32u, 33u, 100u}) {
        SCOPED_TRACE(size);
        std::string face(size, '\x5A');
        const std::string original = face;
        std::string plain = deobfuscateFont(face, kGuid);
        EXPECT_EQ(face, original);  // the input is not touched
        EXPECT_EQ(plain, obfuscate(face));
        for (std::size_t i = 32; i < size; ++i) EXPECT_EQ(plain[i], '\x5A') << i;
    }
    EXPECT_THROW(deobfuscateFont("abc", "not a guid"), Error);
}

TEST(FontKeys, SignatureWords) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"E0000AFF", 0xE0000AFF}, {"0xE0000AFF", 0xE0000AFF}, {"0X1f", 0x1F},
        {" 40 ", 0x40},           {"FFFFFFFF", 0xFFFFFFFF},   {"100000000", 0},
        {"", 0},                  {"0x", 0},                  {"12G4", 0},
        {"-1", 0},                {"+1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseHex32(c.text), c.value);
    }
}

std::string readFile(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string fontTable(const std::string& fonts) {
    return readertest::partXml("w:fonts", fonts);
}

std::string fontRels(const std::string& rels) {
    return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
           rels + "</Relationships>";
}

std::string fontRel(const char* id, const char* target) {
    return std::string(R"(<Relationship Id=")") + id +
           R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/font" Target=")" +
           target + R"("/>)";
}

TEST(FontTable, EmbeddedFaceIsDeobfuscatedWithItsKey) {
    const std::string ttf = readFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    ASSERT_GT(ttf.size(), 1000u);
    // A TrueType face starts with the sfnt version 0x00010000.
    ASSERT_EQ(ttf.substr(0, 4), std::string("\x00\x01\x00\x00", 4));
    const std::string stored = obfuscate(ttf);
    ASSERT_NE(stored.substr(0, 4), ttf.substr(0, 4));

    DocxBuilder b = DocxBuilder::withBody("<w:p/>");
    b.part("word/fonts/font1.odttf", stored);
    b.part("word/fonts/font2.odttf", stored);
    b.part("word/_rels/fontTable.xml.rels",
           fontRels(fontRel("rId1", "fonts/font1.odttf") + fontRel("rId2", "fonts/font2.odttf") +
                    fontRel("rId3", "../word/fonts/font1.odttf") +
                    fontRel("rId4", "/word/fonts/font1.odttf")));
    b.part("word/fontTable.xml",
           fontTable(
               R"(<w:font w:name="Liberation Sans"><w:altName w:val="LibSans"/>)"
               R"(<w:panose1 w:val="020B0604020202020204"/><w:charset w:val="00"/>)"
               R"(<w:family w:val="swiss"/><w:pitch w:val="variable"/>)"
               R"(<w:sig w:usb0="E0000AFF" w:usb1="0x500078FF" w:usb2="00000021" w:usb3="0")"
               R"( w:csb0="0X0000019F" w:csb1="100000000"/>)"
               R"(<w:embedRegular r:id="rId1" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/>)"
               // the same part under a lower-case key without braces, through a climbing target
               R"(<w:embedBold r:id="rId3" w:fontKey="00112233-4455-6677-8899-aabbccddeeff"/>)"
               // a key of four groups: this face is absent, the others load
               R"(<w:embedItalic r:id="rId2" w:fontKey="{00112233-4455-6677-8899AABBCCDDEEFF}"/>)"
               // an absolute target is joined to "word/" and names no part
               R"(<w:embedBoldItalic r:id="rId4" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/>)"
               R"(</w:font>)"
               // an entry inside an unknown wrapper, with a missing relationship and a face
               // without its key
               R"(<w:group><w:font w:name="Wrapped"><w:embedRegular r:id="rId9" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/>)"
               R"(<w:embedBold r:id="rId2"/>)"
               R"(<w:family w:val="roman"/></w:font></w:group>)"
               // without a name: skipped with everything inside
               R"(<w:font><w:charset w:val="80"/></w:font>)"
               // only a signature and the not-TrueType mark: not stored
               R"(<w:font w:name="SigOnly"><w:sig w:usb0="1"/><w:notTrueType w:val="true"/></w:font>)"
               R"(<w:font w:name="Courier"><w:charset w:val="00"/><w:notTrueType/></w:font>)"));
    auto doc = parseDocx(b);

    ASSERT_EQ(doc->EmbeddedFonts.size(), 4u);  // Liberation Sans, LibSans, Wrapped, Courier
    const EmbeddedFont& f = doc->EmbeddedFonts.at("Liberation Sans");
    ASSERT_TRUE(f.Regular);
    EXPECT_EQ(f.Regular->substr(0, 4), std::string("\x00\x01\x00\x00", 4));
    EXPECT_TRUE(*f.Regular == ttf);
    ASSERT_TRUE(f.Bold);
    EXPECT_TRUE(*f.Bold == ttf);
    EXPECT_FALSE(f.Italic);
    EXPECT_FALSE(f.BoldItalic);
    EXPECT_EQ(f.AltName, "LibSans");
    EXPECT_EQ(f.Panose1, "020B0604020202020204");
    EXPECT_EQ(f.Charset, "00");
    EXPECT_EQ(f.Family, "swiss");
    EXPECT_EQ(f.Pitch, "variable");
    EXPECT_EQ(f.Sig.USB0, 0xE0000AFFu);
    EXPECT_EQ(f.Sig.USB1, 0x500078FFu);
    EXPECT_EQ(f.Sig.USB2, 0x21u);
    EXPECT_EQ(f.Sig.USB3, 0u);
    EXPECT_EQ(f.Sig.CSB0, 0x19Fu);
    EXPECT_EQ(f.Sig.CSB1, 0u);
    EXPECT_FALSE(f.NotTrueType);

    // The alternative name leads to the same faces.
    EXPECT_EQ(doc->EmbeddedFonts.at("LibSans").Regular, f.Regular);
    EXPECT_EQ(doc->EmbeddedFonts.at("LibSans").Name, "Liberation Sans");

    EXPECT_FALSE(doc->EmbeddedFonts.at("Wrapped").Regular);
    EXPECT_FALSE(doc->EmbeddedFonts.at("Wrapped").Bold);
    EXPECT_EQ(doc->EmbeddedFonts.at("Wrapped").Family, "roman");
    EXPECT_FALSE(doc->EmbeddedFonts.at("Courier").NotTrueType);  // only "1" or "true"
    EXPECT_EQ(doc->EmbeddedFonts.count("SigOnly"), 0u);
}

TEST(FontTable, WithoutRelationshipsNoFaceLoads) {
    DocxBuilder b = DocxBuilder::withBody("<w:p/>");
    b.part("word/fonts/font1.odttf", std::string(64, '\x01'));
    b.part("word/fontTable.xml",
           fontTable(R"(<w:font w:name="A"><w:charset w:val="00"/>)"
                     R"(<w:embedRegular r:id="rId1" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/>)"
                     R"(</w:font><w:font w:name="B"><w:embedRegular r:id="rId1" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/></w:font>)"));
    auto doc = parseDocx(b);
    ASSERT_EQ(doc->EmbeddedFonts.size(), 1u);
    EXPECT_FALSE(doc->EmbeddedFonts.at("A").Regular);
    EXPECT_EQ(doc->EmbeddedFonts.at("A").Charset, "00");
}

// Faces are charged to what the document's embedded fonts may still hold: one that does not
// fit is not kept (its text is drawn in another font, and the reason is noted), and what its
// read inflated before it stopped is charged too, so faces too large for the rest cannot each
// inflate that much again.
TEST(FontTable, FacesStayWithinTheirBudget) {
    test::OpenArchive pkg({{"word/fonts/a.odttf", std::string(3000, 'a')},
                           {"word/fonts/b.odttf", std::string(2000, 'b')}});
    const documentRels rels{{"rA", {"fonts/a.odttf", "font", false}},
                            {"rB", {"fonts/b.odttf", "font", false}}};
    auto embeds = fragment(
        R"(<w:font><w:embedRegular r:id="rA" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/>)"
        R"(<w:embedBold r:id="rB" w:fontKey="{00112233-4455-6677-8899-AABBCCDDEEFF}"/></w:font>)");
    const pugi::xml_node a = embeds->root().first_child();
    const pugi::xml_node b = a.next_sibling();
    struct Case {
        std::uint64_t left;
        bool aLoads, bLoads;
        std::uint64_t leftAfter;
    } cases[] = {
        {limits::kMaxEmbeddedFontBytes, true, true, limits::kMaxEmbeddedFontBytes - 5000},
        {4000, true, false, 0},
        {2500, false, false, 0},
        {0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        correctionNotes notes;
        std::uint64_t left = c.left;
        EXPECT_EQ(loadEmbeddedFontPart(a, rels, pkg.parts(), left, &notes) != nullptr, c.aLoads);
        EXPECT_EQ(loadEmbeddedFontPart(b, rels, pkg.parts(), left, &notes) != nullptr, c.bLoads);
        EXPECT_EQ(left, c.leftAfter);
        EXPECT_EQ(notes.lines().size(), std::size_t{!c.aLoads} + std::size_t{!c.bLoads});
    }
}

}  // namespace
}  // namespace tessaro::docx
