// The package loader behind ParseWithPassword, with the decompression caps as a parameter so
// tests can reach them with small inputs, and the state a package parse hands to the parses
// of the packages embedded in it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "docx/parse_state.h"
#include "platform/base/source.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// One embedded package parsed: its blocks, or why it did not parse.
struct parsedEmbed {
    model::Blocks blocks;
    std::string error;  // empty when it parsed
};

// Where a package stands among the packages of one conversion. The converted package is at
// depth 0; a package embedded in it at depth 1, and so on. Every level shares one record of
// the embedded packages parsed so far, keyed by their content and depth, so that a package
// named by many relationships or stored under many entry names is parsed once, and one
// budget of decompressed bytes.
struct embedNesting {
    int depth = 0;
    std::shared_ptr<std::map<std::string, parsedEmbed>> parsed =
        std::make_shared<std::map<std::string, parsedEmbed>>();
    // The budget of the package that embeds this one; null for the converted package, whose
    // archive opens the conversion's budget.
    std::shared_ptr<zip::InflateBudget> budget;
    // What embedded documents and workbooks have added to the conversion so far.
    std::shared_ptr<embeddedContentBudget> content = std::make_shared<embeddedContentBudget>();
    // The conversion's notes of corrections and drops, which every level adds to; null when
    // nobody keeps them.
    correctionNotes* notes = nullptr;
};

// ParseWithPassword with the given caps instead of the program's limits. `nesting` places the
// package among the packages of its conversion (the default: the converted package itself).
std::unique_ptr<model::Document> parsePackage(const RandomAccessSource& source, std::int64_t size,
                                       const std::string& password,
                                       const zip::ReadLimits& limits,
                                       const embedNesting& nesting = {});

}  // namespace tessaro::docx
