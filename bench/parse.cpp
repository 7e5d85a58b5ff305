// Parse time and peak heap use of the package reader on the largest corpus documents, and on
// the largest of those rich in drawings (at least kMinDrawings w:drawing elements in the
// main document, headers, footers and notes), which time the drawing readers; and the time to
// read the small documents of the office comparison batch (scripts/compare-office-batch.txt),
// where the fixed cost of each package (styles, theme, settings, the ZIP entries) dominates.
//
// Heap use is counted by replacing the global operator new/delete and pugixml's allocator in
// this executable: "peak_MiB" is the most memory live at once during one parse, above what was
// live before it (libzip's small inflate buffers are not counted).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "platform/zip/zip.h"

namespace {

std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

void* trackedAlloc(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) return nullptr;
    std::size_t live = gLive.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void trackedFree(void* p) {
    if (!p) return;
    gLive.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

struct Doc {
    std::string path;
    std::uint64_t size;
};

constexpr int kMinDrawings = 10;

// The package's w:drawing elements in its story parts (0 when it does not open).
int drawingCount(const std::string& path) {
    try {
        tessaro::FileSource src(path);
        tessaro::zip::Archive archive(src, src.size());
        int n = 0;
        for (const auto& [name, entry] : archive.entries()) {
            std::string_view part(name);
            if (!part.starts_with("word/") || !part.ends_with(".xml") ||
                part.find('/', 5) != std::string_view::npos)
                continue;
            std::string text = entry.read();
            for (std::size_t at = 0; (at = text.find("<w:drawing", at)) != std::string::npos;) {
                at += 10;
                if (at < text.size() && (text[at] == '>' || text[at] == ' ')) ++n;
            }
        }
        return n;
    } catch (const tessaro::Error&) {
        return 0;
    }
}

// The corpus beside the source tree, or the folder TESSARO_CORPUS names (a work tree checked
// out elsewhere).
std::filesystem::path corpusDir() {
    const char* env = std::getenv("TESSARO_CORPUS");
    return env && *env ? std::filesystem::path(env)
                       : std::filesystem::path(TESSARO_SOURCE_DIR) / "../shared/corpus";
}

std::vector<Doc> largestCorpusDocuments(std::size_t count, int minDrawings = 0) {
    const std::filesystem::path dir = corpusDir();
    std::ifstream in(dir / "INDEX.tsv");
    std::vector<Doc> docs;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        if (cols.size() < 10 || cols[7] != "zip" || cols[9] != "ok") continue;
        std::string path = (dir / cols[1]).string();
        if (minDrawings > 0 && drawingCount(path) < minDrawings) continue;
        docs.push_back({path, std::stoull(cols[2])});
    }
    std::sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) { return a.size > b.size; });
    if (docs.size() > count) docs.resize(count);
    return docs;
}

void parseDocument(benchmark::State& state, const Doc& doc) {
    double peakMiB = 0;
    for (auto _ : state) {
        gPeak = gLive.load();
        std::size_t before = gLive.load();
        try {
            auto parsed = tessaro::docx::OpenWithPassword(doc.path, "");
            benchmark::DoNotOptimize(parsed.get());
        } catch (const tessaro::Error& e) {
            state.SkipWithError(e.what());
            break;
        }
        peakMiB = std::max(peakMiB, static_cast<double>(gPeak.load() - before) / (1 << 20));
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["file_KiB"] = static_cast<double>(doc.size) / 1024;
}

// The documents of the office comparison batch that are present.
std::vector<std::string> batchDocuments() {
    std::ifstream in(std::filesystem::path(TESSARO_SOURCE_DIR) / "scripts/compare-office-batch.txt");
    std::vector<std::string> paths;
    for (std::string rel; std::getline(in, rel);) {
        if (rel.empty()) continue;
        std::filesystem::path path = corpusDir() / rel;
        if (std::filesystem::exists(path)) paths.push_back(path.string());
    }
    return paths;
}

// Reads every document of the batch once per iteration; one that does not open is skipped,
// as a batch conversion with -keep-going goes on past it.
void parseBatch(benchmark::State& state, const std::vector<std::string>& paths) {
    for (auto _ : state) {
        for (const std::string& path : paths) {
            try {
                auto parsed = tessaro::docx::OpenWithPassword(path, "");
                benchmark::DoNotOptimize(parsed.get());
            } catch (const tessaro::Error&) {
            }
        }
    }
    state.counters["documents"] = static_cast<double>(paths.size());
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = trackedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { trackedFree(p); }
void operator delete[](void* p) noexcept { trackedFree(p); }
void operator delete(void* p, std::size_t) noexcept { trackedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { trackedFree(p); }

int main(int argc, char** argv) {
    pugi::set_memory_management_functions(trackedAlloc, trackedFree);
    for (const Doc& doc : largestCorpusDocuments(5)) {
        std::string name = "parse/" + std::filesystem::path(doc.path).filename().string();
        benchmark::RegisterBenchmark(name.c_str(), parseDocument, doc)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Doc& doc : largestCorpusDocuments(5, kMinDrawings)) {
        std::string name = "parse_drawings/" + std::filesystem::path(doc.path).filename().string();
        benchmark::RegisterBenchmark(name.c_str(), parseDocument, doc)
            ->Unit(benchmark::kMillisecond);
    }
    if (std::vector<std::string> batch = batchDocuments(); !batch.empty())
        benchmark::RegisterBenchmark("parse_batch/compare-office-batch", parseBatch, batch)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
