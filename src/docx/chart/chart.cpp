// Finding chart parts (the relationship type of extended charts, the side parts of classic
// ones) and what a chart read from them costs the model.
#include "docx/chart/chart.h"

namespace tessaro::docx {

using namespace tessaro::model;

std::uint64_t chartModelBytes(const ChartData& chart) {
    std::uint64_t n = sizeof(ChartData) + chart.Title.size();
    for (const ChartSeries& s : chart.Series)
        n += sizeof(ChartSeries) + s.Name.size() + s.Values.size() * sizeof(double);
    for (const std::string& c : chart.Categories) n += sizeof(std::string) + c.size();
    return n;
}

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

}  // namespace tessaro::docx
