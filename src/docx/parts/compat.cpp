// w:compat of the settings part: layout compatibility switches kept as three-state flags.
#include <array>
#include <optional>
#include <string_view>

#include "docx/parts/settings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Ties a child element's name to the flag it sets through a pointer to member, so one loop serves
// the whole table. A new switch needs a row in kSwitches and a larger declared array size.
struct CompatSwitch {
    std::string_view element;
    std::optional<bool> CompatOptions::*field;
};

// Element names are matched exactly: "useSingleBorderforContiguousCells" is written with a
// lower-case "for" in WordprocessingML.
constexpr std::array<CompatSwitch, 17> kSwitches{{
    {"doNotExpandShiftReturn", &CompatOptions::DoNotExpandShiftReturn},
    {"useSingleBorderforContiguousCells", &CompatOptions::UseSingleBorderForContiguousCells},
    {"growAutofit", &CompatOptions::GrowAutofit},
    {"noLeading", &CompatOptions::NoLeading},
    {"spacingInWholePoints", &CompatOptions::SpacingInWholePoints},
    {"balanceSingleByteDoubleByteWidth", &CompatOptions::BalanceSingleByteDoubleByteWidth},
    {"doNotUseEastAsianBreakRules", &CompatOptions::DoNotUseEastAsianBreakRules},
    {"suppressTopSpacing", &CompatOptions::SuppressTopSpacing},
    {"ulTrailSpace", &CompatOptions::UlTrailSpace},
    {"doNotLeaveBackslashAlone", &CompatOptions::DoNotLeaveBackslashAlone},
    {"useFELayout", &CompatOptions::UseFELayout},
    {"spaceForUL", &CompatOptions::SpaceForUL},
    {"underlineTabInNumList", &CompatOptions::UnderlineTabInNumList},
    {"doNotBreakWrappedTables", &CompatOptions::DoNotBreakWrappedTables},
    {"doNotUseHTMLParagraphAutoSpacing", &CompatOptions::DoNotUseHTMLParagraphAutoSpacing},
    {"adjustLineHeightInTable", &CompatOptions::AdjustLineHeightInTable},
    {"useWord2002TableStyleRules", &CompatOptions::UseWord2002TableStyleRules},
}};

}  // namespace

// Looks at direct children only. A switch that is not listed leaves its optional untouched, which
// keeps "not stated" distinct from an explicit off. When a switch is repeated, the later element
// overwrites the earlier one.
void decodeCompat(pugi::xml_node compat, Settings& settings) {
    for (pugi::xml_node c : compat.children()) {
        // Processing instructions also carry a name in pugixml, so without this test one could
        // match a switch.
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        for (const CompatSwitch& s : kSwitches) {
            if (s.element == name) {
                // The row picks the member: for "noLeading" this writes settings.Compat.NoLeading.
                settings.Compat.*s.field = xml::onOffVal(c);
                // Names in the table are unique, so no later row could match; an unknown name runs
                // through all rows and changes nothing.
                break;
            }
        }
    }
}

}  // namespace tessaro::docx
