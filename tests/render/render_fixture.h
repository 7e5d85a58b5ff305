// Small documents built by hand for the render tests, and a render into memory.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "docx/types.h"
#include "render/builtin_font.h"
#include "render/options.h"
#include "render/render.h"

namespace tessaro::render::fixture {

inline std::shared_ptr<docx::Block> para(const std::string& text, docx::RunProps props = {}) {
    docx::Paragraph p;
    docx::Run run;
    run.Text = text;
    run.Props = std::move(props);
    p.Runs.push_back(std::move(run));
    return std::make_shared<docx::Block>(std::move(p));
}

// A one-cell table holding `cell`.
inline std::shared_ptr<docx::Block> table(std::shared_ptr<docx::Block> cell) {
    auto c = std::make_shared<docx::TableCell>();
    c->Blocks.push_back(std::move(cell));
    auto row = std::make_shared<docx::TableRow>();
    row->Cells.push_back(std::move(c));
    docx::Table t;
    t.Rows.push_back(std::move(row));
    return std::make_shared<docx::Block>(std::move(t));
}

// An A4 section with one-inch margins ending with a break of `type`.
inline docx::Section section(const std::string& type, docx::Blocks blocks) {
    docx::Section s;
    s.Type = type;
    s.Blocks = std::move(blocks);
    s.PageSize = docx::DefaultPageSize;
    s.Margins = docx::DefaultMargins;
    return s;
}

inline docx::Document document(std::vector<docx::Section> sections) {
    docx::Document doc;
    for (const auto& s : sections) doc.Body.insert(doc.Body.end(), s.Blocks.begin(), s.Blocks.end());
    doc.Sections = std::move(sections);
    return doc;
}

// Options that do not depend on the machine's fonts.
inline Options testOptions() {
    Options o;
    o.FontRegular = std::string(builtinFontPath);
    return o;
}

inline std::string renderBytes(const docx::Document& doc, Options opts = testOptions()) {
    std::ostringstream out;
    RenderWriter(doc, out, std::move(opts));
    return std::move(out).str();
}

}  // namespace tessaro::render::fixture
