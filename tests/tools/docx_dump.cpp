// docx_dump: prints a parsed .docx package as canonical JSON, so reader tests and developers
// can compare the model with the XML that produced it.
//
//   docx_dump [-h] FILE.docx
//
// Exit status: 0 on success (JSON on standard output), 1 when the package does not parse
// ("error: <message>" on standard error), 2 on bad arguments (usage on standard error).

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "docx/docx.h"
#include "model_json/json_dump.h"

namespace {

constexpr const char* kUsage =
    "usage: docx_dump [-h] FILE.docx\n"
    "Prints the parsed document model of FILE.docx as JSON on standard output.\n"
    "  -h    print this help and exit\n";

bool isHelp(std::string_view arg) {
    return arg == "-h" || arg == "-help" || arg == "--help" || arg == "--h";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && isHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Exactly one argument, and not something that looks like an unknown flag.
    if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        auto doc = tessaro::docx::OpenWithPassword(argv[1], "");
        std::string json = tessaro::model::dumpJson(*doc);
        if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() ||
            std::fflush(stdout) != 0) {
            std::fputs("error: write standard output failed\n", stderr);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
