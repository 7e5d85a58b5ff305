// The shared corpus of real documents (../shared/corpus beside the source tree) and its
// INDEX.tsv: one row per document after a header line, columns separated by tabs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::test {

// The corpus folder: $TESSARO_CORPUS when set, else ../shared/corpus beside the source tree.
inline std::filesystem::path corpusDir() {
    if (const char* env = std::getenv("TESSARO_CORPUS"); env && *env) return env;
    return std::filesystem::path(TESSARO_SOURCE_DIR) / ".." / "shared" / "corpus";
}

// Whether TESSARO_REQUIRE_CORPUS=1, under which a missing corpus fails the corpus tests
// instead of skipping them. scripts/test.sh sets it, so a run without the corpus cannot pass.
inline bool corpusRequired() {
    const char* env = std::getenv("TESSARO_REQUIRE_CORPUS");
    return env && std::string_view(env) == "1";
}

// Ends the current test when the corpus folder `dir` holds no INDEX.tsv: skipped, or failed
// when the corpus is required.
#define TESSARO_SKIP_WITHOUT_CORPUS(dir)                                                  \
    do {                                                                                  \
        if (!std::filesystem::exists((dir) / "INDEX.tsv")) {                              \
            if (::tessaro::test::corpusRequired())                                        \
                FAIL() << "no corpus at " << (dir) << " (TESSARO_REQUIRE_CORPUS=1)";      \
            GTEST_SKIP() << "no corpus at " << (dir);                                     \
        }                                                                                 \
    } while (false)

// The columns of an index row that the tests use.
struct CorpusRow {
    std::string file;       // path below the corpus folder (column 2)
    std::string container;  // "zip" or "cfb" (column 8)
    std::string encrypted;  // "yes" for an encrypted container (column 9)
    std::string zipStatus;  // "ok" for an undamaged archive (column 10)
    std::string password;   // known password of an encrypted file: the first word of column 12
};

// The rows of the index file; a row of fewer than ten columns is skipped, a missing file gives
// no rows.
inline std::vector<CorpusRow> readCorpusIndex(const std::filesystem::path& index) {
    std::ifstream in(index);
    std::vector<CorpusRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        if (cols.size() < 10) continue;
        std::string password = cols.size() >= 12 ? cols[11] : "";
        password = password.substr(0, password.find(' '));
        rows.push_back({cols[1], cols[7], cols[8], cols[9], password});
    }
    return rows;
}

}  // namespace tessaro::test
