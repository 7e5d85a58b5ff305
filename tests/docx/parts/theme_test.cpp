/*
 * Checks how theme parts end up in the document's flat colour and font maps. The first test parses
 * a full theme plus an override part and compares whole maps, so a stray entry fails just as a
 * missing one does. The second cuts a theme short and expects the colour read before the break to
 * survive.
 */
#include <gtest/gtest.h>

#include "docx/story_fixture.h"

namespace tessaro::docx {
namespace {

using namespace storytest;

std::string theme(const std::string& content) {
    return "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "name=\"t\"><a:themeElements>" + content + "</a:themeElements></a:theme>";
}

// Mixes ordinary slots with edge cases: values left out, slots holding two colours, and fonts
// placed outside majorFont and minorFont.
const char* const kMainTheme =
    "<a:clrScheme name=\"Office\">"
    "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
    "<a:lt1><a:sysClr val=\"window\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"44546a\"/></a:dk2>"
    "<a:lt2><a:srgbClr/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4472C4\"><a:lumMod val=\"75000\"/></a:srgbClr></a:accent1>"
    "<a:accent2><a:schemeClr val=\"accent1\"/></a:accent2>"
    "<a:accent3><a:srgbClr val=\"111111\"/><a:prstClr val=\"red\"/></a:accent3>"
    "<a:hlink><a:srgbClr val=\"0563C1\"/><a:sysClr val=\"x\" lastClr=\"222222\"/></a:hlink>"
    "</a:clrScheme>"
    "<a:fontScheme name=\"Office\">"
    "<a:latin typeface=\"Early\"/>"
    "<a:majorFont><a:latin typeface=\"Calibri Light\"/><a:ea typeface=\"\"/>"
    "<a:cs typeface=\"Times\"/><a:font script=\"Jpan\" typeface=\"Gothic\"/>"
    "<a:font script=\"Hang\"/></a:majorFont>"
    "<a:minorFont><a:latin/></a:minorFont>"
    "<a:font script=\"Arab\" typeface=\"After\"/>"
    "</a:fontScheme>";

TEST(Theme, ColoursBySlotAndFontsByRole) {
    auto doc = parseDocx(
        test::DocxBuilder::withBody("")
            .part("word/theme/theme1.xml",
                  theme(std::string(kMainTheme) +
                        "<a:custClrLst><a:custClr name=\"Brand\"><a:srgbClr val=\"FF00FF\"/>"
                        "</a:custClr><a:custClr><a:srgbClr val=\"123456\"/></a:custClr>"
                        "<a:custClr name=\"Gone\"><a:srgbClr val=\"1\"/><a:srgbClr/>"
                        "</a:custClr></a:custClrLst>"))
            .part("word/theme/themeOverride1.xml",
                  "<a:themeOverride xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
                  "main\"><a:clrScheme name=\"o\"><a:accent1><a:srgbClr val=\"FF0000\"/>"
                  "</a:accent1></a:clrScheme></a:themeOverride>"));
    // lt1 has no lastClr and accent2 only refers to another slot, so neither gets an entry, while
    // lt2 is kept empty. The override part replaces accent1. In hlink the later sysClr wins, but
    // the prstClr in accent3 changes nothing. A custom colour needs a name, and "Gone", whose last
    // srgbClr has no value, is left out.
    const std::map<std::string, std::string> wantColors = {
        {"accent1", "FF0000"}, {"accent3", "111111"}, {"custom:Brand", "FF00FF"},
        {"dk1", "000000"},     {"dk2", "44546a"},     {"hlink", "222222"},
        {"lt2", ""},
    };
    EXPECT_EQ(doc->Theme.Colors, wantColors);
    // "Early" comes before either role and is dropped, yet "After" follows minorFont and still
    // counts as minor. Hang has no typeface and so no entry.
    const std::map<std::string, std::string> wantFonts = {
        {"majorAscii", "Calibri Light"}, {"majorHAnsi", "Calibri Light"},
        {"majorEastAsia", ""},           {"majorBidi", "Times"},
        {"majorCS", "Times"},            {"majorScript:Jpan", "Gothic"},
        {"minorAscii", ""},              {"minorHAnsi", ""},
        {"minorScript:Arab", "After"},
    };
    EXPECT_EQ(doc->Theme.Fonts, wantFonts);
}

TEST(Theme, BrokenThemeKeepsWhatWasReadAndDoesNotStopTheParse) {
    std::string broken = theme("<a:clrScheme name=\"x\"><a:dk1><a:srgbClr val=\"ABCDEF\"/>"
                               "</a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/>");
    // The closing tags take 28 characters, so cutting 20 leaves "</a:them" and the text ends
    // inside a tag.
    broken.resize(broken.size() - 20);
    auto doc = parseDocx(test::DocxBuilder::withBody("").part("word/theme/theme1.xml", broken));
    EXPECT_EQ(doc->Theme.Colors.at("dk1"), "ABCDEF");
}

}  // namespace
}  // namespace tessaro::docx
