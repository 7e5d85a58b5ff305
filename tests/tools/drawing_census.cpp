// drawing_census: counts the w:drawing elements of .docx packages by what the reader makes of
// them, so a change to the drawing reader can be checked against a corpus.
//
//   drawing_census FILE.docx...
//
// Every w:drawing of the main document, headers, footers and notes is read with
// findDrawingInfo against the parsed package (its theme and pictures) and counted once under
// each kind that applies: picture (a picture id), group (a group of more than one shape),
// shape (preset or custom geometry, no picture), text box (text-box content), chart, diagram,
// and other (none of these). Prints one line of counts per kind, then the packages read and
// those that failed to open.
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "docx/docx.h"
#include "docx/drawing/drawing.h"
#include "platform/base/source.h"
#include "platform/xml/xml.h"
#include "platform/zip/zip.h"

namespace {

using namespace tessaro;

bool storyPart(std::string_view name) {
    if (!name.starts_with("word/") || !name.ends_with(".xml")) return false;
    name.remove_prefix(5);
    if (name.find('/') != std::string_view::npos) return false;
    return name == "document.xml" || name.starts_with("header") || name.starts_with("footer") ||
           name == "footnotes.xml" || name == "endnotes.xml";
}

void collectDrawings(pugi::xml_node n, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (xml::is(c, "drawing")) out.push_back(c);
        collectDrawings(c, out);
    }
}

void countPackage(const std::string& path, std::map<std::string, long>& counts) {
    auto doc = docx::OpenWithPassword(path, "");
    FileSource src(path);
    zip::Archive archive(src, src.size());
    for (const auto& [name, entry] : archive.entries()) {
        if (!storyPart(name)) continue;
        xml::Part part(entry.read());
        std::vector<pugi::xml_node> drawings;
        collectDrawings(part.root(), drawings);
        for (pugi::xml_node d : drawings) {
            docx::drawingInfo info = docx::findDrawingInfo(d, *doc);
            ++counts["drawings"];
            bool any = false;
            auto count = [&](bool yes, const char* kind) {
                if (!yes) return;
                ++counts[kind];
                any = true;
            };
            bool group = info.isGroup && info.groupShapeCount > 1;
            count(!info.imageID.empty(), "picture");
            count(group, "group");
            count(info.imageID.empty() && !group &&
                      (!info.presetGeometry.empty() || !info.customPath.empty()),
                  "shape");
            count(!info.textBoxText.empty() || !info.textBoxBlocks.empty(), "text box");
            count(!info.chartID.empty(), "chart");
            count(!info.diagramID.empty(), "diagram");
            if (!any) ++counts["other"];
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: drawing_census FILE.docx...\n", stderr);
        return 2;
    }
    std::map<std::string, long> counts;
    int read = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            countPackage(argv[i], counts);
            ++read;
        } catch (const std::exception&) {
            ++failed;
        }
    }
    for (const char* kind : {"drawings", "picture", "shape", "group", "text box", "chart",
                             "diagram", "other"})
        std::printf("%-9s %ld\n", kind, counts[kind]);
    std::printf("packages %d read, %d failed\n", read, failed);
    return 0;
}
