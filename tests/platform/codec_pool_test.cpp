// The codec states kept for reuse: one holder at a time, reused once given back, freed with the
// pool; and compressing or inflating never waits for a library being loaded elsewhere.
#include "platform/zip/codec_pool.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/source.h"
#include "platform/zip/deflate.h"
#include "platform/zip/zip.h"
#include "support/zip_fixtures.h"

namespace tessaro::zip {
namespace {

struct State {
    int id;
};

std::vector<int> freed;  // the ids of the states freed, in order

void freeState(State* s) {
    freed.push_back(s->id);
    delete s;
}

TEST(CodecPool, LendsEachStateToOneHolderAndReusesWhatComesBack) {
    freed.clear();
    int made = 0;
    const auto make = [&] { return new State{++made}; };
    {
        CodecPool<State, freeState> pool;
        {
            const auto a = pool.take(make);
            const auto b = pool.take(make);  // a is still held: a second state is made
            EXPECT_EQ(a.get()->id, 1);
            EXPECT_EQ(b.get()->id, 2);
        }
        EXPECT_EQ(made, 2);
        EXPECT_TRUE(freed.empty());  // given back, not freed
        {
            const auto c = pool.take(make);
            const auto d = pool.take(make);
            EXPECT_NE(c.get()->id, d.get()->id);
        }
        EXPECT_EQ(made, 2);  // both came from the pool

        const auto none = pool.take([] { return static_cast<State*>(nullptr); });
        EXPECT_NE(none.get(), nullptr);  // the pool still had one
    }
    EXPECT_EQ(freed.size(), 2u);  // the pool frees what it keeps
}

// While another thread's dlopen runs a library's constructor it holds the dynamic loader's
// lock (librsvg, opened on a batch's first SVG picture, holds it for tens of milliseconds). A
// new thread compressing and inflating for the first time must not wait for it.
TEST(CodecPool, CompressingAndInflatingDoNotWaitForTheDynamicLoader) {
    int loading[2];
    int go[2];
    ASSERT_EQ(::pipe(loading), 0);
    ASSERT_EQ(::pipe(go), 0);
    ::setenv("TESSARO_TEST_LOADING_FD", std::to_string(loading[1]).c_str(), 1);
    ::setenv("TESSARO_TEST_GO_FD", std::to_string(go[0]).c_str(), 1);

    const std::string text(5000, 'x');
    const std::string zip =
        test::deflatedZip("a.xml", test::rawDeflate(text), test::crc32(text),
                          static_cast<std::uint32_t>(text.size()));
    // Started before the loader is held: making a thread takes a lock of the loader's too.
    std::promise<void> start;
    auto work = std::async(std::launch::async, [&, started = start.get_future()]() mutable {
        started.wait();
        const std::string packed = zlibCompress(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        MemorySource src(zip.data(), zip.size());
        Archive archive(src, zip.size());
        return !packed.empty() && archive.find("a.xml")->read() == text;
    });

    void* library = nullptr;
    std::thread loader([&] { library = ::dlopen(TESSARO_HELD_LOADER, RTLD_NOW | RTLD_LOCAL); });
    char byte = 0;
    ASSERT_EQ(::read(loading[0], &byte, 1), 1) << "the library's constructor did not run";
    start.set_value();
    const bool finished = work.wait_for(std::chrono::seconds(20)) == std::future_status::ready;

    // Let the constructor return, so the loader and the work end either way.
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    loader.join();
    EXPECT_TRUE(finished) << "waited for the dynamic loader";
    EXPECT_TRUE(work.get());
    EXPECT_NE(library, nullptr) << ::dlerror();
    if (library) ::dlclose(library);
    ::unsetenv("TESSARO_TEST_LOADING_FD");
    ::unsetenv("TESSARO_TEST_GO_FD");
    for (int fd : {loading[0], loading[1], go[0], go[1]}) ::close(fd);
}

}  // namespace
}  // namespace tessaro::zip
