// The document pre-scans (headings, style paragraphs, TC, XE and TA entries, captions, document
// properties), the instruction parsers, the forward-reference test that decides on the
// pre-pass, the plain texts and the LISTNUM start switch.
#include "render/fields/prescan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_fixture.h"

namespace tessaro::render {
namespace {

using namespace fixture;

model::Run textRun(const std::string& t) {
    model::Run r;
    r.Text = t;
    return r;
}

// The name is set in the run's extra part and the text stays empty, so the mark adds nothing to a
// title by itself.
model::Run bookmarkRun(const std::string& name) {
    model::Run r;
    r.editExtra().Bookmark = name;
    return r;
}

model::Run breakRun() {
    model::Run r;
    r.IsBreak = true;
    return r;
}

// A field: begin, one instruction run per text of `instrs`, separator, cached text, end.
std::vector<model::Run> fieldRuns(const std::vector<std::string>& instrs,
                                  const std::string& cached) {
    // The vector starts with one run, which becomes the field's begin mark; the instruction,
    // separator and end runs are appended after it in that order.
    std::vector<model::Run> out(1);
    out[0].FieldBegin = true;
    for (const auto& i : instrs) {
        model::Run r;
        r.editExtra().InstrText = i;
        out.push_back(r);
    }
    out.emplace_back().FieldSep = true;
    // An empty cached text adds no run at all, so the end mark follows the separator directly.
    if (!cached.empty()) out.push_back(textRun(cached));
    out.emplace_back().FieldEnd = true;
    return out;
}

// An outline level of 0 means that none is set. Other values are one higher than in the file, so 1
// is the top level.
model::Paragraph paragraph(const std::string& style, std::vector<model::Run> runs,
                           int outlineLvl = 0) {
    model::Paragraph p;
    p.StyleID = style;
    p.Runs = std::move(runs);
    p.OutlineLvl = outlineLvl;
    return p;
}

std::shared_ptr<model::Block> block(model::Paragraph p) {
    return std::make_shared<model::Block>(std::move(p));
}

std::shared_ptr<model::Block> heading(const std::string& style, const std::string& text) {
    return block(paragraph(style, {textRun(text)}));
}

// The runs hold bare instruction text without begin, separator and end marks. That is enough for
// needsForwardPageRefPass, whereas the collectors are tested with whole fields from fieldRuns.
std::shared_ptr<model::Block> instrPara(const std::vector<std::string>& instrs) {
    model::Paragraph p;
    for (const auto& i : instrs) {
        model::Run r;
        r.editExtra().InstrText = i;
        p.Runs.push_back(r);
    }
    return std::make_shared<model::Block>(std::move(p));
}

TEST(Prescan, ForwardReferencesNeedThePrePass) {
    struct Case {
        const char* name;
        std::function<void(model::Document&)> place;
        bool want;
    };
    // The answer depends on the first word of an instruction in any letter case, so "SEQ TOC" and
    // an XE entry named "INDEX" do not count. The runs are looked at one by one: "PAGE" followed
    // by "REF x" is not joined to a PAGEREF and gives false.
    const Case cases[] = {
        {"none", [](model::Document&) {}, false},
        {"PAGEREF in the body",
         [](model::Document& d) { d.Sections[0].Blocks.push_back(instrPara({" pageref x \\h "})); },
         true},
        {"in a table in a table",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(table(table(instrPara({"PAGEREF x"}))));
         },
         true},
        {"in an even-page footer",
         [](model::Document& d) {
             d.Sections[0].FooterEvenBlocks.push_back(instrPara({"PAGEREF y"}));
         },
         true},
        {"a table of contents",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({" TOC \\o \"1-3\" "}));
         },
         true},
        {"a code split over two runs",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({"PAGE", "REF x"}));
         },
         false},
        {"other codes",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({"PAGE", "SEQ TOC", " XE \"INDEX\" "}));
         },
         false},
        {"an index",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({" INDEX \\e \"\t\" \\c \"2\" "}));
         },
         true},
        {"a table of authorities",
         [](model::Document& d) { d.Sections[0].Blocks.push_back(instrPara({"toa \\c 1"})); },
         true},
        {"the body of a document without sections",
         [](model::Document& d) {
             // The body list counts once there are no sections, so they have to go before the
             // field is placed in it.
             d.Sections.clear();
             d.Body.push_back(instrPara({"PAGEREF z"}));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Document doc = document({section("", {para("text")})});
        // Empties the body so that a true answer can come just from what the case itself places.
        doc.Body.clear();
        c.place(doc);
        EXPECT_EQ(needsForwardPageRefPass(doc), c.want);
    }
}

TEST(Prescan, ListNumStart) {
    EXPECT_EQ(listNumStart("LISTNUM \\s 5"), 5);
    // The first "\s" is followed by "x", which is no number, so the search goes on and finds the
    // 7. The next check shows that the letter case matters here: "\S" is another switch.
    EXPECT_EQ(listNumStart("LISTNUM \\s x \\s 7"), 7);
    EXPECT_EQ(listNumStart("LISTNUM \\S 5"), std::nullopt);
    EXPECT_EQ(listNumStart("LISTNUM \\s"), std::nullopt);
}

// The one heading rule: the outline level (the paragraph's own or its style chain's, as the
// reader resolves it), else a built-in heading style by id or name, the paragraph's or one its
// style is based on.
TEST(Prescan, HeadingLevel) {
    model::Document doc;
    // Stores the style under its id, with the name it is matched by and the id of the style it is
    // based on. The base need not be present: "Titre2" names "Normal", which is not in this
    // document.
    auto style = [&](const std::string& id, const std::string& name, const std::string& basedOn) {
        model::ParagraphStyle s;
        s.ID = id;
        s.Name = name;
        s.BasedOn = basedOn;
        doc.Styles[id] = s;
    };
    style("Titre2", "heading 2", "Normal");
    style("Chapter", "Chapter", "Heading3");
    style("Heading3", "heading 3", "");
    // Two styles based on each other: the walk up the chain has to notice the circle and end with
    // level 0 instead of running on.
    style("Loop1", "Loop1", "Loop2");
    style("Loop2", "Loop2", "Loop1");
    struct Case {
        const char* style;
        int outlineLvl;  // as the model holds it: w:outlineLvl + 1
        int want;
    };
    // A set outline level decides alone: 4 makes even "Normal" a level 4 heading, and 10 stops
    // "Heading3" from being one. With 0 the style is asked. "heading9" is not among the styles
    // above and is known by its id. After the word there must be one digit from 1 to 9, so
    // "HEADING01", "Heading10" and a bare "Heading" give 0.
    const Case cases[] = {
        {"Heading2", 1, 1},   // the outline level wins over the style
        {"Heading3", 10, 0},  // body-text outline level: no heading, whatever the style
        {"Normal", 4, 4},
        {"heading9", 0, 9},
        {"Heading 1", 0, 1},  // spaces and letter case aside
        {"Titre2", 0, 2},     // a localised id, the built-in name
        {"Chapter", 0, 3},    // based on a heading style
        {"Title", 0, 0},
        {"HEADING01", 0, 0},
        {"Heading10", 0, 0},
        {"Heading", 0, 0},
        {"Subtitle", 0, 0},
        {"Loop1", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(headingLevel(paragraph(c.style, {}, c.outlineLvl), doc), c.want);
    }
}

TEST(Prescan, ParagraphAndHeadingTexts) {
    // The break counts as a blank, and blanks at both ends go, so " Chapter", break, "One " and
    // the field give "Chapter One 7". The field adds its cached "7" and not its instruction.
    std::vector<model::Run> runs = {textRun(" Chapter"), breakRun(), textRun("One ")};
    const auto field = fieldRuns({" SEQ Chapter "}, "7");
    runs.insert(runs.end(), field.begin(), field.end());
    EXPECT_EQ(paragraphPlainText(paragraph("", runs)), "Chapter One 7");
    EXPECT_EQ(headingText(paragraph("", runs)), "Chapter One 7");
    EXPECT_EQ(paragraphPlainText(paragraph("", {textRun("  "), breakRun()})), "");
    // A heading's title leaves hidden text and bookmarks out.
    model::Run hidden = textRun(" secret");
    hidden.Props.Vanish = true;
    model::Run mark = bookmarkRun("_Toc1");
    // Gives the bookmark run a text it would not normally have, to show that the title skips such
    // a run whole and not just its name.
    mark.Text = "ignored";
    EXPECT_EQ(headingText(paragraph("", {mark, textRun("Shown"), hidden})), "Shown");
}

// The walk: every section's blocks, table cells at any depth; never headers, and not the body
// list when sections exist.
TEST(Prescan, HeadingsOfTheDocumentWalk) {
    // "intro" comes first, so taking simply the first bookmark would give the wrong one; the
    // "_Toc12" after it must be chosen.
    model::Paragraph withBookmarks =
        paragraph("Heading2", {bookmarkRun("intro"), bookmarkRun("_Toc12"), textRun("Scope")});
    // The nested table checks the depth of the walk. The "Heading1" paragraph made of a blank and
    // a break has no text left after trimming and must not appear in the result.
    model::Document doc = document(
        {section("", {heading("Heading1", "Intro"), block(withBookmarks),
                      table(table(heading("Heading3", "Deep"))),
                      block(paragraph("Heading1", {textRun(" "), breakRun()})),
                      block(paragraph("Title", {textRun("Not a heading")})),
                      block(paragraph("Heading1", {bookmarkRun("only"), textRun("Named")}))}),
         section("", {heading("heading4", "Second section")})});
    // A paragraph of a style a table of contents lists by name, its instruction split.
    model::ParagraphStyle custom;
    // Id and name differ, since the table of contents lists the style by its name while the
    // paragraph refers to it by its id.
    custom.ID = "Cust1";
    custom.Name = "My Custom";
    doc.Styles["Cust1"] = custom;
    // This paragraph stands before the field that lists its style, so the listed names must be
    // known before the headings are gathered. It enters the result with level 0: the 2 in the
    // instruction is not taken over here.
    doc.Sections[1].Blocks.push_back(block(paragraph("Cust1", {textRun("Listed")})));
    doc.Sections[1].Blocks.push_back(block(paragraph("", fieldRuns({" TOC \\t \"My ", "Custom,2\" "}, ""))));
    doc.Sections[1].Blocks.push_back(block(paragraph("Other", {textRun("Not listed")})));
    // Neither this header nor the body entry below may show up among the six headings, because the
    // document has sections and headers are not walked.
    doc.Sections[0].HeaderBlocks.push_back(heading("Heading1", "In a header"));
    doc.Body.push_back(heading("Heading1", "Body only"));
    const auto headings = collectHeadings(doc);
    ASSERT_EQ(headings.size(), 6u);
    const std::pair<const char*, int> want[] = {{"Intro", 1}, {"Scope", 2},          {"Deep", 3},
                                                {"Named", 1}, {"Second section", 4}, {"Listed", 0}};
    for (std::size_t i = 0; i < headings.size(); ++i) {
        EXPECT_EQ(headings[i].Text, want[i].first);
        EXPECT_EQ(headings[i].Level, want[i].second);
        // The scan runs before any layout, so the page numbers are still 0.
        EXPECT_EQ(headings[i].PageNum, 0);
    }
    EXPECT_EQ(headings[0].Bookmark, "");
    EXPECT_EQ(headings[1].Bookmark, "_Toc12");  // a "_Toc" bookmark wins
    EXPECT_EQ(headings[1].Style, "Heading2");
    EXPECT_EQ(headings[3].Bookmark, "only");
    EXPECT_EQ(headings[5].StyleName, "My Custom");
    // Source points into the document itself and not at a copy, so a heading must not outlive its
    // document or the block it came from.
    EXPECT_EQ(headings[5].Source, &std::get<model::Paragraph>(*doc.Sections[1].Blocks[1]));

    // Without sections the body is walked.
    doc.Sections.clear();
    // Clearing the sections released their blocks, which leaves the Source pointers in the earlier
    // result dangling. The document is therefore scanned anew, and the old list is not read again.
    const auto bodyHeadings = collectHeadings(doc);
    ASSERT_FALSE(bodyHeadings.empty());
    EXPECT_EQ(bodyHeadings.back().Text, "Body only");
}

TEST(Prescan, InstructionParsers) {
    struct TC {
        const char* instr;
        std::optional<std::pair<const char*, int>> want;  // text and level
        const char* seq;
    };
    // Level 12 falls back to 1, the level that also applies without "\l". An empty text or a
    // missing closing quote gives no entry at all, and the text between quotes keeps its blanks.
    const TC tcs[] = {
        {"TC \"Intro\" \\l 2 \\f x", std::pair{"Intro", 2}, "x"},
        {"tc \" Spaced \" \\l 12", std::pair{" Spaced ", 1}, ""},  // level out of range
        {"TC \"Intro \\l 2", std::nullopt, ""},                      // no closing quote
        {"TC Intro \\n", std::pair{"Intro", 1}, ""},
        {"TC \"\" \\l 2", std::nullopt, ""},
        {"TA \"x\"", std::nullopt, ""},
    };
    for (const auto& c : tcs) {
        SCOPED_TRACE(c.instr);
        const auto e = parseTCInstr(c.instr);
        ASSERT_EQ(e.has_value(), c.want.has_value());
        // The check above has compared presence, so a missing entry is the expected result here
        // and has no fields to compare.
        if (!e) continue;
        EXPECT_EQ(e->Text, c.want->first);
        EXPECT_EQ(e->Level, c.want->second);
        EXPECT_EQ(e->Seq, c.seq);
    }

    // The result is a plain text, with an empty one for an instruction of another code. A missing
    // closing quote is treated differently from TC: the word is kept along with its opening quote.
    EXPECT_EQ(parseXEInstr("XE \"Main:Sub\" \\b"), "Main:Sub");
    EXPECT_EQ(parseXEInstr(" xe Main \\i"), "Main");
    EXPECT_EQ(parseXEInstr("XE \"Open \\b"), "\"Open");
    EXPECT_EQ(parseXEInstr("TC \"x\""), "");

    struct TA {
        const char* instr;
        bool ok;
        const char* longCite;
        const char* shortCite;
        int category;
    };
    // An entry needs a long citation, so "\s" alone gives none. A text after "\l" wins over a
    // loose word, but without "\l" the loose word serves as the citation. That is how "x" gets
    // there when "\c" cannot use it and "bm" when "\r" does not take it. The category is 1 unless
    // a number is given.
    const TA tas[] = {
        {"TA \\l \"Smith v. Jones, 1 U.S. 1\" \\s \"Smith\" \\c 2", true,
         "Smith v. Jones, 1 U.S. 1", "Smith", 2},
        {"TA \\s \"Smith\"", false, "", "", 1},
        {"TA \\c x \\s y", true, "x", "y", 1},  // "x" is no number: an ordinary word
        {"ta \\L \"Long\" \\C 3", true, "Long", "", 3},
        {"TA \"Plain\" \\l \"Given\"", true, "Given", "", 1},
        {"TA \\r bm", true, "bm", "", 1},  // "\r" takes no value
    };
    for (const auto& c : tas) {
        SCOPED_TRACE(c.instr);
        const auto e = parseTAInstr(c.instr);
        ASSERT_EQ(e.has_value(), c.ok);
        if (!e) continue;
        EXPECT_EQ(e->Long, c.longCite);
        EXPECT_EQ(e->Short, c.shortCite);
        EXPECT_EQ(e->Category, c.category);
    }
    // The three switches take no value, so they can follow one another and each sets its own flag.
    const auto flags = parseTAInstr("TA \\l x \\b \\i \\f");
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->Bold && flags->Italic && flags->CategoryOnly);
}

TEST(Prescan, FieldEntriesStylesAndCaptions) {
    std::vector<model::Run> captionRuns = {bookmarkRun("_Toc9"), textRun("Figure ")};
    // The paragraph's plain text joins "Figure ", the cached "1" of both Figure fields, nothing
    // for the hidden Chapter field and ": A cat", which makes "Figure 11: A cat" in the checks
    // below.
    for (const auto& f : {fieldRuns({" SEQ Figure \\* ARABIC "}, "1"),
                          fieldRuns({" SEQ Figure \\c "}, "1"),  // the same sequence again
                          fieldRuns({" SEQ Chapter \\h "}, "")}) {
        captionRuns.insert(captionRuns.end(), f.begin(), f.end());
    }
    captionRuns.push_back(textRun(": A cat"));
    // Instructions split over several runs are read whole.
    const auto splitTC = fieldRuns({"TC \"Split\" ", "\\l 3"}, "");
    // The quotes and the word lie in three runs and make one entry once joined. The second field
    // names the same word in a single run, so the two should read alike.
    std::vector<model::Run> entries = fieldRuns({"XE \"", "apple", "\""}, "");
    for (const auto& f : {fieldRuns({"XE \"apple\""}, ""), fieldRuns({"TA \\l \"Case\""}, ""),
                          fieldRuns({"TC \"Whole\" \\l 2"}, "")}) {
        entries.insert(entries.end(), f.begin(), f.end());
    }
    // The entries sit in a table cell, so finding them also shows that the collectors go into
    // tables. The last caption holds a mere blank and must be left out.
    const model::Document doc = document({section(
        "", {block(paragraph("Caption", captionRuns)), block(paragraph("", splitTC)),
             table(block(paragraph("Note", entries))), block(paragraph("Caption", {textRun("Plain")})),
             block(paragraph("Caption", {textRun(" ")}))})});

    const auto tcs = collectTCEntries(doc);
    // In document order: the split level 3 entry comes first, then the level 2 one from the table.
    ASSERT_EQ(tcs.size(), 2u);
    EXPECT_EQ(tcs[0].Text, "Split");
    EXPECT_EQ(tcs[0].Level, 3);
    EXPECT_EQ(tcs[1].Level, 2);
    // Repeated entries are kept as they stand; joining them into one line is left to indexLines.
    EXPECT_EQ(collectXEEntries(doc), (std::vector<std::string>{"apple", "apple"}));
    const auto tas = collectTAEntries(doc);
    ASSERT_EQ(tas.size(), 1u);
    EXPECT_EQ(tas[0].Long, "Case");

    const auto styles = collectStyleParagraphs(doc);
    EXPECT_EQ(styles.at("Caption"),
              (std::vector<std::string>{"Figure 11: A cat", "Plain"}));
    EXPECT_FALSE(styles.contains(""));

    // One caption per sequence and paragraph; a hidden SEQ makes none.
    const auto captions = collectSeqCaptions(doc);
    // The second Figure field adds no further caption, the "\h" on Chapter suppresses one, and the
    // "Plain" paragraph has no SEQ field to make one from.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].Seq, "Figure");
    EXPECT_EQ(captions[0].Text, "Figure 11: A cat");
    EXPECT_EQ(captions[0].Bookmark, "_Toc9");
}

TEST(Prescan, DocumentProperties) {
    model::Document doc;
    doc.Properties.Title = "Core";
    doc.Properties.Words = 12;
    // "Title" is set here as well as in the core properties, and the custom value must win. An
    // empty custom value is dropped, while an empty core value such as "Subject" stays as an empty
    // text, so at() finds it.
    doc.CustomProperties = {{"Title", "Custom"}, {"Client", "Acme"}, {"Empty", ""}};
    const TextMap props = buildDocProperties(doc);
    EXPECT_EQ(props.at("Title"), "Custom");
    EXPECT_EQ(props.at("Client"), "Acme");
    EXPECT_FALSE(props.contains("Empty"));
    EXPECT_EQ(props.at("Words"), "12");
    EXPECT_EQ(props.at("Pages"), "0");
    EXPECT_EQ(props.at("Subject"), "");  // fixed keys are always there
}

// The pre-pass writes nothing and reports nothing: the caller's progress callback sees one pass.
TEST(Prescan, PrePassIsSilent) {
    // The PAGEREF is what brings about the pre-pass; without it the render would run once anyway
    // and the test would prove nothing.
    model::Document doc = document({section("", {para("text"), instrPara({"PAGEREF x"})})});
    Options opts = testOptions();
    int sections = 0, done = 0;
    // Calls other than "done" are counted as sections. With one section in the document, both
    // counts must end at 1; a pre-pass that reported its progress would raise them.
    opts.OnProgress = [&](double, const std::string& what) {
        if (what == "done") {
            ++done;
        } else {
            ++sections;
        }
    };
    renderBytes(doc, opts);
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace tessaro::render
