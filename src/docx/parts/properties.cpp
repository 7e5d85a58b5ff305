// docProps/core.xml and docProps/app.xml: the document's descriptive properties.
//
// Texts are kept as written (not trimmed, dates not parsed). Both parts are read flat: a
// known element counts wherever it stands. A part that breaks off keeps what was read before
// the break, and its error is reported to the loader, which drops it.
#include "docx/parts/properties.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "docx/drawing/drawing.h"
#include "docx/package/part_scan.h"
#include "docx/parts/readers.h"
#include "platform/base/error.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

struct TextProperty {
    std::string_view element;
    std::string Properties::*field;
};

constexpr std::array<TextProperty, 13> kCoreTexts{{
    {"title", &Properties::Title},
    {"creator", &Properties::Author},
    {"subject", &Properties::Subject},
    {"keywords", &Properties::Keywords},
    {"description", &Properties::Comments},
    {"created", &Properties::CreateDate},
    {"modified", &Properties::ModifyDate},
    {"lastPrinted", &Properties::PrintDate},
    {"lastModifiedBy", &Properties::LastModifiedBy},
    {"revision", &Properties::Revision},
    {"contentStatus", &Properties::ContentStatus},
    {"language", &Properties::Language},
    {"version", &Properties::Version},
}};

constexpr std::array<TextProperty, 3> kAppTexts{{
    {"Company", &Properties::Company},
    {"Manager", &Properties::Manager},
    {"Application", &Properties::Application},
}};

struct CountProperty {
    std::string_view element;
    std::int64_t Properties::*field;
};

constexpr std::array<CountProperty, 7> kAppCounts{{
    {"Pages", &Properties::Pages},
    {"Words", &Properties::Words},
    {"Characters", &Properties::Characters},
    {"Lines", &Properties::Lines},
    {"Paragraphs", &Properties::Paragraphs},
    {"TotalTime", &Properties::TotalTime},
    {"CharactersWithSpaces", &Properties::CharactersWithSpaces},
}};

bool readAppProperty(pugi::xml_node el, Properties& props) {
    std::string_view name = xml::localName(el);
    for (const TextProperty& t : kAppTexts) {
        if (t.element == name) {
            props.*t.field = readElementText(el);
            return true;
        }
    }
    for (const CountProperty& c : kAppCounts) {
        if (c.element == name) {
            // Counts are read strictly: surrounding blanks make the text no number.
            if (auto v = xml::parseInt(readElementText(el))) props.*c.field = *v;
            return true;
        }
    }
    if (name == "HeadingPairs") {
        props.HeadingPairs = parseHeadingPairs(el);
        return true;
    }
    if (name == "TitlesOfParts") {
        props.TitlesOfParts = parseVectorStrings(el);
        return true;
    }
    return false;
}

}  // namespace

void parseCoreProps(const zip::Entry& part, Properties& props) {
    xml::Part x(part);
    scanElements(x.document(), [&](pugi::xml_node el) {
        std::string_view name = xml::localName(el);
        for (const TextProperty& t : kCoreTexts) {
            if (t.element == name) {
                props.*t.field = readElementText(el);
                return true;
            }
        }
        return false;
    });
    x.throwIfError();
}

void parseAppPart(const zip::Entry& part, Document& doc) {
    xml::Part x(part);
    // Only the first revision element counts, and a part that breaks off is no failure for
    // it: whatever precedes the break has been seen.
    auto readRevision = [&] {
        bool found = false;
        scanElements(x.document(), [&](pugi::xml_node el) {
            if (found) return true;
            if (!xml::is(el, "Revision") && !xml::is(el, "DocumentRevision")) return false;
            std::string text = readElementText(el);
            if (!text.empty()) doc.Revision = std::move(text);
            found = true;
            return true;
        });
    };
    try {
        scanElements(x.document(),
                     [&](pugi::xml_node el) { return readAppProperty(el, doc.Properties); });
    } catch (const Error&) {
        readRevision();
        throw;
    }
    readRevision();
    x.throwIfError();
}

std::vector<HeadingPair> parseHeadingPairs(pugi::xml_node headingPairs) {
    std::vector<HeadingPair> pairs;
    std::string pending;
    bool fresh = false;
    scanElements(headingPairs, [&](pugi::xml_node el) {
        std::string_view name = xml::localName(el);
        if (name == "lpstr") {
            pending = readElementText(el);
            fresh = true;
            return true;
        }
        if (name == "i4" || name == "i8" || name == "int") {
            std::string text = readElementText(el);
            if (auto n = xml::parseInt(text::trimSpace(text)); n && fresh) {
                pairs.push_back({pending, *n});
                fresh = false;
            }
            return true;
        }
        return false;  // vector and variant wrappers are looked into
    });
    return pairs;
}

std::vector<std::string> parseVectorStrings(pugi::xml_node titlesOfParts) {
    std::vector<std::string> out;
    scanElements(titlesOfParts, [&](pugi::xml_node el) {
        if (!xml::is(el, "lpstr")) return false;
        out.push_back(readElementText(el));
        return true;
    });
    return out;
}

}  // namespace tessaro::docx
