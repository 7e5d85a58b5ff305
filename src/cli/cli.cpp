#include "cli/cli.h"

#include <cstdio>

namespace tessaro::cli {

int run(int, char**) {
    std::fputs("tessaro: command line not built yet\n", stderr);
    return 1;
}

}  // namespace tessaro::cli
