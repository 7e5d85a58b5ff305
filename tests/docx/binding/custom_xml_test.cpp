/*
 * Custom XML data parts are read from small packages built in memory, and bibliography sources
 * from plain XML strings. The package tests attach parts with addCustomXml, run the whole reader
 * through parseDocx and look at the document that comes out. The bibliography tests mostly call
 * parseBibliography directly, which adds its entries to the document passed in. Much of what is
 * checked concerns order and duplicates: which part comes first, which one answers for a shared
 * id, and which source keeps a repeated tag.
 */
#include <string>

#include <gtest/gtest.h>

#include "custom_xml_fixture.h"
#include "docx/binding/custom_xml.h"
#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::addCustomXml;
using readertest::bodyTexts;
using readertest::parseDocx;

TEST(CustomXml, CompanionNames) {
    struct Case {
        const char* part;
        const char* companion;
    };
    // A part without a companion gets its own name back, not an empty string.
    const Case cases[] = {
        {"customXml/item1.xml", "customXml/itemProps1.xml"},
        {"customXml/item.xml", "customXml/itemProps.xml"},
        {"customXml/data1.xml", "customXml/data1.xml"},
        {"item1.xml", "item1.xml"},
        {"a/b/Item1.xml", "a/b/Item1.xml"},
    };
    for (const Case& c : cases) EXPECT_EQ(storePropsCompanion(c.part), c.companion) << c.part;
}

TEST(CustomXml, PartsLoadWithTheirStoreItemIds) {
    auto b = test::DocxBuilder::withBody("<w:p/>");
    // The spaces around the id are there to be trimmed: the part must report "{AAA-1}".
    addCustomXml(b, 1, "<a>1</a>", " {AAA-1} ");
    addCustomXml(b, 2, "<a>2</a>");  // no companion
    // The first datastoreItem carries no id and settles the matter, so the later one with 'late'
    // is not used and the id stays empty. The absolute target must give the same form of part name
    // as the relative ones. A target that does not exist is skipped, and the image relationship
    // must not list item1 a second time.
    b.part("customXml/item3.xml", "<a>3</a>")
        .part("customXml/itemProps3.xml", "<x><y/><datastoreItem/><datastoreItem itemID='late'/></x>")
        .rel("rIdRoot", test::relType("customXml"), "/customXml/item3.xml")
        .rel("rIdMissing", test::relType("customXml"), "../customXml/item9.xml")
        .rel("rIdOther", test::relType("image"), "../customXml/item1.xml");
    auto doc = parseDocx(b);
    // "rIdRoot" sorts before "rIdXml1" and "rIdXml2", so item3 comes first although it was added
    // last.
    std::string got;
    for (const CustomXMLPart& p : doc->CustomXMLRoots)
        got += p.PartName + "=" + p.Data + "@" + p.StoreItemID + ";";
    // Relationships are walked in id order.
    EXPECT_EQ(got,
              "customXml/item3.xml=<a>3</a>@;customXml/item1.xml=<a>1</a>@{AAA-1};"
              "customXml/item2.xml=<a>2</a>@;");
}

TEST(CustomXml, SharedStoreItemIdAnswersFromTheFirstPart) {
    // The control's own content is an empty paragraph, so any text in the body must have come from
    // the data. Both parts match the id and the path, and only their order decides between them.
    auto b = test::DocxBuilder::withBody(
        R"(<w:sdt><w:sdtPr><w:dataBinding w:xpath="/v" w:storeItemID="{S}"/></w:sdtPr>)"
        R"(<w:sdtContent><w:p/></w:sdtContent></w:sdt>)");
    addCustomXml(b, 1, "<v>first</v>", "{S}");
    addCustomXml(b, 2, "<v>second</v>", "{S}");
    auto doc = parseDocx(b);
    EXPECT_EQ(bodyTexts(doc->Body), "first");
}

const char* const kBibNs = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";

std::string sources(const std::string& inner) {
    return std::string("<b:Sources xmlns:b=\"") + kBibNs + "\">" + inner + "</b:Sources>";
}

// Joining with "; " lets one comparison cover the number of authors, their order and the form of
// each name.
std::string authors(const BibSource& s) {
    std::string out;
    for (const auto& a : s.Authors) out += (out.empty() ? "" : "; ") + a;
    return out;
}

TEST(CustomXml, BibliographySources) {
    struct Case {
        const char* name;
        const char* source;  // inside one b:Source
        const char* authors;
    };
    // A name is shown with the given name ahead of the family name, whatever the order in the XML.
    // A family name opens a new entry, so the two persons give "B A" and "C". A middle name goes
    // in front of what is there already: Smith, John Smith, Q John Smith.
    const Case cases[] = {
        {"two persons", "<b:Author><b:Author><b:NameList><b:Person><b:Last>A</b:Last><b:First>B</b:First>"
                        "</b:Person><b:Person><b:Last>C</b:Last></b:Person></b:NameList></b:Author></b:Author>",
         "B A; C"},
        {"middle name goes first",
         "<b:Author><b:Author><b:NameList><b:Person><b:Last>Smith</b:Last><b:First>John</b:First>"
         "<b:Middle>Q</b:Middle></b:Person></b:NameList></b:Author></b:Author>",
         "Q John Smith"},
        {"first before any last starts an entry",
         "<b:Author><b:Author><b:NameList><b:Person><b:First>Solo</b:First></b:Person></b:NameList></b:Author></b:Author>",
         "Solo"},
        {"editors join the list, corporate authors do not",
         "<b:Author><b:Author><b:Corporate>ACME</b:Corporate></b:Author><b:Editor><b:NameList><b:Person>"
         "<b:Last>Ed</b:Last></b:Person></b:NameList></b:Editor></b:Author>",
         "Ed"},
        {"name parts outside a person are ignored", "<b:Last>Loose</b:Last>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        parseBibliography(sources(std::string("<b:Source><b:Tag>T</b:Tag>") + c.source + "</b:Source>"), doc);
        // This has to come before the lookup below, because operator[] would insert an empty
        // source for a missing tag and the case that expects no authors would then pass wrongly.
        ASSERT_EQ(doc.Bibliography.count("T"), 1u);
        EXPECT_EQ(authors(doc.Bibliography["T"]), c.authors);
    }
}

TEST(CustomXml, BibliographyKeysAndFaults) {
    // The source without a tag is dropped, and " K " is trimmed to "K", so the second and third
    // sources share a key. The last source is never closed and is not stored, yet the ones before
    // the break are kept.
    Document doc;
    parseBibliography(sources("<b:Source><b:Title>untagged</b:Title></b:Source>"
                              "<b:Source><b:Tag> K </b:Tag><b:Title>one</b:Title><b:Year>1999</b:Year></b:Source>"
                              "<b:Source><b:Tag>K</b:Tag><b:Title> two </b:Title><b:URL>u</b:URL></b:Source>"
                              "<b:Source><b:Tag>Cut</b:Tag><b:Title>x"),
                      doc);
    ASSERT_EQ(doc.Bibliography.size(), 1u);
    const BibSource& k = doc.Bibliography["K"];
    EXPECT_EQ(k.Title, "two");
    // The later source replaces the earlier one as a whole: the year 1999 is gone, not merged in.
    EXPECT_EQ(k.Year, "");
    EXPECT_EQ(k.URL, "u");
}

TEST(CustomXml, OnePartCanFeedBothBibliographyAndXPaths) {
    // The root element is neither a source list nor an XPath map, so both must be found further
    // down in the same part.
    std::string part = std::string("<root><b:Sources xmlns:b=\"") + kBibNs +
                       "\"><b:Source><b:Tag>S1</b:Tag></b:Source></b:Sources>"
                       "<xpaths xmlns=\"http://opendope.org/xpaths\"><xpath id=\"x1\">"
                       "<dataBinding xpath=\"/root/v\"/></xpath></xpaths><v>val</v></root>";
    auto b = test::DocxBuilder::withBody("<w:p/>");
    auto doc = parseDocx(addCustomXml(b, 1, part));
    EXPECT_EQ(doc->Bibliography.count("S1"), 1u);
    EXPECT_EQ(doc->OpenDoPEXPaths, (std::map<std::string, std::string>{{"x1", "/root/v"}}));
}

}  // namespace
}  // namespace tessaro::docx
