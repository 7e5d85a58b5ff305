/*
 * Exercises font registration, selection and lookup at two levels. The lower-level tests build a
 * renderer over a fresh writer, run registerFonts on it, then check the registered keys, the log
 * lines, the family chosen for a run, or the text width the writer reports. The discovery tests
 * render whole documents and look for font names in the resulting PDF. Registration has to come
 * before choosing or applying a font, since both work on the keys it leaves in the renderer.
 * Several tests read font files from fixed system paths.
 */
#include "render/text/fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/error.h"
#include "render/render_fixture.h"
#include "render/text/sysfont.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

const std::string kSansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that can't be opened yields an empty string here, not an error, so a missing font shows
// up later, when the bytes are loaded as a font.
std::shared_ptr<const std::string> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>());
}

std::shared_ptr<const std::string> builtinBytes() {
    const auto b = builtinFont();
    return std::make_shared<const std::string>(reinterpret_cast<const char*>(b.data()), b.size());
}

// A renderer over a fresh writer, logging into `log`.
struct Pass {
    // Declaration order matters: the renderer is built from the document and the writer, and
    // members are destroyed in reverse, so it goes before both of them.
    model::Document doc;
    pdf::Writer writer{pdf::Config{}};
    std::vector<std::string> log;
    std::unique_ptr<renderer> r;

    explicit Pass(Options o) {
        // The width test relies on this default: a run of size 0 is expected to come out at 11.
        if (o.DefaultFontSize == 0) o.DefaultFontSize = 11;
        // The logger captures `this`, so a Pass must stay at the address where it was constructed.
        o.Logger = [this](const std::string& line) { log.push_back(line); };
        r = std::make_unique<renderer>(writer, doc, o, fieldVars{});
    }
    // Keys come in the container's own iteration order, and the tests compare whole vectors, so a
    // change of order fails them as well as a missing key.
    std::vector<std::string> keys() const {
        return {r->res.fonts.keys.begin(), r->res.fonts.keys.end()};
    }
};

TEST(FontRegistration, FixedKeys) {
    Options o = testOptions();
    o.FontBold = kSansBold;
    o.FontItalic = "/nonexistent/italic.ttf";
    o.FontSymbol = "/etc/hostname";  // exists, but is no font
    Pass p(o);
    registerFonts(*p.r);
    // Neither bad path stops the pass: each costs its own key and adds one log line, in the order
    // italic, symbol.
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"doc", "doc-b"}));
    ASSERT_EQ(p.log.size(), 2u);
    EXPECT_EQ(p.log[0], "font: skip doc-i (/nonexistent/italic.ttf): No such file or directory");
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // loader's reason open.
    EXPECT_EQ(p.log[1].rfind("font: skip doc-sym (/etc/hostname): ", 0), 0u) << p.log[1];
}

TEST(FontRegistration, CollectionContributesItsFirstFace) {
    const std::string ttc = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!std::ifstream(ttc)) GTEST_SKIP() << "no font collection installed";
    Options o = testOptions();
    o.FontFallback = ttc;
    Pass p(o);
    registerFonts(*p.r);
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"doc", "doc-fb"}));
    EXPECT_TRUE(p.log.empty());
    model::RunProps props;
    EXPECT_EQ(chooseFamily(*p.r, U'\u4E2D', props), "doc-fb");
    // A registered fallback doesn't take over characters the regular font covers.
    EXPECT_EQ(chooseFamily(*p.r, U'A', props), "doc");
}

TEST(FontRegistration, RegularFontFailureStopsThePass) {
    struct Case {
        std::string path;
        std::string want;
    };
    const Case cases[] = {
        {"/nonexistent/regular.ttf", "load font /nonexistent/regular.ttf: No such file or directory"},
        {"", "load font : empty path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts from plain Options rather than the test options, so the regular path is exactly
        // the case's, the empty one included.
        Options o;
        o.FontRegular = c.path;
        Pass p(o);
        try {
            registerFonts(*p.r);
            ADD_FAILURE() << "expected an error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.want);
        }
    }
}

TEST(FontRegistration, EmbeddedFamilies) {
    Pass p(testOptions());
    model::EmbeddedFont upper;  // "ARIAL": regular only
    upper.Regular = builtinBytes();
    model::EmbeddedFont mixed;  // "Arial": bold only
    mixed.Bold = fileBytes(kSansBold);
    model::EmbeddedFont broken;
    broken.Regular = std::make_shared<const std::string>("not a font");
    // The number in a key follows the order here: "ARIAL" at 0 gives emb-0 and "Arial" at 1 gives
    // emb-1-b. "Broken" gets no key, and runs asking for it fall back to doc.
    p.doc.EmbeddedFonts = {{"ARIAL", upper}, {"Arial", mixed}, {"Broken", broken}};
    registerFonts(*p.r);
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"doc", "emb-0", "emb-1-b"}));
    ASSERT_EQ(p.log.size(), 1u);
    EXPECT_EQ(p.log[0].rfind("font: embedded Broken regular load: ", 0), 0u) << p.log[0];

    struct Case {
        std::string family;
        bool bold;
        std::string want;
    };
    const Case cases[] = {
        {"ARIAL", false, "emb-0"},
        {"Arial", true, "emb-1-b"},
        {"arial", true, "emb-1-b"},  // the lower-cased entry holds the later name's family
        {"arial", false, "doc"},     // that family has no regular face
        {"Broken", false, "doc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        model::RunProps props;
        props.FontFamily = c.family;
        props.Bold = c.bold;
        EXPECT_EQ(selectFont(*p.r, props), c.want);
    }
}

TEST(FontApplication, SizeFollowsTheRun) {
    Pass p(testOptions());
    registerFonts(*p.r);
    // Sets the fit factor on every call, because it stays in the renderer's drawing state and
    // would otherwise carry over from the previous case.
    auto widthFor = [&](const model::RunProps& props, double fit) {
        p.r->drawing.fitTextScale = fit;
        applyRunFont(*p.r, props);
        return p.writer.textWidth("MMMM");
    };
    const double at11 = widthFor({}, 0);
    struct Case {
        const char* name;
        double size;
        model::VertAlign vertAlign;
        double fit;
        double wantSize;
    };
    // Raised and lowered text is set at 0.6 of the run's size (12 * 0.6 = 7.2), and a fit factor
    // multiplies it (10 * 0.8 = 8). A factor of 0 means no scaling, as the first case shows by
    // staying at 11.
    const Case cases[] = {
        {"default size", 0, model::VertAlign::Unset, 0, 11},
        {"superscript", 12, model::VertAlign::Superscript, 0, 7.2},
        {"subscript", 12, model::VertAlign::Subscript, 0, 7.2},
        {"fit text", 10, model::VertAlign::Unset, 0.8, 8},
        {"fit factor 1", 10, model::VertAlign::Unset, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::RunProps props;
        props.FontSize = c.size;
        props.VertAlign = c.vertAlign;
        // Width grows linearly with size, so the 11-point width serves as the ruler: size 8 must
        // measure 8/11 of it.
        EXPECT_NEAR(widthFor(props, c.fit), at11 * c.wantSize / 11, 1e-6);
    }
}

TEST(FontApplication, UnregisteredKeyIsTheWritersError) {
    Pass p(testOptions());
    registerFonts(*p.r);
    try {
        applyFontFamily(*p.r, "emb-9", {});
        ADD_FAILURE() << "expected an error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "font not registered: emb-9");
    }
}

// Sets an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() { ::unsetenv(name_); }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the object; the tests pass
    // string literals.
    const char* name_;
};

bool usesFont(const std::string& pdfBytes, const std::string& name) {
    for (const auto& f : test::PdfReader(pdfBytes).fonts()) {
        // Matches a substring because embedded subsets usually carry a tag before the font name. A
        // short name therefore also matches longer ones: "LiberationSans" is found in
        // "LiberationSans-Bold".
        if (f.BaseFont.find(name) != std::string::npos) return true;
    }
    return false;
}

TEST(FontDiscovery, EnvironmentFontWinsWhenItExists) {
    auto doc = document({section("", {para("Env font")})});
    {
        // The inner braces end this variable's life before the next block sets the same name.
        EnvVar env("TESSARO_FONT", kDejaVu);
        const std::string bytes = renderBytes(doc, Options{});
        EXPECT_TRUE(usesFont(bytes, "DejaVuSans"));
        EXPECT_NE(test::PdfReader(bytes).text(1).find("Env font"), std::string::npos);
    }
    {
        EnvVar env("TESSARO_FONT", "/nonexistent/font.ttf");
        const std::string bytes = renderBytes(doc, Options{});  // falls through to the search
        EXPECT_NE(test::PdfReader(bytes).text(1).find("Env font"), std::string::npos);
    }
}

TEST(FontDiscovery, NoSystemFontMeansTheBuiltInFont) {
    // With no environment value and empty file lists, the fonts installed on the machine can't
    // affect the outcome.
    FontSearch nothing;
    nothing.getenv = [](const std::string&) { return std::nullopt; };
    nothing.regularFiles = {};
    nothing.symbolFiles = {};
    nothing.cjkFiles = {};
    Options o;
    resolveFontPaths(o, nothing);
    EXPECT_EQ(o.FontRegular, builtinFontPath);
    model::RunProps bold, italic;
    bold.Bold = true;
    italic.Italic = true;
    const std::string bytes = renderBytes(
        document({section("", {para("Built in"), para("Strong", bold), para("Slanted", italic)})}),
        o);
    EXPECT_TRUE(usesFont(bytes, "LiberationSans"));
    EXPECT_TRUE(usesFont(bytes, "LiberationSans-Bold"));
    EXPECT_TRUE(usesFont(bytes, "LiberationSans-Italic"));
    EXPECT_NE(test::PdfReader(bytes).text(1).find("Built in"), std::string::npos);
}

// With no font options, bold and italic runs are set in the bold and italic faces of the
// font the search found (or of the built-in font), not in the regular one.
TEST(FontDiscovery, BoldAndItalicRunsUseTheFoundFamilysFaces) {
    model::RunProps bold, italic;
    bold.Bold = true;
    italic.Italic = true;
    const std::string bytes =
        renderBytes(document({section("", {para("Strong", bold), para("Slanted", italic)})}),
                    Options{});
    EXPECT_TRUE(usesFont(bytes, "Bold"));
    // Families name their slanted face differently: Liberation says Italic, DejaVu says Oblique.
    EXPECT_TRUE(usesFont(bytes, "Italic") || usesFont(bytes, "Oblique"));
    // Each word once: no fake bold copy is drawn over a real bold face.
    const std::string raw = test::PdfReader(bytes).rawText(1);
    // The first and last positions differ as soon as the word is drawn twice.
    EXPECT_EQ(raw.find("Strong"), raw.rfind("Strong")) << raw;
}

}  // namespace
}  // namespace tessaro::render
