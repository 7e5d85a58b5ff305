// A library for tests of what must not wait for the dynamic loader. A test opens it with dlopen
// on a thread of its own; its constructor, which runs while dlopen holds the loader's lock,
// writes one byte to the file descriptor named by TESSARO_TEST_LOADING_FD and then waits for
// one byte on the descriptor named by TESSARO_TEST_GO_FD. Meanwhile the test does what it
// checks on other threads.
#include <unistd.h>

#include <cstdlib>

namespace {

int descriptor(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : -1;
}

__attribute__((constructor)) void holdTheLoader() {
    const int loading = descriptor("TESSARO_TEST_LOADING_FD");
    const int go = descriptor("TESSARO_TEST_GO_FD");
    if (loading < 0 || go < 0) return;
    char byte = 'l';
    if (::write(loading, &byte, 1) != 1) return;
    while (::read(go, &byte, 1) < 0) {
    }
}

}  // namespace
