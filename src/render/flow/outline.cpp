// Headings become entries of the PDF outline as they are drawn.
#include "render/text/called_above.h"

#include <algorithm>
#include <memory>

#include "platform/base/strings.h"

namespace tessaro::render {

void appendOutline(renderer& r, const std::string& title, int level) {
    if (title.empty() || r.pdf.currentPage() == 0) return;
    level = std::clamp(level, 1, 9);

    auto node = std::make_unique<outlineNode>();
    node->title = title;
    node->page = r.pdf.currentPage();
    // Measured on the page the entry opens: sections may differ in page size and orientation.
    node->height = r.pdf.pageHeight() - r.page.cursorY + 20;

    auto& stack = r.outline.outlineStack;
    const std::size_t depth = std::min(static_cast<std::size_t>(level), stack.size() + 1);
    if (stack.size() >= depth) stack.resize(depth - 1);
    outlineNode* added = node.get();
    if (depth == 1) {
        r.outline.outlineRoots.push_back(std::move(node));
    } else {
        stack.back()->children.push_back(std::move(node));
    }
    stack.push_back(added);
}

}  // namespace tessaro::render
