// w:ffData inside a field's w:fldChar: the settings of a legacy text, check-box or drop-down
// form field, carried on the field's begin run for the field evaluator.
//
// Selected is kept as written even when it lies outside Choices (or is negative): the
// evaluator checks the index and falls back on the field's cached result.
#include <string_view>

#include "docx/package/part_scan.h"
#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

bool isOnValue(std::string_view v) { return v == "1" || v == "on" || v == "true"; }

// One element inside w:ffData, applied in document order.
void applyFormElement(pugi::xml_node el, FormFieldInfo& f) {
    std::string_view name = xml::localName(el);
    std::string_view val = xml::attrValue(el, "val");
    if (name == "textInput") {
        f.Kind = "text";
    } else if (name == "checkBox") {
        f.Kind = "checkbox";
    } else if (name == "ddList") {
        f.Kind = "dropdown";
    } else if (name == "name") {
        f.Name = val;
    } else if (name == "helpText") {
        f.HelpText = val;
    } else if (name == "statusText") {
        f.StatusText = val;
    } else if (name == "maxLength") {
        if (auto v = parseInt32(val)) f.MaxLength = *v;
    } else if (f.Kind == "text" && name == "type") {
        f.TextType = val;
    } else if (f.Kind == "text" && name == "format") {
        f.Format = val;
    } else if (name == "default") {
        if (f.Kind == "text") {
            f.Default = val;
        } else if (f.Kind == "checkbox") {
            if (isOnValue(val)) f.Checked = true;
        } else if (f.Kind == "dropdown") {
            if (auto v = parseInt32(val)) f.Selected = *v;
        }
    } else if (f.Kind == "checkbox" && name == "checked") {
        if (val.empty() || isOnValue(val)) f.Checked = true;
    } else if (f.Kind == "dropdown" && name == "result") {
        if (auto v = parseInt32(val)) f.Selected = *v;
    } else if (f.Kind == "dropdown" && name == "listEntry") {
        f.Choices.emplace_back(val);
    }
}

}  // namespace

std::optional<FormFieldInfo> scanFFData(pugi::xml_node fldChar) {
    std::optional<FormFieldInfo> info;
    scanElements(fldChar, [&](pugi::xml_node el) {
        if (xml::is(el, "ffData")) {
            if (!info) info.emplace();  // a second w:ffData continues the same record
        } else if (info) {
            applyFormElement(el, *info);
        }
        return false;  // every element inside is looked at
    });
    return info;
}

}  // namespace tessaro::docx
