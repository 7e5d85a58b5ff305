// The package's entries by exact name, as every reader looks them up.
#pragma once

#include <string_view>
#include <vector>

#include "platform/zip/zip.h"

namespace tessaro::docx {

// Exact archive entry name (letter case included) -> entry. Of two entries with one name the
// later one wins. Entries are read when a reader asks and never after the parse returns.
struct partIndex {
    const zip::Archive& archive;

    // The entry of exactly this name, or nullptr.
    const zip::Entry* find(std::string_view name) const { return archive.find(name); }
    // Every entry whose name begins with `prefix`, in name order.
    std::vector<const zip::Entry*> withPrefix(std::string_view prefix) const {
        return archive.withPrefix(prefix);
    }
};

}  // namespace tessaro::docx
