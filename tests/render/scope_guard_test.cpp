// The scope guards put state back on return and on throw alike, in reverse order of
// declaration.
#include "render/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tessaro::render {
namespace {

struct frame {
    double x = 0;
    std::vector<std::string> tabs;
};

// Changes the frame and its x under guards, then leaves normally or by throwing.
void changeUnderGuards(frame& f, bool fail) {
    const saved whole(f);
    const saved x(f.x, 5.0);
    EXPECT_EQ(f.x, 5.0);
    EXPECT_EQ(x.kept(), 1.0);
    f.tabs.push_back("b");
    if (fail) throw std::runtime_error("fail");
}

TEST(ScopeGuard, SavedPutsTheValueBackOnEveryWayOut) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "throw" : "return");
        frame f{1.0, {"a"}};
        if (fail) {
            EXPECT_THROW(changeUnderGuards(f, fail), std::runtime_error);
        } else {
            changeUnderGuards(f, fail);
        }
        EXPECT_EQ(f.x, 1.0);
        EXPECT_EQ(f.tabs, std::vector<std::string>{"a"});
    }
}

TEST(ScopeGuard, ScopeExitRunsInReverseOrderOnThrow) {
    std::string trace;
    try {
        const scopeExit first([&trace] { trace += "1"; });
        const scopeExit second([&trace] { trace += "2"; });
        throw std::runtime_error("fail");
    } catch (const std::runtime_error&) {
        trace += "c";
    }
    EXPECT_EQ(trace, "21c");
}

}  // namespace
}  // namespace tessaro::render
