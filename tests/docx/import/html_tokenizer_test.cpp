#include "docx/import/html_tokenizer.h"

#include <gtest/gtest.h>

#include "docx/import/html_entities.h"

namespace tessaro::docx {
namespace {

// Every token of `html`, space-separated: text as 'text', start tags as <name a=v ...>, end
// tags as </name>, self-closing tags as <name .../>.
std::string tokens(std::string_view html) {
    htmlTokenizer t(html);
    htmlToken tok;
    std::string out;
    while (t.next(tok)) {
        if (!out.empty()) out += ' ';
        switch (tok.kind) {
        case htmlTokenKind::Text:
            out += "'" + std::string(tok.text) + "'";
            break;
        case htmlTokenKind::EndTag:
            out += "</" + tok.name + ">";
            break;
        case htmlTokenKind::StartTag:
        case htmlTokenKind::SelfClosingTag:
            out += "<" + tok.name;
            for (const auto& [k, v] : tok.attrs) out += " " + k + "=" + v;
            out += tok.kind == htmlTokenKind::SelfClosingTag ? "/>" : ">";
            break;
        }
    }
    return out;
}

TEST(HtmlTokenizer, CutsTextAndTags) {
    struct Case {
        const char* html;
        const char* want;
    } cases[] = {
        {"a<b>c</b>", "'a' <b> 'c' </b>"},
        {"<!-- x > y -->t", "'t'"},  // the comment ends at "-->", not at the first ">"
        {"<!-- never closed", ""},
        {"<!DOCTYPE html><P CLASS=x>", "<p class=x>"},
        {"<?xml version='1.0'?><html>", "<html>"},
        {"<br><br/><img src=a.png><p/><hr >", "<br/> <br/> <img src=a.png/> <p/> <hr/>"},
        {"x < y", "'x '"},  // an unterminated tag ends the input; " y" is lost
        {"</TD >", "</td>"},
        {"</a b>", "</a>"},
        {"<>a", "'a'"},
        {"< p>", "< p>"},  // a body that starts with white space is all name
        {"<a href='u v' hidden>", "<a hidden= href=u v>"},
        // "y" ends bare at its space; "= 2" is then an attribute without a name
        {"<a href=\"u v\" x=1 y = 2>", "<a =2 href=u v x=1 y=>"},
        {"<a href='unclosed x=1>", "<a href=unclosed x=1>"},
        {"<p A=1 a=2>", "<p a=2>"},  // names are lower-cased; the later one wins
        {"<p\tid=x\r\nclass=\"c\">", "<p class=c id=x>"},
        {"<script>if (a<b) x()</SCRIPT>z", "<script> 'if (a<b) x()' </script> 'z'"},
        {"<style>p<q{}</style>", "<style> 'p<q{}' </style>"},
        {"<style>unclosed <b>", "<style> 'unclosed <b>'"},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens(c.html), c.want) << c.html;
}

TEST(HtmlTokenizer, AttributeText) {
    htmlAttrs attrs;
    parseHTMLAttrs("  bare  k=v  q='a b'  e= x  last", attrs);
    EXPECT_EQ(attrs, (htmlAttrs{{"bare", ""}, {"k", "v"}, {"q", "a b"}, {"e", "x"},
                                {"last", ""}}));
}

TEST(HtmlEntities, NamedAndNumericReferences) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {"plain", "plain"},
        {"&amp;lt;", "&lt;"},  // one pass only
        {"&AMP;", "&AMP;"},    // names are case-sensitive
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#0;", "&#0;"},
        {"&#-5;&#x;&#12a;", "&#-5;&#x;&#12a;"},
        {"&#xD800;", "\uFFFD"},       // a surrogate is no character
        {"&#x110000;", "\uFFFD"},     // beyond Unicode
        {"&#4294967297;&#x80000000;", "&#4294967297;&#x80000000;"},  // beyond 31 bits
        {"a&nbsp;b", "a b"},          // an ordinary space
        {"&copy;&reg;&trade;&hellip;", "\u00A9\u00AE\u2122\u2026"},
        {"&ndash;&mdash;&lsquo;&rsquo;&ldquo;&rdquo;", "\u2013\u2014\u2018\u2019\u201C\u201D"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"G&ouml;teborg &aring; &Auml;&szlig;", "G\u00F6teborg \u00E5 \u00C4\u00DF"},  // HTML 4
        {"&euro;&alpha;&Omega;&rarr;&hearts;", "\u20AC\u03B1\u03A9\u2192\u2665"},
        {"&verylongname12;", "&verylongname12;"},
        {"&toolongname&amp;", "&toolongname&"},  // no ";" within reach: "&" is plain text
        {"&abcdefghijk;", "&abcdefghijk;"},  // 11 bytes of name: looked up, unknown
        {"a & b; c", "a & b; c"},
        {"&&amp;", "&&amp;"},  // the first ";" after the first "&" closes "&&amp"
        {"tail &", "tail &"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeHTMLEntities(c.in), c.want) << c.in;
}

}  // namespace
}  // namespace tessaro::docx
