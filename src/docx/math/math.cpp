#include "docx/math/math.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "docx/math/math_fold.h"
#include "docx/package/read_notes.h"
#include "model/math_text.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

MathNodeRef decodeAt(pugi::xml_node el, int depth, correctionNotes* notes);

// Attaches the decoded child `c` of the element `childName` to the members of `p`.
void place(MathNode& p, std::string_view childName, MathNodeRef c) {
    const std::string& in = p.Kind;
    if (childName == "e") {
        if (in == "mr") {
            if (p.Rows.empty()) p.Rows.emplace_back();
            p.Rows.front().push_back(std::move(c));
        } else if (in == "d" || in == "eqArr") {
            p.Children.push_back(std::move(c));
        } else {
            p.Base = std::move(c);
        }
    } else if (childName == "mr") {
        p.Rows.push_back(c->Rows.empty() ? std::vector<MathNodeRef>{} : std::move(c->Rows.front()));
    } else if (childName == "num") {
        p.Num = std::move(c);
    } else if (childName == "den") {
        p.Den = std::move(c);
    } else if (childName == "sub") {
        p.Sub = std::move(c);
    } else if (childName == "sup") {
        p.Sup = std::move(c);
    } else if (childName == "deg") {
        p.Deg = std::move(c);
    } else if (childName == "fName") {
        p.Arg = std::move(c);
    } else if (childName == "lim" && (in == "limLow" || in == "naryLimLow")) {
        p.LimLo = std::move(c);
    } else if (childName == "lim" && (in == "limUpp" || in == "naryLimUpp")) {
        p.LimUp = std::move(c);
    } else {
        p.Children.push_back(std::move(c));
    }
}

// The elements that stand for one part of a construct (see place); each lays out a sequence,
// its own text included.
bool isMember(std::string_view kind) {
    return kind == "e" || kind == "num" || kind == "den" || kind == "sub" || kind == "sup" ||
           kind == "deg" || kind == "fName" || kind == "lim" || kind == "mr";
}

// True for a node that holds its own text and nothing else.
bool onlyText(const MathNode& n) {
    return !n.Text.empty() && n.Children.empty() && n.Rows.empty() && !n.Arg && !n.Num &&
           !n.Den && !n.Deg && !n.Base && !n.LimLo && !n.LimUp && !n.Sub && !n.Sup;
}

MathNodeRef decodeAt(pugi::xml_node el, int depth, correctionNotes* notes) {
    auto node = std::make_shared<MathNode>();
    if (depth > limits::kMaxEquationNesting) {
        // Too deep to follow: the content is kept as its text.
        node->Kind = "t";
        node->Text = xml::subtreeText(el);
        return node;
    }
    node->Kind = xml::localName(el);
    MathColumnSpec columns;
    for (pugi::xml_node c : el.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            node->Text += c.value();
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        if (isMathLeafProperty(name)) {
            applyMathLeaf(c, *node, columns);
        } else if (isMathPropertyContainer(name)) {
            MathNodeRef props = decodeAt(c, depth + 1, notes);
            foldMathProperties(name, *props, *node);
        } else {
            place(*node, name, decodeAt(c, depth + 1, notes));
        }
    }
    if (node->Kind == "mcPr") {
        if (columns.count > static_cast<std::int64_t>(limits::kMaxMatrixColumnJustifications))
            noteCorrection(notes,
                           fmt::format("matrix column count above {} taken as that count",
                                       limits::kMaxMatrixColumnJustifications));
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
            columns.count, static_cast<std::int64_t>(limits::kMaxMatrixColumnJustifications)));
        node->MatrixColJc.assign(n, columns.jc);
    }
    // Character data stands directly in a construct (a fraction, a delimiter, a radical ...)
    // only where the XML reader cut the elements nested below it past its depth limit and left
    // their text in their place: the construct, which lays out members and not text, is read
    // as that text.
    if (onlyText(*node) && !isMember(node->Kind) && node->Kind != "r") node->Kind = "t";
    return node;
}

}  // namespace

MathNodeRef decodeMathNode(pugi::xml_node el, correctionNotes* notes) {
    return decodeAt(el, 0, notes);
}

MathResult ExtractMathTree(pugi::xml_node el, correctionNotes* notes) {
    MathResult out;
    out.Tree = decodeMathNode(el, notes);
    out.Linear = model::render(out.Tree.get());
    return out;
}

}  // namespace tessaro::docx
