// Small documents built by hand for the render tests, and a render into memory.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace tessaro::render::fixture {

inline std::shared_ptr<model::Block> para(const std::string& text, model::RunProps props = {}) {
    model::Paragraph p;
    model::Run run;
    run.Text = text;
    run.Props = std::move(props);
    p.Runs.push_back(std::move(run));
    return std::make_shared<model::Block>(std::move(p));
}

// A one-cell table holding `cell`.
inline std::shared_ptr<model::Block> table(std::shared_ptr<model::Block> cell) {
    auto c = std::make_shared<model::TableCell>();
    c->Blocks.push_back(std::move(cell));
    auto row = std::make_shared<model::TableRow>();
    row->Cells.push_back(std::move(c));
    model::Table t;
    t.Rows.push_back(std::move(row));
    return std::make_shared<model::Block>(std::move(t));
}

// An A4 section with one-inch margins ending with a break of `type`.
inline model::Section section(const std::string& type, model::Blocks blocks) {
    model::Section s;
    s.Type = model::fromXmlGiven(type, model::SectionStart::Other);
    s.Blocks = std::move(blocks);
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    return s;
}

inline model::Document document(std::vector<model::Section> sections) {
    model::Document doc;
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

inline std::string renderBytes(const model::Document& doc, Options opts = testOptions()) {
    std::ostringstream out;
    RenderWriter(doc, out, std::move(opts));
    return std::move(out).str();
}

}  // namespace tessaro::render::fixture
