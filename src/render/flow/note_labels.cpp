// Note numbering: references walked section by section, numbers formatted per section.
#include "render/flow/note_labels.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "model/paragraph_walk.h"
#include "render/text/number_format.h"

namespace tessaro::render {

namespace {

// A note id read as an integer; 0 when it is not one.
std::int64_t idValue(const std::string& id) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
    return ec == std::errc() && end == id.data() + id.size() ? v : 0;
}

}  // namespace

std::vector<std::string> collectNoteRefs(const model::Blocks& blocks, bool endnotes) {
    std::vector<std::string> out;
    model::forEachParagraph(blocks, [&](const model::Paragraph& p) {
        for (const model::Run& run : p.Runs) {
            if (!run.extra().FootnoteID.empty() && run.extra().IsEndnote == endnotes) {
                out.push_back(run.extra().FootnoteID);
            }
        }
    });
    return out;
}

std::string formatNoteNumber(std::int64_t n, const std::string& format) {
    if (n < 1 || n > std::numeric_limits<int>::max()) return std::to_string(n);
    if (format == "lowerRoman" || format == "upperRoman" || format == "lowerLetter" ||
        format == "upperLetter" || format == "chicago") {
        return formatNumber(static_cast<int>(n), format);
    }
    return std::to_string(n);
}

std::map<std::string, std::string> buildNoteLabels(const model::Document& doc, bool endnotes) {
    const auto& notes = endnotes ? doc.Endnotes : doc.Footnotes;
    std::map<std::string, std::string> labels;
    if (notes.empty()) return labels;

    struct secRefs {
        std::size_t secIdx = 0;
        std::vector<std::string> ids;
    };
    std::vector<secRefs> refs;
    if (doc.Sections.empty()) {
        refs.push_back({0, collectNoteRefs(doc.Body, endnotes)});
    } else {
        for (std::size_t i = 0; i < doc.Sections.size(); ++i) {
            refs.push_back({i, collectNoteRefs(doc.Sections[i].Blocks, endnotes)});
        }
    }

    std::int64_t j = 0;
    for (const secRefs& sec : refs) {
        std::string format = "decimal";
        std::int64_t start = 1;
        model::NoteRestart restart = model::NoteRestart::Continuous;
        if (sec.secIdx < doc.Sections.size()) {
            const auto& config = endnotes ? doc.Sections[sec.secIdx].EndnotePr
                                          : doc.Sections[sec.secIdx].FootnotePr;
            if (config) {
                if (!config->NumFmt.empty()) format = config->NumFmt;
                if (config->NumStart > 0) start = config->NumStart;
                if (config->Restart != model::NoteRestart::NotGiven) restart = config->Restart;
            }
        }
        // Labels are fixed before there are pages, so a restart on each page restarts at each
        // section.
        if (restart == model::NoteRestart::EachSect || restart == model::NoteRestart::EachPage ||
            j == 0)
            j = start - 1;
        for (const std::string& id : sec.ids) labels[id] = formatNoteNumber(++j, format);
    }

    // Notes referenced only where the walk does not look (headers, text boxes, other notes),
    // or not at all, follow in decimal by their ids' values (ties by the ids' bytes, so the
    // order is reproducible).
    std::vector<std::pair<std::int64_t, const std::string*>> rest;
    for (const auto& [id, blocks] : notes) {
        if (!labels.contains(id)) rest.emplace_back(idValue(id), &id);
    }
    std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    for (const auto& entry : rest) labels[*entry.second] = formatNoteNumber(++j, "decimal");
    return labels;
}

}  // namespace tessaro::render
