// RTF, MHTML, quoted-printable and plain-text chunks, and how a payload's format is told.
#include <gtest/gtest.h>

#include "docx/import/altchunk.h"
#include "docx/import/import_fixture.h"
#include "docx/import/mhtml.h"
#include "docx/import/rtf.h"
#include "platform/base/strings.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using importtest::show;

// A destination word or \* skips its group up to the matching brace; outside every group there is
// nothing to skip. One blank after a control word belongs to the word, so of the two blanks after
// \b0 only the second is text. Paragraph, line and section breaks each give a line feed, but
// repeated ones and those at either end of the text are not kept.
TEST(StripRtf, KeepsTextAndDropsControlWordsAndDestinations) {
    struct Case {
        const char* rtf;
        const char* want;
    } cases[] = {
        {R"({\rtf1{\fonttbl{\f0 Arial;}}Hello\par World})", "Hello\nWorld"},
        {R"({\rtf1 A\tab B})", "A\tB"},
        // An ignorable destination is skipped whole: the reader knows none of them.
        {R"({\rtf1{\*\generator Riched20 10.0;}Body})", "Body"},
        {R"({\rtf1 A{\*\bkmkstart mark}B{\*\unknown{\nested x}y}C})", "ABC"},
        {R"(\*outside)", "outside"},  // outside every group it skips nothing
        {R"({\rtf1 \'zz!})", "!"},          // invalid digits: four characters consumed
        {R"(a\')", "a'"},                   // too short: the quote is text
        {R"(\\ \{ \})", "\\ { }"},
        {R"(a\-b\~c)", "ab~c"},
        {R"({\rtf1\par\par A\par\par B\line C\sect})", "A\nB\nC"},  // never two line feeds
        {"{\\rtf1 a\r\nb}", "ab"},  // source line breaks are dropped
        {R"({\rtf1{\info{\title T}}{\colortbl;\red0;}{\stylesheet{\s0 N;}}Body})", "Body"},
        // A destination inside a skipped group keeps the whole outer group skipped.
        {R"({\rtf1{\header H{\pict P}after}X})", "X"},
        {R"({\rtf1{\stylesheet{\s0 Normal;}{\*\cs10 Default;}{\s1 heading 1;}}Body})", "Body"},
        {R"(\fonttbl outside)", "outside"},  // depth 0 skips nothing
        {R"({\rtf1 \b bold\b0  plain})", "bold plain"},
        {"  {\\rtf1 x}  ", "x"},
        {"\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stripRTF(c.rtf), c.want) << c.rtf;
}

TEST(StripRtf, CharactersByNumberAndThroughTheCodePage) {
    struct Case {
        const char* rtf;
        const char* want;
    } cases[] = {
        {R"({\rtf1 \u8364?})", "\u20AC"},           // the fallback "?" is passed over
        {R"({\rtf1 caf\'e9})", "caf\u00E9"},        // code page 1252 without \ansicpg
        {R"({\rtf1\ansi\ansicpg1251 \'e9})", "\u0439"},
        {R"({\rtf1\ansicpg932 \'82\'a0\'82\'a2})", "\u3042\u3044"},  // double-byte pairs
        {R"({\rtf1\ansicpg99999 \'80})", "\u20AC"},  // a page without a converter: 1252
        {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},  // negative units, a surrogate pair
        {R"({\rtf1 \u55357?x})", "\uFFFDx"},      // a high surrogate alone
        {R"({\rtf1 \u8364\'80 euro})", "\u20AC euro"},  // a "\'hh" fallback
        {R"({\rtf1\uc2 \u8364\'80\'80x})", "\u20ACx"},  // two fallback characters
        {R"({\rtf1\uc0 \u8364?})", "\u20AC?"},           // none
        {R"({\rtf1\uc0{\uc2}\u8364?})", "\u20AC?"},     // \ucN holds in its group only
        {R"({\rtf1\uc2 \u8364\par x})", "\u20AC\nx"},  // a control word ends the fallback
        {R"({\rtf1 \u8364{x}})", "\u20ACx"},              // and so does a brace
        {R"({\rtf1{\fonttbl{\f0 Caf\'e9 \u8364?;}}Body})", "Body"},  // skipped text
    };
    for (const auto& c : cases) EXPECT_EQ(stripRTF(c.rtf), c.want) << c.rtf;
}

// Hex digits may be of either case, and a soft break is "=" before CR LF or LF, not before a bare
// CR. Any "=" without two hex digits or a line break after it stays as written.
TEST(QuotedPrintable, SoftBreaksAndHexBytes) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {"a=3Db", "a=b"},
        {"=3d=C3=A9", "=\xC3\xA9"},
        {"long =\r\nline", "long line"},
        {"long=\nline", "longline"},
        {"=\rx", "=\rx"},
        {"=ZZ=4", "=ZZ=4"},
        {"end=", "end="},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeQuotedPrintable(c.in), c.want) << c.in;
}

// A multipart/related type is enough without a MIME-Version header and may follow other headers;
// MIME-Version with text/html is not enough.
TEST(Mhtml, RecognisesMultipartPayloads) {
    struct Case {
        std::string payload;
        bool want;
    } cases[] = {
        {"MIME-Version: 1.0\nContent-Type: multipart/related; boundary=x", true},
        {"MIME-Version: 1.0\nContent-Type: text/html", false},
        {"Content-Type: multipart/related; boundary=x", true},
        {"Content-Type: multipart/mixed", false},
        {"X-Header: y\nContent-Type: multipart/related; boundary=x", true},
        {std::string(600, 'x') + "Content-Type: multipart/related", false},  // past 512 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(isMHTMLPayload(text::asciiLower(text::trimSpace(c.payload))), c.want)
            << c.payload;
}

TEST(Mhtml, FindsTheHtmlPartAndDecodesIt) {
    // A delimiter line is two hyphens and then the boundary, hence six hyphens for a boundary that
    // begins with four.
    const std::string qp =
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/related; boundary=\"----=_NextPart_01\"\r\n\r\n"
        "This is a multi-part message.\r\n\r\n"
        "------=_NextPart_01\r\n"
        "Content-Location: file:///C:/a.htm\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n"
        "<p class=3DMsoNormal>Hello =\r\nworld</p>\r\n\r\n"
        "------=_NextPart_01\r\n"
        "Content-Type: image/png\r\n\r\nPNG\r\n"
        "------=_NextPart_01--\r\n";
    // The soft break joins the two words, while both line breaks before the delimiter stay in the
    // result.
    EXPECT_EQ(extractMHTMLHTMLPart(qp), "<p class=MsoNormal>Hello world</p>\r\n\r\n");

    // The base64 text is split over two lines but must decode as one run, so the line break inside
    // it is passed over.
    const std::string b64 =
        "Content-Type: multipart/related; type=\"text/html\"; boundary=b1\n\n"
        "--b1\nContent-Type: text/html\nContent-Transfer-Encoding: base64\n\n"
        "PHA+SGk8\nL3A+\n--b1--\n";
    // The message's own header names text/html as the type of the whole: it is passed over.
    EXPECT_EQ(extractMHTMLHTMLPart(b64), "<p>Hi</p>");

    // No closing delimiter follows, so the part runs to the end of the payload. The semicolon is
    // not part of the boundary.
    const std::string plain =
        "Content-Type: multipart/related; boundary=b;\n\n--b\nContent-Type: TEXT/HTML\n\n<b>x</b>";
    EXPECT_EQ(extractMHTMLHTMLPart(plain), "<b>x</b>");

    // A missing or empty boundary gives no value, even with markup in the body, and so does a
    // message whose parts are not HTML.
    EXPECT_EQ(extractMHTMLHTMLPart("Content-Type: multipart/related\n\n<p>x</p>"), std::nullopt);
    EXPECT_EQ(extractMHTMLHTMLPart("Content-Type: multipart/related; boundary=\"\"\n"),
              std::nullopt);
    EXPECT_EQ(extractMHTMLHTMLPart("boundary=b\n\n--b\nContent-Type: image/png\n\nx\n--b--"),
              std::nullopt);
}

// Blanks are cut from both ends of a line while a tab inside it stays. The lone byte E9 is not
// valid UTF-8 and becomes U+FFFD.
TEST(FlatText, OneParagraphPerNonEmptyLine) {
    EXPECT_EQ(show(flatTextToParagraphs("Hello\r\n\r\n  World\t!  \n \n", {})),
              "{'Hello'}{'World\t!'}");
    EXPECT_EQ(show(flatTextToParagraphs(" \r\n\t", {})), "");
    EXPECT_EQ(show(flatTextToParagraphs("caf\xE9", {})), "{'caf\uFFFD'}");
}

// MHTML without an HTML part falls back to plain text, and an XML declaration alone does not make
// HTML. After a byte-order mark an html tag by itself is not recognised, but a paragraph tag
// further on is enough, and the mark then becomes a paragraph of its own.
TEST(ChunkPayload, FormatIsToldByContent) {
    RunProps defaults;
    // The size is left unset, so headings scale from 11 points: an h2 is 11 × 1.6 = 17.6.
    defaults.FontFamily = "Arial";
    struct Case {
        std::string what, payload, want;
    } cases[] = {
        {"rtf, blanks and upper case", "  {\\RTF1{\\fonttbl{\\f0 Arial;}}Hello\\par World}",
         "{'Hello'}{'World'}"},
        {"rtf hex byte", "{\\rtf1 caf\\'e9}", "{'caf\u00E9'}"},
        {"mhtml", "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=b\n\n"
                  "--b\nContent-Type: text/html\nContent-Transfer-Encoding: quoted-printable\n\n"
                  "<h2 class=3Dx>T</h2>\n--b--",
         "{Heading2 'T'+b@17.6}"},
        {"mhtml without an html part",
         "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=b\n\n--b\n"
         "Content-Type: text/plain\n\nx\n--b--",
         "{'MIME-Version: 1.0'}{'Content-Type: multipart/related; boundary=b'}{'--b'}"
         "{'Content-Type: text/plain'}{'x'}{'--b--'}"},
        {"xhtml", "<?xml version='1.0'?><html xmlns='http://www.w3.org/1999/xhtml'>"
                  "<body><b>x</b></body></html>",
         "{'x'+b}"},
        {"xml without html", "<?xml version='1.0'?><data>x</data>",
         "{'<?xml version='1.0'?><data>x</data>'}"},
        {"doctype", "<!DOCTYPE html>x", "{'x'}"},
        {"body", "<BODY>x", "{'x'}"},
        {"a marker anywhere", "before <ul><li>x</li></ul>",
         "{'before '}{L18/F-12 '• ' 'x'}"},
        {"byte-order mark", "\xEF\xBB\xBF<html>x", "{'\xEF\xBB\xBF<html>x'}"},
        {"byte-order mark with a marker", "\xEF\xBB\xBF<html><p>x</p>",
         "{'\xEF\xBB\xBF'}{'x'}"},
        {"plain text", "Hello\r\n\r\nWorld", "{'Hello'}{'World'}"},
        {"white space only", " \r\n ", ""},
    };
    for (const auto& c : cases) {
        Blocks blocks = importChunkPayload(c.payload, defaults);
        EXPECT_EQ(show(blocks, defaults), c.want) << c.what;
        // Every run starts from the given defaults.
        for (const auto& b : blocks) {
            if (auto* p = std::get_if<Paragraph>(b.get())) {
                // The expected texts name no font family, so it is checked on the runs themselves,
                // including the bullet the import adds to a list item.
                for (const model::Run& r : p->Runs) {
                    EXPECT_EQ(r.Props.FontFamily, "Arial") << c.what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessaro::docx
