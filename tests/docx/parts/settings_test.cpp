/*
 * Checks what the reader keeps from word/settings.xml by parsing a small package with one empty
 * paragraph and comparing fields of the resulting Document. A fragment of settings goes through
 * settingsXml, which gives it a root, and then through parseSettingsXml, which puts it into the
 * package and runs the whole reader. The document-wide options share one table of cases, while the
 * compatibility and equation groups have tests of their own. Two more tests pin down what is left
 * when the part is absent or breaks off midway. Many inputs repeat an element on purpose, since
 * the rule for a second value differs from setting to setting.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docx/docx.h"
#include "docx/parse_state.h"
#include "docx/reader_fixture.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;

using readertest::parseDocx;

// The fragment is plain text, not parsed elements, which is what lets the broken-part test pass in
// a tag that never ends.
std::string settingsXml(const std::string& inner) {
    return readertest::partXml("w:settings", inner);
}

// The body holds nothing but an empty paragraph, so the values checked can come only from the
// settings part or from the defaults. The caller owns the document and must keep it alive while it
// holds references into it.
std::unique_ptr<Document> parseSettingsXml(const std::string& inner) {
    return parseDocx(DocxBuilder::withBody("<w:p/>").part("word/settings.xml", settingsXml(inner)));
}

struct Case {
    const char* name;
    std::string xml;  // children of w:settings
    // Takes the whole Document and not just its Settings, because document variables and the mail
    // merge kind are stored on the Document itself.
    std::function<void(const Document&)> check;
};

TEST(Settings, DocumentWideOptions) {
    // To tell "ignored" from "overwritten with a default", a case gives a good value first and a
    // doubtful one after it: 708 followed by 99999999999 must still read 708, where a reset would
    // give 0.
    const Case cases[] = {
        {"default tab stop", R"(<w:defaultTabStop w:val="720"/>)",
         [](const Document& d) { EXPECT_EQ(d.Settings.DefaultTabStopTwips, 720); }},
        {"zero, negative and malformed tab stops are not given",
         R"(<w:defaultTabStop w:val="0"/><w:defaultTabStop w:val="-10"/>)"
         R"(<w:defaultTabStop w:val="1e3"/>)",
         [](const Document& d) { EXPECT_EQ(d.Settings.DefaultTabStopTwips, 0); }},
        {"tab stop beyond int range is ignored",
         R"(<w:defaultTabStop w:val="708"/><w:defaultTabStop w:val="99999999999"/>)",
         [](const Document& d) { EXPECT_EQ(d.Settings.DefaultTabStopTwips, 708); }},
        {"read-only protection, enforced",
         R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:formatting="true")"
         R"( w:cryptAlgorithmName="SHA-512" w:cryptProviderType="rsaAES" w:hash="x" w:salt="y"/>)",
         [](const Document& d) {
             // The hash and salt are in the input to make the element complete, but nothing here
             // checks them. Note the differing names: w:formatting is expected in FormatLockdown.
             const DocProtection& p = d.Settings.DocumentProtection;
             EXPECT_EQ(p.Edit, model::ProtectionEdit::ReadOnly);
             EXPECT_TRUE(p.Enforcement);
             EXPECT_TRUE(p.FormatLockdown);
             EXPECT_EQ(p.AlgorithmName, "SHA-512");
             EXPECT_EQ(p.CryptProviderTyp, "rsaAES");
         }},
        {"enforcement must be exactly 1 or true",
         R"(<w:documentProtection w:edit="comments" w:enforcement="on"/>)",
         [](const Document& d) {
             // The edit kind is kept even though the enforcement value is refused, so the two
             // attributes are judged separately.
             EXPECT_EQ(d.Settings.DocumentProtection.Edit, model::ProtectionEdit::Comments);
             // Stricter than the compatibility switches, where "On" counts as true. Sharing one
             // on/off reader between them would break one of the two tests.
             EXPECT_FALSE(d.Settings.DocumentProtection.Enforcement);
         }},
        {"an edit kind not known allows no more than none",
         R"(<w:documentProtection w:edit="everything" w:enforcement="1"/>)",
         [](const Document& d) {
             // None is not the same as NotGiven, which is what a document without the settings
             // part reports.
             EXPECT_EQ(d.Settings.DocumentProtection.Edit, model::ProtectionEdit::None);
         }},
        {"a second protection element overwrites every field",
         R"(<w:documentProtection w:edit="forms" w:enforcement="1" w:cryptAlgorithmName="SHA-1"/>)"
         R"(<w:documentProtection w:edit="readOnly"/>)",
         [](const Document& d) {
             EXPECT_EQ(d.Settings.DocumentProtection.Edit, model::ProtectionEdit::ReadOnly);
             // The second element has no enforcement and no algorithm, so both fall back to false
             // and "" and do not keep the "1" and "SHA-1" of the first. Merging the two elements
             // would fail here.
             EXPECT_FALSE(d.Settings.DocumentProtection.Enforcement);
             EXPECT_EQ(d.Settings.DocumentProtection.AlgorithmName, "");
         }},
        {"write protection",
         R"(<w:writeProtection w:recommended="true" w:enforcement="1")"
         R"( w:cryptAlgorithmName="SHA-256" w:cryptProviderType="rsaFull"/>)",
         [](const Document& d) {
             const WriteProtection& p = d.Settings.WriteProtection;
             // "true" and "1" are both accepted as on, here for Recommended and Enforcement side
             // by side.
             EXPECT_TRUE(p.Recommended);
             EXPECT_TRUE(p.Enforcement);
             EXPECT_EQ(p.AlgorithmName, "SHA-256");
             EXPECT_EQ(p.CryptProviderTyp, "rsaFull");
         }},
        {"presence flags ignore their val",
         R"(<w:evenAndOddHeaders w:val="0"/><w:displayBackgroundShape w:val="false"/>)",
         [](const Document& d) {
             // The values "0" and "false" are there to be disregarded: the element's presence
             // alone sets the flag. Other switches, such as mirrorMargins below, do obey their
             // value.
             EXPECT_TRUE(d.Settings.EvenAndOddHeaders);
             EXPECT_TRUE(d.Settings.DisplayBackgroundShape);
         }},
        {"facing pages and the endnotes' place",
         R"(<w:mirrorMargins/><w:endnotePr><w:pos w:val="sectEnd"/><w:numFmt w:val="decimal"/>)"
         R"(</w:endnotePr>)",
         [](const Document& d) {
             EXPECT_TRUE(d.Settings.MirrorMargins);
             // The position is found inside endnotePr, and the numFmt that follows it does not
             // disturb it.
             EXPECT_EQ(d.Settings.EndnotePos, model::NotePos::SectEnd);
         }},
        {"facing pages switched off", R"(<w:mirrorMargins w:val="false"/>)",
         [](const Document& d) {
             EXPECT_FALSE(d.Settings.MirrorMargins);
             // Without an endnotePr the position stays NotGiven, so later code can tell a missing
             // choice from a written one.
             EXPECT_EQ(d.Settings.EndnotePos, model::NotePos::NotGiven);
         }},
        {"hyphenation",
         R"(<w:autoHyphenation/><w:doNotHyphenateCaps w:val="off"/>)"
         R"(<w:hyphenationZone w:val="357"/><w:consecutiveHyphenLimit w:val="2"/>)",
         [](const Document& d) {
             EXPECT_TRUE(d.Settings.AutoHyphenation);
             // "off" is understood as false for this switch, while autoHyphenation, which has no
             // value, counts as on.
             EXPECT_FALSE(d.Settings.DoNotHyphenateCaps);
             // The zone stays in twips as written: 357 in, 357 out, with no conversion to points.
             EXPECT_EQ(d.Settings.HyphenationZoneTwips, 357);
             EXPECT_EQ(d.Settings.ConsecutiveHyphenLimit, 2);
         }},
        {"separators keep the last non-empty value",
         R"(<w:decimalSymbol w:val=","/><w:decimalSymbol w:val=""/><w:listSeparator w:val=";"/>)"
         R"(<w:characterSpacingControl w:val="compressPunctuation"/>)",
         [](const Document& d) {
             // The empty second decimalSymbol must not wipe out the comma. This is the opposite of
             // documentProtection, where the later element resets what it leaves out.
             EXPECT_EQ(d.Settings.DecimalSymbol, ",");
             EXPECT_EQ(d.Settings.ListSeparator, ";");
             EXPECT_EQ(d.Settings.CharacterSpacingControl, "compressPunctuation");
         }},
        {"revision view: a missing attribute shows", R"(<w:revisionView w:markup="0"/>)",
         [](const Document& d) {
             const RevisionView& v = d.Settings.RevisionView;
             EXPECT_FALSE(v.Markup);
             // Once the element exists, an attribute it lacks reads as true. With no settings part
             // at all the same fields are false, so the element's presence matters.
             EXPECT_TRUE(v.Comments && v.InsDel && v.Formatting && v.InkAnnotations);
         }},
        {"revision tracking flags",
         R"(<w:trackRevisions/><w:trackChanges/><w:trackChangeNumbering w:val="0"/>)"
         R"(<w:strictFirstAndLastChars w:val="true"/>)",
         [](const Document& d) {
             EXPECT_TRUE(d.Settings.TrackChanges);
             // Here a value of "0" does switch the flag off, unlike the flags that go by presence
             // alone.
             EXPECT_FALSE(d.Settings.TrackChangeNumbering);
             EXPECT_TRUE(d.Settings.StrictFirstAndLastChars);
         }},
        {"line-break character lists by language",
         R"(<w:noLineBreaksAfter w:lang="ja-JP" w:val="$(["/>)"
         R"(<w:noLineBreaksAfter w:lang="ja-JP" w:val="(["/><w:noLineBreaksAfter w:val="x"/>)"
         R"(<w:noLineBreaksBefore w:lang="zh-CN"/>)",
         [](const Document& d) {
             // Comparing the whole map proves three things at once: the later "([" replaces "$(["
             // for ja-JP, the element without a language is dropped, and it leaves no entry under
             // an empty key.
             EXPECT_EQ(d.Settings.NoLineBreaksAfter,
                       (std::map<std::string, std::string>{{"ja-JP", "(["}}));
             // A language without a value still gets its entry, with an empty string, so the key's
             // presence carries meaning.
             EXPECT_EQ(d.Settings.NoLineBreaksBefore,
                       (std::map<std::string, std::string>{{"zh-CN", ""}}));
         }},
        {"document variables kept as written",
         R"(<w:docVars><w:docVar w:name="Client" w:val="A&amp;B"/><w:docVar w:name="Client")"
         R"( w:val="Acme%20Ltd"/><w:docVar w:name="Empty"/><w:docVar w:val="orphan"/></w:docVars>)",
         [](const Document& d) {
             // Later duplicates win, "%20" is not decoded, a variable without a value is kept as
             // "", and one without a name is dropped. A map comparison also catches stray keys.
             EXPECT_EQ(d.DocVars, (std::map<std::string, std::string>{{"Client", "Acme%20Ltd"},
                                                                      {"Empty", ""}}));
         }},
        {"mail merge without a main document type is a form letter",
         R"(<w:mailMerge><w:dataType w:val="textFile"/></w:mailMerge>)",
         [](const Document& d) { EXPECT_EQ(d.MailMerge, "formLetter"); }},
        {"mail merge kind", R"(<w:mailMerge><w:mainDocumentType w:val="catalog"/></w:mailMerge>)",
         [](const Document& d) { EXPECT_EQ(d.MailMerge, "catalog"); }},
        {"known settings count inside unknown wrappers",
         R"(<w:unknown><w:defaultTabStop w:val="567"/><w:docVars>)"
         R"(<w:docVar w:name="n" w:val="v"/></w:docVars></w:unknown>)",
         [](const Document& d) {
             EXPECT_EQ(d.Settings.DefaultTabStopTwips, 567);
             // The reader descends into an element it does not know, and docVars nested there
             // works as usual. If the key were missing, at() would throw and fail the test.
             EXPECT_EQ(d.DocVars.at("n"), "v");
         }},
    };
    for (const Case& c : cases) {
        // The trace names the case in any failure raised by its check, and ends with the loop
        // body.
        SCOPED_TRACE(c.name);
        // A fresh parse for each case keeps values of one from reaching the next. The document is
        // freed at the end of the round, so a check must not keep references to it.
        auto doc = parseSettingsXml(c.xml);
        c.check(*doc);
    }
}

TEST(Settings, AbsentPartLeavesDefaults) {
    auto doc = parseDocx(DocxBuilder::withBody("<w:p/>"));
    // Refers into doc, which must outlive it.
    const Settings& s = doc->Settings;
    EXPECT_EQ(s.DefaultTabStopTwips, 0);
    EXPECT_EQ(s.DocumentProtection.Edit, model::ProtectionEdit::NotGiven);
    EXPECT_FALSE(s.DocumentProtection.Enforcement || s.WriteProtection.Enforcement);
    // These are the defaults of the structure itself; a revisionView element that omits an
    // attribute gives true instead.
    EXPECT_FALSE(s.RevisionView.Markup || s.RevisionView.InsDel);
    EXPECT_TRUE(doc->DocVars.empty());
    // The compatibility switches are optional, so "not given" stays apart from a written false.
    EXPECT_FALSE(s.Compat.GrowAutofit.has_value());
    EXPECT_TRUE(s.MathProps.DefJc.empty());
}

TEST(Settings, CompatibilityOptions) {
    // The values are varied on purpose: none, "1" then "0", "off", "On" with a capital, and empty.
    // Between them they show which spellings switch an option on or off.
    auto doc = parseSettingsXml(
        R"(<w:compat><w:growAutofit/><w:noLeading w:val="1"/><w:noLeading w:val="0"/>)"
        R"(<w:useFELayout w:val="off"/><w:doNotExpandShiftReturn w:val="On"/>)"
        R"(<w:useSingleBorderForContiguousCells/><w:adjustLineHeightInTable w:val=""/>)"
        R"(<w:compatSetting w:name="compatibilityMode" w:val="15"/></w:compat>)");
    const CompatOptions& c = doc->Settings.Compat;
    EXPECT_EQ(c.GrowAutofit, std::optional<bool>(true));
    EXPECT_EQ(c.NoLeading, std::optional<bool>(false));  // the later element wins
    EXPECT_EQ(c.UseFELayout, std::optional<bool>(false));
    EXPECT_EQ(c.DoNotExpandShiftReturn, std::optional<bool>(true));
    // An empty value counts as on, the same as no value at all.
    EXPECT_EQ(c.AdjustLineHeightInTable, std::optional<bool>(true));
    // The element name is matched exactly ("for" in lower case).
    EXPECT_FALSE(c.UseSingleBorderForContiguousCells.has_value());
    // This option is nowhere in the input, so it must stay unset although the compat element is
    // present.
    EXPECT_FALSE(c.SpaceForUL.has_value());

    // The counterpart to the check above: the same option with a lower-case "for" is read, so it
    // was the spelling that kept it unset.
    auto exact = parseSettingsXml(
        R"(<w:compat><w:useSingleBorderforContiguousCells/></w:compat>)");
    EXPECT_EQ(exact->Settings.Compat.UseSingleBorderForContiguousCells, std::optional<bool>(true));
}

TEST(Settings, EquationOptions) {
    auto doc = parseSettingsXml(
        R"(<m:mathPr><m:mathFont m:val="Cambria Math"/><m:mathFont m:val=""/>)"
        R"(<m:brkBin m:val="before"/><m:brkBinSub m:val="--"/><m:smallFrac m:val="off"/>)"
        R"(<m:dispDef m:val="false"/><m:lMargin m:val="720"/><m:lMargin m:val="wide"/>)"
        R"(<m:rMargin m:val="-40"/><m:defJc m:val="left"/><m:wrapIndent m:val="1440"/>)"
        R"(<m:wrapRight m:val="0"/><m:intLim m:val="subSup"/><m:naryLim m:val="undOvr"/>)"
        R"(<m:preSp m:val="12"/><m:postSp m:val="14"/><m:interSp/><m:intraSp m:val="3"/>)"
        R"(</m:mathPr>)");
    const MathProps& m = doc->Settings.MathProps;
    // The empty second mathFont is skipped, so the earlier name stays.
    EXPECT_EQ(m.MathFont, "Cambria Math");
    EXPECT_EQ(m.BrkBin, "before");
    EXPECT_EQ(m.BrkBinSub, "--");
    EXPECT_TRUE(m.SmallFrac);  // only "0" and "false" clear it
    EXPECT_FALSE(m.DispDef);
    EXPECT_EQ(m.LMargin, 0);  // a malformed value overwrites with 0
    // Negative margins are kept, whereas a negative default tab stop is treated as not given.
    EXPECT_EQ(m.RMargin, -40);
    EXPECT_EQ(m.DefJc, "left");
    EXPECT_EQ(m.WrapIndent, 1440);
    EXPECT_TRUE(m.WrapRight);  // present means on
    EXPECT_EQ(m.IntLim, model::LimLoc::SubSup);
    EXPECT_EQ(m.NaryLim, model::LimLoc::UndOvr);
    EXPECT_EQ(m.PreSp, 12);
    EXPECT_EQ(m.PostSp, 14);
    // An element without a value reads as 0.
    EXPECT_EQ(m.InterSp, 0);
    EXPECT_EQ(m.IntraSp, 3);
}

TEST(Settings, BrokenPartKeepsWhatWasReadBefore) {
    // The last tag has no end, so the XML fails only after three complete settings have gone by.
    auto doc = parseDocx(DocxBuilder::withBody("<w:p/>").part(
        "word/settings.xml",
        settingsXml(R"(<w:defaultTabStop w:val="720"/><w:docVars><w:docVar w:name="a" w:val="1"/>)"
                    R"(</w:docVars><w:evenAndOddHeaders/><w:broken)")));
    // The parse still returns a document, and values read before the error stay. Collecting
    // settings first and storing them only after a clean end of the part would lose all three. A
    // malformed styles.xml, by contrast, ends the parse with an error.
    EXPECT_EQ(doc->Settings.DefaultTabStopTwips, 720);
    EXPECT_EQ(doc->DocVars.at("a"), "1");
    EXPECT_TRUE(doc->Settings.EvenAndOddHeaders);
}

}  // namespace
}  // namespace tessaro::docx
