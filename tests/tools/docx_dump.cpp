// docx_dump: prints a parsed .docx package as canonical JSON, so reader tests and developers
// can compare the model with the XML that produced it.
//
//   docx_dump [-h] [-password PW] FILE.docx
//
// With -password, an encrypted package (an MS-OFFCRYPTO compound file) is decrypted first.
//
// Exit status: 0 on success (JSON on standard output), 1 when the package does not parse
// ("error: <message>" on standard error), 2 on bad arguments (usage on standard error).

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "docx/docx.h"
#include "platform/crypto/secret.h"
#include "model_json/json_dump.h"

namespace {

constexpr const char* kUsage =
    "usage: docx_dump [-h] [-password PW] FILE.docx\n"
    "Prints the parsed document model of FILE.docx as JSON on standard output.\n"
    "  -h             print this help and exit\n"
    "  -password PW   decrypt an encrypted package with the password PW\n";

bool isHelp(std::string_view arg) {
    return arg == "-h" || arg == "-help" || arg == "--help" || arg == "--h";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && isHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // One file, optionally after "-password PW"; nothing that looks like an unknown flag.
    std::string password;
    struct WipeOnExit {
        std::string& secret;
        ~WipeOnExit() { tessaro::crypto::wipe(secret); }
    } wipeOnExit{password};
    int file = 1;
    if (argc == 4 && (std::string_view(argv[1]) == "-password" ||
                      std::string_view(argv[1]) == "--password")) {
        password = argv[2];
        // Keep the password out of the process's argument list from here on.
        std::memset(argv[2], 0, std::strlen(argv[2]));
        file = 3;
    } else if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (argv[file][0] == '-' && argv[file][1] != '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        auto doc = tessaro::docx::OpenWithPassword(argv[file], password);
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
