// Random chunk payloads made of the pieces that drive the readers (tags, entities, RTF control
// words and hex escapes, MIME headers and boundaries, malformed UTF-8): each must give blocks
// without fault, quickly, and only well-formed UTF-8 text; the sanitizer builds check that
// nothing reads or writes out of bounds on the way.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <random>
#include <variant>

#include "docx/import/altchunk.h"
#include "platform/base/utf8.h"
#include "support/time_budget.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

bool validUtf8(const std::string& s) { return text::toValidUtf8(s) == s; }

void checkTexts(const Blocks& blocks, int depth = 0) {
    ASSERT_LT(depth, 100);
    for (const auto& b : blocks) {
        if (const auto* p = std::get_if<Paragraph>(b.get())) {
            for (const model::Run& r : p->Runs) ASSERT_TRUE(validUtf8(r.Text)) << r.Text;
        } else {
            for (const auto& row : std::get<Table>(*b).Rows)
                for (const auto& cell : row->Cells) checkTexts(cell->Blocks, depth + 1);
        }
    }
}

TEST(ChunkFuzz, RandomPayloadsImportWithoutFault) {
    static constexpr std::array<std::string_view, 48> kPieces = {
        "<", ">", "</", "/>", "<!--", "-->", "<!", "<?", "<p>", "</p>", "<table>", "</table>",
        "<tr>", "<td>", "</td>", "<th>", "<ol>", "<ul>", "<li>", "</ol>", "<b>", "</b>",
        "<span style='color:#abc;font-weight:700'>", "<font color=red>", "<a href='x'>",
        "<h3>", "</h3>", "<br>", "<hr>", "<img alt='' src=p>", "&amp;", "&#x", "&#", ";",
        "&nbsp", "{\\rtf1", "{", "}", "\\par ", "\\'e9", "\\u8364?", "\\fonttbl", "\\",
        "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=\"b\"\n\n",
        "\n--b\nContent-Type: text/html\nContent-Transfer-Encoding: quoted-printable\n\n",
        "=3D=\r\n", "\r\n", "\xC3\xFF\xE2\x82 text ",
    };
    std::mt19937 rng(31);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) {
        std::string payload;
        int n = static_cast<int>(rng() % 60);
        for (int k = 0; k < n; ++k) payload += kPieces[rng() % kPieces.size()];
        SCOPED_TRACE(payload);
        checkTexts(importChunkPayload(payload, {}));
        if (HasFatalFailure()) return;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(30));
}

}  // namespace
}  // namespace tessaro::docx
