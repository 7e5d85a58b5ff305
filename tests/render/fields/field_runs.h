// Run lists for field tests: plain text, bookmark marks and the runs a field is stored as.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/run.h"
#include "render/field_state.h"

namespace tessaro::render::fieldruns {

using Runs = std::vector<model::Run>;

inline model::Run text(const std::string& t) {
    model::Run r;
    r.Text = t;
    return r;
}
inline model::Run mark(const std::string& name) {
    model::Run r;
    r.editExtra().Bookmark = name;
    return r;
}
inline model::Run begin(std::optional<model::FormFieldInfo> form = std::nullopt) {
    model::Run r;
    r.FieldBegin = true;
    if (form) r.editExtra().FormField = std::move(form);
    return r;
}
inline model::Run instr(const std::string& t) {
    model::Run r;
    r.editExtra().InstrText = t;
    return r;
}
inline model::Run sep() {
    model::Run r;
    r.FieldSep = true;
    return r;
}
inline model::Run end() {
    model::Run r;
    r.FieldEnd = true;
    return r;
}

inline Runs join(std::initializer_list<Runs> parts) {
    Runs out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Field values with two headings for tables of contents: "Intro" (level 1, bookmark "_Toc1"
// on page `introPage`) and "Scope" (level 2, no bookmark).
inline fieldVars twoHeadings(int introPage) {
    fieldVars fv;
    tocEntry intro;
    intro.Level = 1;
    intro.Text = "Intro";
    intro.Bookmark = "_Toc1";
    tocEntry scope = intro;
    scope.Level = 2;
    scope.Text = "Scope";
    scope.Bookmark.clear();
    fv.headings = std::make_shared<const std::vector<tocEntry>>(std::vector<tocEntry>{intro, scope});
    (*fv.bookmarkPages)["_Toc1"] = introPage;
    return fv;
}

}  // namespace tessaro::render::fieldruns
