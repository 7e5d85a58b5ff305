// Hyphenation points by language, positions in words of several byte lengths per character,
// and a long word split at a pattern point in a document read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "platform/base/utf8.h"
#include "render/render_fixture.h"
#include "render/text/hyphenation.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using Points = std::vector<std::size_t>;

TEST(Hyphenation, PointsByLanguage) {
    struct Case {
        const char* word;
        const char* lang;
        Points want;
    };
    const Case cases[] = {
        {"overwork", "en-US", {4}},
        {"rebuild", "en-US", {2}},
        {"reading", "en-US", {2, 4}},
        {"balloon", "en-US", {3}},
        {"mother", "en-US", {2, 3}},
        {"antibody", "en-US", {3, 4}},
        {"international", "en-US", {2, 3, 5}},
        {"Verarbeitung", "de-DE", {3, 9}},
        {"Freundlichkeit", "de-DE", {10}},
        {"développement", "fr-FR", {3, 8, 10}},  // é takes two bytes
        {"desarrollo", "es-ES", {3, 6}},
        {"prevedibile", "it-IT", {3, 7}},
        // Tags: cut at "-" or "_", any case; unknown and empty tags take English.
        {"reading", "EN_us", {2, 4}},
        {"reading", "xx-YY", {2, 4}},
        {"reading", "", {2, 4}},
        {"Verarbeitung", "de_AT", {3, 9}},
        {"Verarbeitung", "DEU", {3, 9}},
        {"Verarbeitung", "en", {}},  // no English pattern fits
        {"développement", "fre", {3, 8, 10}},
        {"desarrollo", "spa", {3, 6}},
        {"prevedibile", "ita", {3, 7}},
        // Words that are too short or hold something other than letters.
        {"hello", "en", {}},
        {"reading,", "en", {}},
        {"well-reading", "en", {}},
        {"read\u00ADing", "en", {}},
        {"don't-reading", "en", {}},
        {"reading2", "en", {}},
        {"read\xFFing", "en", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.lang);
        EXPECT_EQ(hyphenateForLang(c.word, c.lang), c.want);
    }
}

// Positions are found on the lower-cased word and given in the word as written, where a few
// capitals have another length than their small letters; no position falls inside a character.
TEST(Hyphenation, PositionsFallBetweenCharactersOfTheWordAsWritten) {
    struct Case {
        const char* word;
        const char* lang;
        Points want;
    };
    const Case cases[] = {
        {"\u212Aeeping", "en", {6}},                 // Kelvin sign (3 bytes) lowers to k
        {"\u0130nternational", "en", {3, 4, 6}},     // capital I with dot (2 bytes) to i
        {"\u00DCBERSETZUNG", "de", {5, 9}},          // Ü and ü take two bytes each
        {"D\u00C9VELOPPEMENT", "fr", {3, 8, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(hyphenateForLang(c.word, c.lang), c.want);
    }

    // Every table, words of one-, two- and three-byte letters.
    const char* const words[] = {
        "\u212A\u212A\u212Aorth\u212Aness", "ÄÖÜäöüßÄÖÜ", "überverarbeitung", "prédéterminé",
        "señoríaspresidencia", "perché\u212Asottomarino", "ßßßßschlllll", "\u0130\u0130\u0130tion",
        "αβγδεζηθικλ", "Verantwortungsbewußtsein", "\u1E9E\u1E9E\u1E9Eungen",
    };
    for (const char* lang : {"en", "de", "fr", "es", "it"}) {
        for (const std::string word : words) {
            SCOPED_TRACE(word + " " + lang);
            std::set<std::size_t> boundaries;
            for (std::size_t i = 0; i < word.size(); i += text::decodeUtf8At(word, i).second) {
                boundaries.insert(i);
            }
            for (const std::size_t p : hyphenateForLang(word, lang)) {
                EXPECT_TRUE(boundaries.contains(p)) << p;
                EXPECT_GT(p, 0u);
                EXPECT_LT(p, word.size());
            }
        }
    }
}

// "internationalism" on a line about 60 points wide, with automatic hyphenation on in the
// document's settings, breaks after "inter" (its last pattern point whose part with the
// hyphen fits); without hyphenation it is cut where the letters stop fitting.
TEST(Hyphenation, LongWordBreaksAtAPatternPoint) {
    struct Case {
        const char* name;
        bool hyphenate;
        const char* firstLine;
    };
    const Case cases[] = {
        {"hyphenated", true, "inter-"},
        {"cut by letters", false, "international"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings =
            std::string("<w:settings ") + test::DocxBuilder::kNamespaces + ">" +
            (c.hyphenate ? "<w:autoHyphenation/>" : "") + "</w:settings>";
        const std::string bytes =
            test::DocxBuilder::withBody(
                R"(<w:p><w:r><w:rPr><w:lang w:val="en-GB"/></w:rPr><w:t>internationalism</w:t></w:r></w:p>)"
                R"(<w:sectPr><w:pgSz w:w="2640" w:h="4000"/>)"
                R"(<w:pgMar w:top="720" w:right="720" w:bottom="720" w:left="720"/></w:sectPr>)")
                .part("word/settings.xml", settings)
                .rel("rS", test::relType("settings"), "settings.xml")
                .bytes();
        MemorySource src(bytes.data(), bytes.size());
        auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
        test::PdfReader pdf(renderBytes(*doc));
        auto words = pdf.words(1);
        ASSERT_GE(words.size(), 2u) << pdf.text(1);
        std::sort(words.begin(), words.end(),
                  [](const auto& a, const auto& b) { return a.Box.Y < b.Box.Y; });
        EXPECT_EQ(words.front().Text, c.firstLine) << pdf.text(1);
    }
}

// A word of 210,000 letters offers 30,000 points; the part that fits is found without
// measuring every one of them.
TEST(Hyphenation, HugeWordSplitsAtTheLastPointThatFits) {
    std::string word;
    for (int i = 0; i < 30'000; ++i) word += "balloon";
    Options opts = testOptions();
    opts.AutoHyphenation = true;
    model::Document doc = document({section("", {para(word)})});
    test::PdfReader pdf(renderBytes(doc, opts));
    auto words = pdf.words(1);
    ASSERT_FALSE(words.empty());
    std::sort(words.begin(), words.end(),
              [](const auto& a, const auto& b) { return a.Box.Y < b.Box.Y; });
    const std::string& first = words.front().Text;
    ASSERT_TRUE(first.ends_with("bal-")) << first;
    EXPECT_LE(words.front().Box.X + words.front().Box.W, 595.3 - 72 + 0.01);
    // One more "balloon" would not have fitted.
    EXPECT_GT(words.front().Box.W * (first.size() + 7) / first.size(), 595.3 - 144);
}

}  // namespace
}  // namespace tessaro::render
