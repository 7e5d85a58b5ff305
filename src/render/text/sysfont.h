// Font discovery: finds the regular, East Asian fallback and symbol font files when the options
// leave them empty, from the environment, well-known system font files and the user's font
// folders. Nothing here loads a font: a path is only found, and a found file that later fails
// to load is not replaced by another candidate.
//
// Every call reads the file system afresh; nothing is cached. The environment and the home
// directory come in through `FontSearch`, so callers (and tests) decide what the search sees.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/options.h"

namespace tessaro::render {

// The well-known font files of macOS, Linux and Windows, in search order.
std::span<const std::string_view> systemRegularFontFiles();
std::span<const std::string_view> systemSymbolFontFiles();
std::span<const std::string_view> systemCJKFontFiles();
std::span<const std::string_view> systemMathFontFiles();

// What the search sees of the world outside the file system.
struct FontSearch {
    // The value of an environment variable, or nullopt when it is not set.
    std::function<std::optional<std::string>(const std::string& name)> getenv;
    // The user's home directory; empty when it cannot be determined.
    std::string home;
    // Candidate files, tried in order; a candidate is taken when its path exists.
    std::span<const std::string_view> regularFiles = systemRegularFontFiles();
    std::span<const std::string_view> symbolFiles = systemSymbolFontFiles();
    std::span<const std::string_view> cjkFiles = systemCJKFontFiles();
    std::span<const std::string_view> mathFiles = systemMathFontFiles();

    // The process's environment and $HOME, with the fixed system lists.
    static FontSearch fromProcess();
};

// The environment variable `name`, trimmed of white space at both ends; empty when it is
// unset, blank or names a path that does not exist.
std::string resolveFontFromEnv(const FontSearch& search, const std::string& name);

// The regular font: the first existing fixed candidate, else the first font in the user's font
// folders, else `builtinFontPath`. Never empty.
std::string findSystemFont(const FontSearch& search);

// The symbol font: the first existing fixed candidate, else empty (user folders are not
// searched).
std::string findSystemSymbolFont(const FontSearch& search);

// The math font (one that covers the mathematical operators and alphabets): the first
// existing fixed candidate, else empty.
std::string findSystemMathFont(const FontSearch& search);

// The East Asian fallback font: the first existing fixed candidate, else the first file in the
// user's font folders whose name is a known East Asian font file name, else empty.
std::string findSystemCJKFont(const FontSearch& search);

// The existing directories among ~/Library/Fonts, ~/.fonts and ~/.local/share/fonts, in this
// order; none when `home` is empty.
std::vector<std::string> userFontDirs(const std::string& home);

// The first regular file (or link to one) named *.ttf or *.ttc in any letter case, walking the
// directories in order and each directory's entries in ascending byte order of their names;
// subdirectories are not entered and unreadable directories are skipped. Empty when none.
// A .ttc collection is used through its first face.
std::string findFontInDirs(const std::vector<std::string>& dirs);

// The same walk, taking the first entry whose lower-cased name is a known East Asian font file
// name (such as "msyh.ttc" or "wqy-zenhei.ttc").
std::string findCJKFontInDirs(const std::vector<std::string>& dirs);

// The bold and italic faces of a regular font's family: files of the same folder named as the
// common font packages name a family's faces ("DejaVuSans.ttf": "DejaVuSans-Bold.ttf",
// "DejaVuSans-Oblique.ttf"; "LiberationSans-Regular.ttf": "LiberationSans-Bold.ttf",
// "LiberationSans-Italic.ttf"; "FreeSans.ttf": "FreeSansBold.ttf"; "arial.ttf": "arialbd.ttf",
// "ariali.ttf"; "Arial.ttf": "Arial Bold.ttf"; "Ubuntu-R.ttf": "Ubuntu-B.ttf", "Ubuntu-RI.ttf"),
// the first existing regular file of each; the built-in font's own faces for builtinFontPath.
// A face that is not found is empty.
struct FamilyFaces {
    std::string bold;
    std::string italic;
};
FamilyFaces findFamilyFaces(const std::string& regularPath);

// Fills the empty regular, fallback and symbol font paths of `opts`: the option itself, else
// TESSARO_FONT, TESSARO_FONT_CJK or TESSARO_FONT_SYMBOL, else the system search; and the
// empty math font path from the system search. Afterwards `FontRegular` is never empty; the
// fallback, symbol and math paths stay empty when nothing is found. When the system search
// found the regular font, empty bold and italic paths take its family's faces
// (findFamilyFaces); a regular font the user named (option or environment) brings none, and
// the heading path comes only from the options.
void resolveFontPaths(Options& opts, const FontSearch& search);

}  // namespace tessaro::render
