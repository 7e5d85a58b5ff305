/*
 * Checks how a PDF's passwords and permissions follow from the document's settings and the
 * conversion options. A table calls protectionFor directly; the tests after it render a document,
 * from a hand-built model or from package bytes, and read the encryption back with PdfReader. The
 * last test stands apart: it runs parseDocDate over accepted and rejected date texts.
 */
#include <gtest/gtest.h>

#include "docx/docx.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "render/render_config.h"
#include "render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

TEST(Protection, FromDocumentSettingsAndOptions) {
    struct Case {
        const char* name;
        std::string edit;
        bool enforced;
        bool writeProtected;
        std::string user, owner;
        int perms;
        bool wantProtected;
        std::uint32_t wantPerms;
        std::string wantUser, wantOwner;
    };
    // Taken from a default Options, so the expected owner passwords follow that default; the rows
    // append the algorithm name set below and a slash.
    const std::string prefix = Options{}.PDFOwnerPasswordPrefix;
    // Permissions add up PDF bits: 4 print, 8 modify, 16 copy, 32 annotate. So 20 is print and
    // copy, 52 adds annotating, 28 adds modifying, and 60 is all four. A password option takes
    // over from the document's own protection: readOnly with user password "u" gives 60 rather
    // than 20, and the owner password becomes "u-owner". With a password set, perms 0 yields 60,
    // while an explicit 4 stays 4.
    const Case cases[] = {
        {"readOnly", "readOnly", true, false, "", "", 0, true, 20, "", prefix + "SHA-512/"},
        {"comments", "comments", true, false, "", "", 0, true, 52, "", prefix + "SHA-512/"},
        {"forms", "forms", true, false, "", "", 0, true, 36, "", prefix + "SHA-512/"},
        {"trackedChanges", "trackedChanges", true, false, "", "", 0, true, 28, "",
         prefix + "SHA-512/"},
        {"not enforced", "readOnly", false, false, "", "", 0, false, 0, "", ""},
        {"unknown edit kind", "everything", true, false, "", "", 0, false, 0, "", ""},
        {"write protection", "none", false, true, "", "", 0, true, 20, "", prefix + "SHA-512/"},
        {"write protection wins", "comments", true, true, "", "", 0, true, 20, "",
         prefix + "SHA-512/"},
        {"user password only", "readOnly", true, false, "u", "", 0, true, 60, "u", "u-owner"},
        {"both passwords", "", false, false, "u", "o", 4, true, 4, "u", "o"},
        {"owner password only", "", false, false, "", "o", 0, true, 60, "", "o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Settings s;
        // Converting from text lets a row carry a kind such as "everything", which must leave the
        // PDF unprotected even when enforced.
        s.DocumentProtection.Edit = model::fromXmlGiven(c.edit, model::ProtectionEdit::None);
        s.DocumentProtection.Enforcement = c.enforced;
        s.DocumentProtection.AlgorithmName = "SHA-512";
        s.WriteProtection.Enforcement = c.writeProtected;
        Options o;
        o.PDFUserPassword = c.user;
        o.PDFOwnerPassword = c.owner;
        o.PDFPermissions = c.perms;
        const auto p = protectionFor(s, o);
        ASSERT_EQ(p.has_value(), c.wantProtected);
        // Without protection there is no value to dereference, so the remaining expectations apply
        // to protected rows alone.
        if (!p) continue;
        EXPECT_EQ(p->Permissions, c.wantPerms);
        EXPECT_EQ(p->UserPassword, c.wantUser);
        EXPECT_EQ(p->OwnerPassword, c.wantOwner);
    }
}

TEST(Protection, ReadOnlyDocumentOpensWithoutPasswordAndAllowsPrintAndCopy) {
    auto doc = document({section("", {para("Locked")})});
    doc.Settings.DocumentProtection.Edit = model::ProtectionEdit::ReadOnly;
    doc.Settings.DocumentProtection.Enforcement = true;
    const std::string bytes = renderBytes(doc);
    EXPECT_EQ(test::qpdfCheck(bytes), "");
    test::PdfReader pdf(bytes);  // no password
    const auto enc = pdf.encryption();
    EXPECT_TRUE(enc.Encrypted);
    // The permission word holds other bits as well, so it is masked to the four that the settings
    // control before comparing.
    const int granted = enc.P & (4 | 8 | 16 | 32);
    EXPECT_EQ(granted, 4 | 16);
    EXPECT_NE(pdf.text(1).find("Locked"), std::string::npos);
}

TEST(Protection, UnenforcedProtectionLeavesThePdfOpen) {
    auto doc = document({section("", {para("Open")})});
    // Enforcement keeps its default here: naming an edit kind alone must not encrypt the output.
    doc.Settings.DocumentProtection.Edit = model::ProtectionEdit::ReadOnly;
    EXPECT_FALSE(test::PdfReader(renderBytes(doc)).encryption().Encrypted);
}

TEST(Protection, UserPasswordIsRequiredToOpen) {
    auto doc = document({section("", {para("Secret")})});
    auto opts = testOptions();
    opts.PDFUserPassword = "pw";
    const std::string bytes = renderBytes(doc, opts);
    // The braces matter: with parentheses the statement would declare a variable named bytes
    // instead of constructing a reader.
    EXPECT_THROW(test::PdfReader{bytes}, std::exception);
    test::PdfReader pdf(bytes, "pw");
    EXPECT_NE(pdf.text(1).find("Secret"), std::string::npos);
    // All four bits are granted, 4 + 8 + 16 + 32 = 60, since the test asks for no particular
    // permissions.
    EXPECT_EQ(pdf.encryption().P & (4 | 8 | 16 | 32), 60);
}

// The same from package bytes, once the settings part is decoded.
TEST(Protection, FromThePackageSettings) {
    // The settings part is added with its relationship, which is how an OOXML package links one
    // part to another.
    const std::string bytes =
        test::DocxBuilder::withBody("<w:p><w:r><w:t>Locked</w:t></w:r></w:p>")
            .part("word/settings.xml",
                  std::string("<w:settings ") + test::DocxBuilder::kNamespaces +
                      "><w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/>"
                      "</w:settings>")
            .rel("rIdSettings", test::relType("settings"), "settings.xml")
            .bytes();
    MemorySource src(bytes.data(), bytes.size());
    auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    // Stops here if the settings were not decoded, so a reader failure is not mistaken for a
    // rendering one.
    ASSERT_TRUE(doc->Settings.DocumentProtection.Enforcement);
    const std::string pdf = renderBytes(*doc);
    const auto enc = test::PdfReader(pdf).encryption();
    EXPECT_TRUE(enc.Encrypted);
    EXPECT_EQ(enc.P & (4 | 8 | 16 | 32), 4 | 16);
}

// Accepted texts are normalised to UTC seconds, with the written zone kept in minutes:
// 07:06:07+02:00 is the same instant as 05:06:07Z, offset 120. Fractions of a second are dropped,
// and a bare date means midnight UTC, 18367 seconds before 05:06:07. A time without a zone, a
// space in place of the T and an impossible day are refused.
TEST(DocumentDates, Forms) {
    struct Case {
        const char* text;
        bool valid;
        std::int64_t utc;  // seconds since the epoch
        int offset;
    };
    const Case cases[] = {
        {"2021-03-04T05:06:07Z", true, 1614834367, 0},
        {"2021-03-04T05:06:07.123Z", true, 1614834367, 0},
        {"2021-03-04T07:06:07+02:00", true, 1614834367, 120},
        {"2021-03-04T00:06:07-05:00", true, 1614834367, -300},
        {"2021-03-04", true, 1614816000, 0},
        {"2021-02-30", false, 0, 0},
        {"2021-03-04T05:06:07", false, 0, 0},
        {"2021-03-04 05:06:07Z", false, 0, 0},
        {"yesterday", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime d = parseDocDate(c.text);
        // A text that cannot be parsed is reported as the zero date, not by an exception.
        EXPECT_EQ(!isZeroDate(d), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(d.Utc.time_since_epoch().count(), c.utc);
        EXPECT_EQ(d.OffsetMinutes, c.offset);
    }
}

}  // namespace
}  // namespace tessaro::render
