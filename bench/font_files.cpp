// Parsing a font file into the writer's FontFile: what each conversion process pays once per
// font it registers (the regular, bold and italic faces, the CJK fallback, the math font),
// before any text is measured. Measured on the fonts the program finds on a Debian system;
// a font that is not installed is skipped.

#include <sys/stat.h>

#include <string>

#include <benchmark/benchmark.h>

#include "pdf/fonts.h"

namespace {

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf",
};

void BM_ParseFontFile(benchmark::State& state) {
    const std::string path = kFonts[state.range(0)];
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        state.SkipWithError(("not installed: " + path).c_str());
        return;
    }
    state.SetLabel(path.substr(path.rfind('/') + 1));
    for (auto _ : state) {
        tessaro::pdf::FontFile file(tessaro::pdf::FontSource{path, {}, nullptr});
        benchmark::DoNotOptimize(file.lookup(U'A'));
    }
}
BENCHMARK(BM_ParseFontFile)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
