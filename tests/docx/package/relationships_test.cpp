/*
 * Checks how a relationships part becomes a table keyed by id, and how a relationship's target
 * becomes a part name. The parsing tests wrap entries in a root element, store them as the one
 * part of an archive, and hand that entry to parseRels. The target test passes plain strings to
 * resolveRelTarget and needs no archive.
 */
#include "docx/package/relationships.h"

#include <gtest/gtest.h>

#include "docx/archive_fixture.h"
#include "platform/base/error.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

std::string rels(const std::string& body) {
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}

TEST(ParseRels, ReadsEntriesAsWritten) {
    test::OpenArchive pkg({{"r.rels", rels(R"(
        <Relationship Id="rId1" Type="t/image" Target="media/a.png"/>
        <Relationship Id="rId2" Type="t/hyperlink" Target="http://x/" TargetMode="External"/>
        <Relationship Id="rId3" Type="t/hyperlink" Target="http://y/" TargetMode="external"/>
        <Relationship Id="rId1" Type="t/header" Target="header1.xml"/>
        <Relationship Type="t/other" Target="noid.xml"/>
        <Other Id="rId9" Target="ignored"/>)")}});
    documentRels table;
    std::vector<std::string> order;
    parseRels(pkg.entry("r.rels"), table, &order);

    struct Case {
        const char* id;
        const char* target;
        const char* type;
        bool external;
    } cases[] = {
        {"rId1", "header1.xml", "t/header", false},  // the later of two equal ids wins
        {"rId2", "http://x/", "t/hyperlink", true},
        {"rId3", "http://y/", "t/hyperlink", false},  // only "External" exactly is external
        {"", "noid.xml", "t/other", false},
    };
    EXPECT_EQ(table.size(), std::size(cases));
    for (const auto& c : cases) {
        // This must come before the lookups below: operator[] on a missing id would insert a blank
        // row instead of failing.
        ASSERT_TRUE(table.count(c.id)) << c.id;
        EXPECT_EQ(table[c.id].Target, c.target) << c.id;
        EXPECT_EQ(table[c.id].Type, c.type) << c.id;
        EXPECT_EQ(table[c.id].External, c.external) << c.id;
    }
    // rId1 stands where its second entry was read, not its first, so a repeated id moves back in
    // the order list.
    EXPECT_EQ(order, (std::vector<std::string>{"rId2", "rId3", "rId1", ""}));
}

TEST(ParseRels, FailsWithoutAddingAnything) {
    struct Case {
        const char* what;
        std::string part;
    } cases[] = {
        {"malformed", rels("<Relationship Id=\"rId1\" Target=\"a\"/><Relationship")},
        {"other root", "<Types><Relationship Id=\"rId1\" Target=\"a\"/></Types>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        test::OpenArchive pkg({{"r.rels", c.part}});
        // The row put in beforehand shows that a failed parse neither clears nor extends the
        // table. The malformed part holds a complete rId1 ahead of the break, and even that must
        // not arrive.
        documentRels table{{"keep", relEntry{"k", "t", false}}};
        EXPECT_THROW(parseRels(pkg.entry("r.rels"), table), Error) << c.what;
        EXPECT_EQ(table.size(), 1u) << c.what;
    }
}

TEST(ResolveRelTarget, JoinsAndNormalisesOnlyClimbingTargets) {
    struct Case {
        const char* target;
        const char* want;
    } cases[] = {
        {"media/a.png", "word/media/a.png"},
        {"/word/media/a.png", "word/word/media/a.png"},
        {"../customXml/item1.xml", "customXml/item1.xml"},
        {"/../customXml/item1.xml", "customXml/item1.xml"},
        {"a/../b.xml", "word/b.xml"},
        {"a//./../b/./c.xml", "word/b/c.xml"},
        {"../../../etc/passwd", "../../etc/passwd"},
        {"./x.xml", "word/./x.xml"},
        {"sub/", "word/sub/"},
    };
    // A target with ".." is cleaned up after joining: "word/a//./../b/./c.xml" loses the empty and
    // "." segments, ".." cancels "a", and "word/b/c.xml" is left. Without "..", even "./" stays as
    // written.
    for (const auto& c : cases) EXPECT_EQ(resolveRelTarget("word/", c.target), c.want) << c.target;
}

}  // namespace
}  // namespace tessaro::docx
