#include "docx/import/html_builder.h"

#include <gtest/gtest.h>

#include "docx/import/import_fixture.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using importtest::show;

std::string build(const std::string& html, const RunProps& base = {}) {
    return show(parseHTMLAltChunk(html, base), base);
}

TEST(HtmlChunk, ParagraphsRunsAndFormatting) {
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"Hello <b>big</b> world", "{'Hello ' 'big'+b ' world'}"},
        {"<p>a</p><div>b</div><blockquote>c</blockquote><li>d</li>", "{'a'}{'b'}{'c'}{'d'}"},
        {"<p>two\n lines</p>", "{'two\n lines'}"},  // white space is kept as written
        {"<p>a\r\nb\rc\r</p>\r\n", "{'a\nb\nc\n'}"},  // line breaks as LF
        {"\n  <p>x</p>\n  ", "{'x'}"},  // white space outside a paragraph is dropped
        {"<p>x <i></i></p>", "{'x '}"},
        {"<b><i>x</b>y</i>z", "{'x'+b+i 'y'+b 'z'}"},  // a pop restores the latest push
        {"</b></span>x", "{'x'}"},                     // unmatched end tags pop nothing
        {"<u>u</u><s>s</s><strike>t</strike><del>d</del><em>e</em><strong>g</strong>",
         "{'u'+u 's'+s 't'+s 'd'+s 'e'+i 'g'+b}"},
        {"H<sub>2</sub>O x<sup>2</sup>", "{'H' '2'_sub 'O x' '2'^sup}"},
        {"<code>c</code><tt>t</tt><pre>p</pre>q", "{'c'+mono 't'+mono}{'p'+mono}{'q'}"},
        {"a<br>b<br/>", "{'a' BR 'b' BR}"},
        {"<br>", "{BR}"},
        {"<img alt='' src='p.png'> <img alt=Logo src=x> <img>",
         "{'[p.png]' ' ' '[Logo]' ' ' '[image]'}"},
        {"<a href='u'>x</a> y", "{'x'->u ' y'}"},  // the link run keeps its formatting
        {"<a href='u'><img src=i></a>", "{'[i]'}"},  // only text runs carry the link
        {"<p>a</p><hr><p>b</p>",
         "{'a'}{'\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014"
         "\u2014\u2014\u2014'}{'b'}"},
        {"<p>x &amp; y&nbsp;z</p>", "{'x & y z'}"},
        {"<html><head><title>T</title><style>p{color:red}</style></head><body><p>x</p></body></html>",
         "{'x'}"},  // the title, style sheets and scripts are not content
        {"<p>a<script>if (a<b) x()</script>b</p>", "{'a' 'b'}"},
        // Nothing inside them is content, tags included; a head ends at its end tag, at body
        // or at a tag that cannot stand in a head.
        {"<title>A<br/>B</title><p>x</p>", "{'x'}"},
        {"<title>A<br>B<p>C</p>D</title>x", "{'x'}"},
        {"<style><b>s</b></style><script><br><img src=i></script>x", "{'x'}"},
        {"<head><meta charset=utf-8><link rel=x><title>T<br>U</title></head>x", "{'x'}"},
        {"<head><title>T</title><p>in body</p>", "{'in body'}"},
        {"<head><title>T</title><body>b", "{'b'}"},
        {"<title/>x<br>y", "{'x' BR 'y'}"},
        {"", ""},
        {"   \n ", ""},
        {"<p></p><div> </div>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(build(c.html), c.want) << c.html;
}

TEST(HtmlChunk, SpanAndFontColoursAndInlineCss) {
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"<span style='color: #1a2b3c; font-weight: 700'>x</span>", "{'x'+b#1A2B3C}"},
        {"<font color='red'>x</font>", "{'x'#FF0000}"},
        {"<font color='#00ff00'>x</font>", "{'x'#00FF00}"},
        {"<font color='bogus'>x</font>", "{'x'}"},  // a colour not read changes nothing
        {"<span style='background:yellow;font-style:italic'>x</span>", "{'x'+ibg:FFFF00}"},
        {"<span style='background-color: #abc'>x</span>", "{'x'bg:AABBCC}"},
        {"<span style='text-decoration: underline line-through'>x</span>", "{'x'+u+s}"},
        {"<span style='FONT-WEIGHT: bold; ; junk; color:'>x</span>", "{'x'+b}"},
        {"<span style='font-weight: normal'><b>x</b></span>", "{'x'+b}"},
        {"<span color='#f00' style='color: blue'>x</span>y", "{'x'#0000FF 'y'}"},
        {"<span style='color: rgb(255,0,0)'>x</span>", "{'x'#FF0000}"},
        {"<font color='tan'>x</font>", "{'x'#D2B48C}"},
        // A colour CSS cannot read leaves the colour as it was.
        {"<span style='color: red'><span style='color: inherit'>x</span></span>", "{'x'#FF0000}"},
    };
    for (const auto& c : cases) EXPECT_EQ(build(c.html), c.want) << c.html;
}

TEST(HtmlChunk, ColourWords) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {"red", "FF0000"},    {" Grey ", "808080"}, {"gray", "808080"}, {"black", "000000"},
        {"green", "008000"},  {"white", "FFFFFF"},  {"yellow", "FFFF00"}, {"BLUE", "0000FF"},
        {"#a1c", "AA11CC"},   {"#1a2b3c", "1A2B3C"}, {"1a2b3c", "1A2B3C"},
        {"navy", "000080"},   {"Silver", "C0C0C0"},  {"orange", "FFA500"},
        // Every CSS colour name, read as a name before as hexadecimal digits.
        {"tan", "D2B48C"},    {"Chartreuse", "7FFF00"}, {"fab", "FFAABB"}, {"bed", "BBEEDD"},
        {"rebeccapurple", "663399"}, {"DarkSlateGrey", "2F4F4F"},
        // rgb() and rgba(): numbers, percentages, commas or spaces; the alpha is not applied.
        {"rgb(255,0,0)", "FF0000"}, {"RGB( 0 , 128 , 255 )", "0080FF"},
        {"rgb(100%, 50%, 0%)", "FF8000"}, {"rgba(0, 0, 255, 0.5)", "0000FF"},
        {"rgb(10 20 30 / 40%)", "0A141E"}, {"rgb(300, -5, 127.6)", "FF0080"},
        {"rgb(1, 2)", ""},    {"rgb(1, 2, x)", ""},  {"rgb(1, 2, 3", ""}, {"rgb(1,2,3,4,5)", ""},
        // Not colours at all.
        {"zzzzzz", ""},       {"#12345", ""},        {"inherit", ""},  {"transparent", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizeColorWord(c.in), c.want) << c.in;
}

TEST(HtmlChunk, HeadingsAreBoldAndScaledFromTheDefaultSize) {
    EXPECT_EQ(build("<h1>T</h1>"), "{Heading1 'T'+b@22}");  // 11 points when none is given
    RunProps twelve;
    twelve.FontSize = 12;
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"<h1>a</h1>", "{Heading1 'a'+b@24}"},
        {"<h2>a</h2>", "{Heading2 'a'+b@19.2}"},
        {"<h3>a</h3>", "{Heading3 'a'+b@16.8}"},
        {"<h4>a</h4>", "{Heading4 'a'+b@14.4}"},
        {"<h5>a</h5>", "{Heading5 'a'+b@13.2}"},
        {"<h6>a <i>b</i></h6>after", "{Heading6 'a '+b 'b'+b+i}{'after'}"},
    };
    for (const auto& c : cases) EXPECT_EQ(build(c.html, twelve), c.want) << c.html;
}

TEST(HtmlChunk, ListsNumberBulletAndIndent) {
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"<ol><li>a</li><li>b</li></ol>", "{L18/F-12 '1. ' 'a'}{L18/F-12 '2. ' 'b'}"},
        {"<ol><li>a<ul><li>x</li><li>y</li></ul></li><li>b</li></ol>",
         "{L18/F-12 '1. ' 'a'}{L36/F-12 '• ' 'x'}{L36/F-12 '• ' 'y'}{L18/F-12 '2. ' 'b'}"},
        // Every paragraph finished inside an ordered list takes a number.
        {"<ol><li><p>a</p><p>b</p></li></ol>", "{L18/F-12 '1. ' 'a'}{L18/F-12 '2. ' 'b'}"},
        {"<ul><li><b>x</b></li></ul>after", "{L18/F-12 '• ' 'x'+b}{'after'}"},
        // The marker keeps the default properties inside a heading.
        {"<ol><li><h2>T</h2></li></ol>", "{Heading2 L18/F-12 '1. ' 'T'+b@17.6}"},
        {"</ol></ul>x", "{'x'}"},
    };
    for (const auto& c : cases) EXPECT_EQ(build(c.html), c.want) << c.html;
}

TEST(HtmlChunk, Tables) {
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"<table><tr><td>a</td><td>b</td></tr></table>", "[({'a'})({'b'})]"},
        {"<p>x</p><table><tr><td>y</td></tr>", "{'x'}[({'y'})]"},  // closed at the end
        {"<table><tr><th>H</th></tr><tr><td>v</td></tr></table>t",
         "[({'H'+b})|({'v'})]{'t'}"},
        {"<table><tbody><tr><td><p>a</p><p>b</p></td></tr></tbody></table>",
         "[({'a'}{'b'})]"},
        // Omitted cell end tags close the cell at the next cell and at the row's end.
        {"<table><tr><td>a<td>b</tr><tr><td>c</table>", "[({'a'})({'b'})|({'c'})]"},
        {"<table><tr><td>a<tr><td>b</table>", "[({'a'})|({'b'})]"},
        // A nested table is a block of its cell.
        {"<table><tr><td>out<table><tr><td>in</td></tr></table>more</td></tr></table>",
         "[({'out'}[({'in'})]{'more'})]"},
        // Text outside every cell, and a rule inside the table, are dropped.
        {"<table>junk<tr><td>a</td></tr><hr></table>", "[({'a'})]"},
        {"<table><tr></tr></table>", "[]"},                    // a row without cells
        {"<table></table><table>x</table>", ""},               // no rows: no table
        {"<table><tr><td></td></tr></table>", "[()]"},         // an empty cell
        {"<td>a</td><tr>b</tr>", "{'a' 'b'}"},                 // no table open
        {"<th>a</th>b", "{'a'+b 'b'}"},
    };
    for (const auto& c : cases) EXPECT_EQ(build(c.html), c.want) << c.html;
}

TEST(HtmlChunk, BlockAndCellColours) {
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"<p style='color:red'>a</p>b", "{'a'#FF0000}{'b'}"},
        {"<p color='#00f'>a <b>b</b></p>", "{'a '#0000FF 'b'+b#0000FF}"},
        {"<p style='color:red'>a<p>b", "{'a'#FF0000}{'b'}"},  // a new p ends the open one
        {"<div style='color:red'><p>a</p><p style='color:blue'>b</p>c</div>d",
         "{'a'#FF0000}{'b'#0000FF}{'c'#FF0000}{'d'}"},
        {"<h2 style='color:#00f'>T</h2>x", "{Heading2 'T'+b@17.6#0000FF}{'x'}"},
        {"<ul><li style='color:red'>a<li>b</ul>", "{L18/F-12 '• ' 'a'#FF0000}{L18/F-12 '• ' 'b'}"},
        {"<p>a<b>b</p>c", "{'a' 'b'+b}{'c'+b}"},  // a block without colour or CSS opens nothing
        {"<table><tr><td style='color:red; background-color:#ff0'>a</td><td>b</td></tr></table>c",
         "[(bg:FFFF00 {'a'#FF0000})({'b'})]{'c'}"},
        {"<table><tr bgcolor=silver><td>a<td bgcolor='#f00'>b</tr><tr><td>c</table>",
         "[(bg:C0C0C0 {'a'})(bg:FF0000 {'b'})|({'c'})]"},
        {"<table><tr><th style='color:red'>H<td>v</table>", "[({'H'+b#FF0000})({'v'})]"},
        {"<table><tr><td style='color:red'>a<table><tr><td>b</td></tr></table>c</td></tr>"
         "</table>d",
         "[({'a'#FF0000}[({'b'#FF0000})]{'c'#FF0000})]{'d'}"},
        {"<td style='color:red'>a</td>b", "{'a'#FF0000 'b'}"},  // no table open
    };
    for (const auto& c : cases) EXPECT_EQ(build(c.html), c.want) << c.html;
}

// Tables nest up to the cap; deeper table tags only end paragraphs, whose text stays in the
// deepest cell.
TEST(HtmlChunk, TableNestingIsCapped) {
    const int levels = limits::kMaxTableNesting + 5;
    std::string html;
    for (int i = 0; i < levels; ++i) html += "<table><tr><td>" + std::to_string(i);
    Blocks blocks = parseHTMLAltChunk(html, {});
    int depth = 0;
    const Blocks* cur = &blocks;
    std::string deepest;
    while (true) {
        const Table* table = nullptr;
        for (const auto& b : *cur)
            if (auto* t = std::get_if<Table>(b.get())) table = t;
        if (!table) break;
        ++depth;
        cur = &table->Rows.at(0)->Cells.at(0)->Blocks;
    }
    EXPECT_EQ(depth, limits::kMaxTableNesting);
    EXPECT_EQ(importtest::show(*cur), "{'63'}{'64'}{'65'}{'66'}{'67'}{'68'}");
}

// Formatting, styled blocks and lists nest up to the cap; deeper ones add no level, and the
// formatting is put back when the element at the cap ends.
TEST(HtmlChunk, FormattingNestingIsCapped) {
    const std::size_t deep = limits::kMaxHtmlNesting + 3;
    std::string bold;
    for (std::size_t i = 0; i < deep; ++i) bold += "<b>";
    bold += "x";
    for (std::size_t i = 0; i < deep; ++i) bold += "</b>";
    EXPECT_EQ(build(bold + "y"), "{'x'+b 'y'}");

    std::string lists;
    for (std::size_t i = 0; i < deep; ++i) lists += "<ul>";
    lists += "<li>x</li>";
    for (std::size_t i = 0; i < deep; ++i) lists += "</ul>";
    const Blocks blocks = parseHTMLAltChunk(lists + "<p>after</p>", {});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(std::get<Paragraph>(*blocks[0]).IndentLeftPt, 18.0 * limits::kMaxHtmlNesting);
    EXPECT_EQ(std::get<Paragraph>(*blocks[1]).IndentLeftPt, 0);

    std::string divs;
    for (std::size_t i = 0; i < deep; ++i) divs += "<div style='color:red'>";
    divs += "x";
    for (std::size_t i = 0; i < deep; ++i) divs += "</div>";
    EXPECT_EQ(build(divs + "y"), "{'x'#FF0000}{'y'}");
}

TEST(HtmlChunk, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(build("<p>caf\xE9 \xC3\xA9</p>"), "{'caf\uFFFD \u00E9'}");
}

}  // namespace
}  // namespace tessaro::docx
