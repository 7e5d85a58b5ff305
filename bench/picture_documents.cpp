// Whole conversions (read, lay out, write to memory) of documents whose cost is their
// pictures: a one-page document holding a cropped 1 MB JPEG with an EXIF header, and one
// holding a GIF; the one-page sample document as the floor. The test corpus documents are
// skipped when the corpus is not beside the source tree (TESSARO_CORPUS names another place).
// Also the cost of reading a picture without decoding it against decoding it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "platform/image/image.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

std::string corpusPath(const std::string& name) {
    const char* env = std::getenv("TESSARO_CORPUS");
    const std::string root = env ? env : std::string(TESSARO_SOURCE_DIR) + "/../../shared/corpus";
    return root + "/" + name;
}

void convertBench(benchmark::State& state, const std::string& path) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("not found: " + path).c_str());
        return;
    }
    FileSource source(path);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    render::Options opts;
    opts.FontRegular = std::string(render::builtinFontPath);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        convert::ConvertReader(source, size, out, opts);
        bytes = out.str().size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

void BM_ConvertJpegDocument(benchmark::State& state) {
    convertBench(state,
                 corpusPath("docx4j/docx4j-core-tests__src__test__resources__jaxb-binder-issue.docx"));
}
BENCHMARK(BM_ConvertJpegDocument)->Unit(benchmark::kMillisecond);

void BM_ConvertGifDocument(benchmark::State& state) {
    convertBench(state, corpusPath("apache-poi/test-data__document__issue_51265_2.docx"));
}
BENCHMARK(BM_ConvertGifDocument)->Unit(benchmark::kMillisecond);

void BM_ConvertHello(benchmark::State& state) {
    convertBench(state, std::string(TESSARO_SOURCE_DIR) + "/samples/hello.docx");
}
BENCHMARK(BM_ConvertHello)->Unit(benchmark::kMillisecond);

// Reading a 1200 x 900 PNG's header (what loading a package does) against also decoding it
// (what drawing it does): the cost that a picture pays only when it is shown.
void BM_ProbeAgainstDecode(benchmark::State& state) {
    image::Picture p;
    p.Width = 1200;
    p.Height = 900;
    p.Rgba.assign(std::size_t(p.Width) * std::size_t(p.Height) * 4, 0x7f);
    const auto png = std::make_shared<const std::string>(image::encodePng(p));
    const bool decodeToo = state.range(0) != 0;
    for (auto _ : state) {
        image::Picture read = image::probe(png);
        benchmark::DoNotOptimize(read.Width);
        if (decodeToo) {
            image::Picture pixels =
                image::decode(std::as_bytes(std::span(png->data(), png->size())));
            benchmark::DoNotOptimize(pixels.Rgba.data());
        }
    }
}
BENCHMARK(BM_ProbeAgainstDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
