// Decrypting a 10 MB Agile-encrypted package (SHA-512, AES-256-CBC) at the default work factor
// of 100,000 hash rounds: the whole DecryptOOXML (compound file, password key, package), and
// the package alone at no rounds, to show the two costs apart. Throughput is in bytes of
// package per second.
#include <benchmark/benchmark.h>

#include <string>

#include "docx/crypt/offcrypto.h"
#include "support/large_docx.h"
#include "support/offcrypto_writer.h"

namespace {

const std::string& plainPackage() {
    static const std::string docx = tessaro::test::largePictureDocx(10u << 20, 40);
    return docx;
}

std::string container(std::uint32_t spinCount) {
    tessaro::test::AgileOptions o;
    o.spinCount = spinCount;
    return tessaro::test::encryptedContainer(tessaro::test::encryptAgile(plainPackage(), "pw", o));
}

void run(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        std::string plain = tessaro::docx::DecryptOOXML(file, "pw");
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(plainPackage().size()));
    state.counters["package_MB"] = static_cast<double>(plainPackage().size()) / 1e6;
}

void BM_DecryptAgile10MB(benchmark::State& state) {
    static const std::string file = container(100000);
    run(state, file);
}
BENCHMARK(BM_DecryptAgile10MB)->Unit(benchmark::kMillisecond);

void BM_DecryptAgile10MBNoSpin(benchmark::State& state) {
    static const std::string file = container(0);
    run(state, file);
}
BENCHMARK(BM_DecryptAgile10MBNoSpin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
