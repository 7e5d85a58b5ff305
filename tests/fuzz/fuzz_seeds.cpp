// Makes the fuzz targets' seeds from .docx packages, and the package targets' dictionary.
//
//   fuzz_seeds [--max-bytes N] OUTDIR PATH...
//                                  seeds from every .docx below each PATH, and every .ttf/.otf
//                                  named or found there (fonts the system offers, say);
//                                  packages over N bytes (default kMaxSeedBytes) are left out
//   fuzz_seeds --dict FILE PATH... the element and attribute names of the packages' XML
//
// Seeds go to OUTDIR/fuzz_docx (the packages), OUTDIR/fuzz_docx_parts (their XML parts in
// the structured form of package_parts.h), OUTDIR/fuzz_picture (their media parts) and
// OUTDIR/fuzz_font (their embedded fonts, de-obfuscated, and the font files). Every seed is
// named after a hash of its bytes, so the same bytes are kept once and a second run adds
// nothing. Inputs over kMaxSeedBytes are skipped: libFuzzer's mutations cost time in
// proportion to the input, and large files add little that small ones do not reach.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx/docx.h"
#include "model/document.h"
#include "package_parts.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "platform/zip/zip.h"

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

constexpr std::uintmax_t kMaxSeedBytes = 512 << 10;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hashName(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return fmt::format("{:016x}", h);
}

void keep(const fs::path& dir, const std::string& bytes) {
    if (bytes.empty() || bytes.size() > kMaxSeedBytes) return;
    fs::create_directories(dir);
    std::ofstream(dir / hashName(bytes), std::ios::binary) << bytes;
}

bool hasExtension(const fs::path& p, std::initializer_list<const char*> extensions) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : extensions) {
        if (ext == e) return true;
    }
    return false;
}

bool isMarkupPart(const std::string& name) {
    return hasExtension(name, {".xml", ".rels", ".vml"});
}

std::vector<fs::path> filesBelow(const std::vector<std::string>& roots) {
    std::vector<fs::path> files;
    for (const std::string& root : roots) {
        if (fs::is_regular_file(root)) {
            files.emplace_back(root);
            continue;
        }
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void seedsFromPackage(const fs::path& out, const std::string& bytes) {
    keep(out / "fuzz_docx", bytes);
    const MemorySource source(bytes.data(), bytes.size());
    try {
        const zip::Archive archive(source, bytes.size());
        std::map<std::string, std::string> markup;
        bool fonts = false;
        for (const auto& [name, entry] : archive.entries()) {
            fonts = fonts || name.starts_with("word/fonts/");
            if (isMarkupPart(name)) {
                markup[name] = entry.read();
            } else if (name.starts_with("word/media/")) {
                keep(out / "fuzz_picture", entry.read());
            }
        }
        keep(out / "fuzz_docx_parts", fuzz::joinParts(markup));
        if (!fonts) return;
    } catch (const Error&) {
        return;  // not a ZIP package: a seed for the bytes target only
    }
    // Embedded fonts are de-obfuscated by the reader, which the package is read with.
    try {
        const auto doc = docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
        for (const auto& [name, font] : doc->EmbeddedFonts) {
            for (const auto& face : {font.Regular, font.Bold, font.Italic, font.BoldItalic}) {
                if (face) keep(out / "fuzz_font", *face);
            }
        }
    } catch (const Error&) {
    }
}

int makeSeeds(const fs::path& out, const std::vector<std::string>& roots,
              std::uintmax_t maxPackageBytes) {
    for (const fs::path& file : filesBelow(roots)) {
        if (fs::file_size(file) > kMaxSeedBytes) continue;
        if (hasExtension(file, {".docx", ".docm", ".dotx"})) {
            if (fs::file_size(file) > maxPackageBytes) continue;
            seedsFromPackage(out, readFile(file));
        } else if (hasExtension(file, {".ttf", ".otf"})) {
            keep(out / "fuzz_font", readFile(file));
        }
    }
    return 0;
}

// Names of elements ("<w:p") and attributes ("w:val=\"") in a part, each once.
void collectNames(const std::string& xml, std::set<std::string>& names) {
    const auto nameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-' ||
               c == '.';
    };
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] != '<') continue;
        std::size_t j = i + 1;
        while (j < xml.size() && nameChar(xml[j])) ++j;
        if (j == i + 1) continue;
        names.insert("<" + xml.substr(i + 1, j - i - 1));
        // Attributes up to the end of the tag.
        while (j < xml.size() && xml[j] != '>') {
            if (!nameChar(xml[j])) {
                ++j;
                continue;
            }
            std::size_t k = j;
            while (k < xml.size() && nameChar(xml[k])) ++k;
            if (k < xml.size() && xml[k] == '=') names.insert(xml.substr(j, k - j) + "=\"");
            // Skip a quoted value.
            if (k + 1 < xml.size() && xml[k] == '=' && (xml[k + 1] == '"' || xml[k + 1] == '\'')) {
                const std::size_t close = xml.find(xml[k + 1], k + 2);
                k = close == std::string::npos ? xml.size() : close + 1;
            }
            j = k;
        }
        i = j;
    }
}

// Names found in at least kMinDocuments packages: the vocabulary real documents share, not
// one producer's oddities.
int makeDictionary(const fs::path& file, const std::vector<std::string>& roots) {
    constexpr int kMinDocuments = 3;
    std::map<std::string, int> documents;
    for (const fs::path& path : filesBelow(roots)) {
        if (!hasExtension(path, {".docx", ".docm", ".dotx"})) continue;
        const std::string bytes = readFile(path);
        const MemorySource source(bytes.data(), bytes.size());
        std::set<std::string> names;
        try {
            const zip::Archive archive(source, bytes.size());
            for (const auto& [name, entry] : archive.entries()) {
                if (isMarkupPart(name)) collectNames(entry.read(), names);
            }
        } catch (const Error&) {
            continue;
        }
        for (const std::string& n : names) ++documents[n];
    }
    std::ofstream out(file);
    out << "# Element and attribute names shared by the packages of the corpus (made by\n"
           "# fuzz_seeds --dict); libFuzzer inserts them into the XML it mutates.\n";
    for (const auto& [name, count] : documents) {
        if (count < kMinDocuments) continue;
        std::string escaped;
        for (char c : name) {
            if (c == '"' || c == '\\') escaped += '\\';
            escaped += c;
        }
        out << '"' << escaped << "\"\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--dict") {
        return makeDictionary(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    std::uintmax_t maxPackageBytes = kMaxSeedBytes;
    if (argc >= 3 && std::string(argv[1]) == "--max-bytes") {
        maxPackageBytes = std::min<std::uintmax_t>(std::stoull(argv[2]), kMaxSeedBytes);
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        std::cerr << "usage: fuzz_seeds [--max-bytes N] OUTDIR PATH... | "
                     "fuzz_seeds --dict FILE PATH...\n";
        return 2;
    }
    return makeSeeds(argv[1], std::vector<std::string>(argv + 2, argv + argc), maxPackageBytes);
}
