// The one mutable layout state of a render pass.
//
// RenderWriter builds exactly one `renderer` per pass (the forward-reference pre-pass and the
// real pass each have their own) and drops it when the pass ends; nothing else holds layout
// state. Every layout and drawing operation works on it; they are free functions taking
// `renderer&` (declared in layout.h and beside the code that defines them). The state is
// grouped by concern into the records below (`r.page`, `r.cols`, `r.para`, ...); each says
// what it holds and who changes it.
//
// Units: lengths are PDF points, y measured from the top of the page and growing downwards;
// `para.activeDocGrid` and `para.activeTableSpacing` keep the document's twips.
//
// The text box: at every moment the next line goes into the box with left edge `page.marL`,
// width `page.contentW`, top limit `page.marT` (where a new page or column starts) and bottom
// limit `page.pageH - page.marB`. The section loop sets it to the section's text area
// (column 0); operations that narrow or move it for a nested story (headers, footers, the note
// area, frames, table cells, measuring) save what they change and restore it on every way out,
// errors included (with the guards of scope_guard.h, not a restore at the end of the happy
// path).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/document.h"
#include "pdf/writer.h"
#include "render/field_state.h"
#include "render/font_choice.h"
#include "render/options.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// A picture as the layout holds it: shared, never changed once made.
using PicturePtr = std::shared_ptr<const image::Picture>;

// One explicit text column.
struct columnRect {
    double x = 0;  // left edge
    double w = 0;  // width
};

// A note's blocks as the note area draws them in one text box, with their heights and the
// lines of those cut between two pages (flow/notes.cpp).
struct noteLayout;
// A line as the line filler filled it, kept to be drawn again (text/line_layout.h).
struct laidLine;

// A footnote whose reference was laid out on the current page (or whose text an earlier page's
// note area could not hold) and whose text is still to be drawn at the page bottom.
struct pendingNote {
    std::string id;  // key of Document::Footnotes
    // The reference carries its author's own mark, which the note's text repeats: the note
    // gets no number label of its own.
    bool customMark = false;
    // Where the note resumes when an earlier note area held only its beginning: the first of
    // its blocks still to draw (its label paragraph, when it has one, is block 0) and the lines
    // of that block already drawn.
    std::size_t fromBlock = 0;
    int fromLine = 0;
    double height = 0;  // measured height of what is still to draw, points
    // Of a note not yet drawn: the least of it that must stand on its reference's page.
    double leastHeight = 0;
    // The note measured when its reference was placed, shared by every page that draws it
    // (and by the other references to the same note).
    std::shared_ptr<noteLayout> layout = nullptr;
};

// The part of a paragraph that one page (or column) holds: where its lines start and end there.
struct paragraphPart {
    int page = 0;  // 1-based
    int column = 0;
    double top = 0;
    double bottom = 0;
};

// One vertex of a wrap outline, page points.
struct polyVertex {
    double x = 0;
    double y = 0;
};

// The region beside which text wraps (a frame, a floating picture or shape, a floating table).
// Page coordinates in points. The band applies until a line starts at or below bottomY.
// Several bands can be in force at once (objects at both sides of the text, or one below
// another): a line keeps clear of each band it is beside.
struct floatWrapBand {
    double leftX = 0;
    double rightX = 0;
    double topY = 0;
    double bottomY = 0;
    // "left": the object stands left of the text, so lines start right of it; "right": lines
    // end left of it; "both": no line stands beside it (top-and-bottom wrap).
    std::string side;
    double gapPt = 6;  // distance kept between object and text
    std::vector<polyVertex> polygon;  // wrap outline; used when it has at least 3 vertices
    double polyMinY = 0;
    double polyMaxY = 0;
};

// The last framed paragraph drawn. Word draws consecutive paragraphs with the same frame
// properties as one frame, so a framed paragraph that follows it directly (same frame
// properties, same page, the flow's cursor and left edge where they were, since a frame never
// moves them) goes below it instead of over it.
struct frameGroup {
    model::FrameInfo frame;
    int page = 0;
    double flowY = 0;  // the flow's cursorY when the frame was drawn
    double flowX = 0;  // the flow's marL then
    double leftX = 0, rightX = 0;  // horizontal extent of the frame's paragraphs so far
    double topY = 0;               // top of its first paragraph
    double bottomY = 0;            // where its next paragraph starts
};

// A list marker waiting for its paragraph's first non-empty line.
struct pendingMarker {
    std::string text;                             // the marker's label
    std::shared_ptr<const image::Picture> image;  // a picture bullet, or null
    double x = 0;                                 // left edge of the marker column
    model::RunProps props;                         // the marker's run properties
    std::string fontFamily;                       // the bullet font key, or empty
    model::Alignment jc = model::Alignment::Left;  // marker justification
    double colWidth = 0;                          // width of the marker column (hanging)
    bool rtl = false;  // a right-to-left paragraph's: its justification mirrored in the column
};

// A shaded paragraph's fill colour and the indents by which its box is wider than its lines.
struct paragraphFill {
    pdf::Rgb colour;
    double left = 0;   // points
    double right = 0;  // points
};

// One entry of the PDF outline: title, destination and children in order of creation.
// Nodes are owned through unique_ptr so that `outlineStack` may point at them while the tree
// grows.
struct outlineNode {
    std::string title;
    int page = 1;         // 1-based page the entry opens
    double height = 0;    // destination height, points from the page bottom
    std::vector<std::unique_ptr<outlineNode>> children;
};

// Where diagnostic messages of a pass go: Options::Logger, else (with Verbose) one line each
// on standard output (standard error while the PDF goes to standard output), else nowhere.
using LogSink = std::function<void(const std::string&)>;
LogSink effectiveLogger(const Options& opts);

// The current page and the text box on it. The section loop sets the page size and margins
// (the decoration pass again for every finished page) and, for one paragraph at a time, the
// keep-with-next height; page turns move the cursor; column moves, indents and nested stories
// (headers, footers, the note area, cells, measuring) narrow or move the box, or forbid page
// turns, and put it back.
struct pageFrame {
    double pageW = 0, pageH = 0;  // size of the current section's pages
    double marL = 0;              // left edge of the current text box
    double marR = 0, marT = 0, marB = 0;  // the section's right, top, bottom margins
    double contentW = 0;          // width of the current text box
    double cursorY = 0;           // where the next line or block starts
    // The left edge of the page's text area: the section's left margin (gutter and page-border
    // room included) on this page. Objects placed against the margins measure from it.
    double areaL = 0;
    bool noPageBreak = false;       // ensureRoom never turns a column or page while set
    // Set while the cells of a table row taller than a page are drawn one after another from the
    // row's first page: a page turn goes to the following page when an earlier cell already
    // made it, and pending notes wait until the row is done.
    bool revisitPages = false;
    double nextBlockMinHeight = 0;  // measured height of the following body block (keep-next)
};

// The text columns of the current section: set by setupColumns at every section start; the
// page flow moves `colIdx` (and with it the text box) from column to column, each new column
// starting at `colTop`; a new page puts `colTop` and `colBottom` back to its top margin.
struct columnLayout {
    double numColumns = 1;            // at least 1
    double colW = 0;                  // column width (0 with one column)
    double colGap = 0;                // space between equal columns
    double colBaseX = 0;              // left edge of column 0
    int colIdx = 0;                   // current column
    std::vector<columnRect> colSpecs; // explicit columns, left to right; empty for equal ones
    bool colDrawSep = false;
    // Where the columns start on the current page: marT, or below an earlier section's content
    // after a continuous start; and the lowest cursorY that the columns already left on this
    // page reached, where a continuous section after them starts.
    double colTop = 0;
    double colBottom = 0;
};

// The room the headers and footers of the section being laid out take from its body. The
// section loop sets the section, the page it opened and its own top and bottom margins (page
// border room included) when it starts; every page turn then gives the new page the margins
// its header and footer leave (see flow/page_stories.h). The measured heights are kept for the
// pass, so the decoration pass places the footers by the same heights the body made room for.
struct storyRoom {
    const model::Section* section = nullptr;  // null: pages keep the margins they are given
    int firstPage = 0;   // the page the section opened; 0 when it began on an earlier one's
    double top = 0;      // the section's top margin, before any header room
    double bottom = 0;   // the section's bottom margin, before any footer room
    double width = 0;    // the section's text width, across which its stories are laid out
    // The current page's body limits as fitted (its marT and marB): a section that goes on
    // on the page keeps its body within them.
    double pageTop = 0;
    double pageBottom = 0;
    // Heights of the stories measured so far, by their first block, block count and width
    // (thousandths of a point): a header every section shares is measured once.
    std::map<std::tuple<const model::Block*, std::size_t, long long>, double> heights;
};

class pictureStore;
class storyAtomCache;
struct verticalMerges;

// The text box a paragraph stands in before its own indents, and the column it lay in when
// the paragraph began: floating objects placed against their column measure from it.
struct paragraphBox {
    double left = 0;
    double width = 0;
    int column = 0;
};

// What shapes the lines being laid out. Paragraph layout sets the line rule, the four
// switches, the tab stops, the list marker and the first-line hang for one paragraph and resets
// them when it ends; the section loop sets the line grid, table drawing the table spacing,
// floating objects the wrap band (dropped with the page or once the text is below it), framed
// paragraphs the frame that the next one may join.
struct paragraphContext {
    model::LineHeight lineHeight;      // line rule of the paragraph laid out or measured
    std::string prevStyleID;          // style of the last paragraph completed normally
    // The list marker waiting for the paragraph's first line (qualified: the member shares the
    // type's name).
    std::optional<render::pendingMarker> pendingMarker;
    double firstLineHangPt = 0;
    // The shading of the paragraph being laid out: each of its lines fills its band of the
    // paragraph's box (the text box with the indents, taken off for the lines, given back)
    // before its text is drawn.
    std::optional<paragraphFill> fill;

    bool paragraphRTL = false;
    bool paragraphKinsoku = false;
    bool paragraphOverflowPunct = true;
    bool paragraphWordWrap = true;
    // A word wider than a whole line is set whole on a line of its own, passing the line's
    // end, instead of being cut into pieces: text boxes are sized to their author's fonts, and
    // a word of ours a little wider reads better overflowing than cut.
    bool keepWideWords = false;

    std::vector<model::TabStop> activeTabs;
    int activeTableSpacing = 0;       // twips
    model::DocGrid activeDocGrid;
    // The bands in force, oldest first (see flow/frames.h: addFloatBand keeps their number
    // bounded).
    std::vector<floatWrapBand> floatBands;
    std::optional<frameGroup> lastFrame;
    std::optional<paragraphBox> box;  // of the paragraph being laid out
    // Set while the decoration pass draws headers and footers: the atoms of their paragraphs
    // kept from page to page (see text/atom_cache.h).
    std::shared_ptr<storyAtomCache> storyAtoms;
    // The parts of the paragraph being drawn, one per page or column its lines reached; the
    // line breaker adds to it as lines are placed. Null outside paragraph layout.
    std::vector<paragraphPart>* parts = nullptr;
};

// Which lines of the note paragraph being drawn the current page's note area shows: those an
// earlier page showed are passed over, and once a line does not fit above the area's bottom it
// and every line after it wait for the next page's area (the cursor still moves over them, so
// their height is known). See flow/notes.h. A text box's paragraphs use it too, to cut the
// lines below the box.
struct noteLineWindow {
    double bottom = 0;     // lines may not end below this
    bool atTextTop = false;  // the area starts at the top of the page's text
    // A line that starts above the bottom is drawn even when it ends below it (a text box
    // whose lines came out taller than the box was sized for keeps them).
    bool startInside = false;
    // Set for the next note paragraph: the first line breaker made after it takes the window,
    // so the lines of stories nested in the paragraph (a text box) are not counted.
    bool armed = false;
    int skip = 0;          // lines of the current paragraph shown on earlier pages
    int placed = 0;        // lines of the current paragraph met so far, skipped ones included
    int drawn = 0;         // lines the area has drawn, all paragraphs
    bool full = false;     // a line did not fit: the rest waits for the next page
    int stopLine = -1;     // the current paragraph's first line that did not fit, or -1
    double stopY = 0;      // where that line would have started
    // The current paragraph's lines as an earlier page laid them out: drawn from `skip` on
    // without filling the paragraph again (null: the lines are filled).
    const std::vector<laidLine>* replay = nullptr;
    // Where the lines filled for the current paragraph are kept, when set.
    std::vector<laidLine>* record = nullptr;
    // The next line is drawn whatever room is left: the note's label stands above it, and the
    // label was drawn only because the two fit together.
    bool keepNext = false;
};

// Footnotes and endnotes. The pass fills the labels once before the layout; placing a line
// queues the footnotes it references and reserves their room at the page bottom, and the note
// area at the page bottom empties the queue (keeping what it could not hold for the next page).
struct noteState {
    std::vector<pendingNote> pendingFootnotes;
    // Height the current page's note area takes above the bottom margin, the gap above its
    // separator included: the body ends above it. 0 without pending notes.
    double reservedPt = 0;
    bool drawingFootnotes = false;    // set while the note area is drawn
    noteLineWindow* window = nullptr;  // set while the note area or a text box is drawn
    // Note id -> printed label; a note missing here is labelled with its id.
    std::map<std::string, std::string> footnoteLabels;
    std::map<std::string, std::string> endnoteLabels;
    // The notes measured for the note area, by note id, custom mark and the area's text box
    // (left edge, width), while some pending note holds them.
    std::map<std::tuple<std::string, bool, double, double>, std::weak_ptr<noteLayout>> layouts;
};

// Line numbers: while the body of a section that numbers its lines is laid out, every line of
// its own paragraphs (not of tables, text boxes, frames or notes, nor of a paragraph that
// suppresses line numbers) records its baseline, the column it stands in and its section under
// the page it is drawn on; the decoration pass numbers those lines once the pages are finished.
struct numberedLine {
    double baseline = 0;      // page y of the line's baseline
    double columnLeft = 0;    // page x of the left edge of the line's column
    std::size_t section = 0;  // index of the section whose body holds the line
};
struct lineNumbering {
    // The index of the section being laid out while it numbers its lines; none otherwise.
    std::optional<std::size_t> countingSection;
    bool paragraphCounts = false;     // set while a paragraph whose lines count is drawn
    // 1-based page -> its counted lines, in the order they were laid out (column by column).
    std::map<int, std::vector<numberedLine>> lines;
};

// List numbering, advanced as list markers are resolved.
struct listNumbering {
    // Numbering id -> (level -> current count).
    std::map<int, std::map<int, std::int64_t>> counters;
};

// The PDF outline, grown by heading paragraphs and handed to the writer at the end of the pass.
struct outlineTree {
    std::vector<std::unique_ptr<outlineNode>> outlineRoots;
    std::vector<outlineNode*> outlineStack;  // path from a root to the latest entry
};

// Set while one object is drawn and put back when it is done.
struct drawContext {
    double fitTextScale = 0;          // horizontal fit factor; used when > 0 and not 1
    const model::ChartData* curChart = nullptr;  // the chart being drawn (palette)
    // Points (values and categories) the chart plots of this pass have drawn, against
    // limits::kMaxChartPointsDrawn. Only ever grows.
    std::uint64_t chartPointsDrawn = 0;
    int tableDepth = 0;  // tables being drawn or measured around the current cell content
    // The fill behind the text being drawn: a shaded cell's, a shaded paragraph's or a filled
    // shape's, else the page's. Text in automatic colour is white on a dark one.
    std::optional<pdf::Rgb> backdrop;
    // The colour of the current section's pages where they show one (pageColour), the
    // backdrop of what stands on the page itself: the section loop and the decoration pass set
    // it with the section.
    std::optional<pdf::Rgb> pageBackdrop;
    // Rotations that the shapes being drawn around the current one have turned the page by;
    // while one is in force, a shape's page coordinates are not where it lands on the page.
    int shapeRotations = 0;
    // Text boxes being laid out around the current one, against limits::kMaxShapeTextNesting.
    int shapeTextDepth = 0;
    // Set while the body's stories are laid out (not while the finished pages get their
    // headers and footers): floating objects go onto their page's stack, in front of or
    // behind all of its body, in their z-order (flow/frames.cpp).
    bool stackFloats = false;
    // Of the innermost table being drawn (null outside tables): its vertical merges
    // (render/table/table_merges.h), and the document's paragraph behind each cell paragraph
    // that the table's style made a copy of. The table drawing owns both.
    const verticalMerges* merges = nullptr;
    const std::map<const model::Paragraph*, const model::Paragraph*>* paragraphSources = nullptr;
};

// What the pass loads or makes once and then reuses: font registration fills `fonts` before
// the layout (read only afterwards); processed pictures are made on first use.
struct passResources {
    // Registered font keys and embedded families.
    FontSet fonts;
    // Pictures made by cropping or picture effects, by picture key.
    std::map<std::string, std::shared_ptr<const image::Picture>> croppedCache;
    // Decoded pictures and their pixel budget: the pass's own, or the store every pass of one
    // conversion shares (never null).
    std::shared_ptr<pictureStore> pictures;
};

struct renderer {
    renderer(pdf::Writer& writer, const model::Document& document, Options options,
             fieldVars fieldState);

    pdf::Writer& pdf;            // the pass's writer: pages, fonts, drawing, outline, output
    const model::Document& doc;   // read only: what a pass works out is kept in its own state
    const Options opts;          // settled: font paths resolved, DefaultFontSize not 0
    LogSink log;                 // the pass's logger (never null; may drop messages)
    // Logs `line` as content of the document that the pass left out because drawing it failed
    // (a block, a picture, a chart, a note, a shape's text) and counts it: the pass's result
    // says how many there were, so a degraded conversion is not taken for a clean one.
    void dropped(const std::string& line);
    std::size_t drops = 0;
    // Notes that a value of the document was taken in bounds rather than as written (`what`
    // says which and how). Each kind is logged once at the end of the pass, with how often it
    // came up, as the reader logs its corrections; field evaluations note theirs in the same
    // tally (fieldVars::clamps), which every copy of the pass's field record shares.
    void clamped(const std::string& what) { fields.clamps->add(what); }

    pageFrame page;
    storyRoom stories;
    columnLayout cols;
    paragraphContext para;
    noteState notes;
    lineNumbering lineNums;
    listNumbering numbering;
    fieldVars fields;  // field values of the pass (a page's own while its header is drawn)
    outlineTree outline;
    drawContext drawing;
    passResources res;
};

// The document's paragraph that `p` stands for: the source of a styled copy in the innermost
// table being drawn (drawContext::paragraphSources), else `p` itself.
const model::Paragraph& documentParagraph(const renderer& r, const model::Paragraph& p);

}  // namespace tessaro::render
