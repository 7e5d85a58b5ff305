// The colour-style and style parts beside a classic chart part.
#include "docx/chart/chart.h"

#include <array>
#include <utility>

#include "docx/chart/chart_elements.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The sections of a chart style part whose default run properties give a size we keep.
enum class styleSection { None, Title, CatAxis, ValAxis, AxisTitle, DataLabel };

constexpr std::array<std::pair<std::string_view, styleSection>, 7> kSections{{
    {"title", styleSection::Title},
    {"catAxis", styleSection::CatAxis},
    {"categoryAxis", styleSection::CatAxis},
    {"valAxis", styleSection::ValAxis},
    {"valueAxis", styleSection::ValAxis},
    {"axisTitle", styleSection::AxisTitle},
    {"dataLabel", styleSection::DataLabel},
}};

std::optional<styleSection> sectionOf(std::string_view name) {
    for (const auto& [element, section] : kSections)
        if (element == name) return section;
    return std::nullopt;
}

double* sizeOf(ChartStyleSummary& s, styleSection section) {
    switch (section) {
    case styleSection::Title: return &s.TitleFontSizePt;
    case styleSection::CatAxis: return &s.CatAxisFontSizePt;
    case styleSection::ValAxis: return &s.ValAxisFontSizePt;
    case styleSection::AxisTitle: return &s.AxisTitleFontSizePt;
    case styleSection::DataLabel: return &s.DataLabelFontSizePt;
    case styleSection::None: break;
    }
    return nullptr;
}

// A part's bytes, or nothing when the entry cannot be read. Loses nothing of the chart's
// content: without its colour or style part a chart is drawn in its default colours and sizes.
std::optional<std::string> readQuietly(const zip::Entry& part) {
    try {
        return part.read(limits::kMaxXmlPartBytes);
    } catch (const Error&) {
        return std::nullopt;  // loses nothing of the chart's content (see above)
    }
}

}  // namespace

ChartColorStyle extractChartColorStyle(const zip::Entry& entry,
                                       const std::map<std::string, std::string>& themeColors,
                                       const std::map<std::string, std::string>&) {
    ChartColorStyle out;
    std::optional<std::string> bytes = readQuietly(entry);
    if (!bytes) return out;
    // A malformed part gives the colours parsed before the fault.
    const xml::Part part(std::move(*bytes));
    scanElements(part.document(), [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        const std::string_view val = xml::attrValue(el, "val");
        if (name == "colorStyle") {
            if (const std::string_view meth = xml::attrValue(el, "meth"); !meth.empty())
                out.Method = meth;
            return false;
        }
        if (name == "srgbClr") {
            // Colour modifiers below are not applied: the colour counts as written.
            if (!val.empty()) out.Palette.push_back(upper(val));
            return true;
        }
        if (name == "schemeClr") {
            if (val.empty()) return true;
            auto it = themeColors.find(std::string(val));
            if (it != themeColors.end() && !it->second.empty())
                out.Palette.push_back(upper(it->second));
            else
                out.Palette.push_back("scheme:" + std::string(val));
            return true;
        }
        return false;
    });
    return out;
}

ChartStyleSummary extractChartStyleSummary(const zip::Entry& entry) {
    ChartStyleSummary out;
    std::optional<std::string> bytes = readQuietly(entry);
    if (!bytes) return out;
    const xml::Part part(std::move(*bytes));
    // The current section is set by a section's start and cleared by any section's end, so a
    // defRPr counts for the section element last opened and not yet closed by another.
    struct Sizes {
        ChartStyleSummary& out;
        styleSection current = styleSection::None;
        void start(pugi::xml_node n) {
            const std::string_view name = xml::localName(n);
            if (auto s = sectionOf(name)) {
                current = *s;
            } else if (name == "defRPr" && current != styleSection::None) {
                const auto sz = xml::intAttr(n, "sz");
                if (sz) *sizeOf(out, current) = static_cast<double>(*sz) / 100;
            }
        }
        void end(pugi::xml_node n) {
            if (sectionOf(xml::localName(n))) current = styleSection::None;
        }
        void text(std::string_view) {}
    } sizes{out};
    xml::walk(part.document(), sizes);
    return out;
}

}  // namespace tessaro::docx
