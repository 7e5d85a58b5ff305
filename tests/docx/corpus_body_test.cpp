// Every ordinary package of the shared corpus (real documents from other producers) parses,
// body included: no crash and no fatal error, except for packages whose main part is not at
// word/document.xml (the only name the reader looks for). Damaged ZIP files end in an Error
// or parse what they hold, never crash.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/corpus.h"
#include "docx/docx.h"
#include "docx/parse_state.h"
#include "platform/base/error.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = test::corpusDir();

TEST(Corpus, EveryOrdinaryPackageDecodesItsBody) {
    TESSARO_SKIP_WITHOUT_CORPUS(kCorpus);
    std::size_t ordinary = 0;
    for (const test::CorpusRow& e : test::readCorpusIndex(kCorpus / "INDEX.tsv")) {
        if (e.container != "zip") continue;
        SCOPED_TRACE(e.file);
        std::string path = (kCorpus / e.file).string();
        if (e.zipStatus == "ok") {
            ++ordinary;
            try {
                auto doc = OpenWithPassword(path, "");
                ASSERT_TRUE(doc);
                EXPECT_FALSE(doc->Sections.empty());
                std::size_t inSections = 0;
                for (const Section& s : doc->Sections) inSections += s.Blocks.size();
                EXPECT_EQ(inSections, doc->Body.size());
            } catch (const Error& err) {
                EXPECT_STREQ(err.what(), "not a docx: missing word/document.xml");
            }
        } else {
            try {
                OpenWithPassword(path, "");
            } catch (const Error&) {
                // The expected outcome for most damaged archives.
            }
        }
    }
    EXPECT_GT(ordinary, 0u);
}

}  // namespace
}  // namespace tessaro::docx
