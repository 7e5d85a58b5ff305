// Indexes, tables of authorities and bibliographies built from the document's lists, with the
// pages their entries stand on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/fields/bibliography.h"
#include "render/fields/generated_fields.h"
#include "render/fields/index_field.h"
#include "render/fields/toa.h"

namespace tessaro::render {
namespace {

// One line as "style|text|between|pages", where `between` is the separator, or the leader in
// angle brackets for pages right-aligned at the margin.
std::vector<std::string> shown(const std::vector<generatedLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // An empty separator marks a line whose pages sit at the margin, so the leader's name is
        // shown there instead; the default leader has an empty name and gives "<>".
        const std::string leader(model::xmlName(l.leader));
        out.push_back(l.style + "|" + l.text + "|" +
                      (l.separator.empty() ? "<" + leader + ">" : l.separator) + "|" + l.pages);
    }
    return out;
}

// Keeps the order and the repeats it is given, and labels page 5 as "5", so that sorting and
// dropping repeats are left to the functions under test.
std::vector<pageRef> pages(std::vector<int> physical) {
    std::vector<pageRef> out;
    for (const int p : physical) out.push_back({p, std::to_string(p)});
    return out;
}

// Leaves the second half of the pair empty, which makes the place a single page; range() below
// fills both halves.
std::vector<indexPlace> places(std::vector<int> physical) {
    std::vector<indexPlace> out;
    for (const pageRef& p : pages(std::move(physical))) out.push_back({p, {}});
    return out;
}

// Takes the ends as they come, without ordering them: PageRanges also passes (4, 4) and (4, 2) to
// see how such ranges print.
indexPlace range(int first, int last) {
    return {{first, std::to_string(first)}, {last, std::to_string(last)}};
}

TEST(IndexField, EntriesSortedWithSubEntriesAndPages) {
    // In the first case "Apple" and "apple" stay two lines, the capital first, while the repeated
    // "banana" becomes one. In the second, ":orphan" has no main text and gives nothing, "main:"
    // is a plain main entry, and "a:b:c" splits at its first colon into "a" and "b:c". Blanks
    // around a colon do not count, so both spellings of "text:sub" give one line.
    const struct {
        std::vector<std::string> entries;
        indexPageTable pages;
        std::vector<std::string> want;
    } cases[] = {
        {{"banana", "Apple", "apple:red", "apple:green", "banana"},
         {},
         {"index 1|Apple|, |", "index 1|apple|, |", "index 2|green|, |", "index 2|red|, |",
          "index 1|banana|, |"}},
        {{":orphan", "main:", "a:b:c", "text : sub", "text:sub"},
         {},
         {"index 1|a|, |", "index 2|b:c|, |", "index 1|main|, |", "index 1|text|, |",
          "index 2|sub|, |"}},
        // Each page once, in page order, whatever order the fields were drawn in.
        {{"Apple", "Pear"}, {{"Apple", places({5, 3, 5})}}, {"index 1|Apple|, |3, 5", "index 1|Pear|, |"}},
        {{"Apple"}, {{"Other", places({2})}}, {"index 1|Apple|, |"}},
        {{"fruit:apple", "fruit:pear", "fruit"},
         {{"fruit:apple", places({4})}, {"fruit", places({9, 1})}},
         {"index 1|fruit|, |1, 9", "index 2|apple|, |4", "index 2|pear|, |"}},
        {{"fruit:apple"}, {{"fruit:apple", places({2})}}, {"index 1|fruit|, |", "index 2|apple|, |2"}},
        // Entry texts that name one line share its pages.
        {{"text:sub", "text : sub"},
         {{"text:sub", places({2})}, {"text : sub", places({1, 2})}},
         {"index 1|text|, |", "index 2|sub|, |1, 2"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(indexLines(c.entries, c.pages, {})), c.want);
    }
    // Pages print as their sections number them, in the order of the pages in the file.
    const indexPageTable roman = {{"Apple", {{{12, "3"}, {}}, {{2, "ii"}, {}}}}};
    // Page 2 is labelled "ii" and page 12 is labelled "3". Sorted by label, "3" would come first;
    // the expected "ii, 3" shows that the physical number decides the order and the label is just
    // printed.
    EXPECT_EQ(shown(indexLines({"Apple"}, roman, {})),
              (std::vector<std::string>{"index 1|Apple|, |ii, 3"}));
}

TEST(IndexField, SeparatorSwitches) {
    // Two pages are needed here, since the "\l" separator stands between pages and would not show
    // with one.
    const indexPageTable table = {{"Apple", places({1, 2})}};
    // "\e" sets what stands between text and pages, "\l" what stands between pages. A tab given to
    // "\e" turns into an empty separator, hence "<>" in the third case. The last case has a
    // capital "\L", which is read like "\l".
    const struct {
        const char* instr;
        std::string want;
    } cases[] = {
        {"INDEX", "index 1|Apple|, |1, 2"},
        {R"(INDEX \e " - " \l "; ")", "index 1|Apple| - |1; 2"},
        {"INDEX \\e \"\t\" \\c \"2\" \\z \"1033\"", "index 1|Apple|<>|1, 2"},
        {R"(INDEX \L "/")", "index 1|Apple|, |1/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(shown(indexLines({"Apple"}, table, parseIndexSwitches(c.instr))),
                  std::vector<std::string>{c.want});
    }
}

// Page ranges (an entry spanning a bookmark): in page order among single pages, joined by an
// en dash or the "\g" separator; a range that ends on its first page is that page.
TEST(IndexField, PageRanges) {
    // In the fourth case a range of one page, a range ending before its start (4 to 2) and the
    // single page 4 all come down to page 4 and print once. In the fifth, the repeated 2 to 6 is
    // dropped, and of two ranges starting on page 2 the one ending earlier comes first.
    const struct {
        std::vector<indexPlace> places;
        const char* instr;
        std::string want;
    } cases[] = {
        {{range(3, 5)}, "INDEX", "3\u20135"},
        {{places({9})[0], range(3, 5), places({1})[0]}, "INDEX", "1, 3\u20135, 9"},
        {{range(3, 5)}, R"(INDEX \g " to ")", "3 to 5"},
        {{range(4, 4), range(4, 2), places({4})[0]}, "INDEX", "4"},
        {{range(2, 6), range(2, 6), range(2, 3)}, R"(INDEX \g "-" \l "; ")", "2-3; 2-6"},
    };
    for (const auto& c : cases) {
        // Traced by the expected text, because several cases share the instruction "INDEX" and
        // could not be told apart by it.
        SCOPED_TRACE(c.want);
        EXPECT_EQ(shown(indexLines({"Apple"}, {{"Apple", c.places}}, parseIndexSwitches(c.instr))),
                  std::vector<std::string>{"index 1|Apple|, |" + c.want});
    }
}

// An empty short citation means that the authority has no short form; fields not set here keep
// their defaults.
taEntry ta(const std::string& longCitation, int category, const std::string& shortCitation = "") {
    taEntry e;
    e.Long = longCitation;
    e.Category = category;
    e.Short = shortCitation;
    return e;
}

TEST(TableOfAuthorities, CategoriesHeadingsAndPages) {
    // Listed out of order on purpose: the lines must come by category number first and by citation
    // within a category, so "Brown v. Board" moves ahead of "Smith v. Jones" and the statute
    // follows both.
    const std::vector<taEntry> three = {ta("Smith v. Jones", 1), ta("Act of 1990", 2),
                                        ta("Brown v. Board", 1)};
    const std::vector<taEntry> two = {ta("Roe", 1), ta("Doe", 1)};
    const citationPageTable none;
    const citationPageTable roe = {{"Roe", pages({4, 2, 4})}};
    // The cases point at the lists above, which therefore have to outlive them. "\f" drops the
    // headings but keeps the grouping by category, so "Act of 1990" stays last although it sorts
    // first by text. "\c 2" keeps one category, "\c x" is no number and filters nothing, and "\n"
    // drops the pages. Roe's pages 4, 2, 4 print as "2, 4".
    const struct {
        const std::vector<taEntry>* entries;
        const citationPageTable* pages;
        const char* instr;
        std::vector<std::string> want;
    } cases[] = {
        {&three, &none, "TOA",
         {"toa heading|Cases|<>|", "table of authorities|Brown v. Board|<>|",
          "table of authorities|Smith v. Jones|<>|", "toa heading|Statutes|<>|",
          "table of authorities|Act of 1990|<>|"}},
        {&three, &none, R"(TOA \c 2)",
         {"toa heading|Statutes|<>|", "table of authorities|Act of 1990|<>|"}},
        {&three, &none, R"(TOA \c "3")", {}},
        {&three, &none, R"(toa \F \h)",
         {"table of authorities|Brown v. Board|<>|", "table of authorities|Smith v. Jones|<>|",
          "table of authorities|Act of 1990|<>|"}},
        {&three, &none, R"(TOA \c x \f)",
         {"table of authorities|Brown v. Board|<>|", "table of authorities|Smith v. Jones|<>|",
          "table of authorities|Act of 1990|<>|"}},
        {&two, &roe, "TOA \\f",
         {"table of authorities|Doe|<>|", "table of authorities|Roe|<>|2, 4"}},
        {&two, &roe, R"(TOA \e " -- " \l "; " \f)",
         {"table of authorities|Doe| -- |", "table of authorities|Roe| -- |2; 4"}},
        {&two, &roe, "TOA \\e \"\t\" \\f", {"table of authorities|Doe|<>|",
                                             "table of authorities|Roe|<>|2, 4"}},
        {&two, &roe, R"(TOA \n \f)", {"table of authorities|Doe|<>|", "table of authorities|Roe|<>|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(shown(toaLines(*c.entries, *c.pages, parseTOASwitches(c.instr))), c.want);
    }
    // Numbers without a category name get the heading "Category N". They sort as numbers: as text,
    // "17" would come before "9".
    EXPECT_EQ(shown(toaLines({ta("X", 17), ta("Y", 9), ta("Z", 0)}, none, {})),
              (std::vector<std::string>{"toa heading|Category 0|<>|", "table of authorities|Z|<>|",
                                        "toa heading|Category 9|<>|", "table of authorities|Y|<>|",
                                        "toa heading|Category 17|<>|",
                                        "table of authorities|X|<>|"}));
    EXPECT_EQ(toaCategoryName(7), "Constitutional Provisions");
    // The short citation is read from "\s" alone; an instruction without that switch gives an
    // empty text, even when it has a long citation.
    EXPECT_EQ(taShortCitation(R"(TA \s "Roe" \c 1)"), "Roe");
    EXPECT_EQ(taShortCitation(R"(TA \l "Roe v. Wade")"), "");
}

// An empty argument stands for a part the source lacks, which EntryLayout uses to check how the
// remaining parts close up.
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
    // Authors and year form one sentence, then come title and publication details. The year takes
    // its brackets along, so without one "Lee." follows directly. A source with neither authors,
    // year nor title still gets the full stop of that first part, giving ". Acme." or, with
    // nothing at all, ".".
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

    // The expected order is that of the bytes, where capitals come before small letters: "A", "Z",
    // then "a". "Abe" and "abe" are two different sources.
    const std::map<std::string, model::BibSource> sources = {
        {"Zed", source({"Z"}, "", "")}, {"Abe", source({"A"}, "", "")},
        {"abe", source({"a"}, "", "")}};
    EXPECT_EQ(shown(bibliographyLines(sources)),
              (std::vector<std::string>{"bibliography|A.|<>|", "bibliography|Z.|<>|",
                                        "bibliography|a.|<>|"}));
}

// The field values: no value (the cached result stays) without entries or sources; the pages
// of XE and TA fields come from the pass before, under their instructions, and a citation by
// its short form counts for its authority.
TEST(GeneratedFields, ValuesNeedTheirListsAndTakeTheRecordedPages) {
    // None of the lists is set yet, so each table code in the loop must answer with no value.
    // "SEQ" has none either, as it builds no table.
    fieldVars fv;
    for (const char* code : {"INDEX", "TOA", "BIBLIOGRAPHY", "TOC"}) {
        EXPECT_EQ(generatedTableLines(code, code, fv), std::nullopt) << code;
    }
    EXPECT_EQ(generatedTableLines("SEQ", "SEQ Figure", fv), std::nullopt);
    fv.xeEntries = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"b", "a"});
    fv.taEntries = std::make_shared<const std::vector<taEntry>>(
        std::vector<taEntry>{ta("Roe v. Wade", 1, "Roe")});
    fv.bibliography = std::make_shared<const std::map<std::string, model::BibSource>>(
        std::map<std::string, model::BibSource>{{"t", source({"Ann"}, "", "")}});
    // The keys are whole instructions, blanks included. Both XE instructions name "a", so their
    // pages 2 and 1 are merged. The second TA gives just the short form "Roe", which leads to the
    // authority whose Short is "Roe" and adds page 7 to its page 3.
    fv.fieldPageLabels = std::make_shared<const fieldPageTable>(fieldPageTable{
        {R"( XE "a" )", pages({2})},
        {R"( XE "a" \b )", pages({1})},
        {R"( TA \l "Roe v. Wade" \s "Roe" \c 1 )", pages({3})},
        {R"( TA \s "Roe" )", pages({7})}});
    // Entry "b" has no recorded page, so its line ends after the text, without a separator.
    EXPECT_EQ(generatedTableText(*generatedTableLines("INDEX", "INDEX \\c 2", fv)), "a, 1, 2\nb");
    // The list exists but holds nothing in category 2. The result is then a value with empty text
    // and not a missing one, which the dereference relies on.
    EXPECT_EQ(generatedTableText(*generatedTableLines("TOA", "TOA \\c 2", fv)), "");
    // Pages aligned at the margin have no separator to print, so the plain text puts a tab in its
    // place.
    EXPECT_EQ(generatedTableText(*generatedTableLines("TOA", "TOA \\f", fv)), "Roe v. Wade\t3, 7");
    EXPECT_EQ(generatedTableText(*generatedTableLines("BIBLIOGRAPHY", "BIBLIOGRAPHY", fv)), "Ann.");
}

}  // namespace
}  // namespace tessaro::render
