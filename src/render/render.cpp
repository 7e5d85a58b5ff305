// The render entry: settles the options, configures the PDF writer, builds the pass's
// renderer and walks the sections and their blocks, then the end matter, the page decorations,
// the outline and the write.
#include "render/render.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "model/document.h"
#include "platform/base/error.h"
#include "platform/files/replacing_file.h"
#include "render/fields/prescan.h"
#include "render/fields/regenerate.h"
#include "render/flow/decorations.h"
#include "render/flow/listings.h"
#include "render/flow/note_labels.h"
#include "render/flow/notes.h"
#include "render/flow/page_borders.h"
#include "render/layout.h"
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

// A non-owning handle on a table of the document, which outlives the pass and every copy of
// its field state; saves copying the document's larger tables (pictures, imported chunks).
template <class T>
std::shared_ptr<const T> borrow(const T& table) {
    return std::shared_ptr<const T>(std::shared_ptr<const T>(), &table);
}

fieldVars initialFields(const model::Document& doc, const Options& opts) {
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
    if (opts.prepopulatedBookmarkPages) f.bookmarkPages = opts.prepopulatedBookmarkPages;
    if (opts.prepopulatedBookmarkLabels) f.bookmarkPageLabels = opts.prepopulatedBookmarkLabels;
    if (opts.prepopulatedFieldPages) f.fieldPageLabels = opts.prepopulatedFieldPages;
    if (opts.prepopulatedHeadings) f.headingMarks = opts.prepopulatedHeadings;
    f.docProperties = std::make_shared<const TextMap>(buildDocProperties(doc));
    f.docVars = borrow(doc.DocVars);
    f.bibliography = borrow(doc.Bibliography);
    f.glossary = borrow(doc.Glossary);
    f.altChunks = borrow(doc.AltChunks);
    f.headings = std::make_shared<const std::vector<tocEntry>>(collectHeadings(doc));
    f.styleParagraphs = std::make_shared<const std::map<std::string, std::vector<std::string>>>(
        collectStyleParagraphs(doc));
    f.tcEntries = std::make_shared<const std::vector<tocEntry>>(collectTCEntries(doc));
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
    r.page.marT = s.Margins.Top / 20.0;
    r.page.marB = s.Margins.Bottom / 20.0;
    r.page.contentW = r.page.pageW - r.page.marL - r.page.marR;
}

// Whether the section lists its endnotes at its end: its own w:endnotePr w:pos, else the
// document's (Word writes the position in the settings).
bool endsNotesAtSectionEnd(const model::Document& doc, const model::Section& s) {
    const bool own = s.EndnotePr && !s.EndnotePr->Pos.empty();
    return (own ? s.EndnotePr->Pos : doc.Settings.EndnotePos) == "sectEnd";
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

// One complete layout pass over settled options; returns the pieces of content it dropped.
std::size_t renderPass(const model::Document& doc, std::ostream& out, const Options& opts) {
    std::vector<model::Section> sections = sectionList(doc);

    pdf::Config config;
    config.PageWidth = sections.front().PageSize.WidthTwips / 20.0;
    config.PageHeight = sections.front().PageSize.HeightTwips / 20.0;
    config.Protect = protectionFor(doc.Settings, opts);
    pdf::Writer writer(config);
    writer.setInfo(documentInfo(doc, opts, currentTime()));

    renderer r(writer, doc, opts, initialFields(doc, opts));
    // Tables of contents, indexes and the like as the document stands now, one paragraph per
    // entry, before anything is measured.
    for (auto& s : sections) s.Blocks = regenerateTables(s.Blocks, r.fields, doc);
    registerFonts(r);
    r.notes.footnoteLabels = buildNoteLabels(doc, false);
    r.notes.endnoteLabels = buildNoteLabels(doc, true);

    const auto& progress = opts.OnProgress;
    const int n = static_cast<int>(sections.size());
    std::vector<sectionStart> sectionStarts;
    sectionStarts.reserve(sections.size());
    std::set<std::string> listedEndnotes;  // listed at the end of their section
    for (int i = 0; i < n; ++i) {
        const model::Section& s = sections[static_cast<std::size_t>(i)];
        if (opts.ctx) {
            if (std::string why = opts.ctx(); !why.empty()) throw Error(why);
        }
        if (progress) progress(static_cast<double>(i) / n, fmt::format("section {}/{}", i + 1, n));

        // How this section starts: a section's w:type is the break that opens it (ECMA-376
        // 17.6.22), so a continuous section runs on below the previous one. A "nextColumn"
        // start stays on the page only when the next column exists in both layouts, so the
        // section never lands on text already drawn in column 0.
        const std::string& startType = s.Type;
        const int nextCol = r.cols.colIdx + 1;
        const bool stayInColumn = i > 0 && startType == "nextColumn" && r.cols.numColumns > 1 &&
                                  nextCol <= wholeColumns(r.cols.numColumns - 1) &&
                                  nextCol < std::max(1, s.Columns);
        const bool newPages = i == 0 || (startType != "continuous" && !stayInColumn);
        // The columns of the page being continued: where they start, and the lowest point any
        // of them reached, below which a continuous section starts (never over their text).
        const double columnsTop = r.cols.colTop;
        const double columnsBottom = std::max(r.cols.colBottom, r.page.cursorY);
        // Notes of the page being left are placed by that page's geometry.
        if (i > 0 && newPages) drawFootnotesAtBottom(r);

        setGeometry(r, s);
        r.drawing.pageBackdrop = r.drawing.backdrop = pageColour(doc, s);
        r.para.activeDocGrid = s.DocGrid;
        applyPageBorderMargins(r, s.Borders);
        r.page.areaL = r.page.marL;
        r.lineNums.lineNumCounter = s.LineNumbering.Start < 1 ? 1 : s.LineNumbering.Start;

        if (newPages) {
            const int count = writer.pageCount();
            if (i > 0 && ((startType == "oddPage" && count % 2 == 1) ||
                          (startType == "evenPage" && count % 2 == 0))) {
                newPage(r);  // blank page, so the section opens on the page parity it asks
            }
            newPage(r);
        } else if (stayInColumn) {
            r.page.cursorY = columnsTop;
        } else {
            r.page.cursorY = columnsBottom;
        }
        sectionStarts.push_back({writer.pageCount(), !newPages});

        setupColumns(r, s);
        if (stayInColumn) {
            enterColumn(r, nextCol);
            r.cols.colTop = columnsTop;
            r.cols.colBottom = columnsBottom;
        }

        double bothGap = 0;
        if (s.VAlign == "center" || s.VAlign == "bottom" || s.VAlign == "both") {
            const double total = measureBlocks(r, s.Blocks);
            const double room = bodyBottom(r) - r.page.cursorY;
            if (s.VAlign == "center" && total > 0 && total <= room) {
                r.page.cursorY += (room - total) / 2;
            } else if (s.VAlign == "bottom" && total > 0 && total <= room) {
                r.page.cursorY += room - total;
            } else if (s.VAlign == "both" && total > 0 && total < room && s.Blocks.size() > 1) {
                bothGap = (room - total) / static_cast<double>(s.Blocks.size() - 1);
            }
        }

        drawSectionBlocks(r, s, bothGap);
        if (endsNotesAtSectionEnd(doc, s)) {
            appendSectionEndnotes(r, s);
            for (auto& id : collectNoteRefs(s.Blocks, true)) listedEndnotes.insert(std::move(id));
        }
    }

    if (progress) progress(1, "done");
    bool everySectionEndsEndnotes = true;
    for (const auto& s : sections) {
        everySectionEndsEndnotes = everySectionEndsEndnotes && endsNotesAtSectionEnd(doc, s);
    }
    bool footnotesListed = false;
    for (const auto& s : doc.Sections) {
        footnotesListed = footnotesListed ||
                          (s.FootnotePr && (s.FootnotePr->Pos == "docEnd" ||
                                            s.FootnotePr->Pos == "sectEnd"));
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

    // Every bookmark's page as its section numbers it, for the page references of the next
    // pass (and of the headers and footers drawn below).
    if (opts.prepopulatedBookmarkLabels && r.fields.bookmarkPages) {
        for (const auto& [name, page] : *r.fields.bookmarkPages) {
            (*opts.prepopulatedBookmarkLabels)[name] =
                displayedPageLabel(sections, sectionStarts, page, writer.pageCount());
        }
    }
    // The pages of the index entries, citations and headings, likewise, for the next pass's
    // indexes, tables of authorities and tables of contents.
    auto label = [&](int page) {
        return displayedPageLabel(sections, sectionStarts, page, writer.pageCount());
    };
    if (opts.prepopulatedFieldPages && r.fields.fieldPages) {
        for (const auto& [instr, pages] : *r.fields.fieldPages) {
            auto& refs = (*opts.prepopulatedFieldPages)[instr];
            refs.clear();
            for (const int page : pages) refs.push_back({page, label(page)});
        }
    }
    if (r.fields.headingMarks) {
        for (auto& [paragraph, mark] : *r.fields.headingMarks) mark.page.label = label(mark.page.physical);
    }
    stampPageDecorations(r, sections, sectionStarts);
    if (opts.PageNumbers) stampPageNumbers(r, sections, sectionStarts);
    for (const auto& root : r.outline.outlineRoots) {
        addOutline(writer, *root, pdf::kNoOutlineParent);
    }

    for (const std::string& line : r.clamps.lines()) r.log("render pdf: " + line);
    if (!opts.skipWrite) withPrefix("write pdf", [&] { writer.write(out); });
    return r.drops;
}

}  // namespace

void LogLine(const Options& options, const std::string& line) { effectiveLogger(options)(line); }

std::size_t RenderWriter(const model::Document& doc, std::ostream& out, Options options) {
    // Both passes draw the same pictures: they are decoded once, against one pixel budget.
    if (!options.pictures) options.pictures = std::make_shared<pictureStore>();
    // A document that refers to pages of bookmarks further on is laid out once without
    // writing, with no caller callbacks, only to learn on which page every bookmark falls. It
    // logs nothing, not even under Verbose: the pass that writes logs each line once.
    if (!options.prepopulatedBookmarkPages && needsForwardPageRefPass(doc)) {
        Options pre = options;
        pre.prepopulatedBookmarkPages = std::make_shared<std::map<std::string, int>>();
        pre.prepopulatedBookmarkLabels = std::make_shared<std::map<std::string, std::string>>();
        pre.prepopulatedFieldPages = std::make_shared<fieldPageTable>();
        pre.prepopulatedHeadings = std::make_shared<headingMarkTable>();
        pre.skipWrite = true;
        pre.Logger = [](const std::string&) {};
        pre.OnProgress = nullptr;
        std::ostringstream discard;
        RenderWriter(doc, discard, pre);
        options.prepopulatedBookmarkPages = pre.prepopulatedBookmarkPages;
        options.prepopulatedBookmarkLabels = pre.prepopulatedBookmarkLabels;
        options.prepopulatedFieldPages = pre.prepopulatedFieldPages;
        options.prepopulatedHeadings = pre.prepopulatedHeadings;
    }
    resolveFontPaths(options, FontSearch::fromProcess());
    if (options.DefaultFontSize == 0) options.DefaultFontSize = 11;
    try {
        return renderPass(doc, out, options);
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error("out of memory");
    } catch (const std::exception& e) {  // no foreign exception type leaves the renderer
        throw Error(e.what());
    }
}

std::size_t Render(const model::Document& doc, const std::string& outPath, Options options) {
    files::ReplacingFile file(outPath, "pdf");
    const std::size_t drops = RenderWriter(doc, file.stream(), options);
    file.commit();
    return drops;
}

}  // namespace tessaro::render
