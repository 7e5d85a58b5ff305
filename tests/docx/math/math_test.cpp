// The equation reader: OMML into a MathNode tree (members, folded properties, leaves) and the
// linear text it stores in the run.
#include "docx/math/math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx/reader_fixture.h"
#include "docx/story/deep_content.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

// The tree of an m:oMath holding `inner`.
MathResult extract(const std::string& inner) {
    // The result outlives the local part handle, so tests can inspect the tree and text without
    // holding the XML. The root handed over is the m:oMath itself, which is why the tests expect
    // the root Kind to be "oMath" and find their constructs from Children.at(0) on.
    auto part = fragment("<m:oMath>" + inner + "</m:oMath>");
    return ExtractMathTree(part->root(), nullptr);
}

// Text goes in unescaped, so an argument must not contain "<" or "&". run("x") gives
// <m:r><m:t>x</m:t></m:r>, a single run with a single text leaf.
std::string run(const std::string& text) { return "<m:r><m:t>" + text + "</m:t></m:r>"; }

// Table-driven: the xml of a case is wrapped in m:oMath, read, and its linear text compared as a
// whole. Properties that only affect layout, such as a linear fraction type or a run style, must
// not change that text, while those that choose a character (m:chr, m:sepChr, m:begChr, m:pos)
// must.
TEST(EquationReader, LinearTextOfEveryConstruct) {
    // The name appears in the failure trace, xml is the content of the equation without its
    // m:oMath, and linear is the exact text expected, spaces and brackets included.
    struct Case {
        const char* name;
        std::string xml;
        std::string linear;
    };
    // A script whose characters have Unicode forms is written with them, so "n+1" becomes ⁿ⁺¹,
    // while "q" as a superscript and "b" as a subscript fall back to ^(q) and _(b). A numerator
    // with an operator needs brackets to keep its meaning in one line: a+b over c is (a+b)/c, but
    // a leading U+2212 is a sign and gets none. An n-ary operator is set off from its argument by
    // a space, which must not be left dangling when m:e is empty. An empty script leaves no trace,
    // and a phantom adds no text.
    const Case cases[] = {
        {"empty equation", "", ""},
        {"superscript", "<m:sSup><m:e>" + run("x") + "</m:e><m:sup>" + run("2") + "</m:sup></m:sSup>",
         "x²"},
        {"superscript without a form", "<m:sSup><m:e>" + run("x") + "</m:e><m:sup>" + run("q") +
                                           "</m:sup></m:sSup>",
         "x^(q)"},
        {"subscript without a form",
         "<m:sSub><m:e>" + run("x") + "</m:e><m:sub>" + run("b") + "</m:sub></m:sSub>", "x_(b)"},
        {"empty script", "<m:sSup><m:e>" + run("x") + "</m:e><m:sup/></m:sSup>", "x"},
        {"sub and superscript", "<m:sSubSup><m:e>" + run("a") + "</m:e><m:sub>" + run("1") +
                                    "</m:sub><m:sup>" + run("n+1") + "</m:sup></m:sSubSup>",
         "a₁ⁿ⁺¹"},
        {"pre-scripts", "<m:sPre><m:sub>" + run("1") + "</m:sub><m:sup>" + run("2") +
                            "</m:sup><m:e>" + run("X") + "</m:e></m:sPre>",
         "₁²X"},
        {"fraction with a sum on top",
         "<m:f><m:num>" + run("a+b") + "</m:num><m:den>" + run("c") + "</m:den></m:f>", "(a+b)/c"},
        {"minus sign is no operator",
         "<m:f><m:num>" + run("\u2212a") + "</m:num><m:den>" + run("c") + "</m:den></m:f>",
         "\u2212a/c"},
        {"linear fraction reads alike", "<m:f><m:fPr><m:type m:val=\"lin\"/></m:fPr><m:num>" +
                                            run("1") + "</m:num><m:den>" + run("2") + "</m:den></m:f>",
         "1/2"},
        {"sum with limits and argument",
         "<m:nary><m:naryPr><m:chr m:val=\"∑\"/></m:naryPr><m:sub>" + run("i=1") + "</m:sub><m:sup>" +
             run("n") + "</m:sup><m:e>" + run("i") + "</m:e></m:nary>",
         "∑ᵢ₌₁ⁿ i"},
        {"sum without argument",
         "<m:nary><m:sub>" + run("i=1") + "</m:sub><m:sup>" + run("n") + "</m:sup><m:e/></m:nary>",
         "∑ᵢ₌₁ⁿ"},
        {"delimiter defaults", "<m:d><m:e>" + run("a") + "</m:e><m:e>" + run("b") + "</m:e></m:d>",
         "(a, b)"},
        {"delimiter separator", "<m:d><m:dPr><m:sepChr m:val=\"|\"/></m:dPr><m:e>" + run("a") +
                                    "</m:e><m:e>" + run("b") + "</m:e></m:d>",
         "(a|b)"},
        {"one-sided brace", "<m:d><m:dPr><m:begChr m:val=\"{\"/><m:endChr m:val=\"\"/></m:dPr><m:e>" +
                                run("x") + "</m:e></m:d>",
         "{x"},
        {"matrix", "<m:m><m:mr><m:e>" + run("a") + "</m:e><m:e>" + run("b") + "</m:e></m:mr><m:mr><m:e>" +
                       run("c") + "</m:e><m:e>" + run("d") + "</m:e></m:mr></m:m>",
         "[a b; c d]"},
        {"equation array", "<m:eqArr><m:e>" + run("x=1") + "</m:e><m:e>" + run("y=2") + "</m:e></m:eqArr>",
         "{x=1; y=2}"},
        {"radical with degree",
         "<m:rad><m:deg>" + run("3") + "</m:deg><m:e>" + run("x") + "</m:e></m:rad>", "³√(x)"},
        {"square root", "<m:rad><m:radPr><m:degHide/></m:radPr><m:deg/><m:e>" + run("x") + "</m:e></m:rad>",
         "√(x)"},
        {"function", "<m:func><m:fName>" + run("sin") + "</m:fName><m:e>" + run("x") + "</m:e></m:func>",
         "sin(x)"},
        {"accent", "<m:acc><m:e>" + run("a") + "</m:e></m:acc>", "a\u0302"},
        {"bar above and below", "<m:bar><m:e>" + run("a") + "</m:e></m:bar><m:bar><m:barPr><m:pos m:val=\"bot\"/></m:barPr><m:e>" +
                                    run("b") + "</m:e></m:bar>",
         "\u203Eab\u0332"},
        {"limits", "<m:limLow><m:e>" + run("lim") + "</m:e><m:lim>" + run("n") + "</m:lim></m:limLow>",
         "limₙ"},
        {"group character under", "<m:groupChr><m:groupChrPr><m:pos m:val=\"bot\"/></m:groupChrPr><m:e>" +
                                      run("x") + "</m:e></m:groupChr>",
         "x\u23DF"},
        {"border box and phantom", "<m:borderBox><m:e>" + run("b") + "</m:e></m:borderBox><m:phant><m:e>" +
                                       run("p") + "</m:e></m:phant>",
         "[b]"},
        {"run styles leave the text alone",
         "<m:r><m:rPr><m:scr m:val=\"double-struck\"/><m:sty m:val=\"b\"/></m:rPr><m:t>R</m:t></m:r>",
         "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathResult m = extract(c.xml);
        // A failed ASSERT ends the whole test, not just this case, because the next lines
        // dereference the tree. The first case also fixes that an empty m:oMath still yields a
        // tree, with empty linear text.
        ASSERT_TRUE(m.Tree);
        EXPECT_EQ(m.Tree->Kind, "oMath");
        EXPECT_EQ(m.Linear, c.linear);
    }
}

// Three ways of storing what a construct holds are checked here: named members such as Sub and
// Base, the ordered Children list, and fields folded in from the property element. Property
// elements must not turn up as children, since code that walks Children would take them for
// content.
TEST(EquationReader, MembersAndFoldedProperties) {
    // A delimiter keeps its three arguments in order, with the separator read from its val.
    MathResult d = extract(R"(<m:d><m:dPr><m:sepChr m:val="|"/><m:grow/><m:shp m:val="match"/></m:dPr>)"
                           "<m:e>" + run("a") + "</m:e><m:e>" + run("b") + "</m:e><m:e>" + run("c") +
                           "</m:e></m:d>");
    // The reference points into d.Tree and is valid only while d lives. Using at() turns a missing
    // child into an exception that fails the test instead of undefined behaviour.
    const MathNode& dn = *d.Tree->Children.at(0);
    EXPECT_EQ(dn.Kind, "d");
    // The m:d has four XML children, m:dPr and three m:e. A count of three shows that the
    // properties went into the node's fields.
    ASSERT_EQ(dn.Children.size(), 3u);
    for (const auto& e : dn.Children) EXPECT_EQ(e->Kind, "e");
    EXPECT_EQ(dn.SepChar, "|");
    // The m:grow in the input has no val, and its mere presence switches the flag on.
    EXPECT_TRUE(dn.DGrow);
    EXPECT_EQ(dn.DShape, model::DelimShape::Match);

    // An empty m:chr takes its val; an empty begChr val leaves the character empty.
    MathResult n = extract(R"(<m:nary><m:naryPr><m:chr m:val="∫"></m:chr><m:limLoc m:val="undOvr"/>)"
                           R"(<m:subHide/><m:supHide m:val="0"/></m:naryPr><m:sub/><m:sup/><m:e/></m:nary>)"
                           R"(<m:d><m:dPr><m:begChr m:val=""/></m:dPr><m:e/></m:d>)");
    const MathNode& nary = *n.Tree->Children.at(0);
    EXPECT_EQ(nary.NaryChar, "∫");
    EXPECT_EQ(nary.NaryLimLoc, model::LimLoc::UndOvr);
    EXPECT_TRUE(nary.NarySubHide);   // no attributes at all
    EXPECT_FALSE(nary.NarySupHide);  // val "0"
    // Empty m:sub, m:sup and m:e elements still create their nodes, so an argument that is present
    // but blank differs from one that is absent. These are pointer checks and say nothing about
    // the content.
    EXPECT_TRUE(nary.Sub && nary.Sup && nary.Base);
    EXPECT_EQ(n.Tree->Children.at(1)->BegChar, "");
    EXPECT_TRUE(n.Tree->Children.at(1)->BegCharNone);

    // The m:rPr style is kept when a w:rPr follows; a w:t reads like an m:t.
    MathResult r = extract(R"(<m:r><m:rPr><m:sty m:val="p"/></m:rPr><w:rPr><w:b/></w:rPr><w:t>x</w:t></m:r>)");
    const MathNode& rn = *r.Tree->Children.at(0);
    EXPECT_TRUE(rn.StyleP);
    // Only the text leaf counts as a child: neither m:rPr nor w:rPr may appear here. The w:t leaf
    // gets the same Kind "t" as an m:t, so later code needs no second case for it.
    ASSERT_EQ(rn.Children.size(), 1u);
    EXPECT_EQ(rn.Children[0]->Kind, "t");
    EXPECT_EQ(r.Linear, "x");

    // maxDist is set by its presence; argSz reaches the argument; a stray m:lim stays a child.
    MathResult e = extract(R"(<m:eqArr><m:eqArrPr><m:maxDist m:val="0"/><m:rSpRule m:val="3"/></m:eqArrPr>)"
                           R"(<m:e><m:argPr><m:argSz m:val="-1"/></m:argPr></m:e></m:eqArr>)"
                           R"(<m:sSup><m:lim/></m:sSup>)");
    const MathNode& arr = *e.Tree->Children.at(0);
    // The val is "0", yet the flag is expected to be true. This differs from m:supHide above,
    // where "0" means off, so the two must not share one on/off reading.
    EXPECT_TRUE(arr.EqMaxDist);
    EXPECT_EQ(arr.EqRowSpRule, 3);
    // The size sits in m:argPr inside the m:e and therefore belongs to the argument's node, not to
    // the array. It is signed, and -1 has to survive the reading.
    EXPECT_EQ(arr.Children.at(0)->ArgSz, -1);
    // m:lim is no member of a superscript, so there is no named field for it. Keeping it in
    // Children means that misplaced content is not lost.
    ASSERT_EQ(e.Tree->Children.at(1)->Children.size(), 1u);
    EXPECT_EQ(e.Tree->Children.at(1)->Children[0]->Kind, "lim");

    // Display justification and border-box flags.
    MathResult para = [] {
        // extract() cannot be used here, because it would put the input inside another m:oMath,
        // and the root under test has to be the m:oMathPara.
        auto part = fragment(R"(<m:oMathPara><m:oMathParaPr><m:jc m:val="left"/></m:oMathParaPr>)"
                             R"(<m:oMath><m:borderBox><m:borderBoxPr><m:hideTop/><m:strikeTLBR/>)"
                             R"(</m:borderBoxPr><m:e/></m:borderBox></m:oMath></m:oMathPara>)");
        return ExtractMathTree(part->root(), nullptr);
    }();
    EXPECT_EQ(para.Tree->Kind, "oMathPara");
    EXPECT_EQ(para.Tree->Align, "left");
    // The path is m:oMathPara, then its m:oMath, then the border box. The first at(0) also shows
    // that m:oMathParaPr was folded into Align and is not the first child.
    const MathNode& box = *para.Tree->Children.at(0)->Children.at(0);
    EXPECT_TRUE(box.HideTop && box.StrikeTLBR);
    // A side that the properties do not mention keeps its border.
    EXPECT_FALSE(box.HideBot);
}

// Fraction type, limit location and delimiter shape: names read to values, a name not known
// to what the layout makes of it, an empty one to "not given".
TEST(EquationReader, OperatorNamesReadAsValues) {
    // One val is tried on three different elements, so a case carries one expected value for each
    // of them.
    struct Case {
        const char* val;
        model::FracType frac;
        model::LimLoc lim;
        model::DelimShape shape;
    };
    // A name known to one element is unknown to the other two, so each named row tests one hit and
    // two fallbacks. For example "lin" is a fraction type, but as a limit location it reads as
    // UndOvr and as a shape as Centered; "subSup" is a limit location, but as a fraction type it
    // reads as Bar.
    const Case cases[] = {
        {"lin", model::FracType::Lin, model::LimLoc::UndOvr, model::DelimShape::Centered},
        {"noBar", model::FracType::NoBar, model::LimLoc::UndOvr, model::DelimShape::Centered},
        {"subSup", model::FracType::Bar, model::LimLoc::SubSup, model::DelimShape::Centered},
        {"match", model::FracType::Bar, model::LimLoc::UndOvr, model::DelimShape::Match},
        {"", model::FracType::NotGiven, model::LimLoc::NotGiven, model::DelimShape::NotGiven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val);
        // The same attribute text goes into the three elements of one equation, which the checks
        // then find as children 0, 1 and 2 in document order.
        const std::string v = std::string("m:val=\"") + c.val + "\"";
        MathResult m = extract("<m:f><m:fPr><m:type " + v + "/></m:fPr><m:num/><m:den/></m:f>"
                               "<m:nary><m:naryPr><m:limLoc " + v + "/></m:naryPr><m:e/></m:nary>"
                               "<m:d><m:dPr><m:shp " + v + "/></m:dPr><m:e/></m:d>");
        EXPECT_EQ(m.Tree->Children.at(0)->FracType, c.frac);
        EXPECT_EQ(m.Tree->Children.at(1)->NaryLimLoc, c.lim);
        EXPECT_EQ(m.Tree->Children.at(2)->DShape, c.shape);
    }
}

// The column list comes from m:mcs and the rows from m:mr, and neither is fitted to the other. The
// loop covers the columns, the matrix after it the rows.
TEST(EquationReader, MatrixRowsAndColumnJustifications) {
    // The mcs text is what stands inside m:mcs, and jc is the expected list with one entry per
    // column after the counts are expanded.
    struct Case {
        const char* name;
        std::string mcs;
        std::vector<model::MatrixColJc> jc;
    };
    constexpr auto L = model::MatrixColJc::Left, R = model::MatrixColJc::Right,
                   C = model::MatrixColJc::Center;
    // One m:mc stands for count columns of the same justification, so a count of 3 with "left"
    // gives L, L, L. The count may come before or after m:mcJc, which means the entries can only
    // be settled once the whole m:mcPr is known. The cap matters because the count comes from the
    // document: without it, one short attribute would ask for nine trillion entries. Building the
    // expected list from the limit keeps this case right when the limit changes.
    const Case cases[] = {
        {"count then justification", R"(<m:mc><m:mcPr><m:count m:val="3"/><m:mcJc m:val="left"/></m:mcPr></m:mc>)",
         {L, L, L}},
        {"justification then count", R"(<m:mc><m:mcPr><m:mcJc m:val="right"/><m:count m:val="2"/></m:mcPr></m:mc>)",
         {R, R}},
        {"count without justification", R"(<m:mc><m:mcPr><m:count m:val="3"/></m:mcPr></m:mc>)",
         {C, C, C}},
        {"empty and unknown justifications centre",
         R"(<m:mc><m:mcPr><m:mcJc m:val=""/></m:mcPr></m:mc><m:mc><m:mcPr><m:mcJc m:val="middle"/></m:mcPr></m:mc>)",
         {C, C}},
        {"count 0 counts as 1", R"(<m:mc><m:mcPr><m:count m:val="0"/><m:mcJc m:val="left"/></m:mcPr></m:mc>)",
         {L}},
        {"several columns in order",
         R"(<m:mc><m:mcPr><m:mcJc m:val="left"/></m:mcPr></m:mc><m:mc><m:mcPr><m:mcJc m:val="right"/></m:mcPr></m:mc>)",
         {L, R}},
        {"a huge count is capped",
         R"(<m:mc><m:mcPr><m:count m:val="9000000000000"/></m:mcPr></m:mc>)",
         std::vector<model::MatrixColJc>(limits::kMaxMatrixColumnJustifications, C)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The matrix always has one row with a single cell, so a result such as L, L, L shows that
        // the list follows m:mcs and not the cells found.
        MathResult m = extract("<m:m><m:mPr><m:mcs>" + c.mcs + "</m:mcs></m:mPr><m:mr><m:e>" + run("a") +
                               "</m:e></m:mr></m:m>");
        EXPECT_EQ(m.Tree->Children.at(0)->MatrixColJc, c.jc);
    }

    // An m:mr without m:e adds an empty row; the other rows keep their cells.
    MathResult m = extract("<m:m><m:mr><m:e>" + run("a") + "</m:e><m:e>" + run("b") +
                           "</m:e></m:mr><m:mr/><m:mr><m:e>" + run("c") + "</m:e></m:mr></m:m>");
    const MathNode& mat = *m.Tree->Children.at(0);
    // Rows is indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(mat.Rows.size(), 3u);
    EXPECT_EQ(mat.Rows[0].size(), 2u);
    EXPECT_TRUE(mat.Rows[1].empty());
    EXPECT_EQ(mat.Rows[2].size(), 1u);
    // The empty row still takes its place between two separators, hence "; ;". Dropping it would
    // shift the rows after it up by one.
    EXPECT_EQ(m.Linear, "[a b; ; c]");
}

// These cases go through the whole document reader, since the alignment depends on the paragraph
// and the settings as well as on the equation. For a display equation alone in its paragraph, its
// own m:jc is used first, then the document's m:defJc, and centring is the last resort.
TEST(EquationReader, DisplayEquationInAParagraphTakesItsJustification) {
    const std::string eq = "<m:oMath>" + run("x") + "</m:oMath>";
    struct Case {
        const char* name;
        std::string paragraph;
        std::string defJc;
        Alignment want;
    };
    // The bookmark in the first case shows that an element without visible content does not count
    // as text beside the equation. In the second the paragraph says "both" and the equation
    // "right", and the equation wins. A w:r with text, or an equation without m:oMathPara, leaves
    // the paragraph's alignment in force.
    const Case cases[] = {
        {"display equation alone is centred",
         "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"eq\"/><m:oMathPara>" + eq + "</m:oMathPara></w:p>", "",
         Alignment::Center},
        {"its own justification wins over the paragraph's",
         "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><m:oMathPara><m:oMathParaPr><m:jc m:val=\"right\"/>"
         "</m:oMathParaPr>" + eq + "</m:oMathPara></w:p>",
         "", Alignment::Right},
        {"the document default", "<w:p><m:oMathPara>" + eq + "</m:oMathPara></w:p>", "left",
         Alignment::Left},
        {"text beside it keeps the paragraph's alignment",
         "<w:p><w:r><w:t>see</w:t></w:r><m:oMathPara>" + eq + "</m:oMathPara></w:p>", "", Alignment::Left},
        {"an inline equation keeps the paragraph's alignment", "<w:p>" + eq + "</w:p>", "",
         Alignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = test::DocxBuilder::withBody(c.paragraph);
        // The settings part is added only for the case that names a default, so the others run
        // without an m:defJc from this test.
        if (!c.defJc.empty())
            b.part("word/settings.xml",
                   readertest::partXml("w:settings", "<m:mathPr><m:defJc m:val=\"" + c.defJc +
                                                         "\"/></m:mathPr>"));
        auto doc = readertest::parseDocx(b);
        // The paragraph is a reference into doc, which has to stay alive until the checks are
        // done.
        const Paragraph& p = readertest::paragraphAt(*doc, 0);
        EXPECT_EQ(p.Alignment, c.want);
        ASSERT_FALSE(p.Runs.empty());
        // The equation is looked for in the last run because the case with text beside it has the
        // "see" run first.
        EXPECT_TRUE(p.Runs.back().extra().Math);
        EXPECT_TRUE(p.Runs.back().Props.Italic);
    }
}

// The node of `n`'s tree whose own text holds `c`, or null.
const MathNode* holderOf(const MathNode* n, char c) {
    // Members that a construct does not have are null, and the recursion relies on this check
    // instead of testing them at each call.
    if (!n) return nullptr;
    // A node's own text is tested before its descendants, so the search is depth-first and returns
    // the first holder it meets.
    if (n->Text.find(c) != std::string::npos) return n;
    // The loop runs over pointers to the member fields, so the references themselves are not
    // copied. Members and Children both have to be walked, because a construct may keep its
    // content in either: a numerator is a member, a delimiter's arguments are children.
    for (const MathNodeRef* m : {&n->Arg, &n->Num, &n->Den, &n->Deg, &n->Base, &n->LimLo,
                                 &n->LimUp, &n->Sub, &n->Sup})
        if (const MathNode* found = holderOf(m->get(), c)) return found;
    for (const MathNodeRef& child : n->Children)
        if (const MathNode* found = holderOf(child.get(), c)) return found;
    return nullptr;
}

// Where a story part's equation nests past the XML depth limit, the element at the limit keeps
// the text below it. A fraction or a delimiter there (which lay out their members, not text of
// their own) is read as that text, so it is shown; a member (m:num, m:e) shows its own text.
TEST(EquationReader, ConstructsCutAtTheDepthLimitReadAsTheirText) {
    // Each repetition opens two elements, so the result is twice kMaxXmlDepth deep and is sure to
    // pass the limit, with the "z" at the very bottom.
    const auto nested = [](const std::string& open, const std::string& close) {
        std::string xml;
        for (int i = 0; i < limits::kMaxXmlDepth; ++i) xml += open;
        xml += run("z");
        for (int i = 0; i < limits::kMaxXmlDepth; ++i) xml += close;
        return xml;
    };
    // The denominators hold "y", so that a search for "z" can only find the text from the
    // innermost numerator.
    const std::string fractions =
        nested("<m:f><m:num>", "</m:num><m:den>" + run("y") + "</m:den></m:f>");
    const std::string fences = nested("<m:d><m:e>", "</m:e></m:d>");
    struct Case {
        const char* what;
        // Counting w:document as depth 1, without a wrapper m:f falls on the odd depths 3, 5, 7
        // and m:num on the even ones; one w:body swaps them. That is how the same equation is cut
        // at either kind of element. The expected holders therefore depend on whether kMaxXmlDepth
        // is even or odd, and changing it by one would swap them.
        int wrappers;  // elements between the root and m:oMath: they decide what the cut meets
        std::string equation;
        const char* holder;
    } cases[] = {
        {"a fraction at the limit", 1, fractions, "t"},
        {"a numerator at the limit", 0, fractions, "num"},
        {"a delimiter at the limit", 1, fences, "t"},
        {"a delimiter's argument at the limit", 0, fences, "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml = "<w:document " + std::string(test::DocxBuilder::kNamespaces) + ">";
        for (int i = 0; i < c.wrappers; ++i) xml += "<w:body>";
        xml += "<m:oMath>" + c.equation + "</m:oMath>";
        for (int i = 0; i < c.wrappers; ++i) xml += "</w:body>";
        xml += "</w:document>";
        // The part is parsed with the story handling of deep content, and the next line requires
        // that passing the depth limit is not reported as an error.
        xml::Part part(xml, kStoryDeepContent);
        ASSERT_TRUE(part.ok()) << part.error();
        // Only one w:body is stepped into, so wrappers can be 0 or 1 but no more.
        const pugi::xml_node parent = c.wrappers ? xml::child(part.root(), "body") : part.root();
        const MathResult r = ExtractMathTree(xml::child(parent, "oMath"), nullptr);
        const MathNode* holder = holderOf(r.Tree.get(), 'z');
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->Kind, c.holder);
        // Finding the text in the tree is not enough: it must also reach the linear text stored in
        // the run.
        EXPECT_NE(r.Linear.find('z'), std::string::npos) << r.Linear;
    }
}

}  // namespace
}  // namespace tessaro::docx
