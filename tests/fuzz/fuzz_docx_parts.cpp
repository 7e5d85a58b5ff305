// Fuzz target: a package given as its parts (package_parts.h), zipped unchanged and then read
// and rendered, so that mutations reach the XML. A package without [Content_Types].xml or
// _rels/.rels gets the usual ones, so mutating them is possible but not needed to get in.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert_bytes.h"
#include "package_parts.h"

namespace {

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";

constexpr std::string_view kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaro::fuzz;
    auto parts = splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parts.empty()) return 0;
    parts.try_emplace("[Content_Types].xml", kContentTypes);
    parts.try_emplace("_rels/.rels", kPackageRels);
    convertBytes(storedZip(parts));
    return 0;
}
