/*
 * Checks how the three docProps parts fill the document's properties. The core part gives texts
 * and dates, the app part gives counts, lists and the document revision, and the custom part gives
 * a map from name to text. Each test joins an opening string for its part with child elements and
 * a closing tag, parses a package with that part and compares the stored values. The inputs show
 * where white space is kept, which numbers are refused and which of several values is taken.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/docx.h"
#include "docx/parse_state.h"
#include "docx/reader_fixture.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;

using readertest::parseDocx;

// The body is a single empty paragraph, so what a test sees in the properties comes from the part
// it passed.
std::unique_ptr<Document> withPart(const std::string& name, const std::string& xml) {
    return parseDocx(DocxBuilder::withBody("<w:p/>").part(name, xml));
}

// This string and the two below end inside the open root element. A test has to append the
// matching end tag, </cp:coreProperties> here and </Properties> for the others.
const char* const kCoreOpen =
    R"(<?xml version="1.0" encoding="UTF-8"?><cp:coreProperties )"
    R"(xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
    R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" )"
    R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)";

// The namespace is the default one, so the children are written without a prefix and only the
// typed values use vt.
const char* const kAppOpen =
    R"(<?xml version="1.0" encoding="UTF-8"?><Properties )"
    R"(xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" )"
    R"(xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)";

// The root has the same local name as in the app part; the two differ in their namespace.
const char* const kCustomOpen =
    R"(<?xml version="1.0" encoding="UTF-8"?><Properties )"
    R"(xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" )"
    R"(xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)";

TEST(DocumentProperties, CoreTextsAndDatesAsWritten) {
    // Several fields get another name on the way in: dc:creator becomes Author, dc:description
    // becomes Comments and cp:lastPrinted becomes PrintDate.
    auto doc = withPart(
        "docProps/core.xml",
        std::string(kCoreOpen) +
            R"(<dc:title>  Annual report  </dc:title><dc:subject>Finance</dc:subject>)"
            R"(<dc:creator>Ann</dc:creator><cp:keywords>a, b</cp:keywords>)"
            R"(<dc:description>Draft</dc:description><cp:lastModifiedBy>Bob</cp:lastModifiedBy>)"
            R"(<cp:revision>7</cp:revision><cp:lastPrinted>2020-01-02T03:04:05Z</cp:lastPrinted>)"
            R"(<dcterms:created xsi:type="dcterms:W3CDTF">2019-12-31T23:59:00Z</dcterms:created>)"
            R"(<dcterms:modified xsi:type="dcterms:W3CDTF">not a date</dcterms:modified>)"
            R"(<cp:category>ignored</cp:category><cp:contentStatus>Final</cp:contentStatus>)"
            R"(<dc:language>en-GB</dc:language><cp:version>2.1</cp:version>)"
            "</cp:coreProperties>");
    const Properties& p = doc->Properties;
    // Core texts keep their outer spaces, unlike the custom properties further down.
    EXPECT_EQ(p.Title, "  Annual report  ");
    EXPECT_EQ(p.Subject, "Finance");
    EXPECT_EQ(p.Author, "Ann");
    EXPECT_EQ(p.Keywords, "a, b");
    EXPECT_EQ(p.Comments, "Draft");
    EXPECT_EQ(p.LastModifiedBy, "Bob");
    EXPECT_EQ(p.Revision, "7");
    EXPECT_EQ(p.PrintDate, "2020-01-02T03:04:05Z");
    EXPECT_EQ(p.CreateDate, "2019-12-31T23:59:00Z");
    // Dates are stored as the text that was written and are not checked, so even this value comes
    // through.
    EXPECT_EQ(p.ModifyDate, "not a date");
    EXPECT_EQ(p.ContentStatus, "Final");
    EXPECT_EQ(p.Language, "en-GB");
    EXPECT_EQ(p.Version, "2.1");
}

TEST(DocumentProperties, ApplicationCountsAndLists) {
    auto doc = withPart(
        "docProps/app.xml",
        std::string(kAppOpen) +
            R"(<Application>Microsoft Office Word</Application><Company>Acme</Company>)"
            R"(<Manager>Eve</Manager><Pages>12</Pages><Words>99999999999999999999</Words>)"
            R"(<Characters> 40</Characters><Lines>+3</Lines><Paragraphs>-1</Paragraphs>)"
            R"(<TotalTime>5</TotalTime><CharactersWithSpaces>48</CharactersWithSpaces>)"
            R"(<HeadingPairs><vt:vector size="8" baseType="variant">)"
            R"(<vt:variant><vt:lpstr>Title</vt:lpstr></vt:variant>)"
            R"(<vt:variant><vt:i4> 1 </vt:i4></vt:variant>)"
            R"(<vt:variant><vt:i4>9</vt:i4></vt:variant>)"  // a second count for one name
            R"(<vt:variant><vt:lpstr>Skipped</vt:lpstr></vt:variant>)"
            R"(<vt:variant><vt:lpstr>Headings</vt:lpstr></vt:variant>)"
            R"(<vt:variant><vt:int>2</vt:int></vt:variant>)"
            R"(<vt:variant><vt:lpwstr>Wide</vt:lpwstr></vt:variant>)"
            R"(<vt:variant><vt:i4>4</vt:i4></vt:variant>)"
            R"(</vt:vector></HeadingPairs>)"
            R"(<TitlesOfParts><vt:vector size="3" baseType="lpstr"><vt:lpstr>Report</vt:lpstr>)"
            R"(<vt:lpwstr>wide</vt:lpwstr><vt:lpstr>Intro</vt:lpstr></vt:vector></TitlesOfParts>)"
            "<DocumentRevision>4</DocumentRevision></Properties>");
    const Properties& p = doc->Properties;
    EXPECT_EQ(p.Application, "Microsoft Office Word");
    EXPECT_EQ(p.Company, "Acme");
    EXPECT_EQ(p.Manager, "Eve");
    EXPECT_EQ(p.Pages, 12);
    EXPECT_EQ(p.Words, 0);       // too large for 64 bits
    EXPECT_EQ(p.Characters, 0);  // counts are not trimmed
    // A leading sign is accepted, plus as well as minus, although a leading space is not.
    EXPECT_EQ(p.Lines, 3);
    EXPECT_EQ(p.Paragraphs, -1);
    EXPECT_EQ(p.TotalTime, 5);
    EXPECT_EQ(p.CharactersWithSpaces, 48);
    // A vt:lpstr opens a name and the next number closes it. Title takes 1, and the 9 then finds
    // no open name. Skipped is replaced by Headings before a number arrives, and Headings takes 2.
    // Wide is a vt:lpwstr and opens nothing, so its 4 is dropped. Eight entries thus give two
    // pairs.
    ASSERT_EQ(p.HeadingPairs.size(), 2u);
    EXPECT_EQ(p.HeadingPairs[0].Name, "Title");
    EXPECT_EQ(p.HeadingPairs[0].Count, 1);
    EXPECT_EQ(p.HeadingPairs[1].Name, "Headings");
    EXPECT_EQ(p.HeadingPairs[1].Count, 2);
    // Here too only vt:lpstr entries count, so "wide" is left out.
    EXPECT_EQ(p.TitlesOfParts, (std::vector<std::string>{"Report", "Intro"}));
    // The app part's revision is stored on the document itself, apart from Properties.Revision,
    // which the core part fills.
    EXPECT_EQ(doc->Revision, "4");
}

TEST(DocumentProperties, ApplicationRevision) {
    struct Case {
        const char* name;
        std::string body;  // children of Properties
        std::string revision;
    };
    // The first revision element in the part decides, even if it is empty. The last row breaks off
    // inside an end tag: the part is malformed, but the 5 read before the break is kept.
    const Case cases[] = {
        {"none", "<Pages>1</Pages>", ""},
        {"the first of two counts", "<Revision>3</Revision><DocumentRevision>8</DocumentRevision>",
         "3"},
        {"an empty first element stops the search",
         "<Revision></Revision><DocumentRevision>8</DocumentRevision>", ""},
        {"found before the part breaks off", "<Revision>5</Revision><Pages>2</Pa", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parse must not throw for the malformed row; a broken app part does not stop the
        // document as a broken header or notes part does.
        auto doc = withPart("docProps/app.xml", kAppOpen + c.body + "</Properties>");
        EXPECT_EQ(doc->Revision, c.revision);
    }
}

TEST(DocumentProperties, CustomPropertiesOfEveryType) {
    // Covers the value types along with the awkward shapes: a name used twice, a property without
    // a name, a vector and a property with two values.
    auto doc = withPart(
        "docProps/custom.xml",
        std::string(kCustomOpen) +
            R"(<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Text">)"
            R"(<vt:lpwstr>  hello world </vt:lpwstr></property>)"
            R"(<property pid="3" name="Int"><vt:i4>42</vt:i4></property>)"
            R"(<property pid="4" name="Bool"><vt:bool>true</vt:bool></property>)"
            R"(<property pid="5" name="Real"><vt:r8>3.50</vt:r8></property>)"
            R"(<property pid="6" name="Date"><vt:filetime>2021-05-06T07:08:09Z</vt:filetime>)"
            R"(</property>)"
            R"(<property pid="7" name="Empty"><vt:lpwstr></vt:lpwstr></property>)"
            R"(<property pid="8" name="Vector"><vt:vector size="1" baseType="lpwstr">)"
            R"(<vt:lpwstr>inner</vt:lpwstr></vt:vector></property>)"
            R"(<property pid="9" name="Blank first"><vt:lpwstr>   </vt:lpwstr>)"
            R"(<vt:lpwstr> second </vt:lpwstr></property>)"
            R"(<property pid="10" name="Int"><vt:i4>43</vt:i4></property>)"
            R"(<property pid="11"><vt:lpwstr>nameless</vt:lpwstr></property>)"
            "</Properties>");
    // Values are trimmed but otherwise kept as text, so 3.50 keeps its last zero. The later Int
    // wins with 43. A vector's inner text is not taken, which leaves "". In "Blank first" the
    // first value is only spaces, so the second one is used.
    const std::map<std::string, std::string> want = {
        {"Text", "hello world"}, {"Int", "43"},        {"Bool", "true"},
        {"Real", "3.50"},        {"Date", "2021-05-06T07:08:09Z"},
        {"Empty", ""},           {"Vector", ""},       {"Blank first", "second"},
    };
    // Comparing the whole map also proves that the property without a name was not stored under an
    // empty key.
    EXPECT_EQ(doc->CustomProperties, want);
}

TEST(DocumentProperties, AbsentPartsLeaveNothing) {
    auto doc = parseDocx(DocxBuilder::withBody("<w:p/>"));
    EXPECT_TRUE(doc->CustomProperties.empty());
    EXPECT_TRUE(doc->Properties.Title.empty());
    // A count that was never read is 0, the same value that a count which cannot be parsed gets.
    EXPECT_EQ(doc->Properties.Pages, 0);
    EXPECT_TRUE(doc->Revision.empty());
}

}  // namespace
}  // namespace tessaro::docx
