// An archive opened over bytes held by the fixture itself, for tests of readers that take an
// archive entry.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docx/package/part_index.h"
#include "platform/base/source.h"
#include "platform/zip/zip.h"
#include "support/zip_fixtures.h"

namespace tessaro::test {

struct OpenArchive {
    explicit OpenArchive(std::string zipBytes)
        : bytes(std::move(zipBytes)), source(bytes.data(), bytes.size()),
          archive(source, bytes.size()) {}
    explicit OpenArchive(const std::vector<std::pair<std::string, std::string>>& entries)
        : OpenArchive(storedZip(entries)) {}

    const zip::Entry& entry(const std::string& name) const { return *archive.find(name); }
    docx::partIndex parts() const { return docx::partIndex{archive}; }

    std::string bytes;
    MemorySource source;
    zip::Archive archive;
};

}  // namespace tessaro::test
