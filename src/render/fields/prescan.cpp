// Document pre-scans: nothing is collected yet, so no field needs the forward-reference pass.
#include "render/fields/prescan.h"

namespace tessaro::render {

TextMap buildDocProperties(const model::Document&) { return {}; }
std::vector<tocEntry> collectHeadings(const model::Document&) { return {}; }
std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const model::Document&) {
    return {};
}
std::vector<tocEntry> collectTCEntries(const model::Document&) { return {}; }
std::vector<std::string> collectXEEntries(const model::Document&) { return {}; }
std::vector<taEntry> collectTAEntries(const model::Document&) { return {}; }
bool needsForwardPageRefPass(const model::Document&) { return false; }

}  // namespace tessaro::render
