// Indexes, tables of authorities and bibliographies built from the document's lists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "render/fields/bibliography.h"
#include "render/fields/generated_fields.h"
#include "render/fields/index_field.h"
#include "render/fields/toa.h"

namespace tessaro::render {
namespace {

TEST(IndexField, EntriesSortedWithSubEntries) {
    const struct {
        std::vector<std::string> entries;
        indexPageTable pages;
        std::string want;
    } cases[] = {
        {{"banana", "Apple", "apple:red", "apple:green", "banana"}, {},
         "Apple\napple\n  green\n  red\nbanana"},
        {{":orphan", "main:", "a:b:c", "text : sub", "text:sub"}, {}, "a\n  b:c\nmain\ntext\n  sub"},
        {{"Apple", "Pear"}, {{"Apple", {5, 3, 5}}}, "Apple, 3, 5\nPear"},
        {{"Apple"}, {{"Other", {2}}}, "Apple"},
        {{"fruit:apple", "fruit:pear", "fruit"}, {{"fruit:apple", {4}}, {"fruit", {9, 1}}},
         "fruit, 1, 9\n  apple, 4\n  pear"},
        {{"fruit:apple"}, {{"fruit:apple", {2}}}, "fruit\n  apple, 2"},
        {{}, {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatIndexWithPages(c.entries, &c.pages), c.want) << c.want;
    }
    EXPECT_EQ(formatIndexWithPages({"b", "a"}, nullptr), "a\nb");
}

taEntry ta(const std::string& longCitation, int category, int page = 0) {
    taEntry e;
    e.Long = longCitation;
    e.Category = category;
    e.PageNum = page;
    return e;
}

TEST(TableOfAuthorities, CategoriesHeadingsAndPages) {
    const std::vector<taEntry> three = {ta("Smith v. Jones", 1), ta("Act of 1990", 2),
                                        ta("Brown v. Board", 1)};
    const std::vector<taEntry> paged = {ta("Roe", 1, 4), ta("Roe", 1, 2), ta("Roe", 1, 4),
                                        ta("Doe", 1)};
    const struct {
        const std::vector<taEntry>* entries;
        const char* instr;
        std::string want;
    } cases[] = {
        {&three, "TOA", "Cases\nBrown v. Board\nSmith v. Jones\nStatutes\nAct of 1990"},
        {&three, R"(TOA \c 2)", "Statutes\nAct of 1990"},
        {&three, R"(TOA \c "3")", ""},
        {&three, R"(toa \F \h)", "Brown v. Board\nSmith v. Jones\nAct of 1990"},
        {&three, R"(TOA \c x)", "Cases\nBrown v. Board\nSmith v. Jones\nStatutes\nAct of 1990"},
        {&paged, "TOA", "Cases\nDoe\nRoe ... 2, 4"},
        {&paged, R"(TOA \e "-" \f)", "Doe\nRoe --- 2, 4"},
        {&paged, R"(TOA \l : \e ~ \f)", "Doe\nRoe ~~~ 2, 4"},
        {&paged, R"(TOA \n \f)", "Doe\nRoe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTOA(*c.entries, parseTOASwitches(c.instr)), c.want) << c.instr;
    }
    EXPECT_EQ(formatTOA({ta("X", 17), ta("Y", 9), ta("Z", 0)}, {}),
              "Category 0\nZ\nCategory 9\nY\nCategory 17\nX");
    EXPECT_EQ(toaCategoryName(7), "Constitutional Provisions");
}

model::BibSource source(std::vector<std::string> authors, const std::string& year,
                        const std::string& title) {
    model::BibSource s;
    s.Authors = std::move(authors);
    s.Year = year;
    s.Title = title;
    return s;
}

TEST(Bibliography, EntryLayout) {
    model::BibSource book = source({"Smith", "Jones"}, "2001", "On Things");
    book.Publisher = "Acme";
    book.City = "Paris";
    model::BibSource article = source({"Lee"}, "", "Waves");
    article.JournalName = "Physics Letters";
    article.Pages = "10-12";
    model::BibSource publisherOnly;
    publisherOnly.Publisher = "Acme";
    model::BibSource web = source({}, "", "Home");
    web.URL = "https://example.org";
    const struct {
        model::BibSource s;
        const char* want;
    } cases[] = {
        {book, "Smith, Jones (2001). On Things. Acme, Paris."},
        {article, "Lee. Waves. Physics Letters, 10-12."},
        {source({}, "1999", ""), "(1999)."},
        {publisherOnly, ". Acme."},
        {web, "Home. https://example.org."},
        {{}, "."},
    };
    for (const auto& c : cases) EXPECT_EQ(formatBibEntry(c.s), c.want);

    const std::map<std::string, model::BibSource> sources = {
        {"Zed", source({"Z"}, "", "")}, {"Abe", source({"A"}, "", "")},
        {"abe", source({"a"}, "", "")}};
    EXPECT_EQ(formatBibliography(sources), "A.\nZ.\na.");
}

// The field values: no value (the cached result stays) without entries or sources.
TEST(GeneratedFields, ValuesNeedTheirLists) {
    fieldVars fv;
    EXPECT_EQ(indexFieldValue("INDEX", fv), std::nullopt);
    EXPECT_EQ(toaFieldValue("TOA", fv), std::nullopt);
    EXPECT_EQ(bibliographyFieldValue(fv), std::nullopt);
    fv.xeEntries = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"b", "a"});
    fv.taEntries = std::make_shared<const std::vector<taEntry>>(
        std::vector<taEntry>{ta("Roe", 1)});
    fv.bibliography = std::make_shared<const std::map<std::string, model::BibSource>>(
        std::map<std::string, model::BibSource>{{"t", source({"Ann"}, "", "")}});
    EXPECT_EQ(indexFieldValue("INDEX \\c 2", fv), "a\nb");
    EXPECT_EQ(toaFieldValue("TOA \\c 2", fv), "");
    EXPECT_EQ(bibliographyFieldValue(fv), "Ann.");
}

}  // namespace
}  // namespace tessaro::render
