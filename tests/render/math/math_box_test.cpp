// Equation boxes: the metrics of every construct, styles and alphabets, and the depth cap.
#include "render/text/called_above.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "math_fixture.h"
#include "model/math_text.h"
#include "platform/base/limits.h"

namespace tessaro::render {
namespace {

using namespace mathtest;

// Checks the size of laid-out equation boxes against arithmetic that can be redone by hand. Most
// tests make a Pass, parse a short XML string into a node tree, lay it out through buildMathBox
// and compare width, ascent and descent with measured string widths plus fixed gaps. Plain text is
// expected to take 0.75 of its size above the baseline and 0.25 below, so size 10 gives 7.5 and
// 2.5, and most vertical numbers build on that pair. Boxes are not drawn here; a test reads at
// most whether draw is set. Run styles, alphabets, text measuring and the linear text form are
// called directly.
constexpr double kEps = 1e-9;

// The temporary tree lives until the end of the full expression, so the raw pointer stays valid
// for the whole buildMathBox call and no longer.
mathBox boxOf(Pass& p, const std::string& xml, double size) {
    return buildMathBox(*p.r, tree(xml).get(), size);
}

TEST(MathBox, RunTextAndEmptyEquation) {
    Pass p;
    const mathBox x = boxOf(p, "<m:oMath>" + run("x") + "</m:oMath>", 12);
    EXPECT_NEAR(x.w, p.width("x", 12), kEps);
    EXPECT_NEAR(x.ascent, 9, kEps);
    EXPECT_NEAR(x.descent, 3, kEps);
    EXPECT_TRUE(x.draw);

    // An equation without content and a null node both give zero width. The empty equation also
    // leaves draw unset, so a caller has to test draw before calling it.
    const mathBox empty = boxOf(p, "<m:oMath/>", 12);
    EXPECT_EQ(empty.w, 0);
    EXPECT_FALSE(empty.draw);
    EXPECT_EQ(buildMathBox(*p.r, nullptr, 12).w, 0);
}

TEST(MathBox, RunStyles) {
    struct Case {
        const char* name;
        std::string rPr;
        bool bold, italic;
    };
    // Without a style element a run is italic but not bold. Upright text has to be asked for,
    // either by the plain style or by the normal-text flag.
    const Case cases[] = {
        {"no style", "", false, true},
        {"plain", R"(<m:sty m:val="p"/>)", false, false},
        {"bold", R"(<m:sty m:val="b"/>)", true, false},
        {"bold italic", R"(<m:sty m:val="bi"/>)", true, true},
        {"italic", R"(<m:sty m:val="i"/>)", false, true},
        {"normal text", R"(<m:nor/>)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = tree("<m:r><m:rPr>" + c.rPr + "</m:rPr><m:t>x</m:t></m:r>");
        const model::RunProps style = mathRunStyle(*t);
        EXPECT_EQ(style.Bold, c.bold);
        EXPECT_EQ(style.Italic, c.italic);
    }
}

TEST(MathBox, Alphabets) {
    struct Case {
        std::string text, alphabet, want;
    };
    // Only characters that the alphabet covers are mapped; operators, Greek letters and unknown
    // alphabet names pass through unchanged. Some capitals and the script o sit outside the
    // contiguous run of their alphabet, such as U+211D for double-struck R, so adding an offset to
    // the letter is not enough. In the script case \U takes exactly eight hex digits, so the final
    // 1 is an ordinary digit.
    const Case cases[] = {
        {"x1", "double-struck", "\U0001D569\U0001D7D9"},
        {"x1", "script", "\U0001D4CD1"},  // script has no digits
        {"Rz", "double-struck", "\u211D\U0001D56B"},
        {"BHo", "script", "\u212C\u210B\u2134"},
        {"Ca", "fraktur", "\u212D\U0001D51E"},
        {"A9", "sans-serif", "\U0001D5A0\U0001D7EB"},
        {"a0", "monospace", "\U0001D68A\U0001D7F6"},
        {"x+1=\u03B1", "double-struck", "\U0001D569+\U0001D7D9=\u03B1"},
        {"x1", "roman", "x1"},
        {"x1", "", "x1"},
        {"x1", "gothic", "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphabet + " " + c.text);
        EXPECT_EQ(applyMathScript(c.text, c.alphabet), c.want);
    }
}

TEST(MathBox, ArgumentSizeSteps) {
    Pass p;
    struct Case {
        int step;
        double size;
    };
    // Steps -2 to 2 select a size from a fixed scale, here for a base of 10. Step 3 is out of
    // range and leaves the size at 10 rather than clamping it to 14.
    for (const Case& c : {Case{-2, 7.2}, Case{-1, 8.5}, Case{0, 10}, Case{1, 11.8}, Case{2, 14},
                          Case{3, 10}}) {
        SCOPED_TRACE(c.step);
        const mathBox b = boxOf(p, "<m:e><m:argPr><m:argSz m:val=\"" + std::to_string(c.step) +
                                       "\"/></m:argPr>" + run("x") + "</m:e>",
                                10);
        EXPECT_NEAR(b.ascent, 0.75 * c.size, kEps);
        EXPECT_NEAR(b.descent, 0.25 * c.size, kEps);
        EXPECT_NEAR(b.w, p.width("x", c.size), kEps);
    }
}

TEST(MathBox, Fractions) {
    Pass p;
    // The string carries the closing tag of the fraction, so each use adds only the opening tag
    // and the properties.
    const std::string parts = "<m:num>" + run("a") + "</m:num><m:den>" + run("m") + "</m:den></m:f>";
    const double wa9 = p.width("a", 9), wm9 = p.width("m", 9);
    // An empty or unknown type is laid out like a bar, and noBar keeps the same metrics as well.
    for (const char* type : {"", "bar", "noBar", "unknown"}) {
        SCOPED_TRACE(type);
        const mathBox b = boxOf(p, std::string("<m:f><m:fPr><m:type m:val=\"") + type + "\"/></m:fPr>" + parts, 10);
        // Both parts are set at 9, nine tenths of the size, and share one column with 2 points to
        // spare in total.
        EXPECT_NEAR(b.w, std::max(wa9, wm9) + 2, kEps);
        // Each part is 9 high and stands 1.5 off the baseline, so the box reaches 9 + 1.5 = 10.5
        // both ways.
        EXPECT_NEAR(b.ascent, 10.5, kEps);
        EXPECT_NEAR(b.descent, 10.5, kEps);
    }
    const mathBox lin = boxOf(p, "<m:f><m:fPr><m:type m:val=\"lin\"/></m:fPr>" + parts, 10);
    // The linear form is one line at full size: numerator, slash, denominator, with no extra
    // space.
    EXPECT_NEAR(lin.w, p.width("a", 10) + p.width("/", 10) + p.width("m", 10), kEps);
    EXPECT_NEAR(lin.ascent, 7.5, kEps);
    const mathBox skw = boxOf(p, "<m:f><m:fPr><m:type m:val=\"skw\"/></m:fPr>" + parts, 10);
    // The skewed form sets both parts at 8.5 and counts only half the slash's width, so the parts
    // overlap it. Raising one part and lowering the other by 2 gives an ascent of 6.375 + 2 =
    // 8.375 and a descent of 2.125 + 2 = 4.125.
    EXPECT_NEAR(skw.w, p.width("a", 8.5) + 0.5 * p.width("/", 10) + p.width("m", 8.5), kEps);
    EXPECT_NEAR(skw.ascent, 0.75 * 8.5 + 2, kEps);
    EXPECT_NEAR(skw.descent, 0.25 * 8.5 + 2, kEps);
}

TEST(MathBox, Radicals) {
    Pass p;
    const double base = p.width("xyz", 10);
    // An empty degree takes no room. The sign takes 4 before the base, 2 are added to the width
    // and 2 above it, so the ascent is 7.5 + 2.
    const mathBox sqrt = boxOf(p, "<m:rad><m:deg/><m:e>" + run("xyz") + "</m:e></m:rad>", 10);
    EXPECT_NEAR(sqrt.w, 4 + base + 2, kEps);
    EXPECT_NEAR(sqrt.ascent, 9.5, kEps);
    EXPECT_NEAR(sqrt.descent, 2.5, kEps);
    const std::string withDeg = "<m:deg>" + run("3") + "</m:deg><m:e>" + run("xyz") + "</m:e></m:rad>";
    const mathBox cube = boxOf(p, "<m:rad>" + withDeg, 10);
    // The degree is set at 6 and only 0.7 of its width is added, because it partly overlaps the
    // sign.
    EXPECT_NEAR(cube.w, 4 + base + 2 + 0.7 * p.width("3", 6), kEps);
    // The degree is still in the tree here; the hide flag alone must bring the width back to that
    // of a square root.
    const mathBox hidden = boxOf(p, "<m:rad><m:radPr><m:degHide/></m:radPr>" + withDeg, 10);
    EXPECT_NEAR(hidden.w, sqrt.w, kEps);
}

TEST(MathBox, Scripts) {
    Pass p;
    const std::string x = "<m:e>" + run("x") + "</m:e>";
    const mathBox sup = boxOf(p, "<m:sSup>" + x + "<m:sup>" + run("2") + "</m:sup></m:sSup>", 10);
    EXPECT_NEAR(sup.w, p.width("x", 10) + p.width("2", 7.5), kEps);
    // The script is set at 7.5, so its own ascent is 5.625, and it is raised by 4.5: the top lies
    // at 10.125. Its bottom stays above the base's, which leaves the descent at 2.5.
    EXPECT_NEAR(sup.ascent, 5.625 + 4.5, kEps);
    EXPECT_NEAR(sup.descent, 2.5, kEps);

    const mathBox sub = boxOf(p, "<m:sSub>" + x + "<m:sub>" + run("i") + "</m:sub></m:sSub>", 10);
    EXPECT_NEAR(sub.ascent, 7.5, kEps);
    // The subscript's own descent of 1.875 plus a drop of 2.5 reaches 4.375, below the base's 2.5,
    // so the subscript decides the descent.
    EXPECT_NEAR(sub.descent, 1.875 + 2.5, kEps);
    // A subscript that does not reach below a deep base: the base's descent plus the drop.
    const std::string frac = "<m:f><m:num>" + run("a") + "</m:num><m:den>" + run("b") + "</m:den></m:f>";
    const mathBox deep = boxOf(p, "<m:sSub><m:e>" + frac + "</m:e><m:sub>" + run("i") + "</m:sub></m:sSub>", 10);
    // Dropped by 2.5 from the baseline, the subscript would end at 4.375, well inside the
    // fraction's descent of 10.5. The drop is therefore counted from the bottom of the base: 10.5
    // + 2.5 = 13.
    EXPECT_NEAR(deep.descent, 10.5 + 2.5, kEps);

    const mathBox both = boxOf(p, "<m:sSubSup>" + x + "<m:sub>" + run("i") + "</m:sub><m:sup>" + run("nn") +
                                      "</m:sup></m:sSubSup>",
                               10);
    // The two scripts stand one above the other in a shared column, so only the wider one counts
    // towards the width.
    EXPECT_NEAR(both.w, p.width("x", 10) + p.width("nn", 7.5), kEps);
    EXPECT_NEAR(both.ascent, 10.125, kEps);
    EXPECT_NEAR(both.descent, 4.375, kEps);

    // The scripts come before the base, and the empty superscript must not widen their column.
    const mathBox pre = boxOf(p, "<m:sPre><m:sub>" + run("1") + "</m:sub><m:sup/>" + x + "</m:sPre>", 10);
    EXPECT_NEAR(pre.w, p.width("1", 7.5) + p.width("x", 10), kEps);

    // An absent script adds no width.
    const mathBox bare = boxOf(p, "<m:sSup>" + x + "</m:sSup>", 10);
    EXPECT_NEAR(bare.w, p.width("x", 10), kEps);
}

TEST(MathBox, NaryOperators) {
    Pass p;
    const std::string limits = "<m:sub>" + run("i") + "</m:sub><m:sup>" + run("n") + "</m:sup><m:e>" +
                               run("x") + "</m:e></m:nary>";
    // The limits string ends with the closing tag, so the lambda supplies just the opening part
    // and the properties under test. It lays out against p at call time, so a change to the
    // document settings below affects later calls.
    auto nary = [&](const std::string& pr) { return boxOf(p, "<m:nary><m:naryPr>" + pr + "</m:naryPr>" + limits, 10); };
    // Limits are set at 7 and the operator at 14, that is 0.7 and 1.4 times the size.
    const double wx = p.width("x", 10), wi = p.width("i", 7), wn = p.width("n", 7);

    // An integral without a location carries its limits at the side: the upper one at the
    // operator's top, the lower one at its bottom, moved apart to leave 1 pt between them. A
    // thin space (0.15 s, at least 2 before the argument) keeps the neighbours off.
    const mathBox integral = nary(R"(<m:chr m:val="∫"/>)");
    const double wInt = p.width("∫", 14);
    EXPECT_NEAR(integral.w, 1.5 + wInt + std::max(wi, wn) + 2 + wx + 2, kEps);
    // The upper limit spans 3.875 to 10.875 above the baseline. The lower one starts at 5.25 -
    // 2.375 = 2.875, which leaves exactly 1 between them.
    EXPECT_NEAR(integral.ascent, 5.625 + 5.25, kEps);
    EXPECT_NEAR(integral.descent, 2.375 + 1.75, kEps);

    // A sum stacks them above and below, 1.5 pt off the operator.
    const mathBox sum = nary("");
    const double wSum = p.width("∑", 14);
    // Stacked limits share a column with the operator, so the widest of the three counts. The
    // extra 2 that the side layout adds to the width is absent.
    EXPECT_NEAR(sum.w, 1.5 + std::max({wi, wn, wSum}) + 2 + wx, kEps);
    // From the baseline up: the operator's 10.5, a gap of 1.5 and the limit's full height of 7,
    // together 19. Below it is 3.5 + 1.5 + 7 = 12.
    EXPECT_NEAR(sum.ascent, 7 + 1.5 + 10.5, kEps);
    EXPECT_NEAR(sum.descent, 7 + 1.5 + 3.5, kEps);

    // subSup puts a sum's limits at the side; hidden limits leave the operator alone.
    EXPECT_NEAR(nary(R"(<m:limLoc m:val="subSup"/>)").w, 1.5 + wSum + std::max(wi, wn) + 2 + wx + 2,
                kEps);
    // Both limits are still in the tree, so the flags alone must remove them together with their
    // gaps.
    const mathBox hidden = nary("<m:subHide/><m:supHide/>");
    EXPECT_NEAR(hidden.ascent, 10.5, kEps);
    EXPECT_NEAR(hidden.descent, 3.5, kEps);

    // The document's setting for integrals stacks them; a multi-character operator is none.
    p.doc.Settings.MathProps.IntLim = model::LimLoc::UndOvr;
    EXPECT_NEAR(nary(R"(<m:chr m:val="∫"/>)").w, 1.5 + std::max({wi, wn, wInt}) + 2 + wx, kEps);
    // The setting has to be cleared before the next check. With it still on, a double integral
    // would be stacked even if it were taken for an integral, and the check would prove nothing.
    p.doc.Settings.MathProps.IntLim = model::LimLoc::NotGiven;
    EXPECT_NEAR(nary(R"(<m:chr m:val="∫∫"/>)").w,
                1.5 + std::max({wi, wn, p.width("∫∫", 14)}) + 2 + wx, kEps);
}

TEST(MathBox, Delimiters) {
    Pass p;
    const std::string frac = "<m:f><m:num>" + run("a") + "</m:num><m:den>" + run("b") + "</m:den></m:f>";
    const std::string square = "<m:sSup><m:e>" + run("x") + "</m:e><m:sup>" + run("2") + "</m:sup></m:sSup>";
    struct Case {
        const char* name;
        std::string xml;
        double fence;  // the size the fences are drawn at; 10 stands on the baseline
    };
    // Fences keep the size while the content is below 1.4 times it, here 14. The square is 10.125
    // + 2.5 = 12.625 high and stays under; the fraction is 21 high and gets fences at 1.1 * 21 =
    // 23.1. The grow flag applies the factor of 1.1 below the threshold too.
    const Case cases[] = {
        {"one letter keeps the size", "<m:d><m:e>" + run("x") + "</m:e></m:d>", 10},
        {"a script below 1.4 lines keeps it", "<m:d><m:e>" + square + "</m:e></m:d>", 10},
        {"a stacked fraction grows the fences", "<m:d><m:e>" + frac + "</m:e></m:d>", 1.1 * 21},
        {"grow", "<m:d><m:dPr><m:grow/></m:dPr><m:e>" + square + "</m:e></m:d>", 1.1 * 12.625},
        {"match", R"(<m:d><m:dPr><m:shp m:val="match"/></m:dPr><m:e>)" + run("x") + "</m:e></m:d>", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mathBox b = boxOf(p, c.xml, 10);
        // The content is laid out on its own to get the expected numbers. This relies on the first
        // child being the argument, even where the delimiter has properties.
        const mathBox inner = buildMathBox(*p.r, tree(c.xml)->Children.at(0).get(), 10);
        EXPECT_NEAR(b.w, p.width("(", c.fence) + inner.w + p.width(")", c.fence) + 2, kEps);
        if (c.fence == 10) {
            EXPECT_NEAR(b.ascent, std::max(inner.ascent, 7.5), kEps);
            EXPECT_NEAR(b.descent, std::max(inner.descent, 2.5), kEps);
        } else {
            // Centred: the fences reach as far above the content as below it.
            const double margin = (c.fence - inner.ascent - inner.descent) / 2;
            EXPECT_GT(margin, 0);
            EXPECT_NEAR(b.ascent, inner.ascent + margin, kEps);
            EXPECT_NEAR(b.descent, inner.descent + margin, kEps);
        }
    }
    // Three arguments: two separators, each followed by 2 points.
    const mathBox three = boxOf(p, "<m:d><m:e>" + run("a") + "</m:e><m:e>" + run("b") + "</m:e><m:e>" +
                                       run("c") + "</m:e></m:d>",
                                10);
    // One measured string stands for five pieces that are laid out separately, so the tolerance is
    // wider than kEps.
    EXPECT_NEAR(three.w, p.width("(abc)", 10) + 2 * (p.width(",", 10) + 2) + 2, 1e-6);
    // A one-sided brace has no closing fence.
    const mathBox brace = boxOf(p, R"(<m:d><m:dPr><m:begChr m:val="{"/><m:endChr m:val=""/></m:dPr><m:e>)" +
                                       run("x") + "</m:e></m:d>",
                                10);
    // An empty closing character means no fence, which differs from leaving the property out: that
    // gives the default parenthesis.
    EXPECT_NEAR(brace.w, p.width("{x", 10) + 2, 1e-6);
}

TEST(MathBox, Functions) {
    Pass p;
    const mathBox f = boxOf(p, "<m:func><m:fName>" + run("sin") + "</m:fName><m:e>" + run("x") + "</m:e></m:func>", 10);
    // The gap between name and argument is 1.5 at size 10.
    EXPECT_NEAR(f.w, p.width("sin", 10) + 1.5 + p.width("x", 10), kEps);
}

TEST(MathBox, AccentsBarsLimitsBoxes) {
    Pass p;
    const std::string x = "<m:e>" + run("x") + "</m:e>";
    const double wx = p.width("x", 10);

    const mathBox acc = boxOf(p, "<m:acc>" + x + "</m:acc>", 10);
    // The accent adds 6 to the height but nothing to the width.
    EXPECT_NEAR(acc.w, wx, kEps);
    EXPECT_NEAR(acc.ascent, 7.5 + 6, kEps);
    const mathBox bar = boxOf(p, "<m:bar>" + x + "</m:bar>", 10);
    EXPECT_NEAR(bar.ascent, 9.5, kEps);

    const mathBox low = boxOf(p, "<m:limLow>" + x + "<m:lim>" + run("n→∞") + "</m:lim></m:limLow>", 10);
    EXPECT_NEAR(low.w, std::max(wx, p.width("n→∞", 7)), kEps);
    EXPECT_NEAR(low.ascent, 7.5, kEps);
    // The limit is set at 7 and adds its full height plus a gap of 1 below the base. The upper
    // limit mirrors this above.
    EXPECT_NEAR(low.descent, 2.5 + 7 + 1, kEps);
    const mathBox upp = boxOf(p, "<m:limUpp>" + x + "<m:lim>" + run("n") + "</m:lim></m:limUpp>", 10);
    EXPECT_NEAR(upp.ascent, 7.5 + 7 + 1, kEps);

    const mathBox border = boxOf(p, "<m:borderBox><m:borderBoxPr><m:hideTop/><m:hideBot/><m:hideLeft/>"
                                    "<m:hideRight/></m:borderBoxPr>" + x + "</m:borderBox>",
                                 10);
    // Hiding all four edges removes the lines but not the padding: 2 remain on each side, so the
    // width grows by 4.
    EXPECT_NEAR(border.w, wx + 4, kEps);
    EXPECT_NEAR(border.ascent, 9.5, kEps);
    EXPECT_NEAR(border.descent, 4.5, kEps);

    const mathBox phantom = boxOf(p, "<m:phant>" + x + "</m:phant>", 10);
    // A phantom keeps the room of its content but has nothing to draw.
    EXPECT_NEAR(phantom.w, wx, kEps);
    EXPECT_FALSE(phantom.draw);

    // A brace over a wide base grows to at most three times its size.
    const std::string wide = "<m:e>" + run("abcdefghijklmnopqrstuvwxyz") + "</m:e>";
    const mathBox brace = boxOf(p, "<m:groupChr>" + wide + "</m:groupChr>", 10);
    EXPECT_NEAR(brace.w, p.width("abcdefghijklmnopqrstuvwxyz", 10), kEps);
    // The brace stops at 3 * 10 = 30 and sits 1 above the base. It does not widen the box, even
    // where it is shorter than the base.
    EXPECT_NEAR(brace.ascent, 7.5 + 30 + 1, kEps);
    const mathBox under = boxOf(p, "<m:groupChr><m:groupChrPr><m:pos m:val=\"bot\"/></m:groupChrPr>" + x +
                                       "</m:groupChr>",
                                10);
    EXPECT_NEAR(under.w, wx, kEps);
    EXPECT_NEAR(under.ascent, 7.5, kEps);
    // Over a narrow base the brace keeps its size of 10, and the bottom position moves its height
    // and gap into the descent.
    EXPECT_NEAR(under.descent, 2.5 + 10 + 1, kEps);
}

TEST(MathBox, MatricesAndEquationArrays) {
    Pass p;
    const mathBox m = boxOf(p, "<m:m><m:mr><m:e>" + run("a") + "</m:e><m:e>" + run("b") + "</m:e></m:mr><m:mr><m:e>" +
                                   run("c") + "</m:e><m:e>" + run("d") + "</m:e></m:mr></m:m>",
                            10);
    // Two rows of 10 with a gap of 2 make 22, split evenly around the baseline.
    EXPECT_NEAR(m.ascent, 11, kEps);
    EXPECT_NEAR(m.descent, 11, kEps);
    // Each column is as wide as its widest cell, and the two columns are 10 apart.
    EXPECT_NEAR(m.w, std::max(p.width("a", 10), p.width("c", 10)) + std::max(p.width("b", 10), p.width("d", 10)) + 10,
                kEps);
    // A short row leaves its missing cells empty; an empty row adds only its gap.
    const mathBox ragged = boxOf(p, "<m:m><m:mr><m:e>" + run("a") + "</m:e><m:e>" + run("b") +
                                        "</m:e></m:mr><m:mr/><m:mr><m:e>" + run("c") + "</m:e></m:mr></m:m>",
                                 10);
    // The empty row has no height but still counts as a row, so there are two gaps of 2 and the
    // total is 24.
    EXPECT_NEAR(ragged.ascent + ragged.descent, 10 + 0 + 10 + 4, kEps);
    EXPECT_EQ(boxOf(p, "<m:m/>", 10).w, 0);

    const std::string rows = "<m:e>" + run("x") + "</m:e><m:e>" + run("y") + "</m:e></m:eqArr>";
    struct Case {
        const char* name;
        std::string pr;
        double height;
    };
    // The two rows take 20 and the rest is the gap: 2 by default, 3.5 for maxDist, 3 and 4 for the
    // two rules. The box is centred, so half the height goes each way.
    const Case cases[] = {
        {"default gap", "", 22},
        {"maxDist", "<m:maxDist/>", 23.5},
        {"rule 2", R"(<m:rSpRule m:val="2"/>)", 23},
        {"rule 3", R"(<m:rSpRule m:val="3"/>)", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mathBox b = boxOf(p, "<m:eqArr><m:eqArrPr>" + c.pr + "</m:eqArrPr>" + rows, 10);
        EXPECT_NEAR(b.ascent, c.height / 2, kEps);
        EXPECT_NEAR(b.descent, c.height / 2, kEps);
    }
    EXPECT_EQ(boxOf(p, "<m:eqArr/>", 10).w, 0);
}

TEST(MathBox, MathFontTakesOperatorsAndAlphabets) {
    const std::string mathFont = "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";
    Pass with(mathFont);
    // Without the font both passes would measure the sum sign alike, so the test is skipped
    // instead of failing on such machines.
    if (!with.r->res.fonts.has(kFontMath)) GTEST_SKIP() << "no math font installed";
    Pass without;
    // Letters are measured in the regular face either way; the sum sign in the math font.
    EXPECT_NEAR(mustMeasureMath(*with.r, "x", 10), without.width("x", 10), kEps);
    // textWidth uses the writer's current font, so the math font must be set first. The result is
    // stored before the next measurement can select another font.
    with.writer.setFont(std::string(kFontMath), 10);
    const double sumInMath = with.writer.textWidth("∑");
    EXPECT_NEAR(mustMeasureMath(*with.r, "x∑", 10), without.width("x", 10) + sumInMath, kEps);
    EXPECT_NEAR(mustMeasureMath(*without.r, "x∑", 10), without.width("x∑", 10), kEps);
}

// A chain of 10,000 fractions, each the numerator of the one above.
struct DeepChain {
    std::vector<model::MathNodeRef> nodes;
    explicit DeepChain(int levels) {
        auto leaf = std::make_shared<model::MathNode>();
        leaf->Kind = "t";
        leaf->Text = "x";
        nodes.push_back(leaf);
        for (int i = 0; i < levels; ++i) {
            auto f = std::make_shared<model::MathNode>();
            f->Kind = "f";
            // Only the numerator is set, so layout and linear text must both cope with a null
            // denominator. The last node pushed is the outermost fraction.
            f->Num = nodes.back();
            nodes.push_back(f);
        }
    }
    // Unlinks the chain first, so no destructor recurses through it.
    ~DeepChain() {
        // The vector still holds every node, so a reset only drops a reference and destroys
        // nothing. Without it, releasing the root could free the chain one nested destructor call
        // per level.
        for (auto& n : nodes) n->Num.reset();
    }
    const model::MathNode* root() const { return nodes.back().get(); }
};

TEST(MathBox, NestingPastTheCapIsLaidOutAsText) {
    Pass p;
    DeepChain chain(10'000);
    const mathBox b = buildMathBox(*p.r, chain.root(), 10);
    EXPECT_GT(b.w, 0);
    EXPECT_TRUE(std::isfinite(b.ascent) && std::isfinite(b.descent));
    // Every fraction of the capped part adds 1.5 above and below its numerator.
    EXPECT_GT(b.ascent, 1.5 * limits::kMaxEquationNesting);

    // Below the cap the fractions read "x"; above it each wraps the one below: "((x/)/)/".
    const std::string linear = model::render(chain.root());
    // The innermost fraction gives the two characters of "x/", and each level around it adds two
    // parentheses and a slash. With a cap of 2 that is "((x/)/)/", or 2 + 3 * 2 = 8 characters.
    EXPECT_EQ(linear.size(), 2 + 3 * static_cast<std::size_t>(limits::kMaxEquationNesting));
    EXPECT_EQ(linear.substr(0, 3), "(((");
    EXPECT_NE(linear.find("(x/)/"), std::string::npos);
}

}  // namespace
}  // namespace tessaro::render
