// The process settings a batch worker makes for itself.
#include "cli/process_setup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tessaro::cli::test {
namespace {

// The VmFlags line of the mapping that holds `p`, from /proc/self/smaps; empty when not found.
std::string mappingFlags(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(' ') != line.npos &&
            line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return "";
}

// A worker's own heap asks the kernel for large pages, so that its conversions' fresh memory
// is not faulted in 4 KiB at a time.
TEST(ProcessSetup, AWorkersHeapAsksForLargePages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocator is not the C library's";
#endif
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string mode;
    std::getline(setting, mode);
    if (mode.find("[always]") == mode.npos && mode.find("[madvise]") == mode.npos)
        GTEST_SKIP() << "large pages are off here: " << mode;

    std::string flags;
    std::thread([&] {
        const ThreadHeapInLargePages heap;
        void* block = std::malloc(1000);
        flags = mappingFlags(block);
        std::free(block);
    }).join();
    ASSERT_NE(flags, "");
    EXPECT_NE((flags + " ").find(" hg "), flags.npos) << flags;
}

}  // namespace
}  // namespace tessaro::cli::test
