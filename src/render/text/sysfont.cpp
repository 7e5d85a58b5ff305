/*
 * Picks font file paths by testing candidates with stat and taking the first that passes.
 * resolveFontPaths drives the search: it works through the paths in Options one by one, and a path
 * that is already filled stops later sources from being tried. Fixed lists go through
 * firstExisting, while the user's folders go through findInDirs with a name test supplied by the
 * caller. An empty string means "not found" in all of these helpers, which lets the steps chain.
 * Bold and italic are derived from the regular file's name, so they can only be looked up once the
 * regular path is known.
 */
#include "render/text/sysfont.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/strings.h"
#include "render/text/builtin_font.h"

namespace tessaro::render {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Order is preference, since firstExisting stops at the first path present: a machine with both
// Arial and DejaVu Sans gets Arial. The literals have static storage, so the views and the spans
// handed out over this array stay valid for the whole run.
constexpr std::array kRegularFontFiles = {
    "/System/Library/Fonts/Supplemental/Arial.ttf"sv,
    "/Library/Fonts/Arial.ttf"sv,
    "/System/Library/Fonts/Supplemental/Verdana.ttf"sv,
    "/System/Library/Fonts/Supplemental/Tahoma.ttf"sv,
    "/System/Library/Fonts/Helvetica.ttc"sv,
    "/System/Library/Fonts/Geneva.ttf"sv,
    "/System/Library/Fonts/HelveticaNeue.ttc"sv,
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"sv,
    "/usr/share/fonts/dejavu/DejaVuSans.ttf"sv,
    "/usr/share/fonts/TTF/DejaVuSans.ttf"sv,
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf"sv,
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"sv,
    "/usr/share/fonts/liberation/LiberationSans-Regular.ttf"sv,
    "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf"sv,
    "/usr/share/fonts/TTF/LiberationSans-Regular.ttf"sv,
    "/usr/share/fonts/google-noto/NotoSans-Regular.ttf"sv,
    "/usr/share/fonts/noto/NotoSans-Regular.ttf"sv,
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"sv,
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf"sv,
    "/usr/share/fonts/gnu-free/FreeSans.ttf"sv,
    "/usr/share/fonts/truetype/ubuntu/Ubuntu-R.ttf"sv,
    "/usr/share/fonts/ubuntu/Ubuntu-R.ttf"sv,
    "/usr/local/share/fonts/DejaVuSans.ttf"sv,
    "/opt/homebrew/share/fonts/DejaVuSans.ttf"sv,
    "C:\\Windows\\Fonts\\arial.ttf"sv,
    "C:\\Windows\\Fonts\\segoeui.ttf"sv,
    "C:\\Windows\\Fonts\\tahoma.ttf"sv,
    "C:\\Windows\\Fonts\\verdana.ttf"sv,
    "C:\\Windows\\Fonts\\times.ttf"sv,
};

// The Noto symbol fonts come before DejaVu Sans, which is also in the regular list, so the regular
// and the symbol search can end on the same file.
constexpr std::array kSymbolFontFiles = {
    "/usr/share/fonts/noto/NotoSansSymbols2-Regular.ttf"sv,
    "/usr/share/fonts/google-noto/NotoSansSymbols2-Regular.ttf"sv,
    "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf"sv,
    "/usr/share/fonts/noto/NotoSansSymbols-Regular.ttf"sv,
    "/usr/share/fonts/google-noto/NotoSansSymbols-Regular.ttf"sv,
    "/usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf"sv,
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"sv,
    "/usr/share/fonts/dejavu/DejaVuSans.ttf"sv,
    "/usr/share/fonts/TTF/DejaVuSans.ttf"sv,
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf"sv,
    "/System/Library/Fonts/Apple Symbols.ttf"sv,
    "/Library/Fonts/Apple Symbols.ttf"sv,
    "C:\\Windows\\Fonts\\seguisym.ttf"sv,
    "C:\\Windows\\Fonts\\segoeuisl.ttf"sv,
};

// Fonts made for equations: OpenType math fonts that cover the mathematical operators, the
// mathematical alphanumeric symbols and the stretchy brackets.
constexpr std::array kMathFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf"sv,
    "/usr/share/fonts/dejavu/DejaVuMathTeXGyre.ttf"sv,
    "/usr/share/fonts/TTF/DejaVuMathTeXGyre.ttf"sv,
    "/usr/share/texmf/fonts/opentype/public/lm-math/latinmodern-math.otf"sv,
    "/System/Library/Fonts/Supplemental/STIXTwoMath.otf"sv,
    "/Library/Fonts/STIXTwoMath.otf"sv,
};

// Unlike the symbol and math lists, this one is backed by a search of the user's folders when none
// of its paths exists. PingFang, Hiragino Sans GB and Noto Sans CJK stand last and are taken only
// when every earlier entry is absent.
constexpr std::array kCJKFontFiles = {
    "/System/Library/Fonts/Supplemental/Arial Unicode.ttf"sv,
    "/Library/Fonts/Arial Unicode.ttf"sv,
    "/System/Library/Fonts/STHeiti Light.ttc"sv,
    "/System/Library/Fonts/STHeiti Medium.ttc"sv,
    "/System/Library/Fonts/Supplemental/Songti.ttc"sv,
    "/Library/Fonts/Songti.ttc"sv,
    "/System/Library/Fonts/Supplemental/AppleGothic.ttf"sv,
    "/System/Library/Fonts/Supplemental/AppleMyungjo.ttf"sv,
    "/usr/share/fonts/wqy-zenhei/wqy-zenhei.ttc"sv,
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"sv,
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"sv,
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"sv,
    "/usr/share/fonts/arphic/uming.ttc"sv,
    "/usr/share/fonts/truetype/arphic/uming.ttc"sv,
    "/usr/share/fonts/arphic/ukai.ttc"sv,
    "/usr/share/fonts/truetype/arphic/ukai.ttc"sv,
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"sv,
    "/usr/share/fonts/google-droid/DroidSansFallbackFull.ttf"sv,
    "/usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf"sv,
    "/usr/share/fonts/takao-gothic/TakaoGothic.ttf"sv,
    "/usr/share/fonts/truetype/sazanami/sazanami-gothic.ttf"sv,
    "/usr/share/fonts/sazanami/sazanami-gothic.ttf"sv,
    "/usr/share/fonts/truetype/unfonts-core/UnDotum.ttf"sv,
    "/usr/share/fonts/un-core/UnDotum.ttf"sv,
    "C:\\Windows\\Fonts\\msyh.ttc"sv,
    "C:\\Windows\\Fonts\\msyhbd.ttc"sv,
    "C:\\Windows\\Fonts\\simsun.ttc"sv,
    "C:\\Windows\\Fonts\\simhei.ttf"sv,
    "C:\\Windows\\Fonts\\simkai.ttf"sv,
    "C:\\Windows\\Fonts\\simfang.ttf"sv,
    "C:\\Windows\\Fonts\\msjh.ttc"sv,
    "C:\\Windows\\Fonts\\mingliu.ttc"sv,
    "C:\\Windows\\Fonts\\msgothic.ttc"sv,
    "C:\\Windows\\Fonts\\meiryo.ttc"sv,
    "C:\\Windows\\Fonts\\YuGothR.ttc"sv,
    "C:\\Windows\\Fonts\\malgun.ttf"sv,
    "C:\\Windows\\Fonts\\gulim.ttc"sv,
    "C:\\Windows\\Fonts\\batang.ttc"sv,
    "/System/Library/Fonts/PingFang.ttc"sv,
    "/System/Library/Fonts/Hiragino Sans GB.ttc"sv,
    "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc"sv,
    "/usr/share/fonts/noto/NotoSansCJK-Regular.ttc"sv,
    "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc"sv,
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"sv,
};

// File names (lower case) of East Asian fonts worth taking from the user's font folders.
constexpr std::array kCJKFontNames = {
    "wqy-zenhei.ttc"sv,     "wqy-microhei.ttc"sv,   "wqy-microhei.ttf"sv,
    "wqy-zenhei.ttf"sv,     "uming.ttc"sv,          "ukai.ttc"sv,
    "droidsansfallback.ttf"sv, "droidsansfallbackfull.ttf"sv, "msyh.ttc"sv,
    "msyhbd.ttc"sv,         "msjh.ttc"sv,           "msgothic.ttc"sv,
    "meiryo.ttc"sv,         "simsun.ttc"sv,         "simhei.ttf"sv,
    "simkai.ttf"sv,         "simfang.ttf"sv,        "mingliu.ttc"sv,
    "yugothr.ttc"sv,        "malgun.ttf"sv,         "gulim.ttc"sv,
    "batang.ttc"sv,         "arial unicode.ttf"sv,  "stheiti light.ttc"sv,
    "stheiti medium.ttc"sv, "songti.ttc"sv,         "applegothic.ttf"sv,
    "applemyungjo.ttf"sv,   "takaogothic.ttf"sv,    "sazanami-gothic.ttf"sv,
    "undotum.ttf"sv,
};

// A path exists when stat succeeds on it, whatever kind of file it names.
bool pathExists(const std::string& path) {
    // The `struct` keyword is needed because a function of the same name hides the type. stat
    // follows links, so a link whose target is gone counts as not existing.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A path that stat cannot reach gives false, just like a plain file, so userFontDirs drops missing
// folders with this single test.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The view is copied into a std::string because stat needs a terminated C string. An empty list,
// or one where nothing exists, gives an empty string.
std::string firstExisting(std::span<const std::string_view> candidates) {
    for (std::string_view c : candidates) {
        std::string path(c);
        if (pathExists(path)) return path;
    }
    return {};
}

// Font file names are matched without regard to ASCII letter case; every name matched
// against is ASCII.
std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only A to Z change. Bytes of 0x80 and above pass through untouched, so UTF-8 names stay
        // intact and the result does not depend on the process's locale, as it could with tolower.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Walks `dirs` in order, each directory's entries in ascending byte order of their names, and
// returns the first entry that is not a directory and whose name `accept` takes.
template <class Accept>
std::string findInDirs(const std::vector<std::string>& dirs, Accept accept) {
    for (const std::string& dir : dirs) {
        // The error_code overloads keep a missing or unreadable folder from throwing: the walk
        // goes on with the next folder instead of ending the whole search.
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec) continue;
        // Names are collected before any is judged because a directory iterator gives no promised
        // order. Sorting them makes the choice the same on every run.
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            names.push_back(it->path().filename().string());
        }
        // An error part way through turns the iterator into the end iterator, which ends the loop
        // normally. This check then discards the partial list, so a folder counts only when it was
        // read completely.
        if (ec) continue;
        // std::string compares its chars as unsigned bytes: ascending byte order.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::string path = (fs::path(dir) / name).string();
            // `accept` sees the lower-cased name, but the path returned keeps the name as it is on
            // disk, which case-sensitive file systems need.
            if (!isDirectory(path) && accept(asciiLower(name))) return path;
        }
    }
    return {};
}

// A regular file (or a link to one): a folder or a device never stands in for a face.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// How the common font packages name a family's faces after the family part of the regular
// face's name: DejaVu ("-Bold", "-Oblique"), Liberation and Noto ("-Bold", "-Italic" after
// "-Regular"), GNU FreeFont ("Bold", "Oblique"), macOS (" Bold", " Italic"), Windows ("bd",
// "b", "i"), Ubuntu ("-B", "-RI" after "-R").
constexpr std::array kRegularSuffixes = {"-Regular"sv, "Regular"sv, "-R"sv};
// These are tried in order, so with "arial" the name "arialbd" is tested before "arialb". The
// extension is not part of a suffix: findFamilyFaces appends the regular file's own.
constexpr std::array kBoldSuffixes = {"-Bold"sv, "Bold"sv, " Bold"sv, "bd"sv, "b"sv, "-B"sv};
constexpr std::array kItalicSuffixes = {"-Italic"sv, "-Oblique"sv, "Italic"sv, "Oblique"sv,
                                        " Italic"sv, "i"sv, "-RI"sv, "-I"sv};

}  // namespace

// Works from the name alone and opens no font. "LiberationSans-Regular.ttf" is cut to
// "LiberationSans", then each suffix is put between that and ".ttf" until a regular file turns up.
// Bold and italic are looked up independently, so one can be found while the other stays empty.
FamilyFaces findFamilyFaces(const std::string& regularPath) {
    // The built-in font's faces have their own fixed paths, so this case is settled before any
    // name is taken apart or the disk is asked.
    if (regularPath == builtinFontPath) {
        return {std::string(builtinBoldFontPath), std::string(builtinItalicFontPath)};
    }
    const fs::path regular(regularPath);
    const std::string ext = regular.extension().string();
    std::string family = regular.stem().string();
    for (std::string_view suffix : kRegularSuffixes) {
        // At most one suffix is removed, and "-Regular" is tested before "Regular" so that the
        // hyphen goes with it. The strict size comparison keeps a file named just "Regular.ttf"
        // from being cut down to an empty family.
        if (family.size() > suffix.size() && family.ends_with(suffix)) {
            family.resize(family.size() - suffix.size());
            break;
        }
    }
    if (family.empty()) return {};
    // Candidates keep the folder and extension of the regular file, so a ".ttf" regular never
    // picks up a ".ttc" bold. A suffix whose file is missing just leads to the next one.
    auto first = [&](std::span<const std::string_view> suffixes) -> std::string {
        for (std::string_view suffix : suffixes) {
            const std::string path =
                (regular.parent_path() / (family + std::string(suffix) + ext)).string();
            if (path != regularPath && isRegularFile(path)) return path;
        }
        return {};
    };
    return {first(kBoldSuffixes), first(kItalicSuffixes)};
}

// These return views of static arrays, which is why FontSearch can hold them as default members
// without copying or owning anything.
std::span<const std::string_view> systemRegularFontFiles() { return kRegularFontFiles; }
std::span<const std::string_view> systemSymbolFontFiles() { return kSymbolFontFiles; }
std::span<const std::string_view> systemCJKFontFiles() { return kCJKFontFiles; }
std::span<const std::string_view> systemMathFontFiles() { return kMathFontFiles; }

FontSearch FontSearch::fromProcess() {
    FontSearch search;
    // The value is copied at once because the pointer from std::getenv can be invalidated by a
    // later change to the environment. A variable set to nothing comes back as an empty string,
    // not nullopt; resolveFontFromEnv treats both alike.
    search.getenv = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    // Only HOME is consulted. When it is unset, `home` stays empty and userFontDirs yields no
    // folders, so the search rests on the fixed lists.
    if (const char* home = std::getenv("HOME")) search.home = home;
    return search;
}

std::string resolveFontFromEnv(const FontSearch& search, const std::string& name) {
    // A FontSearch built by hand may have no `getenv`; calling an empty std::function would throw,
    // so it counts as "variable not set".
    if (!search.getenv) return {};
    std::optional<std::string> value = search.getenv(name);
    if (!value) return {};
    // Trimming lets a value such as " /fonts/a.ttf " still match its file. The trimmed text is
    // copied into `path`, which is what gets tested and returned.
    std::string path(text::trimSpace(*value));
    if (path.empty() || !pathExists(path)) return {};
    return path;
}

// The built-in path is the last resort and is returned without a check on disk, which is what
// makes a result certain here.
std::string findSystemFont(const FontSearch& search) {
    if (std::string path = firstExisting(search.regularFiles); !path.empty()) return path;
    if (std::string path = findFontInDirs(userFontDirs(search.home)); !path.empty()) return path;
    return std::string(builtinFontPath);
}

std::string findSystemSymbolFont(const FontSearch& search) {
    return firstExisting(search.symbolFiles);
}

std::string findSystemMathFont(const FontSearch& search) {
    return firstExisting(search.mathFiles);
}

std::string findSystemCJKFont(const FontSearch& search) {
    if (std::string path = firstExisting(search.cjkFiles); !path.empty()) return path;
    return findCJKFontInDirs(userFontDirs(search.home));
}

// Callers rely on the order of this list: findInDirs exhausts one folder before it looks at the
// next, so a match in Library/Fonts beats one in .fonts whatever the names are.
std::vector<std::string> userFontDirs(const std::string& home) {
    std::vector<std::string> dirs;
    if (home.empty()) return dirs;
    const fs::path base(home);
    for (const fs::path& dir :
         {base / "Library" / "Fonts", base / ".fonts", base / ".local" / "share" / "fonts"}) {
        if (isDirectory(dir.string())) dirs.push_back(dir.string());
    }
    return dirs;
}

// Only the extension decides, so an ".otf" file in a user folder is passed over. Names arrive
// lower-cased, hence "ARIAL.TTF" matches too.
std::string findFontInDirs(const std::vector<std::string>& dirs) {
    return findInDirs(dirs, [](const std::string& lower) {
        return lower.ends_with(".ttf") || lower.ends_with(".ttc");
    });
}

// The whole name must equal an entry of kCJKFontNames. Entries have to be written in lower case,
// since one with a capital could never equal the lower-cased name.
std::string findCJKFontInDirs(const std::vector<std::string>& dirs) {
    return findInDirs(dirs, [](const std::string& lower) {
        return std::find(kCJKFontNames.begin(), kCJKFontNames.end(), lower) !=
               kCJKFontNames.end();
    });
}

// Each source runs only if the path is still empty, so the order of these lines is the order of
// precedence. An environment variable naming a missing file yields an empty path and falls through
// to the system search without an error.
void resolveFontPaths(Options& opts, const FontSearch& search) {
    if (opts.FontRegular.empty()) opts.FontRegular = resolveFontFromEnv(search, "TESSARO_FONT");
    if (opts.FontRegular.empty()) {
        opts.FontRegular = findSystemFont(search);
        // This must follow the assignment above, whose result it reads. Bold and italic are filled
        // separately: with FontBold given and FontItalic empty, only the italic is taken from the
        // family.
        FamilyFaces faces = findFamilyFaces(opts.FontRegular);
        if (opts.FontBold.empty()) opts.FontBold = std::move(faces.bold);
        if (opts.FontItalic.empty()) opts.FontItalic = std::move(faces.italic);
    }
    if (opts.FontFallback.empty()) {
        opts.FontFallback = resolveFontFromEnv(search, "TESSARO_FONT_CJK");
    }
    if (opts.FontFallback.empty()) opts.FontFallback = findSystemCJKFont(search);
    if (opts.FontSymbol.empty()) opts.FontSymbol = resolveFontFromEnv(search, "TESSARO_FONT_SYMBOL");
    if (opts.FontSymbol.empty()) opts.FontSymbol = findSystemSymbolFont(search);
    if (opts.FontMath.empty()) opts.FontMath = findSystemMathFont(search);
}

}  // namespace tessaro::render
