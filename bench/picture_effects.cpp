// Pictures with crops, colour effects, flips and rotation: a 50-page document laid out and
// written (pages per second, peak memory, pictures embedded), and the per-pixel cost of each
// colour effect on one picture.
//
// The document holds 200 picture runs over 8 decoded pictures of 640 x 480 pixels, each run
// with one of 5 processings (so 40 distinct processed pictures), and every other paragraph
// keeps with the next one, so paragraphs are measured more than once. Processed pictures are
// made once per pass and processing: "pictures_in_pdf" counts the image objects written, which
// is the number of distinct processings, not the number of runs or measuring passes.
#include <benchmark/benchmark.h>

// Before any QPDF header: use the library without its deprecated pointer-holder shims.
#define POINTERHOLDER_TRANSITION 4


#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "model/document.h"
#include "platform/image/image.h"
#include "render/image/image_effects.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

constexpr int kPictures = 8;
constexpr int kRuns = 200;

std::shared_ptr<const image::Picture> photo(int seed) {
    auto p = std::make_shared<image::Picture>();
    p->Width = 640;
    p->Height = 480;
    p->Rgba.resize(640 * 480 * 4);
    std::size_t i = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            p->Rgba[i++] = static_cast<std::uint8_t>(x * 255 / 640);
            p->Rgba[i++] = static_cast<std::uint8_t>(y * 255 / 480);
            p->Rgba[i++] = static_cast<std::uint8_t>((x * y + seed * 37) & 0xFF);
            p->Rgba[i++] = 255;
        }
    }
    return p;
}

model::ImageEffect effect(const char* kind) {
    model::ImageEffect e;
    e.Kind = kind;
    return e;
}

// Processing k of the five a run may ask for.
void process(model::Run& run, int k) {
    switch (k) {
        case 0:
            run.editExtra().ImageEffects = {effect("grayscl")};
            break;
        case 1: {
            auto e = effect("duotone");
            e.FgHex = "1F3864";
            e.BgHex = "FFF2CC";
            run.editExtra().ImageEffects = {e};
            break;
        }
        case 2: {
            auto hsl = effect("hsl");
            hsl.HueDeg = 90;
            hsl.Saturation = 0.2;
            auto lum = effect("lum");
            lum.Bright = 0.1;
            lum.Contrast = 0.2;
            run.editExtra().ImageEffects = {hsl, lum};
            break;
        }
        case 3: {
            auto tint = effect("tint");
            tint.Amount = 40;
            run.editExtra().ImageEffects = {tint};
            run.editExtra().CropLeftPct = run.editExtra().CropRightPct = 10;
            break;
        }
        default:
            run.editExtra().ImageEffects = {effect("biLevel")};
            run.editExtra().ImageFlipH = true;
            run.editExtra().ImageRotationDeg = 180;
            break;
    }
}

// About 50 A4 pages: four 216 x 144 pt pictures a page.
model::Document pictureDocument() {
    model::Document doc;
    for (int i = 0; i < kPictures; ++i) doc.Images["rId" + std::to_string(i)] = photo(i);
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    for (int i = 0; i < kRuns; ++i) {
        model::Paragraph p;
        p.KeepNext = i % 2 == 0;
        model::Run run;
        run.editExtra().ImageID = "rId" + std::to_string(i % kPictures);
        run.editExtra().ImageWidthPt = 216;
        run.editExtra().ImageHeightPt = 144;
        process(run, (i / kPictures) % 5);
        p.Runs.push_back(run);
        s.Blocks.push_back(std::make_shared<model::Block>(p));
    }
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    return doc;
}

void BM_PictureDocument(benchmark::State& state) {
    const auto doc = pictureDocument();
    std::string pdf;
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, bench::builtinFontOptions());
        pdf = std::move(out).str();
        benchmark::DoNotOptimize(pdf.data());
    }
    QPDF parsed;
    parsed.processMemoryFile("bench", pdf.data(), pdf.size());
    const auto pages = QPDFPageDocumentHelper(parsed).getAllPages();
    std::set<QPDFObjGen> images;
    for (auto& page : pages) {
        for (const auto& [name, image] : QPDFPageObjectHelper(page).getImages()) {
            images.insert(image.getObjGen());
        }
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(pages.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["picture_runs"] = kRuns;
    state.counters["pictures_in_pdf"] = static_cast<double>(images.size());
    state.counters["pdf_MiB"] = static_cast<double>(pdf.size()) / (1 << 20);
    state.counters["peak_rss_MiB"] = bench::peakRssMiB();
}
BENCHMARK(BM_PictureDocument)->Unit(benchmark::kMillisecond);

// One effect over the 307,200 pixels of one picture (copy included).
void BM_ApplyImageEffect(benchmark::State& state, const char* kind) {
    const auto pic = photo(1);
    auto e = effect(kind);
    e.Amount = 40;
    e.HueDeg = 90;
    e.FgHex = "1F3864";
    e.BgHex = "FFF2CC";
    for (auto _ : state) {
        auto out = render::applyImageEffects(pic, {e});
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * pic->Width * pic->Height);
}
BENCHMARK_CAPTURE(BM_ApplyImageEffect, grayscl, "grayscl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyImageEffect, duotone, "duotone")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyImageEffect, tint, "tint")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyImageEffect, hsl, "hsl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyImageEffect, sepia, "sepia")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
