// The per-word text services of the layout: hyphenation points (asked for every word wider
// than a line) and the right-to-left preparation of a word (display order and Arabic forms,
// done for every word of a right-to-left paragraph).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/text/bidi.h"
#include "render/text/hyphenation.h"

namespace {

using namespace tessaro;

const std::vector<std::string> kWords = {
    "internationalization", "Verantwortungsbewusstsein", "développement", "overworking",
    "responsibilities",     "Freundlichkeiten",          "desarrollo",    "prevedibilmente"};
const char* const kLangs[] = {"en-US", "de-DE", "fr-FR", "en-GB", "en", "de", "es-ES", "it-IT"};

void BM_HyphenateWord(benchmark::State& state) {
    std::size_t points = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kWords.size(); ++i) {
            points += render::hyphenateForLang(kWords[i], kLangs[i]).size();
        }
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWords.size()));
}
BENCHMARK(BM_HyphenateWord);

void BM_RightToLeftWord(benchmark::State& state) {
    const std::vector<std::string> words = {
        "\u0645\u0631\u062D\u0628\u0627", "\u0628\u0643\u0645", "\u0633\u0644\u0627\u0645",
        "\u05E9\u05DC\u05D5\u05DD", "\u05E2\u05D5\u05DC\u05DD", "\u0643\u062A\u0627\u0628123"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& w : words) bytes += render::shapeArabic(render::reorderBidi(w, true)).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_RightToLeftWord);

}  // namespace

BENCHMARK_MAIN();
