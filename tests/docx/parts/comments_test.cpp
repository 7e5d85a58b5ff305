/*
 * Builds small documents with side parts and checks what parseDocx stores for comments, comment
 * threads and people. Each document has a body of one empty paragraph, to which a test adds parts
 * as XML text before parsing. Comment metadata and blocks are keyed by comment id, while thread
 * records go by paragraph id where one is known, so the paragraph ids in the comments part tie the
 * two together. Several companion parts write to the same thread records, and the tests pin down
 * which value wins. The last test cuts parts off in the middle to separate fatal breaks from
 * tolerated ones.
 */
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "docx/docx.h"
#include "docx/parse_state.h"
#include "docx/reader_fixture.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "platform/xml/xml.h"
#include "support/docx_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;

using readertest::parseDocx;

// Each piece but the last ends in a space, because adjacent literals are joined as they stand and
// the declarations would otherwise run together.
const char* const kW = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                       R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" )"
                       R"(xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" )"
                       R"(xmlns:w16cid="http://schemas.microsoft.com/office/word/2016/wordml/cid" )"
                       R"(xmlns:w16cex="http://schemas.microsoft.com/office/word/2018/wordml/cex" )"
                       R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")";

// The inner text goes in unescaped and the root is closed after it, so a caller can leave an
// element open inside to get a malformed part.
std::string wrap(const std::string& root, const std::string& inner) {
    return "<" + root + " " + kW + ">" + inner + "</" + root + ">";
}

std::string commentsXml(const std::string& inner) { return wrap("w:comments", inner); }

TEST(Comments, MetadataAndBlocks) {
    auto doc = parseDocx(DocxBuilder::withBody("<w:p/>").part(
        "word/comments.xml",
        commentsXml(
            // paraId from the second paragraph; content controls and alternate content dropped
            R"(<w:comment w:id="1" w:author="Ann Lee" w:date="2024-03-01T10:00:00Z" w:initials="AL">)"
            R"(<w:p><w:r><w:t>first</w:t></w:r></w:p>)"
            R"(<w:sdt><w:sdtContent><w:p w14:paraId="00000001"/></w:sdtContent></w:sdt>)"
            R"(<w:p w14:paraId="0A1B2C3D"/><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>)"
            R"(<mc:AlternateContent><mc:Fallback><w:p/></mc:Fallback></mc:AlternateContent>)"
            R"(<w:p w14:paraId="0F0F0F0F"/></w:comment>)"
            // the only paraId sits inside a table
            R"(<w:comment w:id="2" w:author="Bob"><w:tbl><w:tr><w:tc>)"
            R"(<w:p w14:paraId="11111111"/></w:tc></w:tr></w:tbl></w:comment>)"
            // no id: decoded and dropped
            R"(<w:comment w:author="Nobody"><w:p w14:paraId="22222222"/></w:comment>)"
            // a later comment with the same id replaces the earlier
            R"(<w:comment w:id="3" w:author="Old"><w:p/></w:comment>)"
            R"(<w:comment w:id="3" w:author="New"/>)")));

    // Five comments are written and three remain: the one without an id is dropped, and the two
    // with id 3 share one record.
    ASSERT_EQ(doc->CommentMeta.size(), 3u);
    const CommentMeta& first = doc->CommentMeta.at("1");
    EXPECT_EQ(first.Author, "Ann Lee");
    EXPECT_EQ(first.Date, "2024-03-01T10:00:00Z");
    EXPECT_EQ(first.Initials, "AL");
    // The id comes from the first paragraph directly under the comment that has one. 00000001
    // comes earlier but sits in a content control, and 0F0F0F0F comes later.
    EXPECT_EQ(first.ParaID, "0A1B2C3D");
    EXPECT_EQ(doc->CommentMeta.at("2").ParaID, "");
    EXPECT_EQ(doc->CommentMeta.at("3").Author, "New");

    // Blocks: p, p, tbl, p (the content control and alternate content leave nothing).
    const Blocks& blocks = doc->Comments.at("1");
    // The size check has to stop the test on failure, since the lines below index up to blocks[3].
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<Paragraph>(*blocks[0]));
    EXPECT_TRUE(std::holds_alternative<Paragraph>(*blocks[1]));
    EXPECT_TRUE(std::holds_alternative<Table>(*blocks[2]));
    EXPECT_TRUE(std::holds_alternative<Paragraph>(*blocks[3]));
    // The table still counts as a block of comment 2, although the paragraph id in its cell was
    // not taken for the comment.
    EXPECT_EQ(doc->Comments.at("2").size(), 1u);
    // The replacement covers the blocks as well: the earlier comment 3 had one paragraph and the
    // later has none, so a leftover paragraph would show here.
    EXPECT_TRUE(doc->Comments.at("3").empty());
    EXPECT_EQ(doc->Comments.size(), 3u);
    EXPECT_TRUE(doc->CommentsExtended.empty());  // no companion parts
}

TEST(Comments, ThreadsLinkedThroughTheCompanionParts) {
    // Comment 0 opens a thread; 1 replies to it (through the extended part); 2 is a finished
    // thread of its own; 3 has no paragraph id and is known to the threaded part by comment id.
    DocxBuilder b = DocxBuilder::withBody("<w:p/>");
    b.part("word/comments.xml",
           commentsXml(R"(<w:comment w:id="0" w:author="Ann"><w:p w14:paraId="AAAA0000"/></w:comment>)"
                       R"(<w:comment w:id="1" w:author="Bob"><w:p w14:paraId="BBBB1111"/></w:comment>)"
                       R"(<w:comment w:id="2" w:author="Cy"><w:p w14:paraId="CCCC2222"/></w:comment>)"
                       R"(<w:comment w:id="3" w:author="Di"><w:p/></w:comment>)"));
    // In this part "1" counts as done and "on" does not, so BBBB1111 stays open. The last entry
    // has no paraId to be filed under and leaves no record, even though it is marked done.
    b.part("word/commentsExtended.xml",
           wrap("w15:commentsEx",
                R"(<w15:commentEx w15:paraId="AAAA0000" w15:done="0"/>)"
                R"(<w15:commentEx w15:paraId="BBBB1111" w15:paraIdParent="AAAA0000" w15:done="on"/>)"
                R"(<w15:commentEx w15:paraId="CCCC2222" w15:paraIdParent="XXXX" w15:done="true"/>)"
                R"(<w15:commentEx w15:paraId="CCCC2222" w15:done="1"/>)"  // the later wins whole
                R"(<w15:commentEx w15:done="1"/>)"));
    b.part("word/commentsIds.xml",
           wrap("w16cid:commentsIds",
                R"(<w16cid:commentId w16cid:paraId="AAAA0000" w16cid:durableId="10000000"/>)"
                R"(<w16cid:commentId w16cid:paraId="BBBB1111" w16cid:durableId="20000000"/>)"));
    // Comment ids are turned into paragraph ids through the comments part: 1 becomes BBBB1111 and
    // its parent 0 becomes AAAA0000. Comment 3 has a paragraph without an id, so there is nothing
    // to turn it into. The value "True" with a capital does not mark the thread done.
    b.part("word/threadedComments.xml",
           wrap("ThreadedComments",
                // by comment id: translated to the paragraph ids
                R"(<threadedComment id="1" parent="0" done="True"/>)"
                // untranslated: stored under the raw id, the raw parent kept
                R"(<threadedComment id="3" parent="9"/>)"
                // an untranslated parent does not override the extended part's parent
                R"(<threadedComment id="BBBB1111" parent="7"/>)"));
    // A durable id given here replaces the one from the ids part, so AAAA0000 goes from 10000000
    // to 1A. BBBB1111 has none here and keeps 20000000. An entry with just a durable id is stored
    // under that id, and an entry with neither is dropped.
    b.part("word/commentsExtensible.xml",
           wrap("w16cex:commentsExtensible",
                R"(<w16cex:commentExtensible w16cex:paraId="AAAA0000" w16cex:durableId="1A"/>)"
                R"(<w16cex:commentExtensible w16cex:paraId="BBBB1111"/>)"
                R"(<w16cex:commentExtensible w16cex:durableId="DD"/>)"
                R"(<w16cex:commentExtensible/>)"));
    auto doc = parseDocx(b);

    struct Want {
        std::string parent;
        bool done;
        std::string durable;
    };
    // CCCC2222 has no parent because its second extended entry replaced the first as a whole,
    // including the parent XXXX.
    const std::map<std::string, Want> want = {
        {"AAAA0000", {"", false, "1A"}},
        {"BBBB1111", {"AAAA0000", false, "20000000"}},
        {"CCCC2222", {"", true, ""}},
        {"3", {"9", false, ""}},
        {"DD", {"", false, "DD"}},
    };
    // Equal sizes together with a successful lookup of each wanted key rule out extra records,
    // such as one under an empty key.
    ASSERT_EQ(doc->CommentsExtended.size(), want.size());
    for (const auto& [key, w] : want) {
        SCOPED_TRACE(key);
        auto it = doc->CommentsExtended.find(key);
        ASSERT_NE(it, doc->CommentsExtended.end());
        // This holds for the fallback keys too: records "3" and "DD" carry their key as the
        // paragraph id, though no paragraph has it.
        EXPECT_EQ(it->second.ParaID, key);
        EXPECT_EQ(it->second.ParentParaID, w.parent);
        EXPECT_EQ(it->second.Done, w.done);
        EXPECT_EQ(it->second.DurableID, w.durable);
    }
}

TEST(Comments, ThreadedPartMarksDoneAndTranslatesParents) {
    DocxBuilder b = DocxBuilder::withBody("<w:p/>");
    b.part("word/comments.xml",
           commentsXml(R"(<w:comment w:id="5"><w:p w14:paraId="P5"/></w:comment>)"
                       R"(<w:comment w:id="6"><w:p w14:paraId="P6"/></w:comment>)"));
    // P6 starts with a parent and no done mark, so both values checked below must come from the
    // threaded part.
    b.part("word/commentsExtended.xml",
           wrap("w15:commentsEx", R"(<w15:commentEx w15:paraId="P6" w15:paraIdParent="OLD"/>)"));
    // Both ids are known comment ids here, so 6 leads to P6 and the parent 5 to P5. In the test
    // above, the parent 7 matched no comment and left the stored parent alone.
    b.part("word/threadedComments.xml",
           wrap("ThreadedComments", R"(<threadedComment id="6" parent="5" done="1"/>)"));
    auto doc = parseDocx(b);
    const CommentExtended& rec = doc->CommentsExtended.at("P6");
    EXPECT_EQ(rec.ParentParaID, "P5");  // a translated parent replaces the earlier one
    EXPECT_TRUE(rec.Done);
}

TEST(Comments, People) {
    auto doc = parseDocx(DocxBuilder::withBody("<w:p/>").part(
        "word/people.xml",
        wrap("w15:people",
             R"(<w15:person w15:author="Ann Lee">)"
             R"(<w15:presenceInfo w15:providerId="AD" w15:userId="S-1-5"/>)"
             R"(<w15:presenceInfo w15:providerId="Windows Live" w15:userId="ann@example.com"/>)"
             R"(</w15:person><w15:person w15:author="Bob"/>)"
             R"(<w15:person><w15:presenceInfo w15:providerId="None" w15:userId="x"/></w15:person>)")));
    // People are keyed by author name, so the third person, who has a presence entry but no
    // author, is not stored.
    ASSERT_EQ(doc->PeopleByID.size(), 2u);
    const Person& ann = doc->PeopleByID.at("Ann Lee");
    EXPECT_EQ(ann.ID, "Ann Lee");
    EXPECT_EQ(ann.Name, "Ann Lee");
    // Ann has two presence entries, and both the provider and the address end up being those of
    // the second.
    EXPECT_EQ(ann.ProviderID, "Windows Live");
    EXPECT_EQ(ann.Email, "ann@example.com");
    EXPECT_EQ(doc->PeopleByID.at("Bob").ProviderID, "");
    EXPECT_EQ(doc->PeopleByID.at("Bob").Email, "");
}

// Only a broken comments part stops the parse; every other side part that breaks off is
// dropped, keeping what its reader stored before the break.
TEST(Comments, BrokenSidePartsAreDroppedButBrokenCommentsAreFatal) {
    // A tag that is never finished. Appended to a part's text, it makes the XML malformed whatever
    // stands before it.
    const std::string broken = "<x:broken";
    struct Case {
        const char* part;
        std::string xml;
        bool fatal;
    };
    const Case cases[] = {
        {"word/comments.xml", commentsXml(R"(<w:comment w:id="1"><w:p>)") + broken, true},
        {"word/settings.xml", wrap("w:settings", "<w:defaultTabStop") + broken, false},
        {"docProps/core.xml", "<cp:coreProperties><dc:title>T</dc:title" + broken, false},
        {"docProps/app.xml", "<Properties><Pages>1</Pages" + broken, false},
        {"docProps/custom.xml", "<Properties><property name=\"a\">" + broken, false},
        {"word/fontTable.xml", wrap("w:fonts", "<w:font w:name=\"A\"><w:charset") + broken,
         false},
        {"word/theme/theme1.xml", "<a:theme><a:themeElements>" + broken, false},
        {"word/people.xml", wrap("w15:people", "<w15:person w15:author=\"A\">") + broken, false},
        {"word/commentsExtended.xml", wrap("w15:commentsEx", "<w15:commentEx") + broken, false},
        {"word/commentsIds.xml", "<w16cid:commentsIds>" + broken, false},
        {"word/threadedComments.xml", "<ThreadedComments>" + broken, false},
        {"word/commentsExtensible.xml", "<w16cex:commentsExtensible>" + broken, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Guards the table itself: if an entry were well-formed by mistake, its non-fatal case
        // would pass without testing a break.
        ASSERT_FALSE(xml::Part(c.xml).ok());
        DocxBuilder b = DocxBuilder::withBody("<w:p/>").part(c.part, c.xml);
        if (c.fatal) {
            // The exception is caught by hand because its text is checked as well as its type.
            try {
                parseDocx(b);
                ADD_FAILURE() << "parse succeeded";
            } catch (const Error& e) {
                // Searching backwards from position 0 can match at the very start and nowhere
                // else, so this asks whether the message begins with the name of the failing part.
                EXPECT_EQ(std::string(e.what()).rfind("comments.xml: ", 0), 0u) << e.what();
            }
        } else {
            // This shows just that the parse goes through. What is kept from a broken part is
            // checked after the loop.
            EXPECT_NO_THROW(parseDocx(b));
        }
    }

    // What was read before the break stays.
    DocxBuilder b = DocxBuilder::withBody("<w:p/>");
    // Person A is complete before the break, while B is still open when the text ends. The check
    // below is about A alone.
    b.part("word/people.xml",
           wrap("w15:people", R"(<w15:person w15:author="A"/><w15:person w15:author="B">)") +
               broken);
    // The second entry breaks off inside its own tag, after the record for P is complete. Two
    // parts of one document are broken here, so a break in one must not keep the other from being
    // read.
    b.part("word/commentsIds.xml",
           wrap("w16cid:commentsIds", R"(<w16cid:commentId w16cid:paraId="P" w16cid:durableId="D"/>)"
                                      "<w16cid:commentId") +
               broken);
    auto doc = parseDocx(b);
    EXPECT_EQ(doc->PeopleByID.count("A"), 1u);
    EXPECT_EQ(doc->CommentsExtended.at("P").DurableID, "D");
}

}  // namespace
}  // namespace tessaro::docx
