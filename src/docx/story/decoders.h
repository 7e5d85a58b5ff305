// The block and inline decoders of the stories (body, headers, footers, notes, comments, text
// boxes), as one recursive descent over the part's element tree. Every decoder is handed its
// element and reads that element only; elements and attributes are matched by local name; a
// child a decoder does not handle is skipped whole. Decoders throw Error only where a reader
// they call does (a limit hit, say); the loader decides whether the part's failure is fatal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/drawing_info.h"
#include "docx/drawing/text_box_story.h"

namespace tessaro::docx {

// --- Run properties -------------------------------------------------------------------------

// `base` with every property that the w:rPr element gives laid on top. Never fails; numbers
// that do not parse leave the base's value; a size beyond any page is corrected and noted in
// `notes` (null: not kept).
model::RunProps rPrToProps(pugi::xml_node rPr, const model::RunProps& base, correctionNotes* notes);

// --- Page borders -----------------------------------------------------------------------------

// Reads w:pgBorders (its attributes, then its edges) into `borders`.
void decodePgBorders(pugi::xml_node pgBorders, model::PageBorders& borders);

// --- Paragraphs and runs ----------------------------------------------------------------------

// Decodes a w:p with its properties, runs, bookmarks, equations and comment marks.
model::Paragraph decodeParagraph(pugi::xml_node p, parseDocContext& ctx);

// Reads w:pPr into the paragraph; changes the paragraph's base run properties in place (its
// style's run properties are merged in). A w:sectPr inside fills ctx.section and marks the
// paragraph as ending its section.
void decodePPr(pugi::xml_node pPr, model::Paragraph& para, model::RunProps& base, parseDocContext& ctx);

// Lays the paragraph style `id` over the paragraph and its base run properties: its run
// properties (and linked character style), its paragraph properties and its list. An empty id
// does nothing; an unknown one is kept as the paragraph's StyleID and gives nothing.
void applyParagraphStyle(std::string_view id, model::Paragraph& para, model::RunProps& base,
                         const model::Document& doc);

// Lays the paragraph properties of a style sheet's w:pPr (a style's, or w:pPrDefault's) over
// `props`, read exactly as a paragraph's own w:pPr is read; w:pStyle, w:numPr, w:sectPr,
// w:pPrChange and w:rPr are not read.
void decodeStylePPr(pugi::xml_node pPr, model::Paragraph& props, const model::Document& doc);

// Decodes one w:r into runs in document order. `doc` may be null (every lookup then finds
// nothing); it is only read. `base` is the formatting of the run's context.
// `session` is the parse's shared state for the text boxes inside, or null.
std::vector<model::Run> decodeRun(pugi::xml_node r, const model::Document* doc, model::RunProps base,
                           parseSession* session = nullptr);

// --- Inline wrappers ---------------------------------------------------------------------------

// w:ins, w:del, w:moveTo, w:moveFrom, w:smartTag, w:customXml, w:bdo and w:dir: appends the
// runs inside to `para.Runs`, stamped as the wrapper says.
void decodeWrapperWithRev(pugi::xml_node el, model::Paragraph& para, inlineDecodeCtx ictx);

// w:hyperlink: appends its runs to `para.Runs` with the link target set.
void decodeHyperlink(pugi::xml_node el, model::Paragraph& para, inlineDecodeCtx ictx);

// w:fldSimple: appends the field as a run sequence (begin, instruction, separator, result
// runs, end) to `runs`.
void decodeFldSimple(pugi::xml_node el, std::vector<model::Run>& runs, inlineDecodeCtx ictx);

// --- Ruby and form fields (symbol-font characters: docx/symfont.h) -----------------------

// w:ruby: the annotation and the base text.
std::pair<model::RubyInfo, std::string> decodeRuby(pugi::xml_node ruby);

// The form-field data of a w:fldChar of type "begin", when it holds w:ffData.
std::optional<model::FormFieldInfo> scanFFData(pugi::xml_node fldChar);


// --- VML pictures and objects -------------------------------------------------------------------

// --- Content controls and alternate content -------------------------------------------------

// Inline w:sdt: appends its runs (content, bound value or synthetic text) to `para.Runs`.
void decodeInlineSdt(pugi::xml_node sdt, model::Paragraph& para, inlineDecodeCtx ictx);

// Block-level w:sdt: the blocks it stands for.
model::Blocks decodeBlockSdt(pugi::xml_node sdt, parseDocContext& ctx);

// Row-level w:sdt inside a table: the rows it stands for.
std::vector<model::TableRow> decodeSdtRowsInTable(pugi::xml_node sdt, parseDocContext& ctx);

// mc:AlternateContent inside a run or paragraph: the runs of the branch taken.
std::vector<model::Run> decodeRunAltContent(pugi::xml_node ac, const model::Document* doc, model::RunProps base,
                                     parseSession* session = nullptr);

// mc:AlternateContent among blocks: the blocks of the branch taken.
model::Blocks decodeBlockAltContent(pugi::xml_node ac, parseDocContext& ctx);

// --- Sections -------------------------------------------------------------------------------------

// Reads w:sectPr into ctx.section (header and footer references resolve through ctx's maps).
void decodeSectPr(pugi::xml_node sectPr, parseDocContext& ctx);

// --- Stories ----------------------------------------------------------------------------------

}  // namespace tessaro::docx
