// Converts every package of the shared corpus in memory: none may crash, hang or fail without
// a clear error, and only the packages listed below may fail, with their messages; the pandoc
// documents' text must come out in reading order; every package's page count is compared with
// the record in corpus_pages.tsv, so that a change in pagination shows up in review
// (TESSARO_UPDATE_CORPUS_PAGES=1 rewrites the record). Prints the count of converted documents
// and of failures by message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "support/corpus.h"
#include "support/pdf_reader.h"
#include "support/time_budget.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Generous for a sanitizer build; a hang is far beyond it.
constexpr double kSecondsPerDocument = 60;

// The packages that do not convert, with the start of their messages: damaged archives and
// encrypted files read without their password. Any other failure is a regression.
const std::map<std::string, std::string> kExpectedFailures = {
    {"apache-poi/test-data__document__bug53475-password-is-pass.docx",
     "parse docx: docx is password-protected"},
    {"apache-poi/test-data__document__bug53475-password-is-solrcell.docx",
     "parse docx: docx is password-protected"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIFuzzer-6709287337197568.docx",
     "parse docx: open zip: zip archive inconsistent"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-4791943399604224.docx",
     "parse docx: open zip: zip archive inconsistent"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-4959857092198400.docx",
     "parse docx: open zip: zip archive inconsistent"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-5166796835258368.docx",
     "parse docx: open zip: zip archive inconsistent"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-5313273089884160.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-5564805011079168.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-5569740188549120.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-6061520554164224.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-6120975439364096.docx",
     "parse docx: open zip: zip archive inconsistent"},
    {"apache-poi/test-data__document__clusterfuzz-testcase-minimized-POIXWPFFuzzer-6442791109263360.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__document__cpansearch.perl.org_src_tobyink_acme-rundoc-0.001_word-lib_hello_world.docm",
     "parse docx: not a docx: a Word 97-2003 document (.doc)"},
    {"apache-poi/test-data__document__crash-517626e815e0afa9decd0ebb6d1dee63fb9907dd.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__document__truncated62886.docx",
     "parse docx: open zip: not a zip archive"},
    {"apache-poi/test-data__integration__stress025.docx",
     "parse docx: not a docx: missing word/document.xml"},
    {"apache-poi/test-data__poifs__protected_agile.docx",
     "parse docx: docx is password-protected"},
    {"msoffcrypto-tool/tests__inputs__ecma376standard_password.docx",
     "parse docx: docx is password-protected"},
    {"msoffcrypto-tool/tests__inputs__example_password.docx",
     "parse docx: docx is password-protected"},
};

const fs::path kPagesRecord = fs::path(TESSARO_SOURCE_DIR) / "tests" / "e2e" / "corpus_pages.tsv";

std::map<std::string, int> readPagesRecord() {
    std::map<std::string, int> pages;
    std::ifstream in(kPagesRecord);
    std::string line;
    while (std::getline(in, line)) {  // file names may hold spaces: a tab ends the name
        const auto tab = line.rfind('\t');
        if (tab != std::string::npos) pages[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
    }
    return pages;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> wordsOf(const std::string& text) {
    static const std::regex word(R"([A-Za-z0-9]{4,})");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        out.push_back(it->str());
    }
    return out;
}

// The message without the details that vary from file to file, for grouping.
std::string messageKind(const std::string& message) {
    return message.substr(0, std::min<std::size_t>(message.size(), 60));
}

TEST(Corpus, EveryPackageConvertsOrFailsClearly) {
    const fs::path dir = test::corpusDir();
    TESSARO_SKIP_WITHOUT_CORPUS(dir);
    const auto entries = test::readCorpusIndex(dir / "INDEX.tsv");
    ASSERT_FALSE(entries.empty());

    const std::map<std::string, int> recordedPages = readPagesRecord();
    std::map<std::string, int> pages;
    int converted = 0, orderChecked = 0, orderSkipped = 0, inOrder = 0;
    std::vector<std::string> outOfOrder;
    std::map<std::string, int> failures;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file);
        const std::string bytes = slurp(dir / e.file);
        MemorySource source(bytes.data(), bytes.size());
        std::ostringstream out;
        render::Options opts;
        opts.SourceFilename = e.file;
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        try {
            convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, opts);
        } catch (const Error& err) {
            error = err.what();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
        EXPECT_LT(took, tessaro::test::timeBudget(kSecondsPerDocument));
        if (!error.empty()) {
            EXPECT_TRUE(error.starts_with("parse docx: ") || error.starts_with("render pdf: "))
                << error;
            if (e.container != "zip" || e.zipStatus != "ok") {
                EXPECT_TRUE(error.starts_with("parse docx: ")) << error;
            }
            const auto expected = kExpectedFailures.find(e.file);
            if (expected == kExpectedFailures.end()) {
                ADD_FAILURE() << "converted before, fails now: " << error;
            } else {
                EXPECT_TRUE(error.starts_with(expected->second)) << error;
            }
            ++failures[messageKind(error)];
            continue;
        }
        ++converted;
        EXPECT_FALSE(kExpectedFailures.count(e.file))
            << "converts now: take it off the expected failures";
        const std::string pdf = std::move(out).str();
        ASSERT_TRUE(pdf.starts_with("%PDF-"));
        pages[e.file] = test::PdfReader(pdf).pageCount();

        // Reading order: the reference's first words appear in the same order in our text.
        if (!e.file.starts_with("pandoc/")) continue;
        const fs::path ref = dir / "reference" / (e.file + ".txt");
        const auto doc =
            docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
        if (!fs::exists(ref) || doc->Body.empty()) {
            ++orderSkipped;  // nothing to compare, or the body is not decoded yet
            continue;
        }
        test::PdfReader reader(pdf);
        std::string text;
        for (int p = 1; p <= reader.pageCount(); ++p) text += reader.text(p) + "\n";
        // Words are compared by their first appearance, and only words both texts hold:
        // content that a later stage draws (tables, headers, shapes) or that is shown only
        // with tracked changes is missing here, but what is drawn must come in the same order.
        const auto firstAppearances = [](const std::vector<std::string>& words) {
            std::vector<std::string> first;
            std::set<std::string> seen;
            for (const auto& w : words)
                if (seen.insert(w).second) first.push_back(w);
            return first;
        };
        const auto got = firstAppearances(wordsOf(text));
        const std::set<std::string> ours(got.begin(), got.end());
        std::vector<std::string> want;
        for (auto& w : firstAppearances(wordsOf(slurp(ref)))) {
            if (want.size() == 12) break;
            if (ours.count(w)) want.push_back(std::move(w));
        }
        std::size_t k = 0;
        for (std::size_t i = 0; i < got.size() && k < want.size(); ++i) {
            if (got[i] == want[k]) ++k;
        }
        ++orderChecked;
        if (k == want.size()) {
            ++inOrder;
        } else {
            outOfOrder.push_back(e.file);
        }
    }
    if (const char* update = std::getenv("TESSARO_UPDATE_CORPUS_PAGES"); update && *update == '1') {
        std::ofstream record(kPagesRecord);
        for (const auto& [file, count] : pages) record << file << '\t' << count << '\n';
    } else {
        int changed = 0;
        std::ostringstream list;
        for (const auto& [file, count] : pages) {
            const auto it = recordedPages.find(file);
            const int before = it == recordedPages.end() ? -1 : it->second;
            if (before != count) {
                ++changed;
                list << "\n  " << file << ": " << count << " pages, recorded " << before;
            }
        }
        EXPECT_EQ(changed, 0) << "page counts differ from " << kPagesRecord.string()
                              << " (rerun with TESSARO_UPDATE_CORPUS_PAGES=1 when the change is "
                                 "meant):"
                              << list.str();
    }

    // Layout that later stages bring (drop caps, frames, floating objects) can still move a
    // word; the check asks for nearly every document in order and lists the rest.
    EXPECT_GE(inOrder * 100, orderChecked * 95);
    std::cout << "corpus: " << entries.size() << " packages, " << converted << " converted, "
              << entries.size() - converted << " failed; reading order checked on " << orderChecked
              << ", in order " << inOrder << " (skipped " << orderSkipped << ")\n";
    for (const auto& file : outOfOrder) std::cout << "  reading order differs: " << file << "\n";
    for (const auto& [message, count] : failures) {
        std::cout << "  " << count << " x " << message << "\n";
    }
}

}  // namespace
}  // namespace tessaro
