#include "render/field_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tessaro::render {
namespace {

// Field evaluation works on copies: the counters and tables written during the pass must be
// shared by every copy, while the record's own members stay per copy.
TEST(FieldState, CopiesShareThePassWideTables) {
    fieldVars body;
    body.author = "Ann";
    fieldVars copy = body;
    (*copy.setVars)["total"] = "42";
    (*copy.seqCounters)["Figure"] = 3;
    (*copy.bookmarkPages)["intro"] = 2;
    (*copy.fieldPages)[" XE apple "].push_back(5);
    ++copy.mergeState->Idx;
    ++*copy.autoNumCounter;
    copy.author = "changed in the copy";

    EXPECT_EQ(body.setVars->at("total"), "42");
    EXPECT_EQ(body.seqCounters->at("Figure"), 3);
    EXPECT_EQ(body.bookmarkPages->at("intro"), 2);
    EXPECT_EQ(body.fieldPages->at(" XE apple "), std::vector<int>{5});
    EXPECT_EQ(body.mergeState->Idx, 1);
    EXPECT_EQ(*body.autoNumCounter, 1);
    EXPECT_EQ(body.author, "Ann");
    EXPECT_EQ(body.tableCtx, nullptr);
}

TEST(FieldState, PerPageRecordCarriesOnlyDocumentWideValues) {
    model::Document doc;
    fieldVars body;
    body.doc = &doc;
    body.title = "T";
    body.createDate = DateTime{std::chrono::sys_seconds{std::chrono::seconds{86400}}, 60};
    (*body.setVars)["x"] = "1";
    body.docVars = std::make_shared<const TextMap>(TextMap{{"v", "1"}});
    body.headings = std::make_shared<const std::vector<tocEntry>>(1);

    const fieldVars page = perPageFieldVars(body, 7, 9, "lowerRoman", 1, "hyphen", "2", 3, 2);
    EXPECT_EQ(page.page, 7);
    EXPECT_EQ(page.numPages, 9);
    EXPECT_EQ(page.pageFmt, "lowerRoman");
    EXPECT_EQ(page.chapNumber, "2");
    EXPECT_EQ(page.numSectionPages, 3);
    EXPECT_EQ(page.section, 2);
    EXPECT_EQ(page.title, "T");
    EXPECT_EQ(page.createDate.Utc, body.createDate.Utc);
    EXPECT_EQ(page.bookmarkPages, body.bookmarkPages);  // shared
    EXPECT_EQ(page.seqCounters, body.seqCounters);
    // Not held: variables, counters, merge position, headings, the document. Absent, not
    // fresh: a fresh counter here would count on from page to page.
    EXPECT_EQ(page.setVars, nullptr);
    EXPECT_EQ(page.autoNumCounter, nullptr);
    EXPECT_EQ(page.listNumCounters, nullptr);
    EXPECT_EQ(page.mergeState, nullptr);
    EXPECT_EQ(page.docVars, nullptr);
    EXPECT_EQ(page.fieldPages, nullptr);  // a header's index entries record no page
    EXPECT_TRUE(orEmpty(page.headings).empty());
    EXPECT_EQ(page.doc, nullptr);
    // The body record never carries page information.
    EXPECT_EQ(body.page, 0);
}

TEST(FieldState, CountersComeBackAfterAScope) {
    fieldVars body;
    (*body.seqCounters)["Figure"] = 2;
    {
        const keptFieldCounters kept(body);
        fieldVars copy = body;  // evaluations work on copies sharing the tables
        (*copy.seqCounters)["Figure"] = 5;
        (*copy.setVars)["x"] = "1";
        ++*copy.autoNumCounter;
        copy.mergeState->Idx = 3;
    }
    EXPECT_EQ(body.seqCounters->at("Figure"), 2);
    EXPECT_TRUE(body.setVars->empty());
    EXPECT_EQ(*body.autoNumCounter, 0);
    EXPECT_EQ(body.mergeState->Idx, 0);
    // A page's record lacks most counters; only what it holds comes back.
    fieldVars page = perPageFieldVars(body, 1, 1, "", 0, "", "", 1, 1);
    {
        const keptFieldCounters kept(page);
        (*page.seqCounters)["Figure"] = 9;
    }
    EXPECT_EQ(body.seqCounters->at("Figure"), 2);
}

TEST(FieldState, CountUpHoldsAtTheLimits) {
    EXPECT_EQ(countUp(1), 2);
    EXPECT_EQ(countUp(INT64_MAX), INT64_MAX);
    EXPECT_EQ(countUp(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(countUp(5, 10), 15);
}

TEST(FieldState, AbsentDatesAreTheZeroDate) {
    const fieldVars f;
    EXPECT_TRUE(isZeroDate(f.createDate));
    EXPECT_TRUE(isZeroDate(f.saveDate));
    EXPECT_TRUE(isZeroDate(f.printDate));
    EXPECT_EQ(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(zeroDate().Utc)},
              std::chrono::year{1} / std::chrono::January / 1);
}

}  // namespace
}  // namespace tessaro::render
