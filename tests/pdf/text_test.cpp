// Text cells read back from the PDF: Unicode, position, width, fonts.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdf/font_files.h"
#include "pdf/fonts.h"
#include "pdf_test_util.h"
#include "platform/base/error.h"
#include "support/scratch_dir.h"

namespace tessaro::pdf {
namespace {

using namespace pdftest;
using namespace ::testing;
using ::testing::HasSubstr;

struct ScriptCase {
    const char* name;
    std::string font;
    std::string text;
};

class ScriptText : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptText, ExtractsWithTheSameCharacters) {
    const ScriptCase& c = GetParam();
    Writer w = a4Writer();
    w.addFont("script", c.font);
    w.setFont("script", 14);
    w.setX(72);
    w.setY(100);
    w.textCell(c.text);
    const std::string pdf = writeChecked(w);
    test::PdfReader reader(pdf);
    std::string words;
    for (const auto& word : reader.words(1)) words += word.Text;
    std::string expected;
    for (char ch : c.text) {
        if (ch != ' ') expected += ch;
    }
    EXPECT_EQ(words, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptText,
    ::testing::Values(ScriptCase{"latin", kSans, "Crème brûlée à Noël"},
                      ScriptCase{"greek", kDejaVu, "Καλημέρα κόσμε"},
                      ScriptCase{"cyrillic", kDejaVu, "Съешь же ещё"},
                      // Arabic as the layout shapes it: presentation forms, visual order.
                      ScriptCase{"arabic_forms", kDejaVu, "\uFEE3\uFEAE\uFEA3\uFE92\uFE8E"},
                      ScriptCase{"cjk_collection", kCjk, "中文字体测试"}),
    [](const auto& p) { return std::string(p.param.name); });

// What FreeType says of a font file: ascender and descender in ems (poppler sizes its glyph
// boxes with them) and the number of glyphs.
struct FaceInfo {
    double Ascent = 0;
    double Descent = 0;
    long Glyphs = 0;
};

FaceInfo faceInfo(const std::string& path) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0);
    const double em = face->units_per_EM;
    const FaceInfo info{face->ascender / em, -face->descender / em, face->num_glyphs};
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return info;
}

struct GeometryCase {
    const char* name;
    std::string font;
    double size, spacing, x, y;
    std::string text;
};

class TextGeometry : public ::testing::TestWithParam<GeometryCase> {};

// The cell's top-left corner is the current position, its baseline lies 0.8 x size below, its
// glyphs follow each other by their advances plus the character spacing, and the measured
// width is what poppler finds for the glyphs.
TEST_P(TextGeometry, GlyphBoxesMatchTheLayout) {
    const GeometryCase& c = GetParam();
    Writer w = a4Writer();
    w.addFont("f", c.font);
    w.setFont("f", c.size);
    w.setCharSpacing(c.spacing);
    w.setX(c.x);
    w.setY(c.y);
    w.textCell(c.text);
    const double advances = w.textWidth(c.text);
    const std::size_t chars = c.text.size();  // ASCII cases
    EXPECT_NEAR(w.x(), c.x + advances + c.spacing * static_cast<double>(chars), 1e-9);
    EXPECT_NEAR(w.textAdvance(c.text), w.x() - c.x, 1e-9);  // what the layout measures
    EXPECT_EQ(w.y(), c.y);

    test::PdfReader reader(writeChecked(w));
    const auto words = reader.words(1);
    ASSERT_EQ(words.size(), 1u);
    const test::PdfWord& word = words[0];
    ASSERT_EQ(word.Glyphs.size(), chars);
    const auto [ascent, descent, glyphCount] = faceInfo(c.font);
    const double baseline = c.y + 0.8 * c.size;
    double x = c.x;
    for (std::size_t i = 0; i < chars; ++i) {
        const test::PdfBox& g = word.Glyphs[i];
        EXPECT_NEAR(g.X, x, 0.5) << "glyph " << i;
        EXPECT_NEAR(g.Y + g.H * ascent / (ascent + descent), baseline, 0.5) << "glyph " << i;
        x += w.textWidth(c.text.substr(i, 1)) + c.spacing;
    }
    // The last glyph ends at its advance; the spacing after it is not part of the word.
    const double spacingInside = c.spacing * static_cast<double>(chars - 1);
    EXPECT_NEAR(word.Box.X + word.Box.W, c.x + advances + spacingInside, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TextGeometry,
    ::testing::Values(GeometryCase{"body", kSans, 11, 0, 72, 72, "Typography"},
                      GeometryCase{"large", kSans, 36, 0, 50.5, 400.25, "Wave"},
                      GeometryCase{"spaced", kSans, 12, 2.5, 72, 300, "spaced"},
                      GeometryCase{"condensed", kSans, 12, -1, 72, 300, "tight"},
                      GeometryCase{"other_font", kDejaVu, 9, 0, 300, 700, "MiXed"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextWidth, SumsAdvancesAndScalesWithSize) {
    Writer w = a4Writer();
    w.setFont("doc", 10);
    const double ten = w.textWidth("Hello, world");
    EXPECT_NEAR(ten, w.textWidth("Hello,") + w.textWidth(" world"), 1e-9);
    w.setFontSize(20);  // keeps the font
    EXPECT_NEAR(w.textWidth("Hello, world"), 2 * ten, 1e-9);
    // Malformed UTF-8 is measured as U+FFFD per bad byte, never read past the end.
    EXPECT_NEAR(w.textWidth("\xC3"), w.textWidth("\uFFFD"), 1e-9);
    EXPECT_NEAR(w.textWidth("a\xE2\x82"), w.textWidth("a\uFFFD\uFFFD"), 1e-9);
    EXPECT_EQ(w.textWidth(""), 0);
}

// A text state taken before text is measured in another font puts that font, size, spacing
// and colour back; one taken before any font was chosen puts back having none.
TEST(TextState, PutsBackWhatWasCurrent) {
    Writer w = a4Writer();
    w.addFont("other", kDejaVu);
    w.setFont("doc", 12);
    w.setCharSpacing(1.5);
    w.setTextColor({255, 0, 0});
    const double advance = w.textAdvance("Wave");
    const Writer::TextState found = w.textState();
    w.setFont("other", 30);
    w.setCharSpacing(0);
    w.setTextColor({0, 0, 255});
    EXPECT_NE(w.textAdvance("Wave"), advance);
    w.setTextState(found);
    EXPECT_EQ(w.textAdvance("Wave"), advance);
    w.setX(72);
    w.setY(100);
    w.textCell("Wave");
    EXPECT_NEAR(w.x(), 72 + advance, 1e-9);

    test::PdfReader reader(writeChecked(w));
    const auto fonts = reader.fonts();
    ASSERT_EQ(fonts.size(), 1u);  // only the restored font draws
    EXPECT_THAT(fonts[0].BaseFont, HasSubstr("LiberationSans"));
    const test::PdfRaster page = reader.render(1);
    int red = 0, blue = 0;
    for (int j = 100; j < 116; ++j) {
        for (int i = 72; i < 72 + static_cast<int>(advance); ++i) {
            const unsigned c = page.at(i, j);
            const unsigned r = (c >> 16) & 0xFF, b = c & 0xFF;
            if (r > 200 && b < 100) ++red;
            if (b > 200 && r < 100) ++blue;
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(blue, 0);

    Writer fresh(Config{595, 842, {}, {}});
    const Writer::TextState none = fresh.textState();
    fresh.addFont("doc", kSans);
    fresh.setFont("doc", 12);
    fresh.setTextState(none);
    EXPECT_EQ(fresh.textWidth("Wave"), 0);
    fresh.addPage();
    EXPECT_THROW(fresh.textCell("Wave"), Error);
}

TEST(TextCell, MalformedUtf8AndNoncharactersExtractAsReplacementCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"ok\xFF\xC3(end", "ok\uFFFD\uFFFD(end"},
        {"a\xED\xA0\x80" "b", "a\uFFFD\uFFFD\uFFFDb"},  // an encoded surrogate: three bad bytes
        {"x\uFFFF\uFDD0\U0010FFFEy", "x\uFFFD\uFFFD\uFFFDy"},
    };
    for (const auto& [given, extracted] : cases) {
        Writer w = a4Writer();
        w.setX(72);
        w.setY(72);
        w.textCell(given);
        test::PdfReader reader(writeChecked(w));
        EXPECT_EQ(reader.words(1).at(0).Text, extracted);
    }
}

// Ink in the box (x, y, w, h) of a page rendered at 72 dpi: pixels darker than mid-grey.
int darkPixels(const test::PdfRaster& r, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const unsigned c = r.at(i, j);
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128) ++n;
        }
    }
    return n;
}

// A word drawn once as text and again as outlines 0.3 pt to the right (a fake bold) is found
// once by extraction; the outline copy is drawn where a cell would be and moves x the same.
TEST(TextPath, DrawsLikeACellButAddsNoText) {
    Writer w = a4Writer();
    w.setFont("doc", 24);
    w.setX(72);
    w.setY(100);
    w.textCell("Foobar");
    const double afterCell = w.x();
    w.setX(72.3);
    w.textPath("Foobar");
    EXPECT_NEAR(w.x(), afterCell + 0.3, 1e-9);
    // Outlines alone, further down, and a path with nothing to draw.
    w.setX(72);
    w.setY(300);
    w.textPath("Outline");
    w.textPath("");

    test::PdfReader reader(writeChecked(w));
    const auto words = reader.words(1);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, "Foobar");
    const std::string raw = reader.rawText(1);
    EXPECT_EQ(raw.find("Foobar"), raw.rfind("Foobar")) << raw;
    EXPECT_NE(raw.find("Foobar"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("Outline"), std::string::npos) << raw;
    const test::PdfRaster page = reader.render(1);
    EXPECT_GT(darkPixels(page, 72, 300, 100, 24), 50);  // the outline-only word is drawn
    EXPECT_EQ(darkPixels(page, 72, 200, 100, 24), 0);
}

TEST(Fonts, EmbeddedAsSubsetsWithUnicodeMaps) {
    Writer w(Config{595, 842, {}, {}});
    w.addFont("doc", kSans);
    w.addFont("cjk", kCjk);
    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789.";
    for (int page = 0; page < 10; ++page) {
        w.addPage();
        w.setFont("doc", 10);
        for (int i = 0; i < 50; ++i) {
            w.setX(50);
            w.setY(50 + i * 14);
            w.textCell(line);
        }
        w.setFont("cjk", 10);
        w.textCell("中文");
    }
    const std::string pdf = writeChecked(w);
    test::PdfReader reader(pdf);
    const auto fonts = reader.fonts();
    ASSERT_EQ(fonts.size(), 2u);
    // Each subset holds about its used glyphs' share of the font file (the missing glyph
    // counts too), plus the tables every subset keeps (header, metrics, hinting programs), well
    // below 10 kB.
    const auto share = [](const std::string& path, std::size_t used) {
        return static_cast<double>(std::filesystem::file_size(path)) * static_cast<double>(used) /
               static_cast<double>(faceInfo(path).Glyphs);
    };
    const std::set<char> distinct(line.begin(), line.end());
    for (const test::PdfFont& f : fonts) {
        const bool latin = f.BaseFont.find("Liberation") != std::string::npos;
        const double budget = latin ? share(kSans, distinct.size() + 1) : share(kCjk, 3);
        EXPECT_TRUE(f.HasToUnicode) << f.BaseFont;
        EXPECT_GT(f.EmbeddedBytes, 0u) << f.BaseFont;
        EXPECT_LT(static_cast<double>(f.EmbeddedBytes), budget + 10'000) << f.BaseFont;
        // Subsets carry a six-letter tag before the name.
        EXPECT_EQ(f.BaseFont.find('+'), 7u) << f.BaseFont;
    }
    EXPECT_LT(pdf.size(), 40'000u);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

std::uint32_t be(const std::string& f, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(f[at + i]);
    return v;
}

// Where the directory entry of table `tag` of font `f` is (0 when there is none).
std::size_t directoryEntry(const std::string& f, std::string_view tag) {
    for (std::size_t i = 0; i < be(f, 4, 2); ++i) {
        if (f.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Damaged copies of Liberation Sans that FreeType still opens; cairo would read outside a
// table, or leak what it has loaded when a read fails (cairo 1.16).
std::string fontWithDamagedNameTable() {  // record 0's string lies past the table's end
    std::string f = readFile(kSans);
    const std::size_t table = be(f, directoryEntry(f, "name") + 8, 4);
    f.replace(table + 6 + 10, 2, "\xFF\xFF");
    return f;
}

std::string fontWithTableLength(std::string_view tag, std::uint32_t length) {
    std::string f = readFile(kSans);
    const std::size_t entry = directoryEntry(f, tag);
    for (int i = 0; i < 4; ++i) f[entry + 12 + i] = static_cast<char>(length >> (24 - 8 * i));
    return f;
}

std::string fontWithShortUnicodeMap() {  // the (3, 1) format 4 subtable's length is 16
    std::string f = readFile(kSans);
    const std::size_t table = be(f, directoryEntry(f, "cmap") + 8, 4);
    for (std::size_t i = 0; i < be(f, table + 2, 2); ++i) {
        const std::size_t record = table + 4 + 8 * i;
        const std::size_t sub = table + be(f, record + 4, 4);
        if (be(f, record, 2) == 3 && be(f, record + 2, 2) == 1 && be(f, sub, 2) == 4) {
            f.replace(sub + 2, 2, std::string("\0\x10", 2));
            return f;
        }
    }
    ADD_FAILURE() << "no (3, 1) format 4 subtable";
    return f;
}

TEST(Fonts, RefusesDamagedFonts) {
    Writer w(Config{});
    // A damaged font read from a file: the checks then read the file as FreeType mapped it.
    const std::string damagedFile =
        (std::filesystem::temp_directory_path() /
         ("tessaro-damaged-font-" + std::to_string(::getpid()) + ".ttf"))
            .string();
    std::ofstream(damagedFile, std::ios::binary) << fontWithTableLength("post", 1 << 20);
    struct Case {
        const char* name;
        std::function<void()> add;
        const char* message;
    };
    const Case cases[] = {
        {"garbage bytes", [&] { w.addFontBytes("k", std::string(1000, 'x')); }, "freetype"},
        {"empty bytes", [&] { w.addFontBytes("k", ""); }, "freetype"},
        {"truncated font", [&] { w.addFontBytes("k", std::string("\0\1\0\0\0\x0c", 6)); }, "freetype"},
        {"name records outside the table", [&] { w.addFontBytes("k", fontWithDamagedNameTable()); },
         "damaged name table"},
        {"table past the end", [&] { w.addFontBytes("k", fontWithTableLength("post", 1 << 20)); },
         "damaged font: table 'post' lies outside the data"},
        {"table past the end of a file", [&] { w.addFont("k", damagedFile); },
         "damaged font: table 'post' lies outside the data"},
        {"glyph locations cut short", [&] { w.addFontBytes("k", fontWithTableLength("loca", 8)); },
         "damaged font: 'loca' table shorter than its glyphs need"},
        {"unicode map cut short", [&] { w.addFontBytes("k", fontWithShortUnicodeMap()); },
         "damaged font: 'cmap' subtable shorter than its segments"},
        {"directory", [&] { w.addFont("k", "/usr/share/fonts"); }, "not a regular file"},
        {"missing file", [&] { w.addFont("k", "/nonexistent/font.ttf"); }, "No such file"},
        {"unknown key", [&] { w.setFont("nope", 10); }, "font not registered: nope"},
        {"NaN size", [&] { w.addFont("k", kSans); w.setFont("k", std::nan("")); }, "invalid font size"},
    };
    for (const Case& c : cases) {
        try {
            c.add();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
        }
    }
    std::filesystem::remove(damagedFile);
    // A refused font leaves no key behind and the writer usable.
    w.addPage();
    EXPECT_THROW(w.setFont("k2", 10), Error);
    w.setFont("k", 10);
    w.textCell("still fine");
    writeChecked(w);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

// A font file is parsed once for every writer given the same set of parsed fonts; a changed
// file is new, and another set parses its own.
class SharedFontFiles : public test::ScratchDirTest {};

TEST_F(SharedFontFiles, OnePerFileWhileItIsUnchanged) {
    FontFiles fonts;
    EXPECT_EQ(fonts.file(kSans), fonts.file(kSans));
    EXPECT_NE(fonts.file(kSans), fonts.file(kDejaVu));
    FontFiles others;
    EXPECT_NE(others.file(kSans), fonts.file(kSans));

    // A copy is a file of its own. Replaced by other data (as installing a package replaces a
    // file), it is parsed again and measures as the new data.
    const std::string copy = write("font.ttf", fileBytes(kSans));
    const auto first = fonts.file(copy);
    EXPECT_NE(first, fonts.file(kSans));
    EXPECT_EQ(first, fonts.file(copy));
    std::filesystem::rename(write("new.ttf", fileBytes(kDejaVu)), copy);
    const auto second = fonts.file(copy);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->lookup(U'W').Advance, fonts.file(kDejaVu)->lookup(U'W').Advance);
    EXPECT_NE(first->lookup(U'W').Advance, second->lookup(U'W').Advance);

    // Bytes of static storage are one font by their address.
    static const std::string bytes = fileBytes(kSans);
    EXPECT_EQ(fonts.staticBytes(bytes), fonts.staticBytes(bytes));
    EXPECT_NE(others.staticBytes(bytes), fonts.staticBytes(bytes));
    EXPECT_EQ(fonts.staticBytes(bytes)->lookup(U'W').Advance,
              fonts.file(kSans)->lookup(U'W').Advance);
}

// Writers on many threads at once measure and draw with one shared set of fonts and write
// exactly what a writer with fonts of its own writes.
TEST_F(SharedFontFiles, WritersOnManyThreadsWriteWhatOneWrites) {
    static const std::string staticBytes = fileBytes(kDejaVu);
    const auto document = [](std::shared_ptr<FontFiles> fonts) {
        Config config;
        config.Fonts = std::move(fonts);
        Writer w = a4Writer(config);
        w.addFont("cjk", kCjk);
        w.addStaticFontBytes("static", staticBytes);
        std::string widths;
        for (int line = 0; line < 20; ++line) {
            w.setX(50);
            w.setY(40 + 30 * line);
            w.setFont("doc", 12);
            w.textCell("Shared fonts, line " + std::to_string(line));
            w.setFont("cjk", 12);
            w.textCell("\u6587\u5B57");
            w.setFont("static", 10);
            w.textCell("\u2713 done");
            widths += std::to_string(w.x()) + " ";
        }
        std::ostringstream out;
        w.write(out);
        return widths + std::move(out).str();
    };
    const std::string alone = document(nullptr);
    auto shared = std::make_shared<FontFiles>();
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] { results[i] = document(shared); });
    }
    for (auto& t : threads) t.join();
    for (const std::string& r : results) EXPECT_EQ(r, alone);
}

}  // namespace
}  // namespace tessaro::pdf
