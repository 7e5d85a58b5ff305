// w:ruby: an annotation text (w:rt) set above a base text (w:rubyBase). Only the two texts
// and the ruby properties are read; the formatting of the runs inside either is not, so the
// base takes the formatting of the enclosing w:r.
#include "docx/story/ruby.h"

#include <string_view>

#include "docx/package/part_scan.h"
#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

void decodeRubyPr(pugi::xml_node rubyPr, RubyInfo& info) {
    scanElements(rubyPr, [&](pugi::xml_node el) {
        std::string_view name = xml::localName(el);
        if (name == "hps") {
            if (auto v = xml::floatAttr(el, "val")) info.Hps = *v;
        } else if (name == "hpsRaise") {
            if (auto v = xml::floatAttr(el, "val")) info.HpsRaise = *v;
        } else if (name == "rubyAlign") {
            info.Align = xml::attrValue(el, "val");
        } else if (name == "lid") {
            info.LangAttr = xml::attrValue(el, "val");
        }
        return false;  // every element inside is looked at
    });
}

std::string drainRunsForText(pugi::xml_node el) {
    struct Collect {
        std::string out;
        bool inT = false;  // between a w:t start and its end
        void start(pugi::xml_node n) {
            if (xml::localName(n) == "t") inT = true;
        }
        void end(pugi::xml_node n) {
            if (xml::localName(n) == "t") inT = false;
        }
        void text(std::string_view s) {
            if (inT) out.append(s);
        }
    };
    Collect c;
    xml::walk(el, c);
    return std::move(c.out);
}

std::pair<RubyInfo, std::string> decodeRuby(pugi::xml_node ruby) {
    RubyInfo info;
    std::string base;
    for (pugi::xml_node c : ruby.children()) {
        if (xml::is(c, "rubyPr"))
            decodeRubyPr(c, info);
        else if (xml::is(c, "rubyBase"))
            base = drainRunsForText(c);
        else if (xml::is(c, "rt"))
            info.Text = drainRunsForText(c);
    }
    return {std::move(info), std::move(base)};
}

}  // namespace tessaro::docx
