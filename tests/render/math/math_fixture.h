// Equation layout tests: a render pass over a fresh writer with the built-in font, and
// equation trees read from OMML snippets.
#pragma once

#include <memory>
#include <string>

#include "docx/math/math.h"
#include "model/document.h"
#include "pdf/writer.h"
#include "platform/xml/xml.h"
#include "render/math/math_layout.h"
#include "render/render_fixture.h"
#include "render/text/fonts.h"
#include "support/docx_builder.h"

namespace tessaro::render::mathtest {

// A renderer over a fresh writer with its fonts registered: the built-in regular font and the
// math font given (none by default, so widths do not depend on the machine).
struct Pass {
    model::Document doc;
    pdf::Writer writer{pdf::Config{}};
    std::unique_ptr<renderer> r;

    explicit Pass(const std::string& mathFont = {}) {
        Options o = fixture::testOptions();
        o.DefaultFontSize = 11;
        o.FontMath = mathFont;
        r = std::make_unique<renderer>(writer, doc, o, fieldVars{});
        registerFonts(*r);
    }

    // The width of `text` in the regular face at `size`.
    double width(const std::string& text, double size) {
        writer.setFont(std::string(kFontRegular), size);
        return writer.textWidth(text);
    }
};

// The tree of `xml`, an m:oMath (or any single OMML element), namespaces declared.
inline model::MathNodeRef tree(const std::string& xml) {
    std::string text = xml;
    text.insert(text.find_first_of(" />", 1), std::string(" ") + test::DocxBuilder::kNamespaces);
    xml::Part part(text);
    part.throwIfError();
    return docx::ExtractMathTree(part.root(), nullptr).Tree;
}

inline std::string run(const std::string& text) { return "<m:r><m:t>" + text + "</m:t></m:r>"; }

}  // namespace tessaro::render::mathtest
