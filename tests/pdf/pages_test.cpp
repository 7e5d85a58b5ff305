// Pages: order, selecting earlier pages, backgrounds, sizes, and output that stays readable
// whatever values the drawing calls receive.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <gmock/gmock.h>

#include "pdf_test_util.h"
#include "platform/base/error.h"
#include "support/pdf_content.h"

namespace tessaro::pdf {
namespace {

using namespace pdftest;
using namespace ::testing;
using ::testing::HasSubstr;

void textAt(Writer& w, double x, double y, const std::string& text) {
    w.setX(x);
    w.setY(y);
    w.textCell(text);
}

TEST(Pages, DrawingOnAnEarlierPageLandsThere) {
    Writer w = a4Writer();
    textAt(w, 72, 72, "first");
    w.addPage(300, 400);
    textAt(w, 72, 72, "second");
    w.addPage();
    textAt(w, 72, 72, "third");
    EXPECT_EQ(w.pageCount(), 3);
    EXPECT_EQ(w.currentPage(), 3);

    EXPECT_EQ(w.pageHeight(), 842);

    w.selectPage(1);
    EXPECT_EQ(w.currentPage(), 1);
    textAt(w, 72, 700, "footer1");
    w.selectPage(2);
    EXPECT_EQ(w.pageHeight(), 400);  // the selected page's own height
    textAt(w, 72, 300, "footer2");

    test::PdfReader reader(writeChecked(w));
    ASSERT_EQ(reader.pageCount(), 3);
    EXPECT_THAT(reader.text(1), AllOf(HasSubstr("first"), HasSubstr("footer1")));
    EXPECT_THAT(reader.text(2), AllOf(HasSubstr("second"), HasSubstr("footer2")));
    EXPECT_THAT(reader.text(3), AllOf(HasSubstr("third"), Not(HasSubstr("footer"))));
    EXPECT_EQ(reader.pageBox(1).W, 595);
    EXPECT_EQ(reader.pageBox(2).W, 300);
    EXPECT_EQ(reader.pageBox(2).H, 400);
}

TEST(Pages, SelectingAMissingPageFails) {
    Writer w = a4Writer();
    for (int page : {0, -1, 2, 1000}) {
        try {
            w.selectPage(page);
            ADD_FAILURE() << page << ": no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "invalid page number") << page;
        }
    }
    EXPECT_EQ(w.currentPage(), 1);
}

// A page shifted sideways takes everything drawn on it so far (text, lines, polygons, the
// background and links) and nothing of another page or of what is drawn on it afterwards.
TEST(Pages, ShiftingAPageMovesWhatItHolds) {
    Writer w = a4Writer();
    textAt(w, 100, 100, "moved");
    w.setLineWidth(1);
    w.line(100, 200, 300, 200);
    const Point triangle[] = {{100, 300}, {150, 300}, {100, 350}};
    w.polygon(triangle, Paint::Fill);
    w.beginBackground();
    w.rect(100, 400, 50, 50, Paint::Fill);
    w.endBackground();
    for (const bool behind : {true, false}) {
        w.beginStacked(behind, 0);
        w.rect(100, behind ? 500 : 600, 50, 50, Paint::Fill);
        w.endStacked();
    }
    w.externalLink(100, 100, 40, 12, "https://example.org/");
    w.addPage();
    textAt(w, 100, 100, "other");
    w.shiftPage(1, -30);
    w.selectPage(1);
    textAt(w, 100, 500, "later");

    const std::string bytes = writeChecked(w);
    test::PdfReader reader(bytes);
    auto xOf = [&](int page, const std::string& word) {
        for (const auto& found : reader.words(page)) {
            if (found.Text == word) return found.Box.X;
        }
        return -1.0;
    };
    EXPECT_NEAR(xOf(1, "moved"), 70, 0.5);
    EXPECT_NEAR(xOf(1, "later"), 100, 0.5);
    EXPECT_NEAR(xOf(2, "other"), 100, 0.5);
    std::vector<double> lefts;
    for (const auto& path : test::pageDrawing(reader, 1).Paths) {
        if (path.bounds().W > 0) lefts.push_back(path.bounds().X);
    }
    EXPECT_THAT(lefts, Contains(DoubleNear(70, 0.5)));
    EXPECT_THAT(lefts, Each(Not(DoubleNear(100, 0.5))));
    const auto links = reader.links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NEAR(links[0].Rect.X, 70, 0.5);

    EXPECT_THROW(w.shiftPage(3, 10), Error);
    w.shiftPage(1, std::numeric_limits<double>::quiet_NaN());  // ignored
    EXPECT_EQ(writeChecked(w), bytes);
}

TEST(Pages, RefusesUnusablePageSizes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> sizes[] = {{0, 842}, {595, -1}, {nan, 842}, {595, inf}, {1e300, 1e300}};
    Writer w(Config{});
    for (const auto& [width, height] : sizes) {
        EXPECT_THROW(w.addPage(width, height), Error) << width << " x " << height;
        EXPECT_THROW(Writer(Config{width, height, {}, {}}), Error) << width << " x " << height;
    }
    EXPECT_EQ(w.pageCount(), 0);
    EXPECT_EQ(w.pageHeight(), 0);
    std::ostringstream out;
    EXPECT_THROW(w.write(out), Error);  // no pages: nothing to write
}

// The background is drawn after the text but must lie beneath it: the text stays extractable
// and its operators come after the fill in the content stream.
TEST(Pages, BackgroundGoesBeneathWhatThePageHolds) {
    Writer w = a4Writer();
    textAt(w, 72, 72, "visible");
    w.addPage();
    textAt(w, 72, 72, "next");
    w.selectPage(1);
    w.beginBackground();
    w.setFillColor({255, 255, 0});
    w.rect(0, 0, 595, 842, Paint::Fill);
    w.endBackground();
    w.setFillColor({0, 0, 255});
    w.rect(10, 10, 5, 5, Paint::Fill);  // after the background: on top again

    // The operation order is visible in the page's content: a yellow fill (1 1 0 rg) first,
    // then the text, then the blue square (0 0 1 rg).
    std::ostringstream out;
    w.write(out);
    const std::string pdf = out.str();
    EXPECT_EQ(test::qpdfCheck(pdf), "");
    test::PdfReader reader(pdf);
    EXPECT_THAT(reader.text(1), HasSubstr("visible"));
    const std::string content = reader.pageContent(1);
    const auto yellow = content.find("1 1 0 rg");
    const auto text = content.find("Tj");
    const auto textArray = content.find("TJ");
    const auto blue = content.find("0 0 1 rg");
    ASSERT_NE(yellow, std::string::npos) << content;
    ASSERT_NE(blue, std::string::npos) << content;
    const auto firstText = std::min(text, textArray);
    ASSERT_NE(firstText, std::string::npos) << content;
    EXPECT_LT(yellow, firstText);
    EXPECT_LT(firstText, blue);
    EXPECT_THAT(reader.pageContent(2), Not(HasSubstr("1 1 0 rg")));
}

// The underlay goes beneath the background too, whenever each was drawn: a page's fill colour
// drawn last must not cover a picture put into the background during the layout.
TEST(Pages, UnderlayGoesBeneathTheBackground) {
    Writer w = a4Writer();
    textAt(w, 72, 72, "visible");
    w.beginBackground();
    w.setFillColor({0, 0, 255});
    w.rect(10, 10, 5, 5, Paint::Fill);
    w.endBackground();
    w.beginUnderlay();
    w.setFillColor({255, 255, 0});
    w.rect(0, 0, 595, 842, Paint::Fill);
    w.endUnderlay();
    w.setFillColor({255, 0, 0});
    w.rect(20, 20, 5, 5, Paint::Fill);  // after the underlay: on top again

    std::ostringstream out;
    w.write(out);
    const std::string pdf = out.str();
    EXPECT_EQ(test::qpdfCheck(pdf), "");
    test::PdfReader reader(pdf);
    const std::string content = reader.pageContent(1);
    const auto yellow = content.find("1 1 0 rg");
    const auto blue = content.find("0 0 1 rg");
    const auto red = content.find("1 0 0 rg");
    ASSERT_NE(yellow, std::string::npos) << content;
    ASSERT_NE(blue, std::string::npos) << content;
    ASSERT_NE(red, std::string::npos) << content;
    EXPECT_LT(yellow, blue);
    EXPECT_LT(blue, red);
    EXPECT_THAT(reader.text(1), HasSubstr("visible"));
}

// Stacked pieces: those behind beneath the background, the others over everything the content
// holds, drawn before or after them; each side in ascending order, equal orders as begun. A
// piece's own background stays beneath its content only; a piece begun inside another goes
// on in it. Each rectangle is drawn at its own x, which names it in the drawing read back.
TEST(Pages, StackedPiecesLieBeneathOrOverThePageInTheirOrder) {
    Writer w = a4Writer();
    const auto box = [&w](double x) { w.rect(x, 100, 5, 5, Paint::Fill); };
    const auto stacked = [&w](bool behind, std::int64_t order, const auto& draw) {
        w.beginStacked(behind, order);
        draw();
        w.endStacked();
    };
    box(10);                                         // content
    stacked(false, 5, [&] { box(20); });             // front, order 5
    stacked(false, 2, [&] { box(30); });             // front, order 2
    stacked(true, 7, [&] {                           // behind, order 7
        box(40);
        w.beginBackground();
        box(50);                                     // beneath 40, above the behind pieces before
        w.endBackground();
        box(60);
    });
    stacked(true, -3, [&] { box(70); });             // behind, lowest
    stacked(false, 2, [&] {                          // front, order 2 again: after 30
        box(80);
        stacked(true, 100, [&] { box(90); });        // nested: goes on in this piece
        box(100);
    });
    w.beginBackground();
    box(110);
    w.endBackground();
    box(120);  // content after the pieces: still beneath the front ones
    w.beginUnderlay();
    box(130);
    w.endUnderlay();
    w.endStacked();  // none open: nothing happens
    box(140);

    w.beginStacked(false, 1);
    w.addPage();  // a new page ends stacked drawing
    box(150);
    w.endStacked();

    const std::string bytes = writeChecked(w);
    const test::PdfReader reader(bytes);
    const auto order = [&](int page) {
        std::vector<double> xs;
        for (const auto& path : test::pageDrawing(reader, page).Paths) {
            if (path.bounds().W > 4) xs.push_back(std::round(path.bounds().X));
        }
        return xs;
    };
    EXPECT_THAT(order(1), ElementsAre(130, 70, 50, 40, 60, 110, 10, 120, 140, 30, 80, 90, 100, 20));
    EXPECT_THAT(order(2), ElementsAre(150));
}

TEST(Pages, SameContentGivesTheSameBytes) {
    const auto build = [] {
        Writer w = a4Writer();
        w.setInfo({"Title", "", "", "", "tessaro", DateTime{std::chrono::sys_seconds{std::chrono::seconds{1700000000}}, 60}});
        textAt(w, 72, 72, "same");
        w.addAnchor("here");
        w.internalLink(72, 72, 40, 12, "here");
        w.addOutlineItem("Same", 1, 800);
        std::ostringstream out;
        w.write(out);
        return out.str();
    };
    EXPECT_EQ(build(), build());
}

// Values that would put cairo into its sticky error state are refused or skipped one call at
// a time; everything else on the page is still drawn.
TEST(Pages, BadDrawingValuesLeaveTheRestIntact) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Writer w = a4Writer();
    textAt(w, 72, 72, "before");
    w.setLineWidth(nan);
    w.line(nan, 0, 10, 10);
    w.line(0, 0, inf, 10);
    w.rect(0, 0, 1e300, 10, Paint::Fill);
    w.ellipse(10, 10, 0, 20, Paint::Stroke);
    w.ellipse(10, 10, 1e-300, 1e-300, Paint::Fill);
    const Point bad[] = {{0, 0}, {nan, 1}, {5, 5}};
    w.polygon(bad, Paint::FillStroke);
    const double badDash[] = {3, -1};
    w.setDash(badDash);
    const double zeroDash[] = {0, 0};
    w.setDash(zeroDash);
    w.rotate(nan, 0, 0);
    w.beginClip(bad);
    w.line(0, 0, 100, 100);
    w.endClip();
    w.endRotation();
    w.endRotation();  // nothing open: ignored
    w.endClip();
    w.setFontSize(0);
    w.textCell("invisible");  // size 0: measured, not drawn
    w.setFontSize(70'000);    // beyond what FreeType can scale to
    w.textCell("enormous");
    EXPECT_THROW(w.setFontSize(inf), Error);
    w.setX(nan);
    w.setY(inf);
    w.setFontSize(12);
    textAt(w, 72, 200, "after");
    w.setCharSpacing(nan);
    w.textCell("tail");

    test::PdfReader reader(writeChecked(w));
    EXPECT_THAT(reader.text(1), AllOf(HasSubstr("before"), HasSubstr("after"), HasSubstr("tail"),
                                      Not(HasSubstr("invisible")), Not(HasSubstr("enormous"))));
}

TEST(Pages, DrawingNeedsAPage) {
    Writer w(Config{});
    w.addFont("doc", kSans);
    w.setFont("doc", 10);
    EXPECT_THROW(w.textCell("x"), Error);
    w.line(0, 0, 1, 1);  // skipped
    w.addAnchor("a");    // skipped
    EXPECT_EQ(w.currentPage(), 0);
    w.addPage();
    w.textCell("x");
    test::PdfReader reader(writeChecked(w));
    EXPECT_EQ(reader.pageCount(), 1);
}

// A form drawn once and placed on several pages shows on each of them as if drawn there: its
// text where it was drawn (and moved with a shifted page), its links on every page, its
// background beneath the page's own drawing. Placing it again costs the file little.
TEST(Pages, FormsShowOnEveryPageTheyArePlacedOn) {
    // Thirty lines of ten words.
    std::vector<std::string> lines(30);
    for (int i = 0; i < 300; ++i) {
        lines[static_cast<std::size_t>(i / 10)] += "w" + std::to_string(i) + " ";
    }
    // Thirty pages, each with the header drawn through one form or drawn again on each page.
    const auto build = [&](bool viaForm) {
        Writer w = a4Writer();
        int form = -1;
        double xAfter = 0;
        for (int p = 1; p <= 30; ++p) {
            if (p > 1) w.addPage();
            textAt(w, 100, 300, "body" + std::to_string(p));
            const auto drawHeader = [&] {
                textAt(w, 100, 20, "Header");
                w.setFontSize(4);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    textAt(w, 20, 40 + 5 * static_cast<double>(i), lines[i]);
                }
                w.externalLink(100, 20, 40, 12, "https://example.org/");
                w.beginBackground();
                w.setFillColor({255, 255, 0});
                w.rect(90, 10, 100, 30, Paint::Fill);
                w.endBackground();
                w.setFontSize(12);
                textAt(w, 200, 20, "Last");
            };
            if (!viaForm) {
                drawHeader();
            } else if (form < 0) {
                form = w.beginForm();
                drawHeader();
                w.endForm();
                xAfter = w.x();
                w.setFontSize(30);  // placing restores what the form's drawing left
            }
            if (viaForm) {
                w.placeForm(form);
                EXPECT_DOUBLE_EQ(w.x(), xAfter);
            }
            w.textCell(" Tail");  // in the header's font and size, after it
        }
        w.shiftPage(2, 20);
        return writeChecked(w);
    };
    const std::string placed = build(true);
    const std::string drawn = build(false);
    EXPECT_LT(placed.size() * 2, drawn.size());

    test::PdfReader reader(placed);
    test::PdfReader direct(drawn);
    ASSERT_EQ(reader.pageCount(), 30);
    for (const int page : {1, 2, 30}) {
        SCOPED_TRACE(page);
        // Every word where drawing it on the page put it, the shift of page 2 included.
        const auto words = reader.words(page);
        const auto want = direct.words(page);
        ASSERT_EQ(words.size(), want.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].Text, want[i].Text);
            EXPECT_NEAR(words[i].Box.X, want[i].Box.X, 0.05) << want[i].Text;
            EXPECT_NEAR(words[i].Box.Y, want[i].Box.Y, 0.05) << want[i].Text;
            EXPECT_NEAR(words[i].Box.H, want[i].Box.H, 0.05) << want[i].Text;
        }
        std::map<std::string, test::PdfBox> at;
        for (const auto& word : words) at.emplace(word.Text, word.Box);
        ASSERT_TRUE(at.contains("Header") && at.contains("w299") && at.contains("Tail"));
        EXPECT_NEAR(at["Header"].X, page == 2 ? 120 : 100, 0.5);
        EXPECT_NEAR(at["Tail"].H, at["Header"].H, 0.5);
        // The yellow band goes beneath the page's text, which is drawn before the form.
        const std::string content = reader.pageContent(page);
        const auto yellow = content.find("1 1 0 rg");
        const auto firstText = std::min(content.find("Tj"), content.find("TJ"));
        ASSERT_NE(yellow, std::string::npos);
        EXPECT_LT(yellow, firstText);
    }
    const auto links = reader.links();
    ASSERT_EQ(links.size(), 30u);
    for (const auto& link : links) {
        EXPECT_NEAR(link.Rect.X, link.Page == 2 ? 120 : 100, 0.5) << link.Page;
    }
}

// Forms placed in the less common ways land as drawing the same things on the page does: a
// form placed inside another, a form that leaves no mark, a form placed on a page of another
// size than the one it was drawn on, and forms in a protected file.
TEST(Pages, FormsPlacedAnyWayLandAsDrawn) {
    struct Case {
        const char* name;
        bool nested;
        bool otherSize;
        std::string password;
    };
    const Case cases[] = {
        {"plain", false, false, ""},
        {"nested", true, false, ""},
        {"other page size", false, true, ""},
        {"protected", false, false, "secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        if (!c.password.empty()) config.Protect = Protection{c.password, "owner", 16};
        const auto build = [&](bool viaForm) {
            Writer w = a4Writer(config);
            int inner = -1, outer = -1, blank = -1;
            if (viaForm) {
                inner = w.beginForm();
                textAt(w, 50, 50, "inner");
                w.endForm();
                outer = w.beginForm();
                textAt(w, 50, 80, "outer");
                if (c.nested) w.placeForm(inner);
                w.endForm();
                blank = w.beginForm();
                textAt(w, 10, 10, " ");
                w.endForm();
            }
            for (int p = 1; p <= 3; ++p) {
                if (p > 1) c.otherSize && p == 2 ? w.addPage(300, 400) : w.addPage();
                textAt(w, 100, 300, "body" + std::to_string(p));
                if (!viaForm) {
                    textAt(w, 50, 80, "outer");
                    if (c.nested || p == 3) textAt(w, 50, 50, "inner");
                    continue;
                }
                w.placeForm(outer);
                w.placeForm(blank);
                if (p == 3) w.placeForm(inner);
            }
            return writeChecked(w, c.password);
        };
        const test::PdfReader placed(build(true), c.password);
        const test::PdfReader drawn(build(false), c.password);
        ASSERT_EQ(placed.pageCount(), 3);
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            auto words = placed.words(page);
            auto want = drawn.words(page);
            const auto byText = [](const test::PdfWord& a, const test::PdfWord& b) { return a.Text < b.Text; };
            std::sort(words.begin(), words.end(), byText);
            std::sort(want.begin(), want.end(), byText);
            ASSERT_EQ(words.size(), want.size());
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_EQ(words[i].Text, want[i].Text);
                EXPECT_NEAR(words[i].Box.X, want[i].Box.X, 0.01) << want[i].Text;
                EXPECT_NEAR(words[i].Box.Y, want[i].Box.Y, 0.01) << want[i].Text;
            }
        }
    }
}

TEST(Pages, FormMisuseIsRefused) {
    Writer none(Config{});
    EXPECT_THROW(none.beginForm(), Error);  // no page
    EXPECT_THROW(none.placeForm(0), Error);
    Writer w = a4Writer();
    const int form = w.beginForm();
    EXPECT_THROW(w.beginForm(), Error);      // one open at a time
    EXPECT_THROW(w.placeForm(form), Error);  // still open
    w.endForm();
    w.endForm();  // nothing open: nothing to do
    EXPECT_THROW(w.placeForm(form + 1), Error);
    EXPECT_THROW(w.placeForm(-1), Error);
    w.placeForm(form);  // an empty form places nothing
    textAt(w, 72, 72, "x");
    EXPECT_EQ(test::PdfReader(writeChecked(w)).pageCount(), 1);
}

}  // namespace
}  // namespace tessaro::pdf
