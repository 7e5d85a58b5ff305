// Line drawing read back from the PDF: the copies that draw effects (fake bold, 3D, emboss,
// imprint, glow, outline, reflection) are drawn but leave each word in the text once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/render_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// Occurrences of `word` in `text`.
int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(LineDraw, EffectCopiesLeaveEachWordInTheTextOnce) {
    struct Case {
        const char* name;
        std::function<void(model::RunProps&)> set;
    };
    const Case cases[] = {
        {"synthetic bold", [](model::RunProps& p) { p.Bold = true; }},
        {"3D", [](model::RunProps& p) { p.editRare().W14Has3D = true; }},
        {"emboss", [](model::RunProps& p) { p.editRare().TextEffect = model::TextEffect::Emboss; }},
        {"imprint",
         [](model::RunProps& p) { p.editRare().TextEffect = model::TextEffect::Imprint; }},
        {"glow",
         [](model::RunProps& p) {
             p.editRare().W14GlowColor = "FF0000";
             p.editRare().W14GlowRadiusPt = 3;
         }},
        {"outline",
         [](model::RunProps& p) {
             p.editRare().W14OutlineColor = "0000FF";
             p.editRare().W14OutlineWidthPt = 1;
         }},
        {"reflection", [](model::RunProps& p) { p.editRare().W14Reflection = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::RunProps props;
        props.FontSize = 24;
        c.set(props);
        // The test options register no bold font, so bold is drawn twice.
        test::PdfReader pdf(renderBytes(document({section("", {para("Foobar", props)})})));
        const std::string raw = pdf.rawText(1);
        EXPECT_EQ(count(raw, "Foobar"), 1) << raw;
        EXPECT_EQ(count(raw, "F"), 1) << raw;
        // The copies are drawn: ink beyond a plain word's glyphs shows in a page rendering.
        const auto page = pdf.render(1);
        int ink = 0;
        for (int y = 72; y < 110; ++y) {
            for (int x = 72; x < 180; ++x) ink += page.at(x, y) != 0xFFFFFFu;
        }
        EXPECT_GT(ink, 100);
    }
}

}  // namespace
}  // namespace tessaro::render
