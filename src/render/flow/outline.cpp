// Headings become entries of the PDF outline as they are drawn.
#include "render/flow/outline.h"

#include <algorithm>
#include <memory>

#include "platform/base/strings.h"

namespace tessaro::render {

namespace {

// The style id without spaces, in lower case.
std::string normalised(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    for (const char c : id) {
        if (c != ' ') out += text::asciiLower(c);
    }
    return out;
}

// "heading" followed by one digit 1..9 gives that digit; 0 otherwise.
int headingDigit(std::string_view id) {
    constexpr std::string_view kHeading = "heading";
    if (id.size() != kHeading.size() + 1 || !id.starts_with(kHeading)) return 0;
    const char d = id.back();
    return d >= '1' && d <= '9' ? d - '0' : 0;
}

}  // namespace

bool isHeadingStyle(std::string_view styleId) {
    const std::string id = normalised(styleId);
    return id == "title" || id == "heading" || headingDigit(id) != 0;
}

std::string headingTitle(const model::Paragraph& p) {
    if (!isHeadingStyle(p.StyleID)) return {};
    std::string text;
    for (const model::Run& run : p.Runs) {
        if (run.Props.Vanish || !run.extra().Bookmark.empty() || run.FieldBegin || run.FieldSep ||
            run.FieldEnd || !run.extra().InstrText.empty()) {
            continue;
        }
        text += run.Text;
    }
    return std::string(text::trimSpace(text));
}

int outlineLevelFromStyle(std::string_view styleId) {
    const int digit = headingDigit(normalised(styleId));
    return digit != 0 ? digit : 1;
}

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
