// Content controls where blocks stand (decodeBlockSdt) and where rows stand
// (decodeSdtRowsInTable).
//
// A block control is resolved, in this order, to nothing (a false OpenDoPE condition), one
// paragraph of synthetic text (date, checkbox, list without a chosen item in its content,
// picture default, glossary placeholder),
// one paragraph of its bound value or bound picture, several copies of its content (a
// repeating section bound to custom XML, or an OpenDoPE repeat), or its content decoded in
// place. A row control only repeats or shows its rows.
//
// Copies decode the same w:sdtContent element again; a copy's failure is dropped with the
// copy's remaining content. Every copy draws on the document's budget of repeated blocks
// (customXMLStore), so nested repeats cannot multiply without bound.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "docx/binding/custom_xml.h"
#include "docx/binding/opendope.h"
#include "docx/package/read_notes.h"
#include "docx/story/blocks.h"
#include "docx/story/decoders.h"
#include "docx/story/sdt_props.h"
#include "docx/story/tables.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// A paragraph of one run that carries nothing but `run` in the document defaults: the
// paragraph takes no formatting from the control or the content it replaces.
std::shared_ptr<Block> standInParagraph(Run run, const Document& doc) {
    run.Props = doc.Defaults;
    Paragraph p;
    p.Runs.push_back(std::move(run));
    return std::make_shared<Block>(std::move(p));
}

// The blocks of a w:sdtContent, appended to `out` as they are decoded, so on an Error those
// before it stay in `out`. Elements the block dispatch does not handle are skipped whole.
void decodeContent(pugi::xml_node content, parseDocContext& ctx, Blocks& out) {
    decodeBlocks(content, ctx, blockWalk{}, out);
}

// Pushes one OpenDoPE repeat frame for the life of a copy.
class FrameScope {
public:
    FrameScope(parseDocContext& ctx, const std::string& xpath, std::int64_t index) : ctx_(ctx) {
        ctx_.repeatFrames.push_back({xpath, static_cast<int>(index)});
    }
    ~FrameScope() { ctx_.repeatFrames.pop_back(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    parseDocContext& ctx_;
};

// What one copy of `content` costs the repeat budget: its elements, at least one, and one more
// for each limits::kRepeatTextBytesPerElement bytes of its text, which the layout turns into
// words as costly as elements.
std::int64_t copyCost(pugi::xml_node content) {
    std::int64_t n = 1;
    std::uint64_t textBytes = 0;
    for (pugi::xml_node d = content.first_child(); d;) {
        if (d.type() == pugi::node_element) ++n;
        if (d.type() == pugi::node_pcdata || d.type() == pugi::node_cdata)
            textBytes += std::char_traits<char>::length(d.value());
        if (d.first_child()) {
            d = d.first_child();
            continue;
        }
        while (d && d != content && !d.next_sibling()) d = d.parent();
        if (!d || d == content) break;
        d = d.next_sibling();
    }
    return n + static_cast<std::int64_t>(textBytes / limits::kRepeatTextBytesPerElement);
}

// The XPath an OpenDoPE repeat id maps to (empty when none).
std::string repeatXPath(const Document& doc, const std::string& id) {
    auto it = doc.OpenDoPEXPaths.find(id);
    return it == doc.OpenDoPEXPaths.end() ? std::string() : it->second;
}

// `count` copies of a block control's content, appended to `out`. With a non-empty
// `frameXPath` each copy sees its own repeat frame. A copy that fails keeps the blocks it
// decoded before the failure; copies past the document's repeat budget are not made.
void blockCopies(pugi::xml_node content, parseDocContext& ctx, std::int64_t count,
                 const std::string* frameXPath, Blocks& out) {
    auto store = customXMLStoreOf(ctx);
    const std::int64_t cost = copyCost(content);
    for (std::int64_t i = 1; i <= count; ++i) {
        if (!store->takeRepeatElements(cost)) {
            noteCorrection(notesOf(ctx.session),
                           "repeated content past the repeat budget not copied");
            return;
        }
        Blocks copy;
        try {
            if (frameXPath) {
                FrameScope frame(ctx, *frameXPath, i);
                decodeContent(content, ctx, copy);
            } else {
                decodeContent(content, ctx, copy);
            }
        } catch (const Error& e) {
            // A failing copy keeps what it decoded.
            noteDrop(notesOf(ctx.session), fmt::format("the rest of repeated content copy {}", i),
                     e.what());
        }
        out.insert(out.end(), std::make_move_iterator(copy.begin()),
                   std::make_move_iterator(copy.end()));
    }
}

// Handles one w:sdtContent of a block control with properties `p` and bound value `bound`.
void blockContent(pugi::xml_node content, const sdtProps& p,
                  const std::optional<std::string>& bound, parseDocContext& ctx, Blocks& out) {
    const Document& doc = *ctx.doc;
    if (!p.conditionID.empty() && !resolveOpenDoPECondition(doc, *customXMLStoreOf(ctx), p.conditionID))
        return;
    if (auto text = sdtSyntheticTextWithGlossary(doc.Glossary, p, content)) {
        Run r;
        r.Text = std::move(*text);
        out.push_back(standInParagraph(std::move(r), doc));
        return;
    }
    if (bound && p.controlType != "picture") {
        Run r;
        r.Text = *bound;
        out.push_back(standInParagraph(std::move(r), doc));
        return;
    }
    if (bound) {
        if (std::string id = lookupImageByRefOrName(doc, *bound); !id.empty()) {
            Run r;
            r.editExtra().ImageID = std::move(id);
            out.push_back(standInParagraph(std::move(r), doc));
            return;
        }
    }
    if (p.repeatID.empty()) {
        if (p.repeatingSection && !p.bindingXPath.empty()) {
            auto store = customXMLStoreOf(ctx);
            std::int64_t n = countXPathMatches(store->queryParts(), p.bindingXPath);
            if (n > 1) {
                blockCopies(content, ctx, n, nullptr, out);
                return;
            }
        }
        Blocks in;
        decodeContent(content, ctx, in);  // an Error here drops the whole control
        out.insert(out.end(), in.begin(), in.end());
        return;
    }
    std::int64_t count =
        resolveOpenDoPERepeatCountInContext(doc, *customXMLStoreOf(ctx), p.repeatID, ctx.repeatFrames);
    if (count <= 0) return;
    std::string xpath = repeatXPath(doc, p.repeatID);
    blockCopies(content, ctx, count, &xpath, out);
}

// The rows of a row-level control, with the control's properties shared by the w:sdtContent
// elements it enters.
class RowControl {
public:
    explicit RowControl(parseDocContext& ctx) : ctx_(ctx) {}

    void children(pugi::xml_node parent) {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            std::string_view name = xml::localName(c);
            if (name == "tr") {
                rows_.push_back(decodeRow(c, ctx_));
            } else if (name == "sdt") {
                std::vector<TableRow> inner = decodeSdtRowsInTable(c, ctx_);
                std::move(inner.begin(), inner.end(), std::back_inserter(rows_));
            } else if (name == "sdtPr") {
                props_ = scanSdtProps(c);
            } else if (name == "sdtContent") {
                content(c);
            }
        }
    }

    std::vector<TableRow> take() { return std::move(rows_); }

private:
    void content(pugi::xml_node c) {
        const Document& doc = *ctx_.doc;
        if (props_.repeatID.empty()) {
            if (props_.repeatingSection && !props_.bindingXPath.empty()) {
                auto store = customXMLStoreOf(ctx_);
                std::int64_t n = countXPathMatches(store->queryParts(), props_.bindingXPath);
                if (n > 1) {
                    copies(c, n, nullptr);
                    return;
                }
            }
            children(c);
            return;
        }
        std::int64_t count =
            resolveOpenDoPERepeatCountInContext(doc, *customXMLStoreOf(ctx_), props_.repeatID,
                                                ctx_.repeatFrames);
        if (count <= 0) return;
        std::string xpath = repeatXPath(doc, props_.repeatID);
        copies(c, count, &xpath);
    }

    // A copy's rows count only when the copy decodes whole and fits the repeat budget.
    void copies(pugi::xml_node c, std::int64_t count, const std::string* frameXPath) {
        auto store = customXMLStoreOf(ctx_);
        const std::int64_t cost = copyCost(c);
        for (std::int64_t i = 1; i <= count; ++i) {
            if (!store->takeRepeatElements(cost)) {
                noteCorrection(notesOf(ctx_.session),
                               "repeated rows past the repeat budget not copied");
                return;
            }
            std::vector<TableRow> copy;
            try {
                if (frameXPath) {
                    FrameScope frame(ctx_, *frameXPath, i);
                    copy = decodeSdtRowsInTable(c, ctx_);
                } else {
                    copy = decodeSdtRowsInTable(c, ctx_);
                }
            } catch (const Error& e) {
                noteDrop(notesOf(ctx_.session), fmt::format("repeated table rows copy {}", i),
                         e.what());
                continue;  // a failing copy adds nothing
            }
            std::move(copy.begin(), copy.end(), std::back_inserter(rows_));
        }
    }

    parseDocContext& ctx_;
    sdtProps props_;
    std::vector<TableRow> rows_;
};

}  // namespace

Blocks decodeBlockSdt(pugi::xml_node sdt, parseDocContext& ctx) {
    sdtProps props;
    std::optional<std::string> bound;
    Blocks out;
    for (pugi::xml_node c = sdt.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "sdtPr") {
            props = scanSdtProps(c);
            if (auto v = resolveSdtBoundValue(*ctx.doc, *customXMLStoreOf(ctx), props, ctx.repeatFrames))
                bound = std::move(v);
        } else if (name == "sdtContent") {
            blockContent(c, props, bound, ctx, out);
        }
    }
    return out;
}

std::vector<TableRow> decodeSdtRowsInTable(pugi::xml_node sdt, parseDocContext& ctx) {
    RowControl control(ctx);
    control.children(sdt);
    return control.take();
}

}  // namespace tessaro::docx
