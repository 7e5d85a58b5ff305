// Listings after the body: id order, comment threads, and the listings read back from
// rendered packages.
#include "render/flow/listings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"
#include "support/time_budget.h"

namespace tessaro::render {
namespace {

using namespace fixture;

TEST(Listings, IdsInDecimalOrder) {
    // Expected order runs -4, then 0 for whatever has no usable value, then 1, 2, 3, 10. "x", "y"
    // and the twenty-digit id, too large for 64 bits, all land between -4 and 1. There they keep
    // their input order: sorting them by text would put the digits before "x". "+3" counts as 3
    // but keeps its sign in the output.
    std::vector<std::string> ids = {"10", "2", "x", "1", "+3", "-4", "y", "99999999999999999999"};
    sortStringDecimals(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"-4", "x", "y", "99999999999999999999", "1", "2",
                                             "+3", "10"}));
}

// A comment `id` in paragraph `para`, replying to the comment in paragraph `parent`.
void addComment(model::Document& doc, const std::string& id, const std::string& para,
                const std::string& parent = "", bool done = false) {
    // Three maps describe one comment: content and metadata are keyed by comment id, the reply
    // link and done flag by paragraph id. The paragraph id in the metadata joins them, so it must
    // equal the key used in CommentsExtended. An empty `parent` makes a top-level comment.
    doc.Comments[id] = {};
    doc.CommentMeta[id] = {"Ann", "", "", para};
    doc.CommentsExtended[para] = {para, parent, done, ""};
}

// Turns the metadata round, from comment id to paragraph id, because a reply names its parent's
// paragraph and not its comment. Paragraph ids must be unique: of two comments sharing one, only
// the last visited stays in the index.
commentParaIndex index(const model::Document& doc) {
    commentParaIndex out;
    for (const auto& [id, meta] : doc.CommentMeta) out[meta.ParaID] = id;
    return out;
}

TEST(Listings, CommentThreads) {
    model::Document doc;
    addComment(doc, "1", "p1");
    addComment(doc, "2", "p2", "p3");     // reply to 3
    addComment(doc, "3", "p3", "p1");     // reply to 1
    addComment(doc, "4", "p4", "gone");   // parent missing: top level
    addComment(doc, "5", "p5", "p6");     // 5 and 6 reply to each other
    addComment(doc, "6", "p6", "p5");
    const auto paras = index(doc);
    const std::vector<std::string> ids = {"1", "2", "3", "4", "5", "6"};
    // Replies follow their parent whatever the input order: 1, then 3 (under p1), then 2 (under
    // p3). Comments 5 and 6 have no top-level ancestor, yet they must still come out, here in
    // input order, so that no comment is lost.
    EXPECT_EQ(orderCommentsByThread(ids, doc, paras),
              (std::vector<std::string>{"1", "3", "2", "4", "5", "6"}));
    // Depth counts the steps up to a top-level comment: 2 goes to p3, then p1, so 2. Comment 4
    // names a paragraph absent from `paras` and gets 0.
    const auto depths = computeCommentDepths(doc, paras);
    EXPECT_EQ(depths.at("1"), 0);
    EXPECT_EQ(depths.at("3"), 1);
    EXPECT_EQ(depths.at("2"), 2);
    EXPECT_EQ(depths.at("4"), 0);
    EXPECT_EQ(depths.at("5"), 7);  // a cycle: the bound, comments + 1
}

// A reply chain of 100,000 comments is ordered and measured without deep recursion and in
// time proportional to its length.
TEST(Listings, LongReplyChain) {
    model::Document doc;
    constexpr int kChain = 100'000;
    std::vector<std::string> ids;
    for (int i = 0; i < kChain; ++i) {
        const std::string id = std::to_string(i);
        // Comment i replies to comment i - 1, so its depth is i and the input is already in thread
        // order.
        addComment(doc, id, "p" + id, i == 0 ? "" : "p" + std::to_string(i - 1));
        ids.push_back(id);
    }
    // The clock starts once the document is built, so the budget covers the index, the ordering
    // and the depths but not the test's own setup.
    const auto start = std::chrono::steady_clock::now();
    const auto paras = index(doc);
    const auto order = orderCommentsByThread(ids, doc, paras);
    const auto depths = computeCommentDepths(doc, paras);
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(10));
    ASSERT_EQ(order.size(), ids.size());
    EXPECT_EQ(order.back(), std::to_string(kChain - 1));
    EXPECT_EQ(depths.at(std::to_string(kChain - 1)), kChain - 1);
}

// Text goes into the XML unescaped, so callers must not pass "&" or "<". xml:space="preserve"
// keeps spaces at either end of the text.
std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

std::string commentsPart(const std::string& comments) {
    // w14 is declared here because comment() writes w14:paraId. It must not also be among
    // kNamespaces, since an attribute given twice makes the XML ill-formed.
    return std::string("<w:comments ") + test::DocxBuilder::kNamespaces +
           R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml">)" + comments +
           "</w:comments>";
}

// Initials and date are the same for each comment, and the test below looks for them in the listed
// headings. `para` must match a w15:paraId in the extended part for a reply link or done flag to
// reach this comment.
std::string comment(const std::string& id, const std::string& author, const std::string& para,
                    const std::string& text) {
    return R"(<w:comment w:id=")" + id + R"(" w:author=")" + author +
           R"(" w:initials="X" w:date="2024-01-02T00:00:00Z"><w:p w14:paraId=")" + para +
           R"(">)" + run(text) + "</w:p></w:comment>";
}

TEST(ListingsInPdf, CommentsWithTheirReplies) {
    // Only comment 1 is referenced from the body; 2 and 3 are still expected in the listing.
    const std::string body = "<w:p>" + run("Body") +
                             R"(<w:r><w:commentReference w:id="1"/></w:r></w:p>)";
    auto builder = test::DocxBuilder::withBody(body);
    builder
        .part("word/comments.xml",
              commentsPart(comment("1", "Ann", "0A", "Parent remark") +
                           comment("2", "Bob", "0B", "Reply remark") +
                           comment("3", "", "0C", "Done remark")))
        .part("word/commentsExtended.xml",
              R"(<w15:commentsEx xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml">)"
              R"(<w15:commentEx w15:paraId="0A" w15:done="0"/>)"
              R"(<w15:commentEx w15:paraId="0B" w15:paraIdParent="0A" w15:done="0"/>)"
              R"(<w15:commentEx w15:paraId="0C" w15:done="1"/></w15:commentsEx>)")
        .rel("rIdC", test::relType("comments"), "comments.xml")
        .rel("rIdCx", "http://schemas.microsoft.com/office/2011/relationships/commentsExtended",
             "commentsExtended.xml");
    const test::PdfReader pdf(renderPackage(builder));
    // Only the last page is read, so the whole listing has to fit there. The searches below start
    // at the title, which keeps body text from matching.
    const std::string text = pdf.text(pdf.pageCount());
    const auto title = text.find("Comments");
    ASSERT_NE(title, std::string::npos) << text;
    const auto parent = text.find("[1] Ann (X) \u2022 2024-01-02T00:00:00Z", title);
    const auto reply = text.find("[2] Bob (X)", title);
    // Comment 3 has an empty author, for which the listing shows "Reviewer", and w15:done="1" adds
    // "(resolved)".
    const auto done = text.find("[3] Reviewer (X) \u2022 2024-01-02T00:00:00Z (resolved)", title);
    // find() gives npos, the largest value, for a missing heading, so both positions are checked
    // before they are compared.
    ASSERT_NE(parent, std::string::npos) << text;
    ASSERT_NE(reply, std::string::npos) << text;
    EXPECT_NE(done, std::string::npos) << text;
    EXPECT_LT(parent, reply);

    // Heading and remark are measured separately, so an indent applied to just one of them fails.
    // "Parent" and "Reply" are the first words of the two remarks.
    double parentX = 0, replyX = 0, parentBodyX = 0, replyBodyX = 0;
    for (const auto& w : pdf.words(pdf.pageCount())) {
        if (w.Text == "[1]") parentX = w.Box.X;
        if (w.Text == "[2]") replyX = w.Box.X;
        if (w.Text == "Parent") parentBodyX = w.Box.X;
        if (w.Text == "Reply") replyBodyX = w.Box.X;
    }
    EXPECT_NEAR(replyX - parentX, 18, 0.5);  // the reply indented under its parent
    EXPECT_NEAR(replyBodyX - parentBodyX, 18, 0.5);
}

// A thread deeper than half the text width keeps its replies on the page.
TEST(ListingsInPdf, DeepThreadsStayOnThePage) {
    // At 18 points a level, the last of 60 nested comments would be indented by 59 * 18 = 1062
    // points, well beyond the 612-point page, so the indent has to stop growing somewhere.
    model::Document doc = document({section("nextPage", {para("Body")})});
    for (int i = 0; i < 60; ++i) {
        const std::string id = std::to_string(i);
        doc.Comments[id] = {para("Remark" + id)};
        doc.CommentMeta[id] = {"Ann", "", "", "p" + id};
        doc.CommentsExtended["p" + id] = {"p" + id, i ? "p" + std::to_string(i - 1) : "", false,
                                          ""};
    }
    const test::PdfReader pdf(renderBytes(doc));
    std::string text;
    for (int p = 1; p <= pdf.pageCount(); ++p) {
        for (const auto& w : pdf.words(p)) {
            if (w.Text.starts_with("Remark")) {
                // The right edge of the text is 612 - 72 = 540 points, with one point of slack for
                // rounding.
                EXPECT_LT(w.Box.X + w.Box.W, 612 - 72 + 1) << w.Text;
                // The space closes each word, so the search for "Remark59 " needs the whole word
                // in one piece.
                text += w.Text + " ";
            }
        }
    }
    // Without this check the loop would also pass if the deepest remarks were left out of the
    // page.
    EXPECT_NE(text.find("Remark59 "), std::string::npos) << text;
}

TEST(ListingsInPdf, NotesAndProtectedRanges) {
    // The protected range opens inside the endnote and not in the body, so its listing shows that
    // ranges are gathered from notes too.
    const std::string body =
        "<w:p>" + run("Text") + R"(<w:r><w:endnoteReference w:id="2"/></w:r></w:p>)";
    auto builder = test::DocxBuilder::withBody(body);
    builder
        .part("word/endnotes.xml",
              std::string("<w:endnotes ") + test::DocxBuilder::kNamespaces +
                  R"(><w:endnote w:id="2"><w:permStart w:id="7" w:edGrp="everyone"/><w:p>)" +
                  run("Endnote text") + "</w:p></w:endnote></w:endnotes>")
        .rel("rIdE", test::relType("endnotes"), "endnotes.xml");
    const test::PdfReader pdf(renderPackage(builder));
    std::string text;
    // Text of all pages is joined because the two listings need not share a page. The newline in
    // each searched title makes it end its line.
    for (int p = 1; p <= pdf.pageCount(); ++p) text += pdf.text(p);
    const auto notes = text.find("Endnotes\n");
    ASSERT_NE(notes, std::string::npos) << text;
    EXPECT_NE(text.find("Endnote text", notes), std::string::npos) << text;
    const auto ranges = text.find("Protected Ranges\n[7] everyone");
    // This has to accompany the comparison below, which a missing title (npos) would satisfy.
    EXPECT_NE(ranges, std::string::npos) << text;
    EXPECT_LT(notes, ranges);
}

}  // namespace
}  // namespace tessaro::render
