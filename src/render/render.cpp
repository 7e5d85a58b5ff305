// The render entry: settles the options, configures the PDF writer, builds the pass's
// renderer and walks the sections and their blocks, then the end matter, the page decorations,
// the outline and the write.
#include "render/render.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "model/document.h"
#include "platform/base/error.h"
#include "pdf/font_files.h"
#include "platform/files/replacing_file.h"
#include "render/fields/prescan.h"
#include "render/fields/regenerate.h"
#include "render/flow/decorations.h"
#include "render/flow/listings.h"
#include "render/flow/note_labels.h"
#include "render/flow/notes.h"
#include "render/flow/page_borders.h"
#include "render/flow/page_stories.h"
#include "render/layout.h"
#include "render/layout_only.h"
#include "render/picture_store.h"
#include "render/render_config.h"
#include "render/renderer.h"
#include "render/scope_guard.h"
#include "render/table/table.h"
#include "render/text/fonts.h"
#include "render/text/sysfont.h"

namespace tessaro::render {

namespace {

// The sections to lay out: the document's, or one made from the document itself.
std::vector<model::Section> sectionList(const model::Document& doc) {
    if (!doc.Sections.empty()) return doc.Sections;
    model::Section s;
    s.Blocks = doc.Body;
    s.HeaderBlocks = doc.HeaderBlocks;
    s.FooterBlocks = doc.FooterBlocks;
    s.PageSize = doc.PageSize.WidthTwips == 0 ? model::DefaultPageSize : doc.PageSize;
    const auto& m = doc.Margins;
    s.Margins = m.Top == 0 && m.Bottom == 0 && m.Left == 0 && m.Right == 0 ? model::DefaultMargins
                                                                         : m;
    return {s};
}

std::string lastPathElement(const std::string& path) {
    if (path.empty()) return ".";
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p == "/") return p;
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The tables a pre-pass fills for the fields of the pass that writes: bookmark name ->
// physical page, and -> the number printed on it (the section's numbering and format: "iv",
// "1"); the pages of every XE and TA field; the number and page of every heading drawn. The
// pass that writes reads and updates the same tables.
struct passTables {
    std::shared_ptr<std::map<std::string, int>> bookmarkPages;
    std::shared_ptr<std::map<std::string, std::string>> bookmarkLabels;
    std::shared_ptr<fieldPageTable> fieldPages;
    std::shared_ptr<headingMarkTable> headings;
};

// A non-owning handle on a table of the document, which outlives the pass and every copy of
// its field state; saves copying the document's larger tables (pictures, imported chunks).
template <class T>
std::shared_ptr<const T> borrow(const T& table) {
    return std::shared_ptr<const T>(std::shared_ptr<const T>(), &table);
}

fieldVars initialFields(const model::Document& doc, const Options& opts,
                        const passTables& tables) {
    fieldVars f;
    const auto& p = doc.Properties;
    f.now = currentTime();
    f.decimalSymbol = doc.Settings.DecimalSymbol;
    f.listSeparator = doc.Settings.ListSeparator;
    f.filename = lastPathElement(opts.SourceFilename);
    f.filenameFull = opts.SourceFilename;
    f.author = opts.Author.empty() ? p.Author : opts.Author;
    f.title = p.Title;
    f.subject = p.Subject;
    f.company = p.Company;
    f.keywords = p.Keywords;
    f.comments = p.Comments;
    f.numWords = p.Words;
    f.numChars = p.Characters;
    f.totalMinutes = p.TotalTime;
    f.createDate = parseDocDate(p.CreateDate);
    f.saveDate = parseDocDate(p.ModifyDate);
    f.printDate = parseDocDate(p.PrintDate);
    f.bookmarks = borrow(doc.Bookmarks);
    if (tables.bookmarkPages) f.bookmarkPages = tables.bookmarkPages;
    if (tables.bookmarkLabels) f.bookmarkPageLabels = tables.bookmarkLabels;
    if (tables.fieldPages) f.fieldPageLabels = tables.fieldPages;
    if (tables.headings) f.headingMarks = tables.headings;
    f.docProperties = std::make_shared<const TextMap>(buildDocProperties(doc));
    f.docVars = borrow(doc.DocVars);
    f.bibliography = borrow(doc.Bibliography);
    f.glossary = borrow(doc.Glossary);
    f.altChunks = borrow(doc.AltChunks);
    f.headings = std::make_shared<const std::vector<tocEntry>>(collectHeadings(doc));
    f.styleParagraphs = std::make_shared<const std::map<std::string, std::vector<std::string>>>(
        collectStyleParagraphs(doc));
    f.tcEntries =
        std::make_shared<const std::vector<tocEntry>>(collectTCEntries(doc, f.clamps.get()));
    f.xeEntries = std::make_shared<const std::vector<std::string>>(collectXEEntries(doc));
    f.taEntries = std::make_shared<const std::vector<taEntry>>(collectTAEntries(doc));
    f.seqCaptions = std::make_shared<const std::vector<seqCaption>>(collectSeqCaptions(doc));
    f.mergeData = std::make_shared<const TextMap>(opts.MergeData);
    f.mergeRecords = std::make_shared<const std::vector<TextMap>>(opts.MergeRecords);
    f.allImages = borrow(doc.Images);
    f.imageTargets = borrow(doc.RelTargets);
    f.doc = &doc;
    return f;
}

// Puts the text box into column `idx` of the current column layout.
void enterColumn(renderer& r, int idx) {
    r.cols.colIdx = idx;
    if (static_cast<std::size_t>(idx) < r.cols.colSpecs.size()) {
        r.page.marL = r.cols.colSpecs[static_cast<std::size_t>(idx)].x;
        r.page.contentW = r.cols.colW = r.cols.colSpecs[static_cast<std::size_t>(idx)].w;
    } else {
        r.page.marL = r.cols.colBaseX + idx * (r.cols.colGap + r.cols.colW);
        r.page.contentW = r.cols.colW;
    }
}

int wholeColumns(double n) { return static_cast<int>(std::floor(n)); }

void setGeometry(renderer& r, const model::Section& s) {
    r.page.pageW = s.PageSize.WidthTwips / 20.0;
    r.page.pageH = s.PageSize.HeightTwips / 20.0;
    r.page.marL = (s.GutterTwips + s.Margins.Left) / 20.0;
    r.page.marR = s.Margins.Right / 20.0;
    // A negative top or bottom margin is its size, kept whatever the header or footer.
    r.page.marT = std::abs(s.Margins.Top / 20.0);
    r.page.marB = std::abs(s.Margins.Bottom / 20.0);
    r.page.contentW = r.page.pageW - r.page.marL - r.page.marR;
}

// Whether the section lists its endnotes at its end: its own w:endnotePr w:pos, else the
// document's (Word writes the position in the settings).
bool endsNotesAtSectionEnd(const model::Document& doc, const model::Section& s) {
    const bool own = s.EndnotePr && s.EndnotePr->Pos != model::NotePos::NotGiven;
    return (own ? s.EndnotePr->Pos : doc.Settings.EndnotePos) == model::NotePos::SectEnd;
}

void addOutline(pdf::Writer& w, const outlineNode& node, pdf::OutlineId parent) {
    const auto id = w.addOutlineItem(node.title, node.page, node.height, parent);
    for (const auto& child : node.children) addOutline(w, *child, id);
}

// Draws the section's blocks, honouring keep-with-next, lenient skipping and "both" spacing.
void drawSectionBlocks(renderer& r, const model::Section& s, double bothGap) {
    const auto& blocks = s.Blocks;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const model::Block& block = *blocks[b];
        const auto* table = std::get_if<model::Table>(&block);
        try {
            if (table != nullptr) {
                drawTable(r, *table);
            } else {
                const auto& para = std::get<model::Paragraph>(block);
                double nextHeight = 0;
                if (para.KeepNext && b + 1 < blocks.size()) {
                    const model::Block& next = *blocks[b + 1];
                    if (const auto* t = std::get_if<model::Table>(&next)) {
                        nextHeight = measureTable(r, *t);
                    } else {
                        nextHeight = measureParagraph(r, std::get<model::Paragraph>(next));
                    }
                }
                // The next block's height counts for this paragraph only.
                const saved keepNext(r.page.nextBlockMinHeight, nextHeight);
                drawParagraph(r, para);
            }
        } catch (const std::exception& e) {
            if (!r.opts.Lenient) throw;
            r.dropped(fmt::format("lenient: skip {}: {}", table != nullptr ? "table" : "paragraph",
                                  e.what()));
            continue;
        }
        if (bothGap > 0 && b + 1 < blocks.size()) r.page.cursorY += bothGap;
    }
}

// What the pass under way knows of the previous one, and how it ends.
struct passState {
    // The pages of bookmarks, index entries, citations and headings: filled by a pass that
    // holds them, for the fields of the next one (none without a pre-pass).
    passTables tables;
    // Write the PDF at the end; a pre-pass or a layout-only pass does not.
    bool write = true;
    // The pictures decoded and made so far, shared by the passes of one conversion.
    std::shared_ptr<pictureStore> pictures;
};

pdf::Config writerConfig(const model::Document& doc, const std::vector<model::Section>& sections,
                         const Options& opts) {
    pdf::Config config;
    config.PageWidth = sections.front().PageSize.WidthTwips / 20.0;
    config.PageHeight = sections.front().PageSize.HeightTwips / 20.0;
    config.Protect = protectionFor(doc.Settings, opts);
    config.Fonts = opts.Fonts;
    return config;
}

// What the pass needs before the first block: the generated tables (tables of contents,
// indexes and the like as the document stands now, one paragraph per entry, before anything
// is measured), the fonts and the note labels.
void prepareRenderer(renderer& r, std::vector<model::Section>& sections) {
    for (auto& s : sections) s.Blocks = regenerateTables(s.Blocks, r.fields, r.doc);
    registerFonts(r);
    r.notes.footnoteLabels = buildNoteLabels(r.doc, false);
    r.notes.endnoteLabels = buildNoteLabels(r.doc, true);
}

// Throws the caller's reason to stop, if it has one.
void checkCancelled(const Options& opts) {
    if (!opts.ctx) return;
    if (std::string why = opts.ctx(); !why.empty()) throw Error(why);
}

// How a section starts relative to what the previous one left on the page.
struct sectionOpening {
    bool newPages = true;       // on a new page (or two, for the page parity it asks)
    bool stayInColumn = false;  // in the next column of the page being continued
    int nextCol = 0;            // that column
    // The columns of the page being continued: where they start, and the lowest point any
    // of them reached, below which a continuous section starts (never over their text).
    double columnsTop = 0;
    double columnsBottom = 0;
};

// A section's w:type is the break that opens it (ECMA-376 17.6.22), so a continuous section
// runs on below the previous one. A "nextColumn" start stays on the page only when the next
// column exists in both layouts, so the section never lands on text already drawn in column 0.
sectionOpening openingOf(const renderer& r, const model::Section& s, bool first) {
    sectionOpening o;
    o.nextCol = r.cols.colIdx + 1;
    o.stayInColumn = !first && s.Type == model::SectionStart::NextColumn && r.cols.numColumns > 1 &&
                     o.nextCol <= wholeColumns(r.cols.numColumns - 1) &&
                     o.nextCol < std::max(1, s.Columns);
    o.newPages = first || (s.Type != model::SectionStart::Continuous && !o.stayInColumn);
    o.columnsTop = r.cols.colTop;
    o.columnsBottom = std::max(r.cols.colBottom, r.page.cursorY);
    return o;
}

// Sets the section's page geometry and columns up and moves to where its first block goes;
// returns where it starts.
sectionStart startSection(renderer& r, const model::Section& s, const sectionOpening& o,
                          bool first) {
    // Notes of the page being left are placed by that page's geometry.
    if (!first && o.newPages) drawFootnotesAtBottom(r);

    setGeometry(r, s);
    r.drawing.pageBackdrop = r.drawing.backdrop = pageColour(r.doc, s);
    r.para.activeDocGrid = s.DocGrid;
    applyPageBorderMargins(r, s.Borders);
    r.page.areaL = r.page.marL;

    const int count = r.pdf.pageCount();
    // A blank page first, so the section opens on the page parity it asks.
    const bool blank = o.newPages && !first &&
                       ((s.Type == model::SectionStart::OddPage && count % 2 == 1) ||
                        (s.Type == model::SectionStart::EvenPage && count % 2 == 0));
    enterSectionStories(r, s, o.newPages ? count + (blank ? 2 : 1) : 0);
    if (o.newPages) {
        if (blank) newPage(r);
        newPage(r);
    } else if (o.stayInColumn) {
        r.page.cursorY = o.columnsTop;
    } else {
        r.page.cursorY = o.columnsBottom;
    }
    const sectionStart start{r.pdf.pageCount(), !o.newPages};

    setupColumns(r, s);
    if (o.stayInColumn) {
        enterColumn(r, o.nextCol);
        r.cols.colTop = o.columnsTop;
        r.cols.colBottom = o.columnsBottom;
    }
    return start;
}

// Places the section's blocks as its vertical alignment asks when they fit the room left:
// moves the start down for "center" and "bottom"; returns the gap "both" puts between blocks
// (0 otherwise).
double alignSectionVertically(renderer& r, const model::Section& s) {
    using enum model::PageVAlign;
    if (s.VAlign != Center && s.VAlign != Bottom && s.VAlign != Both) return 0;
    const double total = measureBlocks(r, s.Blocks);
    const double room = bodyBottom(r) - r.page.cursorY;
    if (s.VAlign == Center && total > 0 && total <= room) {
        r.page.cursorY += (room - total) / 2;
    } else if (s.VAlign == Bottom && total > 0 && total <= room) {
        r.page.cursorY += room - total;
    } else if (s.VAlign == Both && total > 0 && total < room && s.Blocks.size() > 1) {
        return (room - total) / static_cast<double>(s.Blocks.size() - 1);
    }
    return 0;
}

// Lays every section out in turn; returns where each started and adds the endnotes listed at
// the end of their section to `listedEndnotes`.
std::vector<sectionStart> layOutSections(renderer& r, const std::vector<model::Section>& sections,
                                         std::set<std::string>& listedEndnotes) {
    const auto& progress = r.opts.OnProgress;
    const int n = static_cast<int>(sections.size());
    std::vector<sectionStart> starts;
    starts.reserve(sections.size());
    for (int i = 0; i < n; ++i) {
        const model::Section& s = sections[static_cast<std::size_t>(i)];
        checkCancelled(r.opts);
        if (progress) progress(static_cast<double>(i) / n, fmt::format("section {}/{}", i + 1, n));
        const bool first = i == 0;
        starts.push_back(startSection(r, s, openingOf(r, s, first), first));
        {
            const saved counting(r.lineNums.countingSection,
                                 s.LineNumbering.CountBy > 0
                                     ? std::optional<std::size_t>(static_cast<std::size_t>(i))
                                     : std::nullopt);
            drawSectionBlocks(r, s, alignSectionVertically(r, s));
        }
        if (endsNotesAtSectionEnd(r.doc, s)) {
            appendSectionEndnotes(r, s);
            for (auto& id : collectNoteRefs(s.Blocks, true)) listedEndnotes.insert(std::move(id));
        }
    }
    if (progress) progress(1, "done");
    return starts;
}

// The listings after the last section: the endnotes no section listed, the footnotes when a
// section lists them, the comments and the permission ranges; then the last page's footnotes.
void appendEndMatter(renderer& r, const std::vector<model::Section>& sections,
                     const std::set<std::string>& listedEndnotes) {
    const model::Document& doc = r.doc;
    bool everySectionEndsEndnotes = true;
    for (const auto& s : sections) {
        everySectionEndsEndnotes = everySectionEndsEndnotes && endsNotesAtSectionEnd(doc, s);
    }
    bool footnotesListed = false;
    for (const auto& s : doc.Sections) {
        footnotesListed = footnotesListed ||
                          (s.FootnotePr && (s.FootnotePr->Pos == model::NotePos::DocEnd ||
                                            s.FootnotePr->Pos == model::NotePos::SectEnd));
    }
    // Each endnote is listed once: those a section listed at its end are not listed again.
    if (!everySectionEndsEndnotes) {
        std::map<std::string, model::Blocks> endnotes;
        for (const auto& [id, blocks] : doc.Endnotes) {
            if (!listedEndnotes.contains(id)) endnotes.emplace(id, blocks);
        }
        appendNotesSection(r, endnotes, "Endnotes", true);
    }
    if (footnotesListed) appendNotesSection(r, doc.Footnotes, "Footnotes", false);
    appendCommentsSection(r, doc);
    appendPermissionRangesSection(r, doc);
    // The footnotes of the last page: after the listings, which flow on above their area (and
    // may take it to a later page) rather than over it.
    drawRemainingFootnotes(r);
}

// Every bookmark's page as its section numbers it, for the page references of the next pass
// (and of the headers and footers drawn after this); the pages of the index entries,
// citations and headings likewise, for the next pass's indexes, tables of authorities and
// tables of contents.
void labelPages(renderer& r, const std::vector<model::Section>& sections,
                const std::vector<sectionStart>& starts, const passTables& tables) {
    auto label = [&](int page) {
        return displayedPageLabel(sections, starts, page, r.pdf.pageCount());
    };
    if (tables.bookmarkLabels && r.fields.bookmarkPages) {
        for (const auto& [name, page] : *r.fields.bookmarkPages) {
            (*tables.bookmarkLabels)[name] = label(page);
        }
    }
    if (tables.fieldPages && r.fields.fieldPages) {
        for (const auto& [instr, pages] : *r.fields.fieldPages) {
            auto& refs = (*tables.fieldPages)[instr];
            refs.clear();
            for (const int page : pages) refs.push_back({page, label(page)});
        }
    }
    if (r.fields.headingMarks) {
        for (auto& [paragraph, mark] : *r.fields.headingMarks) mark.page.label = label(mark.page.physical);
    }
}

// What is drawn over the finished pages: headers, footers, page borders and the like, the
// optional page numbers, and the outline.
void finishPages(renderer& r, const std::vector<model::Section>& sections,
                 const std::vector<sectionStart>& starts) {
    stampPageDecorations(r, sections, starts);
    if (r.opts.PageNumbers) stampPageNumbers(r, sections, starts);
    for (const auto& root : r.outline.outlineRoots) {
        addOutline(r.pdf, *root, pdf::kNoOutlineParent);
    }
}

// One complete layout pass over settled options; returns the pieces of content it dropped.
std::size_t renderPass(const model::Document& doc, std::ostream& out, const Options& opts,
                       const passState& state) {
    std::vector<model::Section> sections = sectionList(doc);
    pdf::Writer writer(writerConfig(doc, sections, opts));
    writer.setInfo(documentInfo(doc, opts, currentTime()));

    renderer r(writer, doc, opts, initialFields(doc, opts, state.tables));
    r.res.pictures = state.pictures;
    prepareRenderer(r, sections);

    std::set<std::string> listedEndnotes;  // listed at the end of their section
    std::vector<sectionStart> starts;
    {
        const saved stacking(r.drawing.stackFloats, true);
        starts = layOutSections(r, sections, listedEndnotes);
        appendEndMatter(r, sections, listedEndnotes);
    }
    labelPages(r, sections, starts, state.tables);
    finishPages(r, sections, starts);

    for (const std::string& line : r.fields.clamps->lines()) r.log("render pdf: " + line);
    for (const std::string& line : *r.fields.drops) r.dropped("render pdf: " + line);
    if (state.write) withPrefix("write pdf", [&] { writer.write(out); });
    return r.drops;
}

// The passes of one conversion: a document that refers to pages of bookmarks further on is
// first laid out once without writing, with no caller callbacks, only to learn on which page
// every bookmark (index entry, citation, heading) falls. That pass logs nothing, not even
// under Verbose: the pass that writes logs each line once. Both passes draw the same
// pictures: they are decoded once, against one pixel budget.
std::size_t renderPasses(const model::Document& doc, std::ostream& out, Options options,
                         bool write) {
    resolveFontPaths(options, FontSearch::fromProcess());
    if (!options.Fonts) options.Fonts = std::make_shared<pdf::FontFiles>();
    if (options.DefaultFontSize == 0) options.DefaultFontSize = 11;
    passState state;
    state.write = write;
    state.pictures = std::make_shared<pictureStore>();
    try {
        if (needsForwardPageRefPass(doc)) {
            Options pre = options;
            pre.Logger = [](const std::string&) {};
            pre.OnProgress = nullptr;
            passState preState;
            preState.tables = {std::make_shared<std::map<std::string, int>>(),
                               std::make_shared<std::map<std::string, std::string>>(),
                               std::make_shared<fieldPageTable>(),
                               std::make_shared<headingMarkTable>()};
            preState.write = false;
            preState.pictures = state.pictures;
            std::ostringstream discard;
            renderPass(doc, discard, pre, preState);
            state.tables = preState.tables;
        }
        return renderPass(doc, out, options, state);
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error("out of memory");
    } catch (const std::exception& e) {  // no foreign exception type leaves the renderer
        throw Error(e.what());
    }
}

}  // namespace

Options WithSystemFonts(Options options) {
    resolveFontPaths(options, FontSearch::fromProcess());
    if (!options.Fonts) options.Fonts = std::make_shared<pdf::FontFiles>();
    return options;
}

void LogLine(const Options& options, const std::string& line) { effectiveLogger(options)(line); }

std::size_t RenderWriter(const model::Document& doc, std::ostream& out, Options options) {
    return renderPasses(doc, out, std::move(options), true);
}

std::size_t LayOutWithoutWriting(const model::Document& doc, Options options) {
    std::ostringstream unused;
    return renderPasses(doc, unused, std::move(options), false);
}

std::size_t Render(const model::Document& doc, const std::string& outPath, Options options) {
    files::ReplacingFile file(outPath, "pdf");
    const std::size_t drops = RenderWriter(doc, file.stream(), options);
    file.commit();
    return drops;
}

}  // namespace tessaro::render
