/*
 * Tests the decoders for ruby annotations and for the form field data under w:fldChar, calling
 * them directly on small XML fragments without building a document. Each fragment is parsed by a
 * wrapper that supplies the namespace and hands over its first element. The tables then compare
 * the decoded record field by field, covering missing parts, malformed numbers and repeated
 * elements.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/story/decoders.h"
#include "docx/story/ruby.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// A parsed snippet whose root element is handed to a decoder.
struct Snippet {
    // Only the "w" prefix is declared, so fragments have to keep to it.
    explicit Snippet(const std::string& inner)
        : part("<w:root xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
               inner + "</w:root>") {}
    // The returned node is a handle into the parsed part, so the Snippet must outlive its use.
    // Further top-level elements after the first are not reached.
    pugi::xml_node element() const { return part.root().first_child(); }
    xml::Part part;
};

TEST(Ruby, AnnotationAndBase) {
    struct Case {
        const char* name;
        std::string xml;
        RubyInfo ruby;
        std::string base;
    };
    // Sizes are expected as the raw numbers in the XML, 18 and 10, with no conversion to points.
    // The tab between "ab" and "cd" adds nothing to the base text. The order of w:rt and
    // w:rubyBase does not matter, but when one is repeated the last one counts, which gives "two"
    // with "2".
    const Case cases[] = {
        {"full",
         R"(<w:ruby><w:rubyPr><w:rubyAlign w:val="distributeSpace"/><w:hps w:val="10"/>)"
         R"(<w:hpsRaise w:val="18"/><w:hpsBaseText w:val="21"/><w:lid w:val="ja-JP"/></w:rubyPr>)"
         R"(<w:rt><w:r><w:rPr><w:sz w:val="10"/></w:rPr><w:t>かん</w:t></w:r></w:rt>)"
         R"(<w:rubyBase><w:r><w:t>ab</w:t></w:r><w:r><w:tab/><w:t>cd</w:t></w:r></w:rubyBase>)"
         R"(</w:ruby>)",
         {"かん", 18, 10, "distributeSpace", "ja-JP"},
         "abcd"},
        {"no properties",
         R"(<w:ruby><w:rubyBase><w:r><w:t>漢</w:t></w:r></w:rubyBase><w:rt><w:r><w:t>kan</w:t>)"
         R"(</w:r></w:rt></w:ruby>)",
         {"kan", 0, 0, "", ""},
         "漢"},
        {"a later base or text replaces the earlier; bad numbers are ignored",
         R"(<w:ruby><w:rubyPr><w:hps w:val="x"/><w:hpsRaise w:val=""/><w:rubyAlign/></w:rubyPr>)"
         R"(<w:rubyBase><w:r><w:t>one</w:t></w:r></w:rubyBase><w:rt><w:r><w:t>1</w:t></w:r></w:rt>)"
         R"(<w:rubyBase><w:r><w:t>two</w:t></w:r></w:rubyBase><w:rt><w:r><w:t>2</w:t></w:r></w:rt>)"
         R"(</w:ruby>)",
         {"2", 0, 0, "", ""},
         "two"},
        {"empty base",
         R"(<w:ruby><w:rt><w:r><w:t>only</w:t></w:r></w:rt><w:rubyBase><w:r><w:sym w:char="F020"/>)"
         R"(</w:r></w:rubyBase></w:ruby>)",
         {"only", 0, 0, "", ""},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snippet s(c.xml);
        // A malformed fragment ends the whole test here, so the cases after it do not run.
        ASSERT_TRUE(s.part.ok());
        auto [ruby, base] = decodeRuby(s.element());
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(ruby.Text, c.ruby.Text);
        EXPECT_EQ(ruby.Hps, c.ruby.Hps);
        EXPECT_EQ(ruby.HpsRaise, c.ruby.HpsRaise);
        EXPECT_EQ(ruby.Align, c.ruby.Align);
        EXPECT_EQ(ruby.LangAttr, c.ruby.LangAttr);
    }
}

TEST(Ruby, TextIsTakenOnlyFromTextElements) {
    Snippet s(R"(<w:rubyBase><w:r><w:instrText>X</w:instrText><w:t>a<w:b/>b</w:t></w:r>)"
              R"(<w:smartTag><w:r><w:t xml:space="preserve"> c </w:t></w:r></w:smartTag>)"
              R"(<w:r><w:delText>gone</w:delText></w:r></w:rubyBase>)");
    // Element by element: w:instrText and w:delText give nothing, the w:b inside the first w:t is
    // skipped but the text on both sides of it is joined to "ab", and the run inside the smart tag
    // is reached, with its preserved spaces, as " c ".
    EXPECT_EQ(drainRunsForText(s.element()), "ab c ");
}

TEST(FormFields, FfDataOfEachKind) {
    struct Case {
        const char* name;
        std::string xml;  // children of w:fldChar
        std::optional<FormFieldInfo> want;
    };
    // Starts from a default record and sets only what a case names, so each case also asserts that
    // the other fields stay at their defaults.
    auto info = [](auto fill) {
        FormFieldInfo f;
        fill(f);
        return std::optional<FormFieldInfo>(f);
    };
    const Case cases[] = {
        {"no ffData", "", std::nullopt},
        {"text field",
         R"(<w:ffData><w:name w:val="Name1"/><w:enabled/><w:helpText w:type="text" w:val="help"/>)"
         R"(<w:statusText w:type="text" w:val="status"/><w:textInput><w:type w:val="date"/>)"
         R"(<w:default w:val="Name"/><w:maxLength w:val="20"/><w:format w:val="dd.MM.yyyy"/>)"
         R"(</w:textInput></w:ffData>)",
         info([](FormFieldInfo& f) {
             f.Kind = "text";
             f.Name = "Name1";
             f.HelpText = "help";
             f.StatusText = "status";
             f.TextType = "date";
             f.Default = "Name";
             f.MaxLength = 20;
             f.Format = "dd.MM.yyyy";
         })},
        {"type before any kind is ignored; malformed maxLength too",
         R"(<w:ffData><w:type w:val="number"/><w:maxLength w:val="abc"/><w:textInput/>)"
         R"(</w:ffData>)",
         info([](FormFieldInfo& f) { f.Kind = "text"; })},
        {"check box checked without a value",
         R"(<w:ffData><w:checkBox><w:sizeAuto/><w:default w:val="0"/><w:checked/></w:checkBox>)"
         R"(</w:ffData>)",
         info([](FormFieldInfo& f) {
             // The default of 0 comes first and w:checked without a value then turns the box on,
             // since its mere presence counts as true.
             f.Kind = "checkbox";
             f.Checked = true;
         })},
        {"check box with only a default of 0",
         R"(<w:ffData><w:checkBox><w:default w:val="0"/></w:checkBox></w:ffData>)",
         info([](FormFieldInfo& f) { f.Kind = "checkbox"; })},
        {"check box checked off", R"(<w:ffData><w:checkBox><w:checked w:val="false"/>)"
                                  R"(</w:checkBox></w:ffData>)",
         info([](FormFieldInfo& f) { f.Kind = "checkbox"; })},
        {"drop-down list",
         R"(<w:ffData><w:ddList><w:result w:val="2"/><w:listEntry w:val="red"/>)"
         R"(<w:listEntry w:val="green"/><w:listEntry/></w:ddList></w:ffData>)",
         info([](FormFieldInfo& f) {
             f.Kind = "dropdown";
             f.Selected = 2;
             // An entry without a value still takes its place as an empty choice, so the positions
             // of the others in the list do not shift.
             f.Choices = {"red", "green", ""};
         })},
        {"drop-down selection outside its list is kept for the evaluator",
         R"(<w:ffData><w:ddList><w:result w:val="7"/><w:listEntry w:val="a"/>)"
         R"(<w:listEntry w:val="b"/></w:ddList></w:ffData>)",
         info([](FormFieldInfo& f) {
             f.Kind = "dropdown";
             // The selection is not clamped to the two choices, so code that uses Selected as an
             // index must check the range itself.
             f.Selected = 7;
             f.Choices = {"a", "b"};
         })},
        {"the later of result and default decides",
         R"(<w:ffData><w:ddList><w:result w:val="1"/><w:default w:val="2"/><w:result w:val="x"/>)"
         R"(<w:listEntry w:val="a"/></w:ddList></w:ffData>)",
         info([](FormFieldInfo& f) {
             f.Kind = "dropdown";
             // The values run 1, 2, "x" in document order. The 2 replaces the 1, and the
             // unparsable "x" leaves the 2 standing.
             f.Selected = 2;
             f.Choices = {"a"};
         })},
        {"a second ffData continues the record",
         R"(<w:ffData><w:name w:val="N"/></w:ffData><w:ffData><w:textInput/></w:ffData>)",
         info([](FormFieldInfo& f) {
             f.Kind = "text";
             // The name comes from the first w:ffData and the kind from the second, so both write
             // to one record.
             f.Name = "N";
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snippet s("<w:fldChar w:fldCharType=\"begin\">" + c.xml + "</w:fldChar>");
        ASSERT_TRUE(s.part.ok());
        std::optional<FormFieldInfo> got = scanFFData(s.element());
        // Both sides must agree on whether a record exists before any field is read. When both are
        // empty, the next line skips the comparisons, which would dereference an empty optional.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got) continue;
        EXPECT_EQ(got->Kind, c.want->Kind);
        EXPECT_EQ(got->Default, c.want->Default);
        EXPECT_EQ(got->Checked, c.want->Checked);
        EXPECT_EQ(got->Choices, c.want->Choices);
        EXPECT_EQ(got->Selected, c.want->Selected);
        EXPECT_EQ(got->Name, c.want->Name);
        EXPECT_EQ(got->HelpText, c.want->HelpText);
        EXPECT_EQ(got->StatusText, c.want->StatusText);
        EXPECT_EQ(got->MaxLength, c.want->MaxLength);
        EXPECT_EQ(got->TextType, c.want->TextType);
        EXPECT_EQ(got->Format, c.want->Format);
    }
}

}  // namespace
}  // namespace tessaro::docx
