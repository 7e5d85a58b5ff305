// Field flattening over run lists: results replaced or kept, suppressed codes, links, form
// fields, nesting and unbalanced sequences.
#include "render/fields/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/fields/field_runs.h"

namespace tessaro::render {
namespace {

using namespace fieldruns;

// A whole field: begin, instruction, separator, cached result runs, end.
Runs field(const std::string& code, const Runs& cached) {
    Runs out{begin(), instr(code), sep()};
    out.insert(out.end(), cached.begin(), cached.end());
    out.push_back(end());
    return out;
}

std::string texts(const Runs& runs) {
    std::string s;
    for (const auto& r : runs) s += r.IsBreak ? "|" : r.Text;
    return s;
}

TEST(FlattenFields, ComputedValuesReplaceTheCachedResult) {
    fieldVars fv;
    model::Run bold = text("old");
    bold.Props.Bold = true;
    // Two cached runs become one run with the value and the first run's properties; the SEQ
    // counter advances once.
    const Runs out = flattenFields(
        join({{text("Figure ")}, field(" SEQ Figure ", {bold, text(" result")}), {text(".")}}), fv);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(texts(out), "Figure 1.");
    EXPECT_TRUE(out[1].Props.Bold);
    EXPECT_EQ(fv.seqCounters->at("Figure"), 1);
}

TEST(FlattenFields, CachedResultsStay) {
    struct Case {
        const char* name;
        Runs runs;
        const char* want;
    };
    const Case cases[] = {
        {"unknown code", field(" FILLIN \"Name?\" ", {text("Ann")}), "Ann"},
        {"locked with \\!", field(" SEQ Figure \\! ", {text("7")}), "7"},
        {"no result runs, no value", field(" FILLIN ", {}), ""},
        {"no separator", {begin(), instr(" SEQ Figure "), text("x"), end()}, ""},
        {"suppressed index entry", field(" XE \"apple\" ", {text("hidden")}), ""},
        {"stray marks", {end(), instr("PAGE"), sep(), text("plain")}, "plain"},
        {"open at the end", {text("a"), begin(), instr("FILLIN"), sep(), text("b")}, "ab"},
        {"format that changes nothing", field(" SEQ Y \\* MERGEFORMAT ", {text("9")}), "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(flattenFields(c.runs, fieldVars{})), c.want);
    }
}

TEST(FlattenFields, GeneralFormatSwitch) {
    EXPECT_EQ(texts(flattenFields(field(" SEQ X \\r 14 \\* Roman ", {text("?")}), fieldVars{})),
              "XIV");
    EXPECT_EQ(texts(flattenFields(field(" SEQ X \\* CardText ", {text("?")}), fieldVars{})),
              "One");
}

// A generated table of contents shown inside its paragraph: its lines one below another, the
// pages right-aligned at the margin, each line linking to its heading with "\h"; a table whose
// cached result runs on into later paragraphs keeps it.
TEST(FlattenFields, TablesOfContents) {
    const fieldVars fv = twoHeadings(2);

    model::Run storedEntry = text("Stored entry");
    storedEntry.Props.Bold = true;
    storedEntry.editExtra().LinkAnchor = "_TocStored";  // the first entry of the stored table
    const Runs out = flattenFields(field(" TOC \\o \"1-3\" \\h ", {storedEntry}), fv);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(texts(out), "Intro\t2|Scope");
    ASSERT_TRUE(out[1].extra().Ptab.has_value());
    EXPECT_EQ(out[1].extra().Ptab->Alignment, model::TabKind::Right);
    EXPECT_EQ(out[1].extra().Ptab->Leader, model::TabLeader::Dot);
    EXPECT_EQ(out[0].extra().LinkAnchor, "_Toc1");
    EXPECT_EQ(out[2].extra().LinkAnchor, "_Toc1");
    EXPECT_EQ(out[4].extra().LinkAnchor, "");  // no bookmark, no link
    for (const auto& r : out) EXPECT_TRUE(r.Props.Bold);

    // The first paragraph of a table stored one entry per paragraph: no end run here.
    const Runs first = {begin(), instr(" TOC \\o \"1-3\" "), sep(), text("Cached entry"),
                        begin(), instr(" PAGEREF _Toc1 "), sep(), text("9"), end()};
    EXPECT_EQ(texts(flattenFields(first, fv)), "Cached entry2");
    // Its last paragraph: the end run closes nothing here and is dropped.
    EXPECT_EQ(texts(flattenFields({text("Last entry"), end()}, fv)), "Last entry");
}

// An XE or TA field shows nothing but leaves a run carrying its whole instruction, where the
// line drawer records its page; the other suppressed codes leave nothing.
TEST(FlattenFields, IndexEntriesAndCitationsLeaveAPageMark) {
    const struct {
        Runs runs;
        std::string mark;
    } cases[] = {
        {field(" XE \"apple:red\" \\b ", {text("x")}), " XE \"apple:red\" \\b "},
        {{begin(), instr(" XE \""), instr("pear"), instr("\" "), end()}, " XE \"pear\" "},
        {{begin(), instr(" TA \\s Roe "), end()}, " TA \\s Roe "},
        {field(" TC \"Intro\" ", {}), ""},
        {{begin(), instr(" RD part.docx "), end()}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        const Runs out = flattenFields(c.runs, fieldVars{});
        if (c.mark.empty()) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].extra().InstrText, c.mark);
        EXPECT_EQ(out[0].Text, "");
    }
}

TEST(FlattenFields, LineFeedsBecomeBreaks) {
    fieldVars fv;
    fv.docVars = std::make_shared<const TextMap>(TextMap{{"addr", "one\n\ntwo"}});
    model::Run first = text("cached");
    first.Props.Italic = true;
    const Runs out = flattenFields(field(" DOCVARIABLE addr ", {first}), fv);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(texts(out), "one||two");
    for (const auto& r : out) EXPECT_TRUE(r.Props.Italic);
    EXPECT_TRUE(out[1].IsBreak && out[3].IsBreak);
    EXPECT_EQ(out[2].Text, "");
}

// w:pgNum and empty w:fldSimple elements, and fields saved without a result, still show
// their values.
TEST(FlattenFields, ValuesWithoutResultRuns) {
    fieldVars fv;
    model::Run mark = sep();
    mark.Props.Bold = true;
    const Runs out = flattenFields({begin(), instr(" SEQ Figure "), mark, end()}, fv);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text, "1");
    EXPECT_TRUE(out[0].Props.Bold);
    EXPECT_EQ(texts(flattenFields(field(" SEQ Figure \\! ", {}), fv)), "");  // locked
    EXPECT_EQ(fv.seqCounters->at("Figure"), 1);
}

TEST(FlattenFields, SymbolTakesItsFontAndSize) {
    const Runs out =
        flattenFields(field(" SYMBOL 61 \\f \"Symbol\" \\s 24 ", {text("=")}), fieldVars{});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text, "=");
    EXPECT_EQ(out[0].Props.FontFamily, "Symbol");
    EXPECT_EQ(out[0].Props.FontSize, 12);
}

TEST(FlattenFields, LinksOnKeptResults) {
    fieldVars fv;
    Runs out = flattenFields(
        field(R"( HYPERLINK \l "target" \o "Tip" )", {text("go"), text(" there")}), fv);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& r : out) {
        EXPECT_EQ(r.extra().LinkAnchor, "target");
        EXPECT_EQ(r.extra().LinkTooltip, "Tip");
        EXPECT_EQ(r.extra().LinkURL, "");
    }
    // REF with \h: no such bookmark, so the cached run stays and links to the bookmark.
    out = flattenFields(field(" REF missing \\h ", {text("see")}), fv);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].extra().LinkAnchor, "missing");
    // With the bookmark's text the value shows, without a link.
    fv.bookmarks = std::make_shared<const TextMap>(TextMap{{"here", "Chapter"}});
    out = flattenFields(field(" REF here \\h ", {text("see")}), fv);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text, "Chapter");
    EXPECT_EQ(out[0].extra().LinkAnchor, "");
}

TEST(FlattenFields, SetVariablesReachLaterReferences) {
    fieldVars fv;
    const Runs first = flattenFields(field(" SET total \"42 kg\" ", {text("ignored")}), fv);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(texts(flattenFields(field(" REF total ", {text("?")}), fv)), "42 kg");
    // A page's record has no variables: a SET is seen later in the same run list only.
    const fieldVars page = perPageFieldVars(fv, 1, 1, "", 0, "", "", 1, 1);
    const Runs both = join({field(" SET x 1 ", {}), field(" REF x ", {text("?")})});
    EXPECT_EQ(texts(flattenFields(both, page)), "1");
    EXPECT_EQ(texts(flattenFields(field(" REF x ", {text("?")}), page)), "?");
}

// A field inside another field's instruction adds its result to that instruction and shows
// nothing of its own.
TEST(FlattenFields, NestedFieldsFeedTheInstruction) {
    fieldVars fv;
    fv.mergeData = std::make_shared<const TextMap>(TextMap{{"Gender", "F"}});
    const Runs runs = join({{begin(), instr(" IF ")},
                            field(" MERGEFIELD Gender ", {text("«Gender»")}),
                            {instr(" = \"F\" \"Ms\" \"Mr\" "), sep(), text("Mr"), end()}});
    EXPECT_EQ(texts(flattenFields(runs, fv)), "Ms");
    // Nested in a result part, a field shows in the output.
    const Runs inResult = join(
        {{begin(), instr(" FILLIN "), sep(), text("a ")}, field(" SEQ S ", {text("?")}), {end()}});
    EXPECT_EQ(texts(flattenFields(inResult, fv)), "a 1");
}

TEST(FlattenFields, FormFields) {
    model::FormFieldInfo date;
    date.Kind = "text";
    date.TextType = "date";
    model::FormFieldInfo checked;
    checked.Kind = "checkbox";
    checked.Checked = true;
    model::FormFieldInfo menu;
    menu.Choices = {"Red", "Green"};
    menu.Selected = 7;  // out of range: the first choice
    const Runs runs = {begin(date),
                       instr(" FORMTEXT "),
                       sep(),
                       text("cached"),
                       end(),
                       begin(checked),
                       instr(" FORMCHECKBOX "),
                       sep(),
                       end(),
                       begin(menu),
                       instr(" FORMDROPDOWN "),
                       sep(),
                       end()};
    const Runs out = flattenFields(runs, fieldVars{});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].Text, "MM/DD/YYYY");
    EXPECT_EQ(out[0].Props.rare().TextBorder.Color, "B0B0B0");
    EXPECT_EQ(out[0].Props.rare().TextBorder.Sz, 0.5);
    EXPECT_EQ(out[1].Text, "☒");
    EXPECT_EQ(out[1].Props.rare().TextBorder.Color, "808080");
    EXPECT_EQ(out[2].Text, "Red ▾");
    // A form field without a separator shows its output at the end run.
    checked.Checked = false;
    const Runs noSep = flattenFields({begin(checked), end()}, fieldVars{});
    ASSERT_EQ(noSep.size(), 1u);
    EXPECT_EQ(noSep[0].Text, "☐");
}

TEST(FlattenFields, FormFieldOutputs) {
    const DateTime now{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} +
                           std::chrono::hours{23} + std::chrono::minutes{30},
                       60};
    model::FormFieldInfo f;
    f.Kind = "text";
    struct Case {
        const char* textType;
        const char* want;
    };
    for (const Case c :
         {Case{"number", "0"}, Case{"calculation", "="}, Case{"currentDate", "03/06/2024"},
          Case{"currentTime", "00:30"}, Case{"regular", "          "}}) {
        SCOPED_TRACE(c.textType);
        f.TextType = c.textType;
        EXPECT_EQ(formFieldOutput(&f, "FORMTEXT", now), c.want);
    }
    f.Default = "Name";
    EXPECT_EQ(formFieldOutput(&f, "FORMTEXT", now), "Name");
    model::FormFieldInfo empty;
    EXPECT_EQ(formFieldOutput(&empty, "FORMDROPDOWN", now), "▾");
    EXPECT_EQ(formFieldOutput(&empty, "PAGE", now), std::nullopt);
    EXPECT_EQ(formFieldOutput(nullptr, "FORMTEXT", now), std::nullopt);
}

}  // namespace
}  // namespace tessaro::render
