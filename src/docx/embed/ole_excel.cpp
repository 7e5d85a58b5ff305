// Embedded workbooks: the cell texts of one worksheet, read from the SpreadsheetML package
// stored as a part of the document package.
#include "docx/embed/ole_excel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "docx/package/partial_xml.h"
#include "docx/package/read_notes.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

enum class visit { Skip, Enter, Stop };

// Visits the elements below `top` in document order, without recursion. `enter(el)` decides
// whether el's children are visited (or the walk stops); `leave(el)` runs after the children
// of an element that was entered. Returns false when the walk was stopped.
template <class Enter, class Leave>
bool visitElements(pugi::xml_node top, Enter&& enter, Leave&& leave) {
    pugi::xml_node cur = top.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element) {
            visit v = enter(cur);
            if (v == visit::Stop) return false;
            if (v == visit::Enter) {
                if (cur.first_child()) {
                    cur = cur.first_child();
                    continue;
                }
                leave(cur);
            }
        }
        while (cur != top && !cur.next_sibling()) {
            cur = cur.parent();
            if (cur != top) leave(cur);
        }
        if (cur == top) break;
        cur = cur.next_sibling();
    }
    return true;
}

// All character data inside `el`, at any depth, in document order.
std::string allText(pugi::xml_node el) {
    struct collector {
        std::string out;
        void start(pugi::xml_node) {}
        void end(pugi::xml_node) {}
        void text(std::string_view t) { out.append(t); }
    } c;
    xml::walk(el, c);
    return std::move(c.out);
}

// The value of a cell: the whole text of its last "v" or "t" element, at any depth.
std::string cellValue(pugi::xml_node c) {
    std::string value;
    visitElements(
        c,
        [&](pugi::xml_node el) {
            std::string_view name = xml::localName(el);
            if (name != "v" && name != "t") return visit::Enter;
            value = allText(el);
            return visit::Skip;
        },
        [](pugi::xml_node) {});
    return value;
}

// The column of a cell reference ("B7" -> 1): its leading letters A-Z in base 26 (A = 1),
// minus 1. The count saturates far beyond any column limit instead of overflowing. Nothing
// when the reference does not start with such a letter.
std::optional<std::size_t> referenceColumn(std::string_view ref) {
    constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max() / 32;
    std::size_t n = 0;
    std::size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i)
        n = std::min(kSaturated, n * 26 + static_cast<std::size_t>(ref[i] - 'A' + 1));
    if (i == 0) return std::nullopt;
    return n - 1;
}

// The number of a row element: its decimal "r", saturating far beyond any row limit instead
// of overflowing; 0 when absent or not a number.
std::int64_t rowNumber(std::string_view r) {
    if (auto n = xml::parseInt(r)) return *n;
    if (r.starts_with('+')) r.remove_prefix(1);
    if (!r.empty() && std::all_of(r.begin(), r.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::numeric_limits<std::int64_t>::max();
    return 0;
}

std::string typedValue(std::string value, std::string_view type,
                       const std::vector<std::string>& shared) {
    if (type == "s") {
        if (auto index = xml::parseInt(value);
            index && *index >= 0 && static_cast<std::uint64_t>(*index) < shared.size())
            return shared[static_cast<std::size_t>(*index)];
        return value;
    }
    if (type == "b") return value == "1" ? "TRUE" : "FALSE";
    return value;
}

}  // namespace

std::vector<std::string> parseSharedStrings(const zip::Entry& part) {
    xml::Part xmlPart(part);
    std::vector<std::string> out;
    bool whole = visitElements(
        xmlPart.document(),
        [&](pugi::xml_node el) {
            if (xml::localName(el) != "si") return visit::Enter;
            if (cutShort(xmlPart, el)) return visit::Stop;  // the item being read is dropped
            out.push_back(allText(el));
            return visit::Skip;
        },
        [](pugi::xml_node) {});
    if (whole) xmlPart.throwIfError();
    return out;
}

std::vector<std::vector<std::string>> parseExcelSheet(const zip::Entry& part,
                                                      const std::vector<std::string>& shared,
                                                      std::size_t rowLimit,
                                                      std::size_t colLimit) {
    xml::Part xmlPart(part);
    std::vector<std::vector<std::string>> grid;
    std::vector<std::string> row;
    bool inSheetData = false;
    std::size_t nextColumn = 0;
    std::size_t textBytes = 0;

    auto startRow = [&](pugi::xml_node el) {
        std::int64_t number = rowNumber(xml::attrValue(el, "r"));
        while (number > 0 && static_cast<std::int64_t>(grid.size()) < number - 1 &&
               grid.size() < rowLimit)
            grid.emplace_back();
        row.clear();
        nextColumn = 0;
    };
    // False when reading ends here.
    auto readCell = [&](pugi::xml_node c) {
        if (cutShort(xmlPart, c)) return false;
        std::size_t column = referenceColumn(xml::attrValue(c, "r")).value_or(nextColumn);
        // A cell that is dropped (beyond the columns, or in a row past the limit) is not
        // read, so no shared string is copied for it.
        if (column >= colLimit || grid.size() >= rowLimit) return true;
        std::string value = typedValue(cellValue(c), xml::attrValue(c, "t"), shared);
        textBytes += value.size();
        if (textBytes > limits::kMaxEmbeddedGridBytes) return false;
        if (row.size() < column + 1) row.resize(column + 1);
        row[column] = std::move(value);
        nextColumn = column + 1;
        return true;
    };

    bool whole = visitElements(
        xmlPart.document(),
        [&](pugi::xml_node el) {
            std::string_view name = xml::localName(el);
            if (name == "sheetData") {
                inSheetData = true;
            } else if (name == "row" && inSheetData) {
                startRow(el);
            } else if (name == "c" && inSheetData) {
                return readCell(el) ? visit::Skip : visit::Stop;
            }
            return visit::Enter;
        },
        [&](pugi::xml_node el) {
            std::string_view name = xml::localName(el);
            if (name == "sheetData") {
                inSheetData = false;
            } else if (name == "row") {
                if (grid.size() < rowLimit) grid.push_back(std::move(row));
                row.clear();
            }
        });
    if (whole) xmlPart.throwIfError();
    return grid;
}

ExcelEmbed extractExcelEmbed(const zip::Entry& part, correctionNotes* notes) {
    const std::string bytes = part.read();
    MemorySource source(bytes.data(), bytes.size());
    auto inner = withPrefix("oleexcel: open inner zip", [&] {
        return std::make_unique<zip::Archive>(source, bytes.size(), part.archive().limits(),
                                              part.archive().budget());
    });
    std::vector<std::string> shared;
    if (const zip::Entry* strings = inner->find("xl/sharedStrings.xml")) {
        try {
            shared = parseSharedStrings(*strings);
        } catch (const Error& e) {
            // Cells of shared strings then show their index numbers.
            noteDrop(notes, "shared strings of embedded workbook " + part.name(), e.what());
            shared.clear();
        }
    }
    const zip::Entry* sheet = inner->find("xl/worksheets/sheet1.xml");
    if (!sheet) {
        for (const zip::Entry* e : inner->withPrefix("xl/worksheets/")) {
            if (e->name().ends_with(".xml")) {
                sheet = e;
                break;
            }
        }
    }
    ExcelEmbed out;
    if (sheet) out.Cells = parseExcelSheet(*sheet, shared, kExcelEmbedRows, kExcelEmbedColumns);
    return out;
}

std::string flattenExcelGrid(const std::string&, const std::vector<std::vector<std::string>>& cells) {
    auto lastNonEmpty = [](const std::vector<std::string>& r) {
        std::size_t n = r.size();
        while (n > 0 && r[n - 1].empty()) --n;
        return n;
    };
    std::size_t rows = cells.size();
    while (rows > 0 && lastNonEmpty(cells[rows - 1]) == 0) --rows;
    std::string out;
    for (std::size_t r = 0; r < rows; ++r) {
        if (r > 0) out += '\n';
        std::size_t n = lastNonEmpty(cells[r]);
        for (std::size_t c = 0; c < n; ++c) {
            if (c > 0) out += '\t';
            out += cells[r][c];
        }
    }
    return out;
}

}  // namespace tessaro::docx
