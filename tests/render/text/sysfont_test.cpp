/*
 * Checks how font file paths are chosen from the caller's options, environment variables, fixed
 * candidate lists, the user's font folders and, for the regular, bold and italic faces, the
 * built-in font. Nearly all tests run on a fixture whose FontSearch sees only a scratch directory
 * and an in-memory environment. They place files, point the lists at them, call resolveFontPaths
 * or a single find function, and compare the resulting path strings exactly. A changed candidate
 * list has to be assigned to the FontSearch again before the next call. The last two tests leave
 * the fixture and look at the real process environment and the real system lists.
 */
#include "render/text/sysfont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>

#include "render/text/builtin_font.h"

namespace tessaro::render {
namespace {

namespace fs = std::filesystem;

// A scratch directory standing in for the machine: fake home folders and fake system font
// files, with the search's fixed lists pointed at paths inside it.
class FontSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name go into the directory name, so two tests never work in the same
        // folder.
        root_ = fs::path(::testing::TempDir()) /
                (std::string("sysfont_") + info->test_suite_name() + "_" + info->name());
        // A run that was stopped before TearDown leaves its files behind, and a stale font could
        // satisfy a search that is expected to find nothing.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The lambda reads env_ at the time of each call, so a test may change env_ later without
        // touching search_. An absent name gives nullopt, which is distinct from a variable set to
        // an empty string.
        search_.getenv = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        };
        // The home folder exists but holds no font folder yet, so a test that adds none gets
        // nothing from the user's fonts.
        search_.home = path("home");
        fs::create_directories(search_.home);
        // All four lists are still empty here, so no font installed on the machine can leak into a
        // result. A test that fills a list assigns it to search_ again.
        search_.regularFiles = regular_;
        search_.symbolFiles = symbol_;
        search_.cjkFiles = cjk_;
        search_.mathFiles = math_;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string path(const std::string& rel) const { return (root_ / rel).string(); }
    // Creates the file with its parent folders and returns its full path. The content is not a
    // real font, which is enough because the searches under test go by file name and existence and
    // do not parse the file.
    std::string touch(const std::string& rel) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "font";
        return p.string();
    }
    // Points a fixed candidate list at files below the scratch directory.
    void candidates(std::vector<std::string>& store, std::vector<std::string_view>& list,
                    std::initializer_list<std::string> rels) {
        // The store owns the strings and the list only views them. All strings are added before
        // the views are taken, since a growing vector moves its strings and would leave earlier
        // views dangling. The caller must still assign the list to the matching field of search_.
        store.clear();
        for (const auto& r : rels) store.push_back(path(r));
        list.assign(store.begin(), store.end());
    }

    fs::path root_;
    // The environment that search_ sees. It keeps its entries for the whole test, so loops reset
    // it for each case.
    std::map<std::string, std::string> env_;
    FontSearch search_;
    // Owners of the candidate paths; the view lists below point into them, so a store must not
    // change without its list being rebuilt.
    std::vector<std::string> regularStore_, symbolStore_, cjkStore_, mathStore_;
    std::vector<std::string_view> regular_, symbol_, cjk_, math_;
};

// The result is the trimmed value, or empty if nothing exists at that path. Trimming covers the
// no-break space U+00A0 and the ideographic space U+3000 as well as ASCII blanks. Existence is the
// only test, so a directory passes too.
TEST_F(FontSearchTest, EnvironmentVariableIsTrimmedAndMustNameAnExistingPath) {
    const std::string font = touch("env/font.ttf");
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::string want;
    } cases[] = {
        {"unset", std::nullopt, ""},
        {"empty", "", ""},
        {"blank", " \t\n", ""},
        {"existing", font, font},
        {"surrounding blanks", "  \t" + font + " \n", font},
        {"no-break space", "\u00a0" + font + "\u3000", font},
        {"missing file", font + ".missing", ""},
        {"missing after trim", " " + font + "x ", ""},
        {"a directory exists too", path("env"), path("env")},
    };
    for (const auto& c : cases) {
        // Without this the "unset" rule could not be told apart from a value left by another case.
        env_.clear();
        if (c.value) env_["TESSARO_FONT"] = *c.value;
        EXPECT_EQ(resolveFontFromEnv(search_, "TESSARO_FONT"), c.want) << c.name;
    }
}

// The math font comes from the option or the fixed system list; no variable or user folder
// is searched.
TEST_F(FontSearchTest, ResolvesTheMathFont) {
    // The variable names an existing file and the home folder holds a math font, so both are bait:
    // if either were consulted, the "none installed" case would return a path instead of an empty
    // string.
    const std::string sysMath = touch("sys/DejaVuMathTeXGyre.ttf");
    touch("home/.fonts/latinmodern-math.otf");
    env_["TESSARO_FONT_MATH"] = sysMath;
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string option, want;
    };
    // The option "/given.otf" does not exist on disk, yet it is expected back unchanged: a path
    // given by the user is not checked here.
    const Case cases[] = {
        {"first existing candidate", {"sys/missing.otf", "sys/DejaVuMathTeXGyre.ttf"}, "", sysMath},
        {"none installed", {"sys/missing.otf"}, "", ""},
        {"the option wins", {"sys/DejaVuMathTeXGyre.ttf"}, "/given.otf", "/given.otf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mathStore_.clear();
        for (const auto& f : c.files) mathStore_.push_back(path(f));
        math_.assign(mathStore_.begin(), mathStore_.end());
        search_.mathFiles = math_;
        Options opts;
        opts.FontMath = c.option;
        resolveFontPaths(opts, search_);
        EXPECT_EQ(opts.FontMath, c.want);
    }
}

// Each kind of font is resolved on its own: option, then variable, then fixed list. With nothing
// found, the regular font ends at the built-in path, while fallback and symbol stay empty.
TEST_F(FontSearchTest, ResolvesRegularFallbackAndSymbolPaths) {
    const std::string envFont = touch("env/regular.ttf");
    const std::string envCjk = touch("env/cjk.ttc");
    const std::string sysRegular = touch("sys/DejaVuSans.ttf");
    const std::string sysSymbol = touch("sys/Symbols.ttf");
    const std::string sysCjk = touch("sys/wqy-zenhei.ttc");

    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool systemFonts;
        Options opts;
        std::string regular, fallback, symbol;
    } cases[] = {
        {"option wins over everything", {{"TESSARO_FONT", envFont}}, true,
         [] { Options o; o.FontRegular = "/given.ttf"; return o; }(), "/given.ttf", sysCjk,
         sysSymbol},
        {"existing TESSARO_FONT wins over the system", {{"TESSARO_FONT", " " + envFont + " "}},
         true, {}, envFont, sysCjk, sysSymbol},
        {"missing TESSARO_FONT falls through", {{"TESSARO_FONT", envFont + ".gone"}}, true, {},
         sysRegular, sysCjk, sysSymbol},
        {"CJK and symbol variables", {{"TESSARO_FONT_CJK", envCjk}, {"TESSARO_FONT_SYMBOL", envFont}},
         true, {}, sysRegular, envCjk, envFont},
        {"no system font at all", {}, false, {}, std::string(builtinFontPath), "", ""},
        {"missing variables and no system font", {{"TESSARO_FONT", "/nonexistent/a.ttf"},
                                                  {"TESSARO_FONT_SYMBOL", "/nonexistent/s.ttf"}},
         false, {}, std::string(builtinFontPath), "", ""},
    };
    for (auto& c : cases) {
        env_ = c.env;
        if (c.systemFonts) {
            // The first candidate is missing on purpose, so the search has to step past it to the
            // second.
            candidates(regularStore_, regular_, {"sys/missing.ttf", "sys/DejaVuSans.ttf"});
            candidates(symbolStore_, symbol_, {"sys/Symbols.ttf"});
            candidates(cjkStore_, cjk_, {"sys/none.ttc", "sys/wqy-zenhei.ttc"});
        } else {
            // The files under sys/ still exist in these cases, but the lists no longer name them,
            // so they must not be found.
            candidates(regularStore_, regular_, {"sys/missing.ttf"});
            candidates(symbolStore_, symbol_, {"sys/missing.ttf"});
            candidates(cjkStore_, cjk_, {"sys/missing.ttc"});
        }
        search_.regularFiles = regular_;
        search_.symbolFiles = symbol_;
        search_.cjkFiles = cjk_;
        Options opts = c.opts;
        // Set in every case to show that it survives. Where the regular font ends at the built-in
        // one, an unset FontBold would be filled with the built-in bold path.
        opts.FontBold = "/bold.ttf";
        resolveFontPaths(opts, search_);
        EXPECT_EQ(opts.FontRegular, c.regular) << c.name;
        EXPECT_EQ(opts.FontFallback, c.fallback) << c.name;
        EXPECT_EQ(opts.FontSymbol, c.symbol) << c.name;
        EXPECT_EQ(opts.FontBold, "/bold.ttf") << c.name;  // the user's option wins
    }
}

// The faces are derived from the regular font's file name, and the rows cover the naming schemes:
// a suffix added (FreeSans to FreeSansBold), "-Regular" or "-R" replaced, and the short "bd" and
// "i" endings. BoldOblique and Mono files lie beside DejaVuSans and must not be taken for its bold
// or italic. A directory with a fitting name does not count, and bold and italic are found
// independently.
TEST_F(FontSearchTest, FamilyFacesBesideTheRegularFont) {
    struct Case {
        const char* regular;
        std::vector<std::string> others;  // in the same folder; a trailing "/" makes a directory
        const char* bold;                 // empty: none found
        const char* italic;
    } cases[] = {
        {"DejaVuSans.ttf", {"DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                            "DejaVuSans-BoldOblique.ttf", "DejaVuSansMono-Bold.ttf"},
         "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"},
        {"LiberationSans-Regular.ttf", {"LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf"},
         "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf"},
        {"FreeSans.ttf", {"FreeSansBold.ttf", "FreeSansOblique.ttf"}, "FreeSansBold.ttf",
         "FreeSansOblique.ttf"},
        {"arial.ttf", {"arialbd.ttf", "ariali.ttf", "arialbi.ttf"}, "arialbd.ttf", "ariali.ttf"},
        {"Arial.ttf", {"Arial Bold.ttf", "Arial Italic.ttf"}, "Arial Bold.ttf", "Arial Italic.ttf"},
        {"Ubuntu-R.ttf", {"Ubuntu-B.ttf", "Ubuntu-RI.ttf"}, "Ubuntu-B.ttf", "Ubuntu-RI.ttf"},
        {"Lone.ttf", {"Other-Bold.ttf"}, "", ""},
        {"Dir.ttf", {"Dir-Bold.ttf/", "Dir-Italic.ttf"}, "", "Dir-Italic.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regular);
        // Emptied for each row, so that a face left by one family cannot match the next, as with
        // the rows arial.ttf and Arial.ttf.
        fs::remove_all(path("fam"));
        const std::string regular = touch(std::string("fam/") + c.regular);
        for (const auto& f : c.others) {
            if (f.ends_with("/")) {
                fs::create_directories(path("fam/" + f));
            } else {
                touch("fam/" + f);
            }
        }
        // Keeps an empty name empty; joined to the folder it would become the path "fam/" and
        // never equal a result of none found.
        auto want = [&](const char* name) {
            return *name ? path(std::string("fam/") + name) : std::string();
        };
        const FamilyFaces faces = findFamilyFaces(regular);
        EXPECT_EQ(faces.bold, want(c.bold));
        EXPECT_EQ(faces.italic, want(c.italic));
    }
    // The built-in regular path is paired with the built-in bold and italic paths, with no files
    // placed for it.
    const FamilyFaces builtin = findFamilyFaces(std::string(builtinFontPath));
    EXPECT_EQ(builtin.bold, builtinBoldFontPath);
    EXPECT_EQ(builtin.italic, builtinItalicFontPath);
}

// Only a regular font that the search found brings its family's faces; a user's bold or
// italic font wins, and a regular font the user named brings none.
TEST_F(FontSearchTest, FoundRegularFontBringsItsFamilysFaces) {
    const std::string regular = touch("sys/Face-Regular.ttf");
    const std::string bold = touch("sys/Face-Bold.ttf");
    const std::string italic = touch("sys/Face-Italic.ttf");
    candidates(regularStore_, regular_, {"sys/Face-Regular.ttf"});
    search_.regularFiles = regular_;

    Options found;
    resolveFontPaths(found, search_);
    EXPECT_EQ(found.FontRegular, regular);
    EXPECT_EQ(found.FontBold, bold);
    EXPECT_EQ(found.FontItalic, italic);

    // The user's choice counts per face: the italic given here stays, while the bold is still
    // filled from the family.
    Options own;
    own.FontItalic = "/mine-italic.ttf";
    resolveFontPaths(own, search_);
    EXPECT_EQ(own.FontBold, bold);
    EXPECT_EQ(own.FontItalic, "/mine-italic.ttf");

    // Both rounds name the very file the list search would find, so only the way it was chosen
    // differs. Bold and italic have to stay empty although both files lie beside it.
    for (bool fromEnv : {false, true}) {
        SCOPED_TRACE(fromEnv);
        Options named;
        if (fromEnv) {
            env_ = {{"TESSARO_FONT", regular}};
        } else {
            named.FontRegular = regular;
        }
        resolveFontPaths(named, search_);
        EXPECT_EQ(named.FontRegular, regular);
        EXPECT_EQ(named.FontBold, "");
        EXPECT_EQ(named.FontItalic, "");
    }

    // The loop's last round left TESSARO_FONT set, which would win over the built-in font. With
    // the variable gone, the list empty and no font folder in home, the search reaches its last
    // resort.
    env_.clear();
    regular_.clear();
    search_.regularFiles = regular_;
    Options builtin;
    resolveFontPaths(builtin, search_);
    EXPECT_EQ(builtin.FontRegular, builtinFontPath);
    EXPECT_EQ(builtin.FontBold, builtinBoldFontPath);
    EXPECT_EQ(builtin.FontItalic, builtinItalicFontPath);
}

TEST_F(FontSearchTest, RegularFontFromTheUserFoldersBeforeTheBuiltInFont) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // relative to home; a trailing "/" makes a directory
        std::string want;                // relative to home; empty means the built-in font
    } cases[] = {
        {"no folders", {}, ""},
        {"empty folder", {".fonts/"}, ""},
        {"otf does not qualify", {".fonts/a.otf", ".fonts/b.TTF"}, ".fonts/b.TTF"},
        {"byte order puts capitals first", {".fonts/a.ttf", ".fonts/B.ttf"}, ".fonts/B.ttf"},
        {"collections qualify", {".fonts/z.ttf", ".fonts/m.Ttc"}, ".fonts/m.Ttc"},
        {"directories are neither taken nor entered", {".fonts/a.ttf/", ".fonts/a.ttf/x.ttf",
                                                      ".fonts/b.ttf"}, ".fonts/b.ttf"},
        {"Library/Fonts before .fonts before .local/share/fonts",
         {".local/share/fonts/a.ttf", ".fonts/b.ttf", "Library/Fonts/c.ttf"},
         "Library/Fonts/c.ttf"},
        {"later folder when the earlier has no font",
         {"Library/Fonts/readme.txt", ".local/share/fonts/z.ttc"}, ".local/share/fonts/z.ttc"},
    };
    // An empty fixed list makes the search go on to the user's folders at once.
    regular_.clear();
    search_.regularFiles = regular_;
    for (const auto& c : cases) {
        fs::remove_all(search_.home);
        fs::create_directories(search_.home);
        for (const auto& f : c.files) {
            if (f.ends_with("/")) {
                fs::create_directories(fs::path(search_.home) / f);
            } else {
                touch("home/" + f);
            }
        }
        std::string want = c.want.empty() ? std::string(builtinFontPath)
                                          : (fs::path(search_.home) / c.want).string();
        EXPECT_EQ(findSystemFont(search_), want) << c.name;
    }
}

// The two lists name the same files in opposite order, so the regular search yields second.ttf and
// the CJK search third.ttc. The fonts in .fonts would qualify for a folder search, and are there
// to show that a hit in the fixed list comes first.
TEST_F(FontSearchTest, FixedCandidatesComeFirstInListOrder) {
    const std::string second = touch("sys/second.ttf");
    const std::string third = touch("sys/third.ttc");
    touch("home/.fonts/user.ttf");
    touch("home/.fonts/msyh.ttc");
    candidates(regularStore_, regular_, {"sys/first.ttf", "sys/second.ttf", "sys/third.ttc"});
    candidates(cjkStore_, cjk_, {"sys/third.ttc", "sys/second.ttf"});
    candidates(symbolStore_, symbol_, {"sys/none.ttf"});
    search_.regularFiles = regular_;
    search_.cjkFiles = cjk_;
    search_.symbolFiles = symbol_;
    EXPECT_EQ(findSystemFont(search_), second);
    EXPECT_EQ(findSystemCJKFont(search_), third);
    // The symbol search never looks into the user's folders.
    EXPECT_EQ(findSystemSymbolFont(search_), "");
}

// The whole file name has to match a known one, ignoring letter case, so "msyh2.ttc" fails. The
// path returned keeps the spelling on disk. SimHei.ttf precedes simsun.ttc because "S" (0x53)
// sorts before "s" (0x73), and a folder with only other fonts does not end the search.
TEST_F(FontSearchTest, EastAsianFontsInUserFoldersByName) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string want;
    } cases[] = {
        {"none", {".fonts/DejaVuSans.ttf"}, ""},
        {"name in any letter case", {".fonts/MSYH.TTC"}, ".fonts/MSYH.TTC"},
        {"similar name does not qualify", {".fonts/msyh2.ttc"}, ""},
        {"names with spaces", {".fonts/Arial Unicode.ttf"}, ".fonts/Arial Unicode.ttf"},
        {"first qualifying in byte order", {".fonts/simsun.ttc", ".fonts/SimHei.ttf"},
         ".fonts/SimHei.ttf"},
        {"later folder", {".fonts/a.ttf", ".local/share/fonts/wqy-microhei.ttf"},
         ".local/share/fonts/wqy-microhei.ttf"},
    };
    cjk_.clear();
    search_.cjkFiles = cjk_;
    for (const auto& c : cases) {
        fs::remove_all(search_.home);
        fs::create_directories(search_.home);
        for (const auto& f : c.files) touch("home/" + f);
        std::string want = c.want.empty() ? "" : (fs::path(search_.home) / c.want).string();
        EXPECT_EQ(findSystemCJKFont(search_), want) << c.name;
    }
}

TEST_F(FontSearchTest, UserFontDirsKeepsExistingDirectoriesInOrder) {
    // An empty home gives no folders at all, not ones relative to the working directory.
    EXPECT_TRUE(userFontDirs("").empty());
    EXPECT_TRUE(userFontDirs(search_.home).empty());

    fs::create_directories(path("home/.local/share/fonts"));
    fs::create_directories(path("home/Library/Fonts"));
    touch("home/.fonts");  // a file, not a directory
    const std::vector<std::string> want = {path("home/Library/Fonts"),
                                           path("home/.local/share/fonts")};
    EXPECT_EQ(userFontDirs(search_.home), want);
    // A trailing slash on home must not show up in the results, which are compared as strings.
    EXPECT_EQ(userFontDirs(search_.home + "/"), want);

    // A directory that cannot be listed is skipped.
    touch("home/Library/Fonts/x.ttf");
    // The first entry does not exist and the second is a plain file; neither may stop the search
    // from reaching the third.
    EXPECT_EQ(findFontInDirs({path("nonexistent"), path("home/.fonts"), want[0]}),
              path("home/Library/Fonts/x.ttf"));
}

// The value comes back with its blanks, because trimming is left to resolveFontFromEnv.
TEST(FontSearchFromProcess, ReadsTheEnvironmentAndHome) {
    ::setenv("TESSARO_SYSFONT_TEST", " value ", 1);
    ::unsetenv("TESSARO_SYSFONT_TEST_UNSET");
    const FontSearch search = FontSearch::fromProcess();
    EXPECT_EQ(search.getenv("TESSARO_SYSFONT_TEST"), " value ");
    EXPECT_EQ(search.getenv("TESSARO_SYSFONT_TEST_UNSET"), std::nullopt);
    const char* home = std::getenv("HOME");
    // An unset HOME becomes an empty string, for which userFontDirs returns no folders.
    EXPECT_EQ(search.home, home ? home : "");
    // Comparing the data pointers shows that the search refers to the system list itself and not
    // to a copy.
    EXPECT_EQ(search.regularFiles.data(), systemRegularFontFiles().data());
    ::unsetenv("TESSARO_SYSFONT_TEST");
}

// Relative entries would depend on the working directory. The math list is not part of this check.
TEST(SystemFontLists, AreAbsoluteFontFilePaths) {
    for (auto list : {systemRegularFontFiles(), systemSymbolFontFiles(), systemCJKFontFiles()}) {
        ASSERT_FALSE(list.empty());
        for (std::string_view p : list) {
            EXPECT_TRUE(p.starts_with("/") || p.starts_with("C:\\")) << p;
            EXPECT_TRUE(p.ends_with(".ttf") || p.ends_with(".ttc")) << p;
        }
    }
}

}  // namespace
}  // namespace tessaro::render
