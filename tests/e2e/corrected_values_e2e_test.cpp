// One value beyond what can be drawn (a run of a billion points, a page or a picture taller
// than any page) is taken as the largest size, the rest of the document converts, and the
// correction is logged once however often it was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro {
namespace {

const std::string kAfter =
    "<w:p><w:r><w:t xml:space=\"preserve\">The rest converts</w:t></w:r></w:p>";

std::string hugeRun(const std::string& text) {
    return "<w:p><w:r><w:rPr><w:sz w:val=\"2000000000\"/></w:rPr><w:t>" + text +
           "</w:t></w:r></w:p>";
}

std::string tallDrawing() {
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"1000000000000000\"/>"
           "<wp:docPr id=\"1\" name=\"Picture 1\"/></wp:inline></w:drawing></w:r></w:p>";
}

struct correctionCase {
    const char* name;
    std::string body;
    std::string line;  // the one log line expected
};

TEST(CorrectedValues, ConvertAndAreLoggedOnce) {
    const std::vector<correctionCase> cases = {
        {"font size", hugeRun("A") + hugeRun("B") + kAfter,
         "parse docx: font size above 1638 pt taken as that size (2 times)"},
        {"page side",
         kAfter + "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"2000000000\"/></w:sectPr>",
         "parse docx: page side above 14400 pt taken as that size"},
        {"drawing side", tallDrawing() + kAfter,
         "parse docx: drawing side above 14400 pt taken as that size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = test::DocxBuilder::withBody(c.body).bytes();
        MemorySource source(bytes.data(), bytes.size());
        std::vector<std::string> lines;
        render::Options options;
        options.Logger = [&](const std::string& line) { lines.push_back(line); };
        std::ostringstream out;
        convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, options);
        test::PdfReader pdf(out.str());
        std::string text;
        for (int page = 1; page <= pdf.pageCount(); ++page) text += pdf.text(page);
        EXPECT_NE(text.find("The rest converts"), std::string::npos) << text;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1);
        for (const auto& line : lines)
            EXPECT_TRUE(line == c.line || !line.starts_with("parse docx:")) << line;
    }
}

TEST(CorrectedValues, NothingIsLoggedForOrdinaryValues) {
    const std::string bytes = test::DocxBuilder::withBody(kAfter).bytes();
    MemorySource source(bytes.data(), bytes.size());
    std::vector<std::string> lines;
    render::Options options;
    options.Logger = [&](const std::string& line) { lines.push_back(line); };
    std::ostringstream out;
    convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, options);
    for (const auto& line : lines) EXPECT_FALSE(line.starts_with("parse docx:")) << line;
}

}  // namespace
}  // namespace tessaro
