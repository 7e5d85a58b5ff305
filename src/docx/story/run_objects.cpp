/*
 * Turns the pictures, shapes, embedded objects, drawings and ink found inside a run into model
 * runs. appendRunObject picks the branch by element name, has the element read into a pictInfo or
 * drawingInfo (ink needs only its relationship id), and hands that to the function that builds the
 * runs. Content is looked up by id in the Document's maps, and a miss falls back step by step to a
 * preview, a grey box or a bracketed text. The parse session, when there is one, keeps the texts
 * of embedded objects and the budget they are charged to.
 */
#include "docx/story/run_objects.h"

#include <memory>
#include <string>
#include <string_view>

#include "docx/drawing/drawing.h"
#include "docx/drawing/ink.h"
#include "docx/drawing/smartart.h"
#include "docx/drawing/vml.h"
#include "docx/embed/embedded_docx.h"
#include "docx/embed/ole_excel.h"
#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// An inch is 914400 EMU and 72 points, so a point is 914400 / 72 = 12700 EMU.
constexpr double kEmuPerPt = 12700.0;

// The placeholder text of an embedded object that shows neither content nor preview.
std::string objectPlaceholder(std::string_view prog) {
    struct Exact {
        std::string_view id, text;
    };
    // Compared as whole strings, version suffix included: "Forms.CheckBox.2" is not found here and
    // falls to the general "Forms." rule below.
    static constexpr Exact kForms[] = {
        {"Forms.CheckBox.1", "\u2610 CheckBox"},
        {"Forms.OptionButton.1", "\u25CB OptionButton"},
        {"Forms.TextBox.1", "[TextBox]"},
        {"Forms.ComboBox.1", "[ComboBox \u25BE]"},
        {"Forms.ListBox.1", "[ListBox]"},
        {"Forms.CommandButton.1", "[Button]"},
        {"Forms.ToggleButton.1", "[Toggle]"},
        {"Forms.Label.1", "[Label]"},
        {"Forms.Image.1", "[Image]"},
        {"Forms.SpinButton.1", "[SpinButton]"},
        {"Forms.ScrollBar.1", "[ScrollBar]"},
    };
    if (prog.starts_with("Equation.DSMT"))
        return "[MathType equation \u2014 original markup not preserved]";
    // An exact match, unlike its neighbours: "Equation.2" runs through to the general case and
    // gives "[Embedded Equation.2 object]".
    if (prog == "Equation.3") return "[Legacy equation \u2014 original markup not preserved]";
    if (prog.starts_with("Excel.")) return "[Embedded spreadsheet]";
    if (prog.starts_with("PowerPoint.")) return "[Embedded presentation]";
    if (prog.starts_with("Visio.")) return "[Embedded Visio diagram]";
    if (prog.starts_with("Word.")) return "[Embedded Word document]";
    if (prog.starts_with("Package")) return "[Embedded file]";
    // Has to come before the "Forms." prefix test, which would otherwise catch these too and turn
    // "Forms.Label.1" into "[ActiveX Label.1]".
    for (const Exact& f : kForms)
        if (prog == f.id) return std::string(f.text);
    // 6 is the length of "Forms.", so "Forms.Frame.1" gives "[ActiveX Frame.1]".
    if (prog.starts_with("Forms.")) return "[ActiveX " + std::string(prog.substr(6)) + "]";
    if (!prog.empty()) return "[Embedded " + std::string(prog) + " object]";
    return "[Embedded object]";
}

// A grey-framed box standing for content that is not drawn itself. Sizes of 0 or less take
// the defaults, each side separately.
std::shared_ptr<VMLShape> placeholderBox(std::string_view stroke, std::string text, double w,
                                         double h, double defW, double defH) {
    auto box = std::make_shared<VMLShape>();
    box->Kind = "rect";
    box->StrokeColor = stroke;
    box->StrokeWeightPt = 0.5;
    box->TextBox = std::move(text);
    // With defaults of 240 by 160, a width of 300 and a height of 0 give a box of 300 by 160; the
    // proportions are not kept.
    box->WidthPt = w > 0 ? w : defW;
    box->HeightPt = h > 0 ? h : defH;
    return box;
}

// The first `n` code points of UTF-8 text, and whether anything was cut.
std::pair<std::string_view, bool> firstCodePoints(std::string_view s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them means only the first byte
        // of a code point is counted, and a cut can only fall in front of such a byte, never
        // inside a character.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation
        if (count == n) return {s.substr(0, i), true};
        ++count;
    }
    return {s, false};
}

// The enumerated anchor fields, from their names as DrawingML writes them.
void setAnchorNames(Run& r, std::string_view alignH, std::string_view alignV,
                    std::string_view relFromH, std::string_view relFromV, std::string_view wrap,
                    std::string_view wrapText) {
    r.editExtra().AnchorAlignH = model::fromXml(alignH, model::AnchorAlign::Offset);
    r.editExtra().AnchorAlignV = model::fromXml(alignV, model::AnchorAlign::Offset);
    r.editExtra().AnchorRelFromH = model::fromXmlGiven(relFromH, model::AnchorFrom::Column);
    r.editExtra().AnchorRelFromV = model::fromXmlGiven(relFromV, model::AnchorFrom::Paragraph);
    r.editExtra().AnchorWrap = model::fromXml(wrap, model::WrapKind::None);
    r.editExtra().AnchorWrapText = model::fromXml(wrapText, model::WrapSide::Both);
}

// The anchor fields that pictures, groups and shapes share. An object without wrapping that
// lies behind the text (behindDoc) wraps as "behind".
void setAnchor(Run& r, const drawingInfo& d) {
    std::string wrap = d.wrapKind;
    // A wrap kind that is really given, such as "square", stays even behind the text; setPlacement
    // records behindDoc on its own either way.
    if (d.behindDoc && (wrap.empty() || wrap == "none")) wrap = "behind";
    r.editExtra().AltText = d.altText;
    r.editExtra().ImageAnchored = d.anchored;
    // Offsets arrive in EMU and are stored in points, fractions kept: 457200 becomes 36 and 6350
    // becomes 0.5.
    r.editExtra().AnchorOffsetXPt = static_cast<double>(d.offsetHEMU) / kEmuPerPt;
    r.editExtra().AnchorOffsetYPt = static_cast<double>(d.offsetVEMU) / kEmuPerPt;
    setAnchorNames(r, d.alignH, d.alignV, d.relFromH, d.relFromV, wrap, d.wrapText);
}

// The rest of a drawing's placement: stacking, simple position, wrap polygon and link. It writes
// none of the fields setAnchor writes, so the two may run in either order, but a picture, group or
// shape needs both.
void setPlacement(Run& r, const drawingInfo& d) {
    r.editExtra().AnchorWrapPolygon = d.wrapPolygon;
    r.editExtra().AnchorSimplePosUsed = d.simplePos;
    r.editExtra().AnchorSimplePosXPt = d.simplePosXPt;
    r.editExtra().AnchorSimplePosYPt = d.simplePosYPt;
    r.editExtra().AnchorZOrder = d.relativeHeight;
    r.editExtra().AnchorBehindText = d.behindDoc;
    r.editExtra().AnchorLayoutInCell = d.layoutInCell;
    r.editExtra().LinkURL = d.linkID;
    r.editExtra().LinkAnchor = d.linkAnchor;
    r.editExtra().LinkTooltip = d.linkTooltip;
}

// The anchor of a floating VML picture or shape.
void setVMLAnchor(Run& r, const anchorPlacement& a) {
    // Being called at all means the object floats, as callers test for a placement first. The
    // offsets are already in points, so nothing is divided by kEmuPerPt here.
    r.editExtra().ImageAnchored = true;
    r.editExtra().AnchorOffsetXPt = a.offsetXPt;
    r.editExtra().AnchorOffsetYPt = a.offsetYPt;
    r.editExtra().AnchorZOrder = a.zOrder;
    r.editExtra().AnchorBehindText = a.behindText;
    r.editExtra().AnchorLayoutInCell = a.layoutInCell;
    setAnchorNames(r, a.alignH, a.alignV, a.relFromH, a.relFromV, a.wrap, a.wrapText);
}

// Copies the drawing's picture fields into one run. Sizes are passed on as read: a width of 0 gets
// no default here, unlike in placeholderBox.
Run pictureRun(const drawingInfo& d, const RunProps& props) {
    Run r;
    r.Props = props;
    r.editExtra().ImageID = d.imageID;
    r.editExtra().ImageWidthPt = d.widthPt;
    r.editExtra().ImageHeightPt = d.heightPt;
    r.editExtra().ImageRotationDeg = d.rotationDeg;
    r.editExtra().ImageFlipH = d.flipH;
    r.editExtra().ImageFlipV = d.flipV;
    r.editExtra().CropTopPct = d.cropTopPct;
    r.editExtra().CropBottomPct = d.cropBottomPct;
    r.editExtra().CropLeftPct = d.cropLeftPct;
    r.editExtra().CropRightPct = d.cropRightPct;
    r.editExtra().ImageEffects = d.imageEffects;
    setAnchor(r, d);
    setPlacement(r, d);
    r.editExtra().ImagePctWidth = d.pctWidth;
    r.editExtra().ImagePctHeight = d.pctHeight;
    r.editExtra().ImagePctRelFromH = model::fromXmlGiven(d.pctRelFromH, model::AnchorFrom::Page);
    r.editExtra().ImagePctRelFromV = model::fromXmlGiven(d.pctRelFromV, model::AnchorFrom::Page);
    return r;
}

// The run holds the shape as const, so callers finish sizing and filling it before they hand it
// over, and read whatever they still need from it before the move.
Run shapeRun(std::shared_ptr<const VMLShape> shape, const RunProps& props) {
    Run r;
    r.Props = props;
    r.editExtra().VMLShape = std::move(shape);
    return r;
}

// Italic is set after the props are copied; the other way round the copy would overwrite it.
Run italicText(std::string text, const RunProps& props) {
    Run r;
    r.Props = props;
    r.Props.Italic = true;
    r.Text = std::move(text);
    return r;
}

// Gives a pointer into the map rather than a copy, null when the key is missing. Where the mapped
// value is itself a pointer, a found entry may still hold null, so callers test both levels.
template <class Map>
const typename Map::mapped_type* lookup(const Map& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// Always adds a box. With a stored chart model the box carries the model and no text; with text
// only, the box shows its beginning and an italic run after it gives the whole; with neither, the
// box just says "Chart".
void appendChartRuns(const drawingInfo& d, const Document& doc, const RunProps& props,
                     std::vector<Run>& out) {
    const std::string* textPtr = lookup(doc.Charts, d.chartID);
    std::string text = textPtr ? *textPtr : std::string();
    auto box = placeholderBox("808080", "Chart", d.widthPt, d.heightPt, 240, 160);
    const auto* stored = lookup(doc.ChartsData, d.chartID);
    const bool data = stored && *stored;
    if (data) {
        box->Chart = *stored;  // shared: the stored model is never changed
        box->TextBox.clear();
    } else if (!text.empty()) {
        // Only the box is limited to 80 code points, with an ellipsis when something was cut; the
        // italic run below uses the full text.
        auto [head, cut] = firstCodePoints(text, 80);
        box->TextBox = "Chart: " + std::string(head) + (cut ? "\u2026" : "");
    }
    out.push_back(shapeRun(std::move(box), props));
    if (!data && !text.empty()) out.push_back(italicText("[Chart: " + text + "]", props));
}

// Tries three sources in turn: the shape stored with the diagram, a layout synthesized from its
// text and layout kind, and a plain grey box.
void appendDiagramRuns(const drawingInfo& d, const Document& doc, const RunProps& props,
                       std::vector<Run>& out) {
    const std::string* textPtr = lookup(doc.Diagrams, d.diagramID);
    std::string text = textPtr ? *textPtr : std::string();
    std::shared_ptr<VMLShape> shape;
    bool preDrawn = false;
    if (auto* drawn = lookup(doc.DiagramShapes, d.diagramID); drawn && *drawn) {
        // A deep copy, because the size is set on it next; writing to the stored shape would
        // change it for everything else that refers to it.
        shape = std::make_shared<VMLShape>(**drawn);
        shape->WidthPt = d.widthPt > 0 ? d.widthPt : 320;
        shape->HeightPt = d.heightPt > 0 ? d.heightPt : 200;
        preDrawn = true;
    } else {
        const std::string* layout = lookup(doc.DiagramLayouts, d.diagramID);
        if (auto synth = synthesizeSmartArtLayoutKind(text, layout ? *layout : std::string(),
                                                      d.widthPt, d.heightPt))
            shape = std::make_shared<VMLShape>(std::move(*synth));
        else
            shape = placeholderBox("B0B0B0", "SmartArt", d.widthPt, d.heightPt, 240, 160);
    }
    // Read before the move in the next line, which leaves `shape` null.
    bool isGroup = shape->Kind == "group";
    out.push_back(shapeRun(std::move(shape), props));
    // The text is written out only where the shape is neither the stored one nor a group. The grey
    // box is a "rect", so a diagram that ends up there is followed by its text.
    if (!preDrawn && !isGroup && !text.empty())
        out.push_back(italicText("[Diagram: " + text + "]", props));
}

// The text that embedded content identified by `key` shows, made by `make`, into `out`: made
// once per session, and given only while it fits the conversion's budget of embedded
// content. False when it does not fit.
template <class Make>
bool shownText(const void* key, Make&& make, parseSession* session, std::string& out) {
    // Without a session there is nowhere to keep the text and no budget: it is made anew on each
    // call and always given.
    if (!session) {
        out = make();
        return true;
    }
    // The entry is added only if the key is new, so `make` runs for the first request alone. The
    // key is an address and is compared as such, never followed.
    auto [it, fresh] = session->objectTexts.try_emplace(key);
    if (fresh) it->second = make();
    // Charged at every showing, not just when the text is made: a text of 1000 bytes shown three
    // times asks for 1000 each time. On refusal `out` is left as it was, which callers rely on,
    // and the text stays stored.
    if (session->embedded && !session->embedded->take(it->second.size())) return false;
    out = it->second;
    return true;
}

}  // namespace

const Document& documentOrEmpty(const Document* doc) {
    // Static, so the reference, and pointers that lookup takes from it, stay valid after the call
    // returns.
    static const Document empty;
    return doc ? *doc : empty;
}

void appendPictRuns(const pictInfo& info, const RunProps& props, std::vector<Run>& out) {
    Run r;
    r.Props = props;
    if (info.horizontalRule) {
        r.editExtra().HorizontalRule = true;
    } else if (!info.imageID.empty()) {
        r.editExtra().ImageID = info.imageID;
        r.editExtra().ImageWidthPt = info.widthPt;
        r.editExtra().ImageHeightPt = info.heightPt;
        r.editExtra().CropTopPct = info.cropTopPct;
        r.editExtra().CropBottomPct = info.cropBottomPct;
        r.editExtra().CropLeftPct = info.cropLeftPct;
        r.editExtra().CropRightPct = info.cropRightPct;
        r.editExtra().ChromaKey = info.chromaKey;
        r.editExtra().LinkURL = info.link;
    } else if (info.shape) {
        r.editExtra().VMLShape = info.shape;
        r.editExtra().LinkURL = info.link;
    } else {
        // Leaves before the push below, so an element with none of the three adds no empty run,
        // even if it has an anchor.
        return;
    }
    // Applies to whichever of the three was chosen, the horizontal rule included.
    if (info.anchor) setVMLAnchor(r, *info.anchor);
    out.push_back(std::move(r));
}

Run objectRun(const pictInfo& info, const Document* doc, const RunProps& props,
              parseSession* session) {
    const Document& d = documentOrEmpty(doc);
    Run r;
    r.Props = props;
    if (!info.objectID.empty()) {
        // A workbook without cells counts as not found, and the id is then tried among the
        // embedded documents. One with cells whose text is over budget skips that and goes
        // straight to the preview.
        if (const ExcelEmbed* x = lookup(d.OLEEmbeds, info.objectID); x && !x->Cells.empty()) {
            if (shownText(x, [&] { return flattenExcelGrid(x->Title, x->Cells); }, session,
                          r.Text))
                return r;
        } else if (const Blocks* b = lookup(d.EmbeddedDocs, info.objectID); b && !b->empty()) {
            // The key is the address of the first block, which exists because empty lists were
            // ruled out above. Unlike a workbook's, a text that turns out empty is not accepted,
            // and the preview is used instead.
            if (shownText(b->front().get(), [&] { return flattenEmbeddedDocxText(*b); }, session,
                          r.Text) &&
                !r.Text.empty())
                return r;
            r.Text.clear();
        }
    }
    // Of the preview only the picture and its size are taken, not the crop, link or anchor that
    // appendPictRuns copies.
    if (!info.imageID.empty()) {
        r.editExtra().ImageID = info.imageID;
        r.editExtra().ImageWidthPt = info.widthPt;
        r.editExtra().ImageHeightPt = info.heightPt;
    } else if (info.shape) {
        r.editExtra().VMLShape = info.shape;
    } else {
        r.Text = objectPlaceholder(info.progID);
    }
    return r;
}

// The first three cases exclude each other, while the text, chart and diagram steps after them are
// independent and can each add runs. `d` is a working copy: the group is moved out of it and its
// text may be cleared on the way.
void appendDrawingRuns(drawingInfo d, const Document* docPtr, const RunProps& props,
                       std::vector<Run>& out) {
    const Document& doc = documentOrEmpty(docPtr);
    if (!d.imageID.empty()) {
        // A picture wrapped top and bottom needs no line break before it: the layout keeps
        // the text off its sides, and a break would leave an empty line above it.
        out.push_back(pictureRun(d, props));
    } else if (d.group) {
        // The group's box is the drawing's extent (its own when that is not given).
        VMLShape& g = *d.group;
        if (d.widthPt > 0) g.WidthPt = d.widthPt;
        if (d.heightPt > 0) g.HeightPt = d.heightPt;
        // Reached with the group's own size when the extent gave none. An extent of 200 by 0 on a
        // group without a height of its own ends as 200 by 48.
        if (!(g.WidthPt > 0)) g.WidthPt = 96;
        if (!(g.HeightPt > 0)) g.HeightPt = 48;
        // The position is carried by the run's anchor fields, set below from the drawing, so the
        // group itself starts at zero.
        g.OffsetXPt = g.OffsetYPt = 0;
        Run r = shapeRun(std::make_shared<VMLShape>(std::move(g)), props);
        setAnchor(r, d);
        setPlacement(r, d);
        out.push_back(std::move(r));
    } else if (!d.presetGeometry.empty() || !d.customPath.empty()) {
        Run r = shapeRun(std::make_shared<VMLShape>(shapeOfDrawing(d)), props);
        setAnchor(r, d);
        setPlacement(r, d);
        out.push_back(std::move(r));
        // Cleared only after shapeOfDrawing was given `d`, so that the next test does not add the
        // text as a separate italic run. After a picture or a group that run is still added.
        d.textBoxText.clear();
    }
    if (!d.textBoxText.empty()) out.push_back(italicText(d.textBoxText, props));
    if (!d.chartID.empty()) appendChartRuns(d, doc, props, out);
    if (!d.diagramID.empty()) appendDiagramRuns(d, doc, props, out);
}

// Prefixes are ignored, since the local name decides. True means the element was recognised, not
// that runs were added: a w:pict with nothing to show appends none.
bool appendRunObject(pugi::xml_node el, const Document* doc, const RunProps& props,
                     parseSession* session, std::vector<Run>& out) {
    std::string_view name = xml::localName(el);
    if (name == "pict") {
        appendPictRuns(findPictInfo(el, doc, session), props, out);
    } else if (name == "object") {
        out.push_back(objectRun(findPictInfo(el, doc, session), doc, props, session));
    } else if (name == "drawing") {
        appendDrawingRuns(findDrawingInfo(el, documentOrEmpty(doc), session), doc, props, out);
    } else if (name == "contentPart") {
        out.push_back(inkRun(relKey(session, xml::attrValue(el, "id")), doc, props));
    } else {
        return false;
    }
    return true;
}

Run inkRun(const std::string& id, const Document* docPtr, const RunProps& props) {
    const Document& doc = documentOrEmpty(docPtr);
    Run r;
    r.Props = props;
    if (!id.empty()) {
        if (const auto* strokes = lookup(doc.Inks, id); strokes && !strokes->empty()) {
            // Strokes that yield no shape drop through to the placeholder, just like an empty or
            // unknown id.
            if (auto shape = inkStrokesToShape(*strokes)) {
                r.editExtra().VMLShape = std::make_shared<const VMLShape>(std::move(*shape));
                return r;
            }
        }
    }
    r.Text = "[Ink]";
    // Sets this run apart from one whose real text happens to be "[Ink]".
    r.editExtra().InkPlaceholder = true;
    return r;
}

}  // namespace tessaro::docx
