// The functions of the render folders above text/ that text/ and the folders above it call
// upward.
//
// Drawing is recursive: a line holds pictures, shapes, equations, floating objects, fields and
// note references, a shape's text box or a frame draws paragraphs again, and a shape frames a
// chart. So that every folder includes only the layers below it (docs/ARCHITECTURE.md), what a
// folder needs of a higher one is declared here, the one place in the renderer where calls go
// upward, each section naming the file that defines it; the defining folder's own headers
// include this one. Everything else a folder offers stays in its own headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/document.h"
#include "pdf/writer.h"
#include "render/field_state.h"
#include "render/renderer.h"

namespace tessaro::render {

struct atom;     // text/atoms.h
struct mathBox;  // text/atoms.h

// ---- frames and floating objects (flow/frames.cpp) ---------------------------------------

// Draws a paragraph with text-frame properties at the frame's place: width w:w, else the
// width of its widest line (at most the text box's), position by resolveFrameX/resolveFrameY,
// or directly below the frame it joins (see frameGroup). Page turns are suppressed while it is
// drawn and the body's band does not narrow it. The text box, cursor and page-break switch are
// left as they were, also on an error (the paragraph's drawing error, rethrown). With wrap
// empty, "auto", "around", "tight" or "through" the frame becomes the float band; as tall as
// its text, or w:h (1.6 x the default size when w:h is not set) when it took no height.
void drawFrame(renderer& r, const model::Paragraph& p);

// A floating picture or shape whose text flows over or under it (wrap none, through, behind
// or not given): at its simple position, else at the cursor plus its vertical offset and
// horizontally by its alignment or offset from the text box. A "behind" object goes beneath
// everything on the page. Makes no band; a drawing error is logged.
void drawFloatingShapeBehind(renderer& r, const atom& a);

// A floating picture or shape with square or tight wrap aligned left, right, inside or outside
// of the text box (or at its simple position): drawn at the cursor, or below the objects of
// the bands in force that it would overlap, and made a float band (with its wrap outline for
// tight wrap). A missing picture is not drawn but still makes its band; a drawing error is
// logged.
void drawFloatingShapeWithWrap(renderer& r, const atom& a);

// The band drawFloatingShapeWithWrap makes for the object, without drawing it: measuring a
// paragraph fills its lines beside the bands its drawing will make.
void addWrappedObjectBand(renderer& r, const atom& a);

// Where the paragraph that holds a floating object stands while its lines are laid out.
struct anchorOrigin {
    double paragraphTop = 0;  // the top of its first line
    double lineTop = 0;       // the top of the line being filled
    double characterX = 0;    // where the next character of that line goes
};

// Whether the object's document says what its place is measured from (a DrawingML
// relativeFrom, or a VML absolute position) and gives no simple position: such an object is
// placed by placeAnchoredObject.
bool placedByReference(const atom& a);

// Whether such an object can be placed before its paragraph's lines are laid out: one that is
// not measured from the line or the character it stands at.
bool placedBeforeLines(const atom& a);

// Draws an object placed by reference at its place and wraps the text as its wrap says:
// "square", "tight" and "through" make the float band beside it (the outline for the last
// two), on the side its wrap text names, else on the side where the column leaves more room;
// "topAndBottom" makes a band no line stands beside, so the text goes on below it; "behind"
// draws it beneath everything on the page; anything else draws it over the text. A band of an
// object that ends above the cursor is not made. A missing picture is not drawn but still
// makes its band; a drawing error is logged.
void placeAnchoredObject(renderer& r, const atom& a, const anchorOrigin& at);

// The band placeAnchoredObject makes for the object, without drawing it (for measuring).
void addAnchoredObjectBand(renderer& r, const atom& a, const anchorOrigin& at);

// For a line starting at y with left edge x and width w: the edge and width left beside the
// float bands in force, every band the line is beside at once. Not applied when the line is
// beside none: at or below a band's bottom, or ending (one default line below y) at or above
// its top. A left band moves the start right of its object plus the gap, a right band ends
// the line before it, a "both" band leaves width 0; width 0 too when the bands leave nothing
// between them (x stays then). With an outline, the object's extent is the widest crossing
// from y down one default line; a line the outline does not reach keeps its place, and so
// does a line whose stretch the object, with its gap, stays clear of.
struct bandAdjust {
    bool applied = false;
    double x = 0;
    double w = 0;
    bool narrowed = false;  // some band took room from the line
    double clearY = 0;      // then: the highest bottom among those bands
};

bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w);

// Where a line at y, x..x + w goes beside the float bands: at y when the bands leave it more
// than `need` points (or leave it alone), else at the first band bottom below which they do;
// its edge and width there. A line the bands leave `need` or less at every height goes below
// all of those that narrow it.
struct bandedLine {
    double y = 0;
    double x = 0;
    double w = 0;
};
bandedLine roomBesideBands(const renderer& r, double y, double x, double w, double need = 0);

// ---- the footnote area (flow/notes.cpp) --------------------------------------------------

// The footnotes the atoms reference, in order, each measured; empty while the note area
// itself is drawn.
std::vector<pendingNote> notesReferencedBy(renderer& r, std::span<const atom> atoms);

// The height the notes would add to the current page's note area: their heights, and the gap
// and separator above the area when the page has no notes yet. With `least`, the last note
// counts only with the least of it that must stand on its reference's page.
double noteRoom(const renderer& r, const std::vector<pendingNote>& notes, bool least = false);

// Queues the notes for the current page's area and reserves their room.
void queueNotes(renderer& r, std::vector<pendingNote> notes);

// The note area's window for the line breaker being made: the window when the area has armed
// it for the paragraph about to be laid out (and disarms it), else null.
noteLineWindow* takeNoteLineWindow(renderer& r);

// What the note area does with a line of height h starting at cursorY: draws it, passes over
// it (an earlier page drew it; the cursor stays) or carries it to the next page (the cursor
// moves over it, nothing is drawn).
enum class noteLineFate { Draw, Skip, Carry };

noteLineFate placeNoteLine(const renderer& r, noteLineWindow& w, double h);

// ---- the PDF outline (flow/outline.cpp) --------------------------------------------------

// Headings and the PDF outline (bookmarks) built from them.
//
// Which paragraphs are headings, their levels and their titles follow headingLevel and
// headingText (below), as tables of contents, STYLEREF and chapter numbers do.
// Entries nest in r.outline: an entry is never more than one level deeper than the one before.
// Adds one entry (nothing for an empty title) pointing at the writer's current page, 20 pt
// above the renderer's cursor, measured on that page's own height. `level` is clamped to 1..9;
// the entry goes under the latest entry of a smaller depth.
void appendOutline(renderer& r, const std::string& title, int level);

// ---- fields (fields/fields.cpp, fields/prescan.cpp) --------------------------------------

// The runs with every field resolved, in one pass over the list:
// - instruction runs and the field marks are dropped;
// - a field whose code can be computed (field_codes.h) shows the computed text on a copy of
//   its first cached result run (line feeds become breaks), its other result runs dropped;
// - a field without result runs shows its computed value in its separator's formatting;
// - a field that cannot be computed, or whose instruction holds the word "\!", keeps its
//   cached result runs (with the link of a HYPERLINK, or of a REF, PAGEREF or NOTEREF with
//   "\h"); without result runs it shows nothing, and so does a field without a separator;
// - a generated table (TOC, INDEX, TOA, BIBLIOGRAPHY) shows its lines one below another, each
//   with its pages right-aligned at the margin (regenerate.h lays the tables of the body out
//   as paragraphs of their own before they reach this point); one whose end is not in this
//   list keeps its cached result: its result runs on into later paragraphs, which show their
//   runs as they are;
// - TC, TA, XE, RD, PRIVATE, ADVANCE and SET show nothing (SET stores its variable); an XE or
//   TA field leaves a run that shows nothing and carries its instruction as InstrText, where
//   the line drawer records the page it stands on;
// - legacy form fields show their text, check box or drop-down choice with a grey border.
// Fields nest: a field inside another field's instruction adds its result to that
// instruction. A field left open at the end of the list keeps what followed its separator.
//
// `vars` is this call's copy of the field state; every code evaluation gets a copy of it, so
// counters, variables and bookmark pages persist through the shared tables. Called for every
// measuring and drawing of a paragraph, so counters advance each time (see measuring, which
// puts them back). Never fails.
std::vector<model::Run> flattenFields(const std::vector<model::Run>& runs, fieldVars vars);

// The one rule for headings, which the PDF outline, tables of contents, STYLEREF and chapter
// numbers all follow. The heading level of a paragraph, 1-9, or 0 for none:
// 1. its outline level (the model holds w:outlineLvl + 1, its own or its style chain's) when
//    that is 1-9; body-text level (w:outlineLvl 9) makes no heading;
// 2. else the built-in heading style it has or is based on: a style whose id or name, spaces
//    removed and in any letter case, is "heading" and one digit 1-9 gives that digit
//    ("Heading1", "heading 3", a style "Titre2" named "heading 2"; not "Heading10", "Title");
// 3. else 0.
int headingLevel(const model::Paragraph& p, const model::Document& doc);

// The text a heading is listed under, in a table of contents and in the PDF outline: the Text
// of its runs in order, hidden runs, bookmarks, field marks and instruction runs skipped (a
// field's cached result counts, its code does not), a break as one space; trimmed.
std::string headingText(const model::Paragraph& p);

// ---- pictures (image/images.cpp, image/image_effects.cpp) --------------------------------

// What is left after cutting the given percentages of the width or height from each side:
// the kept rectangle runs from trunc(left% of W) to W - trunc(right% of W) (likewise for the
// height), is clipped into the picture and keeps at least one pixel each way, so cuts of 100%
// and more, or cuts that meet, leave one pixel row or column. Percentages that are negative or
// not numbers cut nothing. The picture itself when nothing is cut or it has no usable pixels.
PicturePtr cropImage(const PicturePtr& pic, double top, double bottom, double left, double right);

// The same rectangle as cropImage keeps, as a picture without pixels that shows it
// (image::Picture::CropOf): drawImage places and clips the source, which needs no pixels of
// its own (JPEG data stays embedded as it is). The picture itself when nothing is cut or it
// has no size.
PicturePtr cropView(const PicturePtr& pic, double top, double bottom, double left, double right);

// A relative size (thousandths of a percent) of the reference length that `relativeFrom`
// names: "margin", "insideMargin", "outsideMargin" the text width (horizontal) or the page
// height less the top and bottom margins (vertical); "topMargin", "leftMargin", "rightMargin",
// "bottomMargin" that margin; "page" and anything else the page width or height. Points; 0
// when pct is 0.
double resolvePctSize(const renderer& r, std::uint32_t pct, model::AnchorFrom relativeFrom,
                      bool horizontal);

struct SizePt {
    double w = 0;
    double h = 0;
};

// The picture's size at 96 pixels per inch, scaled down to contentW when wider.
SizePt fitImage(const renderer& r, const image::Picture& pic);

// Draws the picture into the box with top-left (x, y), mirrored left to right and then top to
// bottom as asked, and rotated clockwise by `rotationDeg` about the box centre (a rotation that
// is not a finite number is none). A picture that cannot be mirrored (its pixels do not decode
// or are past the budget) is drawn as drawImage's placeholder. Throws drawImage's error; the
// rotation is undone either way.
void drawTransformedImage(renderer& r, const PicturePtr& pic, bool flipH, bool flipV, double x,
                          double y, double w, double h, double rotationDeg);

// Places the picture with its top-left corner at (x, y), scaled to w x h points, as
// r.res.pictures shows it (decoded on first use, an SVG rasterised for the box). A picture that
// does not decode or is past the pixel budget is drawn as a placeholder, a thin grey outline of
// the box, with a log line. Throws Error("no picture") for a null picture and the writer's own
// error (a picture above its size limit, a box that is not finite or not positive).
void drawImage(renderer& r, const PicturePtr& pic, double x, double y, double w, double h);

// The picture with every effect applied in list order to each pixel: a new picture (without
// the source's JPEG bytes) of the same size, or the picture itself when no effect of the list
// changes pixels or the picture has no usable pixels. Kinds and their meaning:
//   hsl         hue turned by HueDeg, saturation and lightness scaled by 1 + Saturation and
//               1 + Lum (clamped)
//   lum         adjustLum with Bright and Contrast
//   tint, shade each channel moved Amount percent towards white, or towards black
//   sepia       the usual sepia matrix
//   biLevel     black or white by luminance against Threshold (0 means one half)
//   duotone     luminance mapped from FgHex (dark, black when unusable) to BgHex (light,
//               white when unusable)
//   grayscl     luminance on all three channels
//   alphaInv    alpha inverted
//   clrChange   pixels exactly of colour FgHex take colour BgHex (black when unusable)
//   alphaModFix alpha scaled by Amount percent (100 when not positive, at most 100)
// Any other kind ("blur" among them) changes nothing. Luminance is 0.299 R + 0.587 G + 0.114 B;
// results are truncated towards zero. Never fails.
PicturePtr applyImageEffects(const PicturePtr& pic, const std::vector<model::ImageEffect>& effects);

// ---- equations (math/math_box.cpp) -------------------------------------------------------

// Equation boxes for the atom builder and the line drawer: an equation tree (model::MathNode,
// read from OMML) laid out in two dimensions (fractions, radicals, scripts, n-ary operators,
// growing delimiters, accents, bars, boxes, group characters, equation arrays, matrices).
//
// Boxes are values built each time a run is turned into atoms (every measuring and every
// drawing of its paragraph); building measures text with the writer but draws nothing. The
// draw action draws with the fonts registered for the pass: the document's regular, bold and
// italic faces for the text, the math font (kFontMath) for operators, arrows and mathematical
// alphabets when one is registered, else the symbol and fallback fonts as for any text.
// Lays the equation tree out at `size` points; for no tree, a box of zero width without a
// draw operation. A tree whose box has width 0 (an empty equation) is not drawn as a box:
// the atom builder lays the run's linear text out instead. Never throws for document
// content; nesting deeper than limits::kMaxEquationNesting is laid out as plain text.
mathBox buildMathBox(renderer& r, const model::MathNode* tree, double size);

// ---- shapes (shapes/shapes.cpp, shapes/shape_text.cpp) -----------------------------------

// Draws the shape into the box with top-left (x, y) and size w x h (page points, y down).
// Nothing for a box whose size is not positive or whose numbers are not finite (or beyond the
// page coordinates a PDF can hold). Never throws for the shape's content.
//   - Colours are read with shapeColour (hexadecimal forms, VML colour names, palette
//     indexes dropped); a fill colour that names no colour counts as no fill colour.
//   - Outline: never with NoStroke; else drawn when the shape has a stroke colour or has no
//     fill colour; black when it has none or it names none; StrokeWeightPt wide, 0.5 pt when
//     not positive; dashed by DashStyle, else by StrokeDash. A shape with neither outline nor
//     fill draws no figure.
//   - Fill: FillColor, else the first stop of a gradient (a kind and at least two stops).
//   - Picture: stretched over the box, above the fill and below the outline and text (its
//     crop shown as cut; an EMF picture drawn as its shapes; nothing when not loaded).
//   - Flips and rotation: FlipH mirrors the figure (fill, outline, picture, gradient) left to
//     right across the box, FlipV top to bottom; then the whole shape turns RotationDeg
//     clockwise about the box centre. Its text is not mirrored, and its shadow and glow keep
//     their side.
//   - WordArt (TextBox with WordArt, no blocks) is its text alone, without outline or fill.
//   - A shape with a chart is only framed (grey, 0.5 pt) and the chart drawn inside.
//   - A custom path replaces the kind's figure (and pattern, gradient, inner shadow).
void drawVMLShape(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                  double h);

// The height of a shape drawn w x h: h, or for a shape that fits itself to its text
// (TextAutoFit "spAutoFit"), the height its text takes at width w with the shape's insets
// (measureShapeBlocks for blocks; 1.2 x the default size per line of plain text), at most
// the largest page's side. WordArt and a shape without text keep h.
double autoFitHeight(renderer& r, const model::VMLShape& shape, double w, double h);

// ---- charts (chart/chart.cpp), for the shape drawer ------------------------------------

// Draws the chart into the box with corners (x0, y0) and (x1, y1). The shape drawer has
// already stroked the frame. Nothing at all when either side is under 30 pt. Otherwise, in
// this order: the title centred across the box in a strip 1.4 fs high (at the style part's
// title size when it gives one, else fs); the plot of the chart's kind (plotDrawerFor) in what
// the title and the legend leave, clipped to plotClip of it, so that values beyond the axis
// ends never reach the title, the legend or the page outside the frame; the legend, one entry
// per series, when a series has a name and the legend is not deleted. While it runs,
// r.drawing.curChart is this chart (the palette and the secondary axis read it); the previous
// value is put back on every way out. Failures of the writer are logged, never thrown;
// colours, line width and font stay as the last step left them. Once the pass has drawn
// limits::kMaxChartPointsDrawn points, further charts show their title and legend without a
// plot.
void drawChart(renderer& r, const model::ChartData& chart, double x0, double y0, double x1,
               double y1);

}  // namespace tessaro::render
