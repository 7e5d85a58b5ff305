// docProps/custom.xml: user-defined document properties as name -> value text.
#include <string>
#include <string_view>

#include "docx/drawing/drawing.h"
#include "docx/package/part_scan.h"
#include "docx/parts/readers.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The value of one property: the first child whose own text is non-empty after trimming,
// trimmed. The value's type (vt:lpwstr, vt:i4, vt:bool, vt:filetime, ...) is not looked at,
// so every value is kept as its text; a vector value has no own text and gives "".
std::string propertyValue(pugi::xml_node property) {
    for (pugi::xml_node c : property.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string text = readElementText(c);
        std::string_view trimmed = text::trimSpace(text);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return {};
}

}  // namespace

void parseCustomProperties(const zip::Entry& part, std::map<std::string, std::string>& props) {
    xml::Part x(part);
    scanElements(x.document(), [&](pugi::xml_node el) {
        if (!xml::is(el, "property")) return false;
        std::string_view name = xml::attrValue(el, "name");
        if (!name.empty()) props[std::string(name)] = propertyValue(el);
        return true;
    });
    x.throwIfError();
}

}  // namespace tessaro::docx
