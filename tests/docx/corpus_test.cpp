// Every document of the shared corpus goes through the package reader: ordinary packages
// parse, damaged archives fail with a message, encrypted containers ask for a password.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>

#include "docx/docx.h"
#include "docx/parse_state.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "support/corpus.h"
#include "support/time_budget.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using Row = test::CorpusRow;

TEST(Corpus, EveryDocumentParsesOrFailsClearly) {
    const std::filesystem::path dir = test::corpusDir();
    TESSARO_SKIP_WITHOUT_CORPUS(dir);
    const std::vector<Row> rows = test::readCorpusIndex(dir / "INDEX.tsv");
    ASSERT_FALSE(rows.empty());

    // Generous enough for a sanitizer build on a busy machine; a hang shows up far above it.
    const auto perFile = tessaro::test::timeBudget(20);
    std::map<std::string, int> counts;
    std::size_t blocks = 0, images = 0;
    auto slowest = std::chrono::steady_clock::duration::zero();
    std::string slowestFile;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<Document> doc;
        std::string error;
        try {
            FileSource src((dir / row.file).string());
            doc = ParseWithPassword(src, static_cast<std::int64_t>(src.size()), "");
        } catch (const Error& e) {
            error = e.what();
        }
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, perFile);
        if (took > slowest) {
            slowest = took;
            slowestFile = row.file;
        }

        if (row.container == "cfb") {
            // Only a compound file holding an encrypted package is a protected .docx; the
            // others are older binary formats, refused as not a docx.
            const char* expected =
                row.encrypted == "yes" ? "docx is password-protected" : "not a docx: ";
            EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
            ++counts[row.encrypted == "yes" ? "encrypted" : "legacy binary"];
        } else if (row.zipStatus == "ok") {
            // A package without a main part in word/ (no word/document.xml and no office
            // document named by its package relationships) is refused as such.
            if (!doc && error == "not a docx: missing word/document.xml") {
                ++counts["no word/document.xml"];
                std::cout << "  " << row.file << ": " << error << "\n";
                continue;
            }
            EXPECT_NE(doc, nullptr) << error;
            if (!doc) continue;
            EXPECT_FALSE(doc->Sections.empty());
            blocks += doc->Body.size();
            images += doc->Images.size();
            ++counts["parsed"];
        } else {
            // A damaged archive either fails with a message or, when the damage lies outside
            // the parts that matter, still parses.
            EXPECT_TRUE(doc != nullptr || !error.empty());
            ++counts[doc ? "damaged but parsed" : "damaged, failed"];
            if (!doc) std::cout << "  " << row.file << ": " << error << "\n";
        }
    }
    std::cout << "corpus: " << rows.size() << " files;";
    for (const auto& [what, n] : counts) std::cout << " " << what << " " << n << ";";
    std::cout << " " << blocks << " blocks, " << images << " images; slowest "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()
              << " ms (" << slowestFile << ")\n";
}

}  // namespace
}  // namespace tessaro::docx
