// Text in automatic colour read back from the page: white on a dark cell, paragraph, run,
// shape or page fill, black on a light one; text with a colour of its own keeps it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/package_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// The same element serves cells, paragraphs and runs, depending on whether the caller puts it in
// tcPr, pPr or rPr. The fill goes into the XML as given, so it must be bare hex digits such as
// 1F3864, without a #.
std::string shd(const std::string& fill) {
    return R"(<w:shd w:val="clear" w:color="auto" w:fill=")" + fill + R"("/>)";
}

// A table of one cell, 4000 twips (200 pt) wide. `run` must be complete w:r markup, because it is
// placed straight inside the cell's paragraph.
std::string cell(const std::string& fill, const std::string& run) {
    return "<w:tbl><w:tblPr><w:tblW w:w=\"4000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>"
           "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr>" +
           shd(fill) + "</w:tcPr><w:p>" + run + "</w:p></w:tc></w:tr></w:tbl>";
}

// No run properties, so the text colour is left automatic. The test finds its word by this exact
// text.
const std::string kSample = "<w:r><w:t>Sample</w:t></w:r>";

// True when some pixel inside the word's box has exactly the colour `rgb`.
bool drawnIn(const test::PdfReader& pdf, const test::PdfWord& w, unsigned rgb) {
    // At 72 dpi one pixel is one point, so the word's box indexes the raster without scaling.
    const auto raster = pdf.render(1, 72);
    for (int y = int(w.Box.Y); y < int(w.Box.Y + w.Box.H); ++y) {
        for (int x = int(w.Box.X); x < int(w.Box.X + w.Box.W); ++x) {
            // Smoothed glyph edges blend with the fill and do not match; one fully covered pixel
            // is enough.
            if (raster.at(x, y) == rgb) return true;
        }
    }
    return false;
}

TEST(TextColour, AutomaticTextStandsOutOnItsFill) {
    // The page colour is displayed only when this setting is on, so the black page case needs it
    // beside w:background.
    const std::string settings = std::string("<w:settings ") + test::DocxBuilder::kNamespaces +
                                 "><w:displayBackgroundShape/></w:settings>";
    // Where fills nest, the innermost decides: a yellow run in a black cell expects black text. An
    // explicit "auto" colour expects the same white as no colour at all.
    const struct {
        const char* name;
        std::string body;
        bool pageColour;  // the document's page colour is black
        unsigned text;
    } cases[] = {
        {"black cell", cell("000000", kSample), false, 0xFFFFFF},
        {"dark blue cell", cell("1F3864", kSample), false, 0xFFFFFF},
        {"yellow cell", cell("FFFF00", kSample), false, 0x000000},
        {"own colour in a black cell", cell("000000",
             R"(<w:r><w:rPr><w:color w:val="FF0000"/></w:rPr><w:t>Sample</w:t></w:r>)"),
         false, 0xFF0000},
        {"auto colour in a black cell",
         cell("000000", R"(<w:r><w:rPr><w:color w:val="auto"/></w:rPr><w:t>Sample</w:t></w:r>)"),
         false, 0xFFFFFF},
        {"shaded paragraph", "<w:p><w:pPr>" + shd("000000") + "</w:pPr>" + kSample + "</w:p>",
         false, 0xFFFFFF},
        {"shaded run",
         "<w:p><w:r><w:rPr>" + shd("000000") + "</w:rPr><w:t>Sample</w:t></w:r></w:p>", false,
         0xFFFFFF},
        {"yellow run in a black cell",
         cell("000000", "<w:r><w:rPr>" + shd("FFFF00") + "</w:rPr><w:t>Sample</w:t></w:r>"), false,
         0x000000},
        {"black page", "<w:p>" + kSample + "</w:p>", true, 0xFFFFFF},
        {"black text box",
         R"(<w:p><w:r><w:pict><v:rect style="width:200pt;height:60pt" fillcolor="#000000" )"
         R"(stroked="f"><v:textbox><w:txbxContent><w:p>)" +
             kSample + "</w:p></w:txbxContent></v:textbox></v:rect></w:pict></w:r></w:p>",
         false, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DocxBuilder b = test::DocxBuilder::withBody(c.body);
        if (c.pageColour) {
            // w:background stands beside w:body, not in it, so this case writes the whole document
            // part around the same body.
            b.part("word/document.xml",
                   std::string("<w:document ") + test::DocxBuilder::kNamespaces +
                       R"(><w:background w:color="000000"/><w:body>)" + c.body +
                       "</w:body></w:document>")
                .part("word/settings.xml", settings)
                .rel("rS", test::relType("settings"), "settings.xml");
        }
        const test::PdfReader pdf(renderPackage(b));
        std::optional<test::PdfWord> sample;
        // The word is copied, so it outlives the list being walked.
        for (const auto& w : pdf.words(1)) {
            if (w.Text == "Sample") sample = w;
        }
        // Stops here when the word is missing, since `sample` is dereferenced below.
        ASSERT_TRUE(sample) << pdf.text(1);
        EXPECT_TRUE(drawnIn(pdf, *sample, c.text));
        // Black text: none of it white (the fill around it may be black itself).
        if (c.text == 0x000000) {
            // White here would mean the text followed the black cell instead of its own yellow
            // run.
            EXPECT_FALSE(drawnIn(pdf, *sample, 0xFFFFFF));
        }
    }
}

}  // namespace
}  // namespace tessaro::render
