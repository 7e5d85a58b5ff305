#include "docx/chart/chart.h"

namespace tessaro::docx {

// Likewise for the newer chart kinds.
void extractChartExStruct(const zip::Entry&, ChartData&) {}

bool isChartExRel(std::string_view type) {
    return type.ends_with("/chartEx") || type.find("chartex") != std::string_view::npos;
}

const zip::Entry* chartSibling(const partIndex& parts, std::string_view chartName,
                               std::string_view kind) {
    std::string name(chartName);
    if (!name.starts_with("word/")) name = "word/" + name;
    std::size_t slash = name.rfind('/');
    std::string_view file = std::string_view(name).substr(slash + 1);
    if (file.ends_with(".xml")) file.remove_suffix(4);
    if (!file.starts_with("chart")) return nullptr;
    std::string sibling =
        name.substr(0, slash + 1) + std::string(kind) + std::string(file.substr(5)) + ".xml";
    return parts.find(sibling);
}

// Colour-style parts give no palette until the chart reader is written.
ChartColorStyle extractChartColorStyle(const zip::Entry&, const std::map<std::string, std::string>&,
                                       const std::map<std::string, std::string>&) {
    return {};
}

// Style parts give no font sizes until the chart reader is written.
ChartStyleSummary extractChartStyleSummary(const zip::Entry&) { return {}; }

}  // namespace tessaro::docx
