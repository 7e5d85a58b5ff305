// Links, anchors, outline, document information and protection, read back with QPDF.
#include <chrono>

#include <gmock/gmock.h>

#include "pdf_test_util.h"
#include "platform/base/error.h"

namespace tessaro::pdf {
namespace {

using namespace pdftest;
using namespace ::testing;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

// Five links are asked for and three come back, in page order and, within a page, in the order
// they were added. A name may be linked before its anchor exists, so a target can only be settled
// once the whole document is known.
TEST(Links, PointWhereTheyShould) {
    Writer w = a4Writer();                                      // page 1, 842 high
    w.externalLink(72, 100, 50, 12, "https://example.com/a?b=c&d=é f");
    w.internalLink(72, 200, 30, 10, "later");                   // forward: defined on page 2
    w.internalLink(72, 300, 30, 10, "never");                   // never defined: left out
    // Position and font size are set before the anchor because both enter its height; "top" takes
    // 50 and 10, and "later" takes 120 and 12.
    w.setY(50);
    w.setFontSize(10);
    w.addAnchor("top");
    w.addPage(400, 500);
    w.internalLink(10, 20, 30, 40, "top");                      // backward
    w.setY(120);
    w.setFontSize(12);
    w.addAnchor("later");
    w.externalLink(1, 2, 3, 4, "");                             // empty address: skipped

    test::PdfReader reader(writeChecked(w));
    const auto links = reader.links();
    // ASSERT rather than EXPECT: the indexing below would run past the end if a link were missing.
    ASSERT_EQ(links.size(), 3u);
    // Boxes are compared with the very numbers given to the writer, while DestHeight below is
    // measured up from the bottom of the page.
    const auto rect = [](const test::PdfLink& l) {
        return std::vector<double>{l.Rect.X, l.Rect.Y, l.Rect.W, l.Rect.H};
    };
    EXPECT_EQ(links[0].Page, 1);
    // The é is two UTF-8 bytes, C3 and A9, each escaped on its own, and the space becomes %20; the
    // characters that structure the address (? = &) stay as they are.
    EXPECT_EQ(links[0].Uri, "https://example.com/a?b=c&d=%C3%A9%20f");
    EXPECT_THAT(rect(links[0]), ElementsAre(72, 100, 50, 12));

    EXPECT_EQ(links[1].Page, 1);
    EXPECT_EQ(links[1].Dest, "later");
    EXPECT_THAT(rect(links[1]), ElementsAre(72, 200, 30, 10));
    EXPECT_EQ(links[1].DestPage, 2);
    // The height is that of the page holding the anchor, 500, not the 842 of the page holding the
    // link: 392.
    EXPECT_DOUBLE_EQ(links[1].DestHeight, 500 - 120 + 12);  // page height - y + font size

    EXPECT_EQ(links[2].Page, 2);
    EXPECT_EQ(links[2].Dest, "top");
    EXPECT_THAT(rect(links[2]), ElementsAre(10, 20, 30, 40));
    EXPECT_EQ(links[2].DestPage, 1);
    EXPECT_DOUBLE_EQ(links[2].DestHeight, 842 - 50 + 10);
}

// A repeated name is no error. The font size is left unset here, so the 12 in the expected 554 is
// what the writer starts with.
TEST(Links, TheLaterOfTwoAnchorsWins) {
    Writer w = a4Writer();
    w.setY(100);
    w.addAnchor("dup");
    w.addPage();
    w.setY(300);
    w.addAnchor("dup");
    w.internalLink(0, 0, 10, 10, "dup");
    test::PdfReader reader(writeChecked(w));
    const auto links = reader.links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].DestPage, 2);
    EXPECT_DOUBLE_EQ(links[0].DestHeight, 842 - 300 + 12);
}

TEST(Outline, KeepsTitlesNestingAndTargets) {
    Writer w = a4Writer();
    w.addPage();
    w.addPage();
    // The returned id is what a child names as its parent, so a parent has to be added before its
    // children.
    const OutlineId a = w.addOutlineItem("Chapter A", 1, 800);
    const OutlineId b = w.addOutlineItem("Section B", 2, 700.5, a);
    w.addOutlineItem("Sub C", 2, 500, b);
    w.addOutlineItem("Section D", 3, 600, a);
    w.addOutlineItem("Κεφάλαιο E — 終", 3, 100);
    // The refused item must leave no trace: two roots are still expected below.
    EXPECT_THROW(w.addOutlineItem("bad parent", 1, 1, 99), Error);

    test::PdfReader reader(writeChecked(w));
    const auto roots = reader.outline();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_THAT(roots[0], FieldsAre("Chapter A", 1, 800, SizeIs(2)));
    EXPECT_THAT(roots[0].Children[0], FieldsAre("Section B", 2, 700.5, SizeIs(1)));
    EXPECT_THAT(roots[0].Children[0].Children[0], FieldsAre("Sub C", 2, 500, IsEmpty()));
    EXPECT_THAT(roots[0].Children[1], FieldsAre("Section D", 3, 600, IsEmpty()));
    EXPECT_THAT(roots[1], FieldsAre("Κεφάλαιο E — 終", 3, 100, IsEmpty()));
}

TEST(Info, RoundTrips) {
    using namespace std::chrono;
    struct Case {
        const char* name;
        DocInfo info;
        std::map<std::string, std::string> expected;
    };
    // The moment is in UTC and the zone is an offset in minutes: 13:04:05 with 90 is written as
    // 14:34:05+01'30', and with -300 as 08:04:05-05'00'.
    const sys_seconds moment = sys_days{2024y / March / 5} + hours(13) + minutes(4) + seconds(5);
    const Case cases[] = {
        {"ascii with zone",
         {"Report", "Finance", "Ann Lee", "Word", "tessaro (pdf)", DateTime{moment, 90}},
         {{"Title", "Report"}, {"Subject", "Finance"}, {"Author", "Ann Lee"}, {"Creator", "Word"},
          {"Producer", "tessaro (pdf)"}, {"CreationDate", "D:20240305143405+01'30'"}}},
        {"utf-8 and negative zone",
         {"Über Ωmega 日本", "", "Zoë", "", "p", DateTime{moment, -300}},
         {{"Title", "Über Ωmega 日本"}, {"Author", "Zoë"}, {"Producer", "p"},
          {"CreationDate", "D:20240305080405-05'00'"}}},
        {"utc", {"", "", "", "", "", DateTime{moment, 0}}, {{"CreationDate", "D:20240305130405Z"}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        Writer w = a4Writer();
        w.setInfo(c.info);
        test::PdfReader reader(writeChecked(w));
        // Whole maps are compared, so an empty field must produce no key at all, and nothing may
        // be added unasked, such as a producer or a date.
        EXPECT_EQ(reader.info(), c.expected) << c.name;
    }
}

TEST(Protection, AesWithExactlyThePermissionsAsked) {
    struct Case {
        const char* name;
        Protection protect;
        // The user password of the same case; the owner password is never used to open the file.
        const char* openWith;
    };
    const Case cases[] = {
        {"read only, no user password", {"", "owner-secret", 20}, ""},
        {"forms", {"", "o", 36}, ""},
        {"comments", {"", "o", 52}, ""},
        {"tracked changes", {"", "o", 28}, ""},
        {"everything asked", {"", "o", 4 | 8 | 16 | 32 | 256 | 512 | 1024 | 2048}, ""},
        {"user password", {"user-pw", "owner-pw", 60}, "user-pw"},
        {"nothing allowed", {"u", "o", 0}, "u"},
    };
    for (const Case& c : cases) {
        Writer w = a4Writer(Config{0, 0, c.protect, {}});
        w.setX(72);
        w.setY(72);
        w.textCell("secret text");
        w.externalLink(72, 72, 20, 20, "https://example.com");
        w.setInfo({"Protected title", "", "", "", "", std::nullopt});
        const std::string pdf = writeChecked(w, c.openWith);

        test::PdfReader reader(pdf, c.openWith);
        // P is cast to unsigned below so that the masks work on its bit pattern, whatever its
        // sign.
        const test::PdfEncryption e = reader.encryption();
        EXPECT_TRUE(e.Encrypted) << c.name;
        EXPECT_EQ(e.Method, "AESv3") << c.name;
        EXPECT_EQ(e.R, 6) << c.name;
        // The user-access bits other than accessibility (bit 10), which is always granted.
        EXPECT_EQ(static_cast<std::uint32_t>(e.P) & 0xD3Cu, c.protect.Permissions & 0xD3Cu) << c.name;
        // The mask 0xD3C leaves out 512, so that bit is checked by itself; it must be set even
        // when the permissions asked are 0.
        EXPECT_NE(static_cast<std::uint32_t>(e.P) & 512u, 0u) << c.name;
        // Page text lies in a stream, the title and address in strings; PDF encrypts the two
        // separately, so both kinds are read back.
        EXPECT_THAT(reader.text(1), HasSubstr("secret text")) << c.name;
        EXPECT_EQ(reader.info().at("Title"), "Protected title") << c.name;
        EXPECT_EQ(reader.links().at(0).Uri, "https://example.com") << c.name;
        // With an empty user password, opening with "" is meant to succeed, so only the last two
        // cases can expect a refusal.
        if (!c.protect.UserPassword.empty()) {
            EXPECT_ANY_THROW(test::PdfReader(pdf, "")) << c.name << ": opened without password";
        }
    }
}

// Leaving protection out differs from asking for permissions of 0, which still encrypts.
TEST(Protection, AbsentMeansNotEncrypted) {
    Writer w = a4Writer();
    test::PdfReader reader(writeChecked(w));
    EXPECT_FALSE(reader.encryption().Encrypted);
}

}  // namespace
}  // namespace tessaro::pdf
