// VML pictures, shapes and embedded objects in runs (w:pict, w:object).
#include "docx/vml_runs.h"

#include <array>
#include <utility>

#include "docx/decoders.h"
#include "docx/drawing_services.h"
#include "docx/embed_services.h"
#include "platform/xml.h"

namespace tessaro::docx {
namespace {

// Expects names without their namespace prefix, compared with letter case. A group counts as one
// shape, so walkPict hands it whole to decodeVMLShape and does not visit its children itself.
bool isVMLShapeElement(std::string_view name) {
    return name == "shape" || name == "rect" || name == "roundrect" || name == "oval" ||
           name == "line" || name == "polyline" || name == "group";
}

// Folds one decoded shape into the result so far. The image id, shape and link keep the first
// value found, while sizes and the chroma key take the latest one given; zero sizes and empty
// texts never erase an earlier value.
void mergeShape(pictInfo& info, vmlShapeResult&& r) {
    if (r.horizontalRule) info.horizontalRule = true;
    if (!r.imageID.empty() && info.imageID.empty()) info.imageID = r.imageID;
    if (r.widthPt > 0) info.widthPt = r.widthPt;
    if (r.heightPt > 0) info.heightPt = r.heightPt;
    // Must come after the image id is merged: a shape that brings an image, or follows one, is
    // then not kept as a drawing. The shape is moved out of `r`, so `r.shape` must not be read
    // afterwards.
    if (r.shape && !info.shape && info.imageID.empty())
        info.shape = std::make_shared<VMLShape>(std::move(*r.shape));
    // The four crops are replaced as a set as soon as one is non-zero: a shape with only cropTop
    // 25000 stores 25 for the top and resets the other three sides to 0. A shape without crops
    // leaves earlier ones alone.
    if (r.cropTop != 0 || r.cropBottom != 0 || r.cropLeft != 0 || r.cropRight != 0) {
        info.cropTopPct = r.cropTop / 1000;
        info.cropBottomPct = r.cropBottom / 1000;
        info.cropLeftPct = r.cropLeft / 1000;
        info.cropRightPct = r.cropRight / 1000;
    }
    if (!r.chromaKey.empty()) info.chromaKey = r.chromaKey;
    if (!r.link.empty() && info.link.empty()) info.link = r.link;
}

// A v:imagedata standing outside any shape element.
void readImageData(pictInfo& info, pugi::xml_node el) {
    for (pugi::xml_attribute a : el.attributes()) {
        std::string_view name = xml::localName(a);
        std::string_view value = a.value();
        if (name == "id" || name == "relid") {
            // Either attribute may supply the id; the first non-empty one wins, and an id already
            // taken from an earlier shape is kept.
            if (info.imageID.empty()) info.imageID = value;
        } else if (name == "croptop") {
            // Unlike in mergeShape, each crop attribute replaces only its own side, so sides not
            // named here keep what an earlier element set.
            info.cropTopPct = parseVMLCropPct(value) / 1000;
        } else if (name == "cropbottom") {
            info.cropBottomPct = parseVMLCropPct(value) / 1000;
        } else if (name == "cropleft") {
            info.cropLeftPct = parseVMLCropPct(value) / 1000;
        } else if (name == "cropright") {
            info.cropRightPct = parseVMLCropPct(value) / 1000;
        } else if (name == "chromakey") {
            info.chromaKey = vmlColor(value);
        }
    }
}

// o:OLEObject and the w:objectEmbed / w:objectLink forms.
void readObjectRef(pictInfo& info, pugi::xml_node el) {
    for (pugi::xml_attribute a : el.attributes()) {
        std::string_view name = xml::localName(a);
        std::string_view value = a.value();
        if (name == "id") {
            if (info.objectID.empty()) info.objectID = value;
        } else if (name == "href") {
            if (info.link.empty()) info.link = value;
        } else if (name == "ProgID") {
            info.progID = value;  // the last one counts
        }
    }
}

// Walks depth first in document order, which is what decides the "first one wins" and "last one
// wins" rules of the helpers. Recognised elements are not descended into; any other element is
// treated as a wrapper and searched, at one level of recursion per nesting level.
void walkPict(pictInfo& info, pugi::xml_node el, const Document& doc) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (isVMLShapeElement(name)) {
            mergeShape(info, decodeVMLShape(c, doc));
        } else if (name == "imagedata") {
            readImageData(info, c);
        } else if (name == "OLEObject" || name == "objectEmbed" || name == "objectLink") {
            readObjectRef(info, c);
        } else {
            walkPict(info, c, doc);
        }
    }
}

// The text of an embedded document's blocks: paragraphs separated by line feeds, each table
// row's cells joined by tabs and the row ended by a line feed.
void flattenEmbeddedBlocks(const Blocks& blocks, std::string& out, bool& first) {
    // `first` belongs to the caller and is cleared by the first paragraph, even an empty one, so
    // blank paragraphs still produce their line feeds. A table with rows a, b and c, d gives
    // "a\tb\nc\td\n".
    for (const auto& block : blocks) {
        if (const auto* p = std::get_if<Paragraph>(block.get())) {
            if (!first) out += '\n';
            first = false;
            for (const Run& run : p->Runs) out += run.Text;
        } else if (const auto* t = std::get_if<Table>(block.get())) {
            for (const auto& row : t->Rows) {
                bool firstCell = true;
                for (const auto& cell : row->Cells) {
                    if (!firstCell) out += '\t';
                    firstCell = false;
                    // Each cell starts with its own flag, so its first paragraph adds no line feed
                    // after the tab. Tables nested in the cell are flattened by the same
                    // recursion.
                    std::string cellText;
                    bool cellFirst = true;
                    flattenEmbeddedBlocks(cell->Blocks, cellText, cellFirst);
                    out += cellText;
                }
                out += '\n';
            }
        }
    }
}

// Sets only what pictures of both element kinds share; pictRun adds crops, chroma key and link
// itself.
Run pictureRun(const pictInfo& info, const RunProps& props) {
    Run run;
    run.Props = props;
    run.ImageID = info.imageID;
    run.ImageWidthPt = info.widthPt;
    run.ImageHeightPt = info.heightPt;
    return run;
}

Run shapeRun(const pictInfo& info, const RunProps& props) {
    Run run;
    run.Props = props;
    run.VMLShape = info.shape;
    return run;
}

}  // namespace

pictInfo findPictInfo(pugi::xml_node el, const Document* doc) {
    // Gives the walk a valid reference when `doc` is null. It is built once, on the first call,
    // and stays empty, so lookups in its maps find nothing.
    static const Document kNoDocument;
    pictInfo info;
    walkPict(info, el, doc ? *doc : kNoDocument);
    return info;
}

std::optional<Run> pictRun(const pictInfo& info, const RunProps& props) {
    if (info.horizontalRule) {
        Run run;
        run.Props = props;
        run.HorizontalRule = true;
        return run;
    }
    // Tested before the shape because both can be set: a shape met first is stored, and a later
    // imagedata then adds an image id. The picture wins in that case.
    if (!info.imageID.empty()) {
        Run run = pictureRun(info, props);
        run.CropTopPct = info.cropTopPct;
        run.CropBottomPct = info.cropBottomPct;
        run.CropLeftPct = info.cropLeftPct;
        run.CropRightPct = info.cropRightPct;
        run.ChromaKey = info.chromaKey;
        run.LinkURL = info.link;
        return run;
    }
    if (info.shape) {
        Run run = shapeRun(info, props);
        run.LinkURL = info.link;
        return run;
    }
    return std::nullopt;
}

Run objectRun(const pictInfo& info, const Document* doc, const RunProps& props) {
    if (doc && !info.objectID.empty()) {
        // A workbook entry without cells does not end the search; the same id is then looked up
        // among the embedded documents.
        if (auto it = doc->OLEEmbeds.find(info.objectID);
            it != doc->OLEEmbeds.end() && !it->second.Cells.empty()) {
            Run run;
            run.Props = props;
            run.Text = flattenExcelGrid(it->second.Title, it->second.Cells);
            return run;
        }
        if (auto it = doc->EmbeddedDocs.find(info.objectID);
            it != doc->EmbeddedDocs.end() && !it->second.empty()) {
            Run run;
            run.Props = props;
            bool first = true;
            flattenEmbeddedBlocks(it->second, run.Text, first);
            // Only a completely empty text falls through to the preview picture, the shape or the
            // placeholder.
            if (!run.Text.empty()) return run;
        }
    }
    if (!info.imageID.empty()) return pictureRun(info, props);
    if (info.shape) return shapeRun(info, props);
    Run run;
    run.Props = props;
    run.Text = objectPlaceholderText(info.progID);
    return run;
}

std::string objectPlaceholderText(std::string_view id) {
    // The array length below is fixed, so change it together with the entries. A length larger
    // than the list would add blank rules, and a blank rule equals an empty id, returning ""
    // before the final fallback is reached.
    struct Rule {
        bool prefix;  // the id begins with `key`; else it equals `key`
        std::string_view key;
        std::string_view text;
    };
    // First match wins.
    static constexpr std::array<Rule, 18> kRules{{
        {true, "Equation.DSMT", "[MathType equation \u2014 original markup not preserved]"},
        {false, "Equation.3", "[Legacy equation \u2014 original markup not preserved]"},
        {true, "Excel.", "[Embedded spreadsheet]"},
        {true, "PowerPoint.", "[Embedded presentation]"},
        {true, "Visio.", "[Embedded Visio diagram]"},
        {true, "Word.", "[Embedded Word document]"},
        {true, "Package", "[Embedded file]"},
        {false, "Forms.CheckBox.1", "\u2610 CheckBox"},
        {false, "Forms.OptionButton.1", "\u25CB OptionButton"},
        {false, "Forms.TextBox.1", "[TextBox]"},
        {false, "Forms.ComboBox.1", "[ComboBox \u25BE]"},
        {false, "Forms.ListBox.1", "[ListBox]"},
        {false, "Forms.CommandButton.1", "[Button]"},
        {false, "Forms.ToggleButton.1", "[Toggle]"},
        {false, "Forms.Label.1", "[Label]"},
        {false, "Forms.Image.1", "[Image]"},
        {false, "Forms.SpinButton.1", "[SpinButton]"},
        {false, "Forms.ScrollBar.1", "[ScrollBar]"},
    }};
    for (const Rule& rule : kRules)
        if (rule.prefix ? id.starts_with(rule.key) : id == rule.key) return std::string(rule.text);
    constexpr std::string_view kForms = "Forms.";
    // Reached only by controls the table does not list: "Forms.CheckBox.2" misses the exact
    // "Forms.CheckBox.1" rule and becomes "[ActiveX CheckBox.2]".
    if (id.starts_with(kForms)) return "[ActiveX " + std::string(id.substr(kForms.size())) + "]";
    if (!id.empty()) return "[Embedded " + std::string(id) + " object]";
    return "[Embedded object]";
}

}  // namespace tessaro::docx
