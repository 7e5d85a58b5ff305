// What field codes evaluate to: the code table, page numbers, SEQ, IF and COMPARE, merge
// fields and conditions, EQ, SYMBOL and user initials.
#include "render/fields/field_codes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/limits.h"
#include "render/fields/eq_symbol.h"
#include "render/fields/field_args.h"
#include "render/fields/seq_if_merge.h"

namespace tessaro::render {
namespace {

// Evaluates `instr` as field flattening does.
std::optional<std::string> eval(const std::string& instr, const fieldVars& fv) {
    const auto [code, arg] = fieldCodeAndArgs(instr);
    return lookupFieldValueFull(code, arg, instr, fv);
}

fieldVars pageRecord(std::int64_t page, const std::string& fmt = "") {
    return perPageFieldVars(fieldVars{}, page, 9, fmt, 0, "", "", 3, 2);
}

TEST(FieldCodes, DocumentValuesAndFallbacks) {
    model::Document doc;
    doc.RawByteSize = 1234;
    fieldVars fv;
    fv.author = "ann marie smith";
    fv.title = "Report";
    fv.filename = "r.docx";
    fv.filenameFull = "/tmp/r.docx";
    fv.totalMinutes = 125;
    fv.doc = &doc;
    fv.bookmarks = std::make_shared<const TextMap>(TextMap{{"bm", "Marked"}, {"empty", ""}});
    fv.docVars = std::make_shared<const TextMap>(TextMap{{"v", "vee"}});
    fv.glossary = std::make_shared<const TextMap>(TextMap{{"Sig", ""}});
    struct Case {
        const char* instr;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"author", "ann marie smith"},
        {"TITLE", "Report"},
        {"SUBJECT", std::nullopt},
        {"USERINITIALS", "AMS"},
        {"FILENAME", "r.docx"},
        {"FILENAME \\p", "/tmp/r.docx"},
        {"FILESIZE", "1234"},
        {"REVNUM", "1"},
        {"EDITTIME", "2h 5m"},
        {"REF bm", "Marked"},
        {"REF empty", std::nullopt},
        {"REF missing \\h", std::nullopt},
        {"REF bm \\p", "above"},  // the body has no page
        {"DOCVARIABLE v", "vee"},
        {"AUTOTEXT \"Sig\"", ""},  // an entry that exists, even empty
        {"QUOTE \"Hello world\"", "Hello world"},
        {"DISPLAYBARCODE", "[barcode]"},
        {"DISPLAYBARCODE \"12 34\" QR", "[barcode: 12]"},  // the first argument is one word
        {"PAGE", std::nullopt},                            // the body keeps its cached page numbers
        {"NUMPAGES", std::nullopt},
        {"FILLIN \"Name?\"", std::nullopt},
        {"HYPERLINK \"http://x\"", std::nullopt},
        {"FORMCHECKBOX", "☐"},
        {"PRINT 27", ""},
        {"UNKNOWNCODE", std::nullopt},
        {"=SUM(ABOVE)", "0"},  // outside a table the list is empty
        {"=A1", std::nullopt},  // a reference needs a table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(eval(c.instr, fv), c.want);
    }
    fv.totalMinutes = 45;
    EXPECT_EQ(eval("EDITTIME", fv), "45m");
    fv.totalMinutes = 0;
    EXPECT_EQ(eval("EDITTIME", fv), std::nullopt);
}

TEST(FieldCodes, PageNumbersInAPageRecord) {
    EXPECT_EQ(eval("page", pageRecord(28, "upperLetter")), "AB");
    EXPECT_EQ(eval("PAGE", pageRecord(4, "lowerRoman")), "iv");
    EXPECT_EQ(eval("NUMPAGES", pageRecord(4)), "9");
    EXPECT_EQ(eval("SECTIONPAGES", pageRecord(4)), "3");
    EXPECT_EQ(eval("SECTION", pageRecord(4)), "2");
    auto chapter = perPageFieldVars(fieldVars{}, 5, 9, "", 1, "emDash", "2", 3, 1);
    EXPECT_EQ(eval("PAGE", chapter), "2—5");
    // A start value near the int64 limit prints as it is.
    EXPECT_EQ(eval("PAGE", pageRecord(INT64_MAX)), "9223372036854775807");
}

// The codes that print numbers, dates and paragraph texts through their switches.
TEST(FieldCodes, SwitchesOfTheCodes) {
    using namespace std::chrono;
    fieldVars fv = pageRecord(1234);
    fv.decimalSymbol = ",";
    fv.listSeparator = ";";
    fv.createDate = DateTime{sys_days{year{2024} / 3 / 5} + hours{9} + minutes{4}, 0};
    fv.totalMinutes = 90;
    fv.numWords = 1500;
    fv.docProperties = std::make_shared<const TextMap>(
        TextMap{{"Amount", "USD 1,234.5"}, {"Due", "2024-12-25"}});
    fv.styleParagraphs = std::make_shared<const std::map<std::string, std::vector<std::string>>>(
        std::map<std::string, std::vector<std::string>>{{"Heading1", {"1 Intro", "2 Scope"}}});
    struct Case {
        const char* instr;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"PAGE \\# #,##0", "1;234"},  // the document's separators
        {"CREATEDATE \\@ \"dddd d MMMM yyyy, h:mm am/pm\"", "Tuesday 5 March 2024, 9:04 am"},
        {"CREATEDATE", "2024-03-05"},
        {"EDITTIME \\# 0.0", "90.0"},
        {"NUMWORDS \\# #,##0", "1,500"},
        {"DOCPROPERTY Amount \\# #,##0.00", "1;234,50"},
        {"DOCPROPERTY Due \\@ \"d/M/yy\"", "25/12/24"},
        {"DOCPROPERTY Due", "2024-12-25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(eval(c.instr, fv), c.want);
    }
    // STYLEREF reads the body's record (a page's record holds no paragraph texts).
    fieldVars body;
    body.styleParagraphs = fv.styleParagraphs;
    EXPECT_EQ(eval("STYLEREF Heading1 \\t", body), "Intro");
    EXPECT_EQ(eval("STYLEREF Heading1 \\l \\n", body), "2");
    EXPECT_EQ(eval("STYLEREF Heading1", perPageFieldVars(body, 1, 1, "", 0, "", "", 1, 1)),
              std::nullopt);
}

TEST(FieldCodes, PageReferencesAndRelativePosition) {
    auto fv = pageRecord(3);
    *fv.bookmarkPages = {{"early", 2}, {"same", 3}, {"late", 5}, {"zero", 0}};
    EXPECT_EQ(eval("PAGEREF late \\h", fv), "5");
    EXPECT_EQ(eval("PAGEREF zero", fv), std::nullopt);
    EXPECT_EQ(eval("PAGEREF unknown", fv), std::nullopt);
    EXPECT_EQ(eval("REF early \\p", fv), "above");
    EXPECT_EQ(eval("REF same \\p", fv), "below");
    EXPECT_EQ(eval("REF late \\p", fv), "below");
    EXPECT_EQ(eval("REF unknown \\p", fv), "above");
}

TEST(FieldCodes, SequencesCount) {
    fieldVars fv;
    EXPECT_EQ(eval("SEQ Figure \\c", fv), "1");
    EXPECT_EQ(eval("SEQ Figure", fv), "1");
    EXPECT_EQ(eval("SEQ Figure \\* ARABIC", fv), "2");
    EXPECT_EQ(eval("SEQ figure", fv), "1");  // names keep their letter case
    EXPECT_EQ(eval("SEQ Figure \\h", fv), "");
    EXPECT_EQ(eval("SEQ Figure \\c", fv), "3");
    EXPECT_EQ(eval("SEQ Figure \\r 5", fv), "5");
    EXPECT_EQ(eval("SEQ Figure", fv), "6");
    EXPECT_EQ(eval("SEQ \\n", fv), std::nullopt);  // no name
    // Counters saturate instead of overflowing.
    EXPECT_EQ(eval("SEQ Big \\r 9223372036854775807", fv), "9223372036854775807");
    EXPECT_EQ(eval("SEQ Big", fv), "9223372036854775807");
    EXPECT_EQ(eval("SEQ Big \\r 99999999999999999999", fv), "9223372036854775807");  // no reset
}

TEST(FieldCodes, AutoNumAndListNum) {
    fieldVars body;
    EXPECT_EQ(eval("AUTONUM", body), "1");
    EXPECT_EQ(eval("AUTONUMLGL", body), "2");
    EXPECT_EQ(eval("LISTNUM", body), "1)");
    EXPECT_EQ(eval("LISTNUM", body), "2)");
    EXPECT_EQ(eval("LISTNUM Other \\s 4", body), "4)");
    EXPECT_EQ(eval("LISTNUM Other", body), "5)");
    // A page's record holds no such counters: each evaluation starts afresh.
    const auto page = pageRecord(2);
    EXPECT_EQ(eval("AUTONUM", page), "1");
    EXPECT_EQ(eval("AUTONUM", page), "1");
    EXPECT_EQ(eval("LISTNUM", page), "1)");
}

TEST(FieldCodes, Comparisons) {
    struct Case {
        const char* instr;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"IF 10 > 9.5 \"yes\" \"no\"", "yes"},   // numbers
        {"IF abc < ABD \"yes\" \"no\"", "yes"},  // lower-cased text
        {"IF a == a \"yes\" \"no\"", "no"},      // unknown operator
        {"IF \"x y\" <> \"x y\" \"yes\" \"no\"", "no"},
        {"if 1 != 2 one two \\* Upper", "one"},
        {"IF 1 = 1 \"yes\" \"\"", std::nullopt},  // an empty text is no token
        {"IF 1 = 1 \"yes\"", std::nullopt},
        {"COMPARE 3 >= 3", "1"},
        {"COMPARE Apple = Pear", "0"},
        {"COMPARE 3 >=", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(eval(c.instr, fieldVars{}), c.want);
    }
}

TEST(FieldCodes, MergeFieldsAndRecords) {
    fieldVars fv;
    fv.mergeRecords = std::make_shared<const std::vector<TextMap>>(std::vector<TextMap>{
        {{"Name", "Ann"}, {"City", ""}}, {{"name", "Bob"}, {"NAME", "Bo"}, {"City", "Oslo"}}});
    EXPECT_EQ(eval("MERGEFIELD Name \\b \"Dear \" \\f \",\"", fv), "Dear Ann,");
    EXPECT_EQ(eval("MERGEFIELD City \\b \"in \"", fv), "in ");  // affixes even when empty
    EXPECT_EQ(eval("MERGEFIELD Missing", fv), std::nullopt);
    EXPECT_EQ(eval("NEXTIF Name = Zed", fv), "");
    EXPECT_EQ(eval("MERGEFIELD Name", fv), "Ann");  // the condition failed: no move
    EXPECT_EQ(eval("NEXT", fv), "");
    // Case-insensitive lookup takes the first matching key in byte order.
    EXPECT_EQ(eval("MERGEFIELD Name", fv), "Bo");
    EXPECT_EQ(eval("NEXT", fv), "");  // already at the last record
    EXPECT_EQ(fv.mergeState->Idx, 1);
    fieldVars single;
    single.mergeData = std::make_shared<const TextMap>(TextMap{{"Title", "Dr"}});
    EXPECT_EQ(eval("MERGEFIELD title", single), "Dr");
    EXPECT_EQ(eval("MERGEFIELD Title", fieldVars{}), std::nullopt);
    EXPECT_TRUE(evaluateMergeCondition("SKIPIF 1 = 1", "SKIPIF"));
    EXPECT_FALSE(evaluateMergeCondition("SKIPIF", "SKIPIF"));
}

TEST(FieldCodes, EquationsSymbolsInitials) {
    struct EqCase {
        const char* text;
        const char* want;
    };
    const EqCase eqs[] = {
        {"\\f(1,2)", "1/2"},          {"\\r(3,x)", "3√(x)"},
        {"\\r(x)", "√(x)"},           {"\\i(0,1,x dx)", "∫_0^1 x dx"},
        {"x\\s\\up8(2)", "^(2)"},     {"\\s\\do5(n)", "_(n)"},
        {"\\b(\\f(a,b))", "a/b"},      // the fraction is found first and decides
        {"\\f(1,2,3)", "\\f(1,2,3)"},  // a group with the wrong parts decides nothing
        {"\\f(\\r(2),2)", "√(2)/2"},  {"plain", "plain"},
    };
    for (const auto& c : eqs) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expandEQField(c.text), c.want);
    }
    EXPECT_EQ(eval("EQ \\f(1,2)", fieldVars{}), "1/2");
    // Groups nested deeper than the limit give no text, without exhausting the stack: the
    // field shows its stored result, and the pass counts it once as a drop. A text past the
    // length limit is not rewritten at all.
    const auto nested = [](int levels) {
        std::string eq;
        for (int i = 0; i < levels; ++i) eq += "\\f(";
        eq += "1";
        for (int i = 0; i < levels; ++i) eq += ",2)";
        return eq;
    };
    EXPECT_TRUE(expandEQField(nested(limits::kMaxEquationNesting)));
    EXPECT_EQ(expandEQField(nested(limits::kMaxEquationNesting + 1)), std::nullopt);
    std::string brackets;
    for (int i = 0; i < 5000; ++i) brackets += "\\b(";
    EXPECT_EQ(expandEQField(brackets), std::nullopt);
    fieldVars fv;
    EXPECT_EQ(eval("EQ " + nested(300), fv), std::nullopt);
    EXPECT_EQ(eval("EQ " + nested(300), fv), std::nullopt);
    EXPECT_EQ(*fv.drops, std::set<std::string>{"EQ field nested deeper than 256 levels, its "
                                               "stored result shown: " +
                                               nested(300).substr(0, 40)});
    std::string huge(100000, 'x');
    huge += "\\f(1,2)";
    EXPECT_EQ(expandEQField(huge), huge);

    EXPECT_EQ(eval("SYMBOL 61", fieldVars{}), "=");
    EXPECT_EQ(eval("SYMBOL 0x41 \\f Symbol", fieldVars{}), "A");
    EXPECT_EQ(eval("SYMBOL 41 \\h", fieldVars{}), "A");
    EXPECT_EQ(eval("SYMBOL 55296", fieldVars{}), std::nullopt);  // a surrogate
    EXPECT_EQ(eval("SYMBOL 4294967361", fieldVars{}), std::nullopt);
    EXPECT_EQ(symbolFontSwitch("SYMBOL 183 \\f \"Wingdings 2\" \\s 24"), "Wingdings 2");
    EXPECT_EQ(symbolFontSizeSwitch("SYMBOL 183 \\f Symbol \\s 24"), 12);
    EXPECT_EQ(symbolFontSizeSwitch("SYMBOL 183"), 0);
    EXPECT_EQ(initialsOf("jean-luc émile picard"), "JÉP");
    EXPECT_EQ(initialsOf("  "), "");
}

}  // namespace
}  // namespace tessaro::render
