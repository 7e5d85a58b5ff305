// Text cells read back from the PDF: Unicode, position, width, fonts.
#include <cmath>

#include <gmock/gmock.h>

#include "pdf_test_util.h"
#include "platform/error.h"

namespace tessaro::pdf {
namespace {

using namespace testing;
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
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaro::pdf
