/*
 * Folds a message onto one line, each CR or LF becoming one blank, before writing it.
 */
#include "cli/console.h"

namespace tessaro::cli {

std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

void Console::error(std::string_view message) { err("error: " + oneLine(message) + "\n"); }

}  // namespace tessaro::cli
