// The program's flags and the settings they carry.
#pragma once

#include <cstdint>
#include <string>

#include "cli/flags.h"
#include "convert/convert.h"

namespace tessaro::cli {

// The value of every flag after parsing, starting from the defaults.
struct CommandLine {
    std::string in;
    std::string out;
    std::string font;
    std::string fontBold;
    std::string fontItalic;
    std::string fontHeading;
    std::string fontFallback;
    std::string fontSymbol;
    double size = 11;
    bool pageNumbers = false;
    bool recursive = false;
    bool keepGoing = false;
    std::int64_t workers = 1;
    bool lenient = false;
    std::string author;
    bool showRevisions = false;
    bool verbose = false;

    // The renderer's settings: every field empty but the twelve that the flags set.
    render::Options options() const;
};

// Declares every flag, bound to the fields of `cl`, which must outlive the result.
FlagSet declareFlags(CommandLine& cl);

}  // namespace tessaro::cli
