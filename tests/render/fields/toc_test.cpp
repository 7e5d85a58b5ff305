// Tables of contents: the switch readers, the entry filter and the line layout.
#include "render/fields/toc.h"

#include <gtest/gtest.h>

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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (const char c : text) {
        if (c == '\n') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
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
    const std::vector<tocEntry> headings = {entry(1, "One", "Heading1"),
                                            entry(2, "Two", "Heading 2"),
                                            entry(3, "Three", "Heading3"),
                                            entry(1, "Appendix A", "Appendix")};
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
        {"TOC \\t \"Heading1,2\" \\o \"1-1\"", {}},  // listed at 2, outside the range
        {"TOC \\f X",
         {"1:One", "2:Two", "3:Three", "1:Appendix A", "1:Early TC", "3:Deep TC", "2:Typed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(texts(filterTOCEntries(headings, tcs, parseTOCSwitches(c.instr))), c.want);
    }
}

TEST(Toc, Lines) {
    const std::string dots52(52, '.');
    const std::string dots50(50, '.');
    const std::vector<tocEntry> two = {entry(1, " Intro ", "", "", 3), entry(2, "Scope", "", "", 4)};
    const std::string plain = formatTOCWithSwitches(two, {});
    EXPECT_EQ(lines(plain), (std::vector<std::string>{"Intro " + dots52 + " 3",
                                                      "  Scope " + dots50 + " 4"}));
    for (const auto& line : lines(plain)) EXPECT_EQ(line.size(), 60u);

    struct Case {
        const char* instr;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"TOC \\n", {"Intro", "  Scope"}},
        {"TOC \\n x", {"Intro", "  Scope"}},
        {"TOC \\n 2-3", {"Intro " + dots52 + " 3", "  Scope"}},
        {"TOC \\p -", {"Intro " + std::string(52, '-') + " 3", "  Scope " + std::string(50, '-') + " 4"}},
        {"TOC \\p \"\xC2\xB7\"", {"Intro " + dots52 + " 3", "  Scope " + dots50 + " 4"}},
        {"TOC \\d \":\"", {"Intro:3", "  Scope:4"}},
        {"TOC \\h \\z", {"Intro " + dots52 + " 3", "  Scope " + dots50 + " 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(lines(formatTOCWithSwitches(two, parseTOCSwitches(c.instr))), c.want);
    }

    // A text too long for the leader; an entry without a page.
    const std::string text55(55, 'a');
    EXPECT_EQ(formatTOCWithSwitches({entry(1, text55, "", "", 12), entry(1, "No page")}, {}),
              text55 + " 12\nNo page");
    const std::string text54(54, 'a');
    EXPECT_EQ(formatTOCWithSwitches({entry(1, text54, "", "", 12)}, {}), text54 + " .. 12");
}

TEST(Toc, FieldValueWithPagesCaptionsAndLinks) {
    fieldVars fv;
    fv.headings = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{
        entry(1, "Intro", "Heading1", "_Toc1"), entry(2, "Scope", "Heading2", "_Toc2"),
        entry(1, "Unmarked", "Heading1")});
    fv.tcEntries = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{tc(1, "TC")});
    fv.bookmarkPages->insert({{"_Toc1", 3}, {"fig", 5}});
    fv.seqCaptions = std::make_shared<const std::vector<seqCaption>>(std::vector<seqCaption>{
        {"Figure", "Figure 1: Cat", "fig"}, {"Table", "Table 1: Data", ""}});

    const auto value = tocFieldValue("TOC \\o \"1-3\" \\h", fv);
    ASSERT_TRUE(value);
    EXPECT_EQ(lines(*value), (std::vector<std::string>{"Intro " + std::string(52, '.') + " 3",
                                                       "  Scope", "Unmarked", "TC"}));
    EXPECT_EQ(tocLineAnchors("TOC \\o \"1-3\" \\h", fv),
              (std::vector<std::string>{"_Toc1", "_Toc2", "", ""}));
    EXPECT_TRUE(tocLineAnchors("TOC \\o \"1-3\"", fv).empty());

    // A table of figures lists the captions of its sequence (any letter case).
    EXPECT_EQ(tocFieldValue("TOC \\h \\z \\c \"figure\"", fv),
              "Figure 1: Cat " + std::string(44, '.') + " 5");
    EXPECT_EQ(tocFieldValue("TOC \\c \"Equation\"", fv), std::nullopt);

    // Pages print as their sections number them where the pass before recorded that.
    fv.bookmarkPageLabels = std::make_shared<const std::map<std::string, std::string>>(
        std::map<std::string, std::string>{{"_Toc1", "iii"}});
    EXPECT_EQ(lines(*tocFieldValue("TOC \\o \"1-1\"", fv)).front(),
              "Intro " + std::string(50, '.') + " iii");

    // Nothing to list: no value, the cached result stays.
    EXPECT_EQ(tocFieldValue("TOC \\o \"4-5\"", fv), std::nullopt);
    EXPECT_EQ(tocFieldValue("TOC", fieldVars{}), std::nullopt);
    fieldVars page = perPageFieldVars(fv, 1, 1, "", 0, "", "", 1, 1);  // a header's record
    EXPECT_EQ(tocFieldValue("TOC", page), std::nullopt);
}

}  // namespace
}  // namespace tessaro::render
