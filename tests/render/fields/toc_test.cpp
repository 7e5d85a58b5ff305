// Tables of contents: the switch readers, the entry filter and the lines.
#include "render/fields/toc.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::render {
namespace {

tocEntry entry(int level, const std::string& text, const std::string& style = "",
               const std::string& bookmark = "", int page = 0) {
    tocEntry e;
    e.Level = level;
    e.Text = text;
    e.Style = style;
    e.Bookmark = bookmark;
    e.PageNum = page;
    return e;
}

tocEntry tc(int level, const std::string& text, const std::string& type = "") {
    tocEntry e = entry(level, text);
    e.Seq = type;
    return e;
}

std::vector<std::string> texts(const std::vector<tocEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(std::to_string(e.Level) + ":" + e.Text);
    return out;
}

TEST(Toc, SwitchParser) {
    const tocSwitches sw = parseTOCSwitches(
        R"( toc \o "1-3" \h \z \u \t "Heading 1,2, Appendix" \f X \n 2-3 \d ":" \p "- " )");
    EXPECT_EQ(sw.outlineFrom, 1);
    EXPECT_EQ(sw.outlineTo, 3);
    EXPECT_TRUE(sw.hyperlinks);
    EXPECT_TRUE(sw.keepUnlisted);
    EXPECT_TRUE(sw.styleList);
    EXPECT_EQ(sw.styleLevels, (std::map<std::string, int>{{"heading1", 2}, {"appendix", 1}}));
    EXPECT_EQ(sw.entryType, "X");
    EXPECT_FALSE(sw.noPageNumbers);
    EXPECT_EQ(sw.pagelessFrom, 2);
    EXPECT_EQ(sw.pagelessTo, 3);
    EXPECT_EQ(sw.separator, ":");
    EXPECT_EQ(sw.leader, "- ");

    // A switch letter consumes the word after it; a quoted argument keeps its backslash.
    const tocSwitches other = parseTOCSwitches(R"(TOC \b bookmark \O 2 \c "Fig\ure" \n)");
    EXPECT_EQ(other.outlineFrom, 2);
    EXPECT_EQ(other.outlineTo, 2);
    EXPECT_EQ(other.captionSeq, "Fig\\ure");
    EXPECT_TRUE(other.noPageNumbers);
    // An unclosed quote takes the rest; the last value of a repeated switch wins.
    const tocSwitches open = parseTOCSwitches(R"(TOC \o "1-2" \o 3 \d "unclosed \n)");
    EXPECT_EQ(open.outlineFrom, 3);
    EXPECT_EQ(open.separator, "unclosed \\n");
    EXPECT_FALSE(open.noPageNumbers);
}

TEST(Toc, LevelRangesAndStyleLists) {
    struct Case {
        const char* text;
        std::pair<int, int> want;
    };
    const Case cases[] = {
        {"1-3", {1, 3}}, {" 2 - 12 ", {2, 12}}, {"4", {4, 4}},  {"10", {0, 0}},
        {"-3", {1, 3}},  {"2-", {2, 9}},        {"3-1", {0, 0}}, {"x", {0, 0}},
        {"", {0, 0}},    {"0-2", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseLvlRange(c.text, 1, 9), c.want);
    }
    EXPECT_EQ(parseTOCStyleList("Appendix, Annex, 2"),
              (std::map<std::string, int>{{"appendix", 1}, {"annex", 2}}));
    EXPECT_EQ(parseTOCStyleList("A,12,B,,C,3,A,4"),
              (std::map<std::string, int>{{"a", 4}, {"12", 1}, {"b", 1}, {"c", 3}}));
    EXPECT_TRUE(parseTOCStyleList("").empty());
}

TEST(Toc, Filter) {
    // A paragraph listed only for its style, which a "\t" list gives by name.
    tocEntry styled = entry(0, "Styled", "Cust1");
    styled.StyleName = "My Custom";
    const std::vector<tocEntry> headings = {entry(1, "One", "Heading1"),
                                            entry(2, "Two", "Heading 2"),
                                            entry(3, "Three", "Heading3"),
                                            entry(1, "Appendix A", "Appendix"), styled};
    const std::vector<tocEntry> tcs = {tc(1, "Early TC"), tc(3, "Deep TC"), tc(2, "Typed", "x"),
                                       tc(2, "Other", "y")};
    struct Case {
        const char* instr;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        // No filter: headings first, then TC entries, whatever their places in the document.
        {"TOC",
         {"1:One", "2:Two", "3:Three", "1:Appendix A", "1:Early TC", "3:Deep TC", "2:Typed",
          "2:Other"}},
        {"TOC \\o \"1-2\"", {"1:One", "2:Two", "1:Appendix A", "1:Early TC", "2:Typed", "2:Other"}},
        {"TOC \\o \"x\"",
         {"1:One", "2:Two", "3:Three", "1:Appendix A", "1:Early TC", "3:Deep TC", "2:Typed",
          "2:Other"}},
        {"TOC \\t \"heading 2,1,Appendix,3\"", {"1:Two", "3:Appendix A"}},
        {"TOC \\t \"heading 2,1,Appendix,3\" \\u",
         {"1:One", "1:Two", "3:Three", "3:Appendix A", "1:Early TC", "3:Deep TC", "2:Typed",
          "2:Other"}},
        // A listed style whatever the range; the others by the range.
        {"TOC \\t \"Heading1,2\" \\o \"1-1\"", {"2:One", "1:Appendix A", "1:Early TC"}},
        {"TOC \\t \"My Custom,2\"", {"2:Styled"}},
        {"TOC \\t \"cust1,4\" \\o \"1-1\"", {"1:One", "1:Appendix A", "4:Styled", "1:Early TC"}},
        {"TOC \\f X",
         {"1:One", "2:Two", "3:Three", "1:Appendix A", "1:Early TC", "3:Deep TC", "2:Typed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(texts(filterTOCEntries(headings, tcs, parseTOCSwitches(c.instr))), c.want);
    }
}

// One line as "style|text|between|pages|anchor", where `between` is the separator, or the
// leader in angle brackets for pages right-aligned at the margin.
std::vector<std::string> shown(const std::optional<std::vector<generatedLine>>& lines) {
    std::vector<std::string> out;
    if (!lines) return out;
    for (const auto& l : *lines) {
        const std::string leader(model::xmlName(l.leader));
        out.push_back(l.style + "|" + l.number + l.text + "|" +
                      (l.separator.empty() ? "<" + leader + ">" : l.separator) + "|" + l.pages +
                      "|" + l.anchor);
    }
    return out;
}

TEST(Toc, LinesWithPagesLeadersAndSeparators) {
    fieldVars fv;
    fv.headings = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{
        entry(1, " Intro ", "Heading1", "_Toc1"), entry(2, "Scope\nwide", "Heading2", "_Toc2")});
    fv.bookmarkPages->insert({{"_Toc1", 3}, {"_Toc2", 4}});
    struct Case {
        const char* instr;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"TOC", {"toc 1|Intro|<>|3|", "toc 2|Scope wide|<>|4|"}},
        {"TOC \\n", {"toc 1|Intro|<>||", "toc 2|Scope wide|<>||"}},
        {"TOC \\n x", {"toc 1|Intro|<>||", "toc 2|Scope wide|<>||"}},
        {"TOC \\n 2-3", {"toc 1|Intro|<>|3|", "toc 2|Scope wide|<>||"}},
        {"TOC \\p .", {"toc 1|Intro|<dot>|3|", "toc 2|Scope wide|<dot>|4|"}},
        {"TOC \\p -", {"toc 1|Intro|<hyphen>|3|", "toc 2|Scope wide|<hyphen>|4|"}},
        {"TOC \\p _", {"toc 1|Intro|<underscore>|3|", "toc 2|Scope wide|<underscore>|4|"}},
        {"TOC \\p \"\xC2\xB7\"", {"toc 1|Intro|<middleDot>|3|", "toc 2|Scope wide|<middleDot>|4|"}},
        {"TOC \\p \" \"", {"toc 1|Intro|<none>|3|", "toc 2|Scope wide|<none>|4|"}},
        {"TOC \\p \"> \"", {"toc 1|Intro|> |3|", "toc 2|Scope wide|> |4|"}},
        {"TOC \\d \":\"", {"toc 1|Intro|:|3|", "toc 2|Scope wide|:|4|"}},
        {"TOC \\h \\z", {"toc 1|Intro|<>|3|_Toc1", "toc 2|Scope wide|<>|4|_Toc2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(shown(tocLines(c.instr, fv)), c.want);
    }
}

TEST(Toc, EntriesPagesCaptionsAndNoValue) {
    fieldVars fv;
    const model::Paragraph numbered;  // a heading drawn in the pass before, without a bookmark
    tocEntry drawn = entry(2, "Drawn", "Heading2");
    drawn.Source = &numbered;
    (*fv.headingMarks)[&numbered] = {"1.1\t", {7, "vii"}};
    fv.headings = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{
        entry(1, "Intro", "Heading1", "_Toc1"), entry(2, "Scope", "Heading2", "_Toc2"),
        entry(1, "Unmarked", "Heading1"), drawn});
    fv.tcEntries = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{tc(1, "TC")});
    fv.bookmarkPages->insert({{"_Toc1", 3}, {"fig", 5}});
    fv.seqCaptions = std::make_shared<const std::vector<seqCaption>>(std::vector<seqCaption>{
        {"Figure", "Figure 1: Cat", "fig"}, {"Table", "Table 1: Data", ""}});

    // A heading whose bookmark has no page, one neither bookmarked nor drawn before and a TC
    // entry show no page; a heading drawn in the pass before shows its number and that page.
    EXPECT_EQ(shown(tocLines("TOC \\o \"1-3\"", fv)),
              (std::vector<std::string>{"toc 1|Intro|<>|3|", "toc 2|Scope|<>||",
                                        "toc 1|Unmarked|<>||", "toc 2|1.1\tDrawn|<>|vii|",
                                        "toc 1|TC|<>||"}));
    // A table of figures lists the captions of its sequence (any letter case).
    EXPECT_EQ(shown(tocLines("TOC \\h \\z \\c \"figure\"", fv)),
              (std::vector<std::string>{"table of figures|Figure 1: Cat|<>|5|fig"}));
    EXPECT_EQ(tocLines("TOC \\c \"Equation\"", fv), std::nullopt);

    // Pages print as their sections number them where the pass before recorded that.
    fv.bookmarkPageLabels = std::make_shared<const std::map<std::string, std::string>>(
        std::map<std::string, std::string>{{"_Toc1", "iii"}});
    EXPECT_EQ(shown(tocLines("TOC \\o \"1-1\"", fv)).front(), "toc 1|Intro|<>|iii|");

    // Nothing to list: no value, the cached result stays.
    EXPECT_EQ(tocLines("TOC \\o \"4-5\"", fv), std::nullopt);
    EXPECT_EQ(tocLines("TOC", fieldVars{}), std::nullopt);
    fieldVars page = perPageFieldVars(fv, 1, 1, "", 0, "", "", 1, 1);  // a header's record
    EXPECT_EQ(tocLines("TOC", page), std::nullopt);
}

}  // namespace
}  // namespace tessaro::render
