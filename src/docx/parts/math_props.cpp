// m:mathPr of the settings part: document-wide equation options.
#include <string_view>

#include "docx/package/part_scan.h"
#include "docx/parts/settings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

// Makes one pass over the direct children of the element and copies each known option into the
// caller's props, matching on the local name so the namespace prefix does not matter. Options with
// no element keep whatever props already held, unknown elements are skipped, and a repeated
// element is applied again in document order.
void decodeMathPr(pugi::xml_node mathPr, MathProps& props) {
    for (pugi::xml_node c : mathPr.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        std::string_view val = xml::attrValue(c, "val");
        // Integer options are always overwritten: a malformed value gives 0.
        auto integer = [&](int& field) { field = parseInt32(val).value_or(0); };
        // Flags that only "0" and "false" turn off ("off" included stays on).
        auto flag = [&](bool& field) { field = xml::notFalse(xml::attr(c, "val")); };

        if (name == "mathFont") {
            // An empty value leaves the font already in props, unlike the text options below,
            // which are overwritten even by an empty one.
            if (!val.empty()) props.MathFont = val;
        } else if (name == "brkBin") {
            props.BrkBin = val;
        } else if (name == "brkBinSub") {
            props.BrkBinSub = val;
        } else if (name == "smallFrac") {
            flag(props.SmallFrac);
        } else if (name == "dispDef") {
            flag(props.DispDef);
        } else if (name == "lMargin") {
            // With lMargin written twice, first "1440" and then a malformed value, the field ends
            // as 0, not 1440.
            integer(props.LMargin);
        } else if (name == "rMargin") {
            integer(props.RMargin);
        } else if (name == "defJc") {
            props.DefJc = val;
        } else if (name == "wrapIndent") {
            integer(props.WrapIndent);
        } else if (name == "wrapRight") {
            // No later element can clear this again.
            props.WrapRight = true;  // present means on, whatever its val says
        } else if (name == "intLim") {
            // The earlier field value is not passed in, so it has no influence on the result;
            // naryLim works alike.
            props.IntLim = model::fromXmlGiven(val, model::LimLoc::UndOvr);
        } else if (name == "naryLim") {
            props.NaryLim = model::fromXmlGiven(val, model::LimLoc::UndOvr);
        } else if (name == "preSp") {
            integer(props.PreSp);
        } else if (name == "postSp") {
            integer(props.PostSp);
        } else if (name == "interSp") {
            integer(props.InterSp);
        } else if (name == "intraSp") {
            integer(props.IntraSp);
        }
    }
}

}  // namespace tessaro::docx
