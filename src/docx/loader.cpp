// The package loader: from the bytes of a .docx package to a complete Document.
//
// Parts are read in one fixed order, each through its reader. Only styles, the main
// relationships, numbering, notes, comments, headers, footers and the main part end the parse
// when they fail; every other part that fails keeps what its reader stored and is otherwise
// dropped. The main relationship table is walked twice, in the order its part lists the
// relationships: the first walk records targets and loads ink and media, the second loads
// charts, diagrams and embedded objects and then headers and footers. A header, footer, notes
// or comments part with a relationships part of its own has its targets, media, charts,
// diagrams and objects loaded from that table just before the part is decoded, under keys
// that its ids alone cannot reach (relKey), so that its "rId1" never shows the main part's.
// Nothing is read lazily after the parse returns: pictures keep their bytes and header facts,
// and the layout decodes those it shows.
#include "docx/docx.h"
#include "docx/loader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include <fmt/format.h>

#include "docx/binding/custom_xml.h"
#include "docx/chart/chart.h"
#include "docx/crypt/cfb.h"
#include "docx/crypt/offcrypto.h"
#include "docx/drawing/ink.h"
#include "docx/drawing/smartart.h"
#include "docx/drawing/svg.h"
#include "docx/embed/embedded_docx.h"
#include "docx/embed/emf.h"
#include "docx/embed/eps.h"
#include "docx/embed/ole_excel.h"
#include "docx/import/altchunk.h"
#include "docx/media.h"
#include "docx/package/part_index.h"
#include "docx/package/read_all.h"
#include "docx/package/read_notes.h"
#include "docx/package/relationships.h"
#include "docx/parse_state.h"
#include "docx/parts/readers.h"
#include "docx/story/blocks.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Compound-file signature: an MS-OFFCRYPTO container (or a legacy binary document).
constexpr unsigned char kCompoundFileSignature[8] = {0xD0, 0xCF, 0x11, 0xE0,
                                                     0xA1, 0xB1, 0x1A, 0xE1};

constexpr const char* kPasswordProtected =
    "docx is password-protected (MS-OFFCRYPTO container); it opens only with its password";

// A compound file read without a password is refused; the message says which kind it is.
// Only one holding an encrypted package is a protected .docx: the others are the binary
// formats of older Office versions, most often a .doc under a .docx name.
[[noreturn]] void refuseCompoundFile(const RandomAccessSource& source, std::int64_t size) {
    std::optional<cfbReader> cfb;
    std::string container;
    try {
        container = readAllToBytes(source, size);
        cfb = openCFB(container);
    } catch (const Error&) {
        // Unreadable: taken as what its signature says it most likely is.
    }
    auto holds = [&](std::string_view stream) {
        return std::any_of(cfb->dirs.begin(), cfb->dirs.end(), [&](const cfbDirEntry& e) {
            return e.objType == 2 && e.name == stream;
        });
    };
    if (!cfb || holds("EncryptedPackage")) throw Error(kPasswordProtected);
    if (holds("WordDocument"))
        throw Error("not a docx: a Word 97-2003 document (.doc), which is not read");
    throw Error("not a docx: a compound file of an older Office format, which is not read");
}

// Runs `fn` as dropOnFailure does but keeps the reason of the first failure in `why`, so that
// several readings of one part are noted as one drop.
template <class Fn>
void keepFirstFailure(std::string& why, Fn&& fn) {
    try {
        fn();
    } catch (const Error& e) {
        if (why.empty()) why = e.what();
    }
}

// What a stored copy of a workbook grid holds, for the conversion's budget of embedded content.
std::uint64_t gridBytes(const ExcelEmbed& grid) {
    std::uint64_t n = 0;
    for (const auto& row : grid.Cells) {
        n += sizeof(row);
        for (const auto& cell : row) n += sizeof(cell) + cell.size();
    }
    return n;
}

// A relationships part: its table, and its ids in the order the part lists them.
struct relTable {
    documentRels rels;
    std::vector<std::string> order;
};

// Empties a story's relationship scope when its part has been decoded, also on an error.
struct scopeReset {
    std::string& scope;
    ~scopeReset() { scope.clear(); }
};

bool isHeaderOrFooter(std::string_view type) {
    return type.ends_with("/header") || type.ends_with("/footer");
}

// A relationship target as a name relative to "word/". Packages written by the Open XML SDK
// and System.IO.Packaging give absolute targets ("/word/footer1.xml", "/word/media/a.png"),
// which name the same parts as the relative "footer1.xml" and "media/a.png"; read as written,
// their headers, footers and pictures would silently vanish. Other targets stay as written.
std::string_view mainRelative(std::string_view target) {
    constexpr std::string_view kAbsolute = "/word/";
    return target.starts_with(kAbsolute) ? target.substr(kAbsolute.size()) : target;
}

class Loader {
public:
    Loader(const partIndex& parts, Document& doc, const embedNesting& nesting)
        : parts_(parts), doc_(doc), nesting_(nesting) {
        session_.embedded = nesting.content;
        session_.notes = nesting.notes;
    }

    void run() {
        const std::string mainFile = mainPartFile();
        readSideParts();
        if (const zip::Entry* e = parts_.find("word/_rels/" + mainFile + ".rels"))
            withPrefix("rels", [&] { parseRels(*e, main_.rels, &main_.order); });
        firstWalk(main_, "");
        loadCustomXMLParts(main_.rels, parts_, doc_, session_.notes);
        session_.customXML = std::make_shared<customXMLStore>(doc_.CustomXMLRoots);
        loadAltChunks(main_.rels, parts_, doc_, session_.notes,
                      [this](const zip::Entry& e) { return documentChunk(e); });
        readStoryParts();

        parseDocContext body;
        body.doc = &doc_;
        body.session = &session_;
        secondWalk(body);
        const zip::Entry* main = parts_.find("word/" + mainFile);
        if (!main) throw Error("not a docx: missing word/document.xml");
        session_.countPageBreaks = true;  // the main story's own; see notePageBreak
        withPrefix(mainFile, [&] { parseDocument(*main, body); });
    }

private:
    const zip::Entry* find(std::string_view name) const { return parts_.find(name); }

    // A side part whose reader fails contributes what the reader stored before failing and
    // nothing more; the conversion goes on without it, and the drop is noted with `what` (the
    // part's name, or what it holds). Only Error is dropped: anything else is a fault of the
    // program and ends the parse.
    template <class Fn>
    void dropOnFailure(const std::string& what, Fn&& fn) {
        try {
            fn();
        } catch (const Error& e) {
            noteDrop(session_.notes, what, e.what());
        }
    }

    // A story part's own relationships (word/_rels/<file>.rels beside a part in word/), loaded
    // like the main part's under keys of their own; returns the scope that relKey then puts
    // before the part's ids, or "" when the part has no relationships part (its ids are then
    // looked up among the main part's, as some writers rely on). A relationships part that
    // cannot be read counts as empty: the part's pictures and links show as missing.
    std::string partRelationships(const std::string& name) {
        constexpr std::string_view kFolder = "word/";
        if (!name.starts_with(kFolder) || name.find('/', kFolder.size()) != std::string::npos)
            return {};
        const zip::Entry* e = find("word/_rels/" + name.substr(kFolder.size()) + ".rels");
        if (!e) return {};
        relTable table;
        dropOnFailure(e->name(), [&] { parseRels(*e, table.rels, &table.order); });
        std::string scope = name + "#";
        firstWalk(table, scope);
        relatedParts(table, scope);
        return scope;
    }

    // Decodes a story part with its own relationships in scope (see partRelationships).
    template <class Fn>
    auto inPartScope(const std::string& name, Fn&& decode) {
        session_.relScope = partRelationships(name);
        const scopeReset reset{session_.relScope};
        return decode();
    }

    // The main part's file name in word/: "document.xml", or when the package has no such part,
    // the part its package relationships name as the office document when that lies directly
    // in word/ (Word for the web saves word/document2.xml). Everything else the loader reads
    // is looked up beside the main part in word/, so a main part elsewhere is not taken.
    std::string mainPartFile() const {
        const std::string fixed = "document.xml";
        if (find("word/" + fixed)) return fixed;
        const zip::Entry* e = find("_rels/.rels");
        if (!e) return fixed;
        documentRels packageRels;
        try {
            parseRels(*e, packageRels);
        } catch (const Error&) {
            // Loses nothing: without a readable main part name the fixed one is looked for,
            // and a package without it fails as "not a docx".
            return fixed;
        }
        for (const auto& [id, rel] : packageRels) {
            if (rel.External || !rel.Type.ends_with("/officeDocument")) continue;
            std::string_view target = rel.Target;
            if (target.starts_with('/')) target.remove_prefix(1);
            if (!target.starts_with("word/")) continue;
            target.remove_prefix(5);
            if (target.empty() || target.find('/') != std::string_view::npos) continue;
            if (find("word/" + std::string(target))) return std::string(target);
        }
        return fixed;
    }

    // Theme, properties, signatures, glossary, font table, styles, settings, custom
    // properties: everything read before the relationship table.
    void readSideParts() {
        if (auto* e = find("word/theme/theme1.xml"))
            dropOnFailure(e->name(), [&] { parseTheme(*e, doc_.Theme); });
        for (auto* e : parts_.withPrefix("word/theme/themeOverride"))
            dropOnFailure(e->name(), [&] { parseTheme(*e, doc_.Theme); });
        if (auto* e = find("docProps/core.xml"))
            dropOnFailure(e->name(), [&] { parseCoreProps(*e, doc_.Properties); });
        if (auto* e = find("docProps/app.xml"))
            dropOnFailure(e->name(), [&] { parseAppPart(*e, doc_); });
        for (auto* e : parts_.withPrefix("_xmlsignatures/")) {
            doc_.HasDigitalSignature = true;
            doc_.DigitalSignatureRels.push_back(e->name());
        }
        if (auto* e = find("word/glossary/document.xml")) {
            doc_.HasGlossary = true;
            dropOnFailure(e->name(), [&] { parseGlossaryPart(*e, doc_); });
        }
        if (auto* e = find("word/fontTable.xml")) {
            documentRels fontRels;
            if (auto* r = find("word/_rels/fontTable.xml.rels"))
                dropOnFailure(r->name(), [&] { parseRels(*r, fontRels); });
            dropOnFailure(e->name(),
                          [&] { parseFontTable(*e, fontRels, parts_, doc_, session_.notes); });
        }
        // styles.xml is the style sheet Word shows. The copy Word 2010 also writes for its own
        // text effects, stylesWithEffects.xml, is not kept up to date by other programs (a
        // template edited elsewhere keeps the old copy), so it is read only in place of a
        // missing styles.xml; the singular spelling is read too when a package carries it.
        if (auto* e = find("word/styles.xml")) {
            withPrefix("styles.xml", [&] { parseStyles(*e, doc_, session_.notes); });
        } else {
            for (const char* name : {"word/stylesWithEffects.xml", "word/styleWithEffects.xml"})
                if (auto* copy = find(name))
                    dropOnFailure(copy->name(), [&] { parseStyles(*copy, doc_, session_.notes); });
        }
        if (auto* e = find("word/settings.xml"))
            dropOnFailure(e->name(), [&] { parseSettings(*e, doc_); });
        if (auto* e = find("docProps/custom.xml"))
            dropOnFailure(e->name(), [&] { parseCustomProperties(*e, doc_.CustomProperties); });
    }

    // Numbering, notes, comments and their companions.
    void readStoryParts() {
        if (auto* e = find("word/numbering.xml"))
            withPrefix("numbering.xml", [&] {
                parseNumbering(*e, doc_.Numbering);
                resolveNumStyleLinks(doc_.Numbering);
                // Picture bullets name their pictures through the numbering part's own
                // relationships.
                session_.relScope = partRelationships("word/numbering.xml");
                const scopeReset reset{session_.relScope};
                for (auto& [bullet, id] : doc_.Numbering.PicBullets) id = relKey(&session_, id);
            });
        if (auto* e = find("word/footnotes.xml"))
            withPrefix("footnotes.xml", [&] {
                inPartScope("word/footnotes.xml", [&] {
                    parseNotes(*e, doc_, "footnote", doc_.Footnotes, &session_);
                });
            });
        if (auto* e = find("word/endnotes.xml"))
            withPrefix("endnotes.xml", [&] {
                inPartScope("word/endnotes.xml", [&] {
                    parseNotes(*e, doc_, "endnote", doc_.Endnotes, &session_);
                });
            });
        if (auto* e = find("word/comments.xml"))
            withPrefix("comments.xml", [&] {
                inPartScope("word/comments.xml", [&] { parseComments(*e, doc_, &session_); });
            });
        using Reader = void (*)(const zip::Entry&, Document&);
        const std::pair<const char*, Reader> companions[] = {
            {"word/commentsExtended.xml", parseCommentsExtended},
            {"word/commentsIds.xml", parseCommentsIds},
            {"word/threadedComments.xml", parseThreadedComments},
            {"word/commentsExtensible.xml", parseCommentsExtensible},
            {"word/people.xml", parsePeople},
        };
        for (const auto& companion : companions) {
            const Reader reader = companion.second;
            if (auto* e = find(companion.first))
                dropOnFailure(e->name(), [&] { reader(*e, doc_); });
        }
    }

    // Hyperlinks and targets, ink and media of one relationship table, stored under `scope`
    // followed by each id (the main part's scope is empty).
    void firstWalk(const relTable& table, const std::string& scope) {
        for (const std::string& id : table.order) {
            const relEntry& rel = table.rels.at(id);
            const std::string key = scope + id;
            if (rel.External) {
                doc_.Hyperlink[key] = rel.Target;
                continue;
            }
            doc_.RelTargets[key] = rel.Target;
            const std::string target(mainRelative(rel.Target));
            std::string lower = text::asciiLower(target);
            const zip::Entry* e = find("word/" + target);
            if (target.starts_with("ink/") || lower.find("/ink/") != std::string::npos) {
                if (e) loadInk(key, *e);
            } else if (target.starts_with("media/") && e) {
                loadMedia(key, target, lower, *e, !rel.Type.ends_with("/hdphoto"));
            }
        }
    }

    // Charts, diagrams and embedded objects of one relationship table, under `scope` and id.
    void relatedParts(const relTable& table, const std::string& scope) {
        for (const std::string& id : table.order) {
            const relEntry& rel = table.rels.at(id);
            if (isHeaderOrFooter(rel.Type)) continue;
            std::string name = "word/" + std::string(mainRelative(rel.Target));
            if (const zip::Entry* e = find(name)) loadRelatedPart(scope + id, rel, name, *e);
        }
    }

    void loadInk(const std::string& id, const zip::Entry& e) {
        std::vector<InkStroke> strokes;
        try {
            extractInkStrokes(e, strokes, inkPointsLeft_);
        } catch (const Error& err) {
            // A broken ink part is dropped whole.
            noteDrop(session_.notes, "ink " + e.name(), err.what());
            return;
        }
        if (!strokes.empty()) doc_.Inks[id] = std::move(strokes);
    }

    // `shown`: false for an HD Photo kept beside a picture as the source of its artistic
    // effects, which is never drawn (the picture itself is), so its failure loses nothing.
    void loadMedia(const std::string& id, const std::string& target, const std::string& lower,
                   const zip::Entry& e, bool shown) {
        dropOnFailure("picture " + e.name(), [&] {
            if (lower.ends_with(".svg")) {
                try {
                    doc_.Images[id] = std::make_shared<const image::Picture>(readSVGAsset(e));
                } catch (const Error& err) {
                    // Shown as its placeholder.
                    noteDrop(session_.notes, "picture " + e.name(), err.what());
                    doc_.UnsupportedMedia[id] = "SVG";
                }
            } else if (lower.ends_with(".eps")) {
                if (auto preview = extractEPSPreview(e, session_.notes))
                    doc_.Images[id] = std::make_shared<const image::Picture>(std::move(*preview));
                else
                    doc_.UnsupportedMedia[id] = "EPS";
            } else if (auto label = vectorMediaFormat(target, &e)) {
                doc_.UnsupportedMedia[id] = *label;
                if (lower.ends_with(".emf")) loadEmf(id, e);
            } else if (auto picture = readPicture(e, shown)) {
                doc_.Images[id] = picture;
            }
        });
    }

    // An EMF picture: its bitmap when it carries one, else its vector records as shapes; the
    // label stays for a picture shown as shapes or not at all. The part is read once for both.
    // Bitmaps are kept undecoded, as their raw rows, while their pixels together stay within
    // the conversion's pixel budget; past it one keeps only its size and is drawn as the
    // placeholder of a picture past the budget, so no package of metafiles holds more rows
    // than the budget could ever decode. Vector records are drawn while the document's
    // metafiles together stay within limits::kMaxEmfDrawingWork; a picture past it keeps its
    // label and is drawn as its outline.
    void loadEmf(const std::string& id, const zip::Entry& e) {
        std::string bytes;
        try {
            bytes = e.read();
        } catch (const Error& err) {
            // Shown as the labelled placeholder.
            noteDrop(session_.notes, "picture " + e.name(), err.what());
            return;
        }
        if (auto picture = emfBytesToDIBPicture(bytes, emfPixelsLeft_)) {
            if (picture->Encoded)
                emfPixelsLeft_ -= std::uint64_t(picture->Width) * std::uint64_t(picture->Height);
            doc_.Images[id] = std::make_shared<const image::Picture>(std::move(*picture));
            doc_.UnsupportedMedia.erase(id);
        } else if (const std::uint64_t work = emfDrawingWork(bytes); work > emfWorkLeft_) {
            // Shown as the labelled placeholder.
            noteDrop(session_.notes, "picture " + e.name(),
                     fmt::format("metafile drawing {} records and points is past the budget "
                                 "of this document ({} left of {})",
                                 work, emfWorkLeft_, limits::kMaxEmfDrawingWork));
        } else if (auto shape = emfBytesToVMLShape(bytes)) {
            emfWorkLeft_ -= work;
            doc_.EMFShapes[id] = std::move(shape);
        }
    }

    // A raster picture read once per part, however many relationships point at it.
    std::shared_ptr<const image::Picture> readPicture(const zip::Entry& e, bool shown) {
        auto [it, fresh] = pictures_.try_emplace(e.name());
        if (fresh) {
            try {
                it->second = std::make_shared<const image::Picture>(loadImage(e));
            } catch (const Error& err) {
                // Not a picture this program reads: no entry anywhere.
                if (shown) noteDrop(session_.notes, "picture " + e.name(), err.what());
            }
        }
        return it->second;
    }

    // The main part's charts, diagrams and embedded objects first, then headers and footers,
    // each with its own relationships.
    void secondWalk(parseDocContext& body) {
        relatedParts(main_, "");
        for (const std::string& id : main_.order) {
            const relEntry& rel = main_.rels.at(id);
            if (!isHeaderOrFooter(rel.Type)) continue;
            std::string name = "word/" + std::string(mainRelative(rel.Target));
            const zip::Entry* e = find(name);
            if (!e) continue;
            Blocks blocks = withPrefix(name, [&] {
                return inPartScope(name, [&] { return parseHeaderFooter(*e, doc_, &session_); });
            });
            auto& map = rel.Type.ends_with("/header") ? body.headerMap : body.footerMap;
            map[id] = std::move(blocks);
        }
    }

    void loadRelatedPart(const std::string& id, const relEntry& rel, const std::string& name,
                         const zip::Entry& e) {
        const std::string& type = rel.Type;
        if (type.ends_with("/chart")) {
            loadChart(id, name, e);
        } else if (isChartExRel(type)) {
            loadChartEx(id, e);
        } else if (type.ends_with("/oleObject") || type.ends_with("/package")) {
            loadEmbeddedPackage(id, rel.Target, e);
        } else if (type.ends_with("/diagramData") || type.ends_with("/diagram/dataModel")) {
            loadDiagram(id, std::string(mainRelative(rel.Target)), e);
        }
    }

    // An embedded workbook or word-processing document, read once per part however many
    // relationships name it; one that fails to read leaves no entry.
    void loadEmbeddedPackage(const std::string& id, const std::string& target,
                             const zip::Entry& e) {
        std::string lower = text::asciiLower(target);
        if (lower.ends_with(".xlsx") || lower.ends_with(".xlsm")) {
            const auto [it, fresh] = workbooks_.try_emplace(e.name());
            if (fresh)
                dropOnFailure("embedded workbook " + e.name(),
                              [&, slot = it] {
                                  slot->second = extractExcelEmbed(e, session_.notes);
                              });
            const ExcelEmbed& grid = it->second;
            if (!grid.Cells.empty() && nesting_.content->take(gridBytes(grid)))
                doc_.OLEEmbeds[id] = grid;
        } else if (lower.ends_with(".docx") || lower.ends_with(".docm")) {
            const Blocks& blocks = embeddedDocument(e, "embedded document " + e.name());
            if (!blocks.empty() && nesting_.content->take(blocks.size() * sizeof(blocks[0])))
                doc_.EmbeddedDocs[id] = blocks;
        }
    }

    // The blocks of the word-processing package in part `e`, parsed once per part however
    // many relationships and chunks name it; empty when it does not parse, which is noted
    // once, as a drop of `what`.
    const Blocks& embeddedDocument(const zip::Entry& e, const std::string& what) {
        const auto [it, fresh] = embeddedDocs_.try_emplace(e.name());
        if (fresh)
            dropOnFailure(what, [&, slot = it] {
                slot->second = extractEmbeddedDocxBlocks(e, nesting_);
            });
        return it->second;
    }

    // An imported chunk that is a package: shown as an embedded document shows, its text one
    // paragraph a line in the document defaults. What its blocks refer to (pictures, notes,
    // lists, styles) lives in the inner package and means something else in this one, so
    // only the text is carried over.
    Blocks documentChunk(const zip::Entry& e) {
        const std::string text =
            flattenEmbeddedDocxText(embeddedDocument(e, "imported chunk " + e.name()));
        if (!nesting_.content->take(text.size()))
            throw Error("embedded content past the conversion's budget");
        return flatTextToParagraphs(text, doc_.Defaults);
    }

    void loadChart(const std::string& id, const std::string& name, const zip::Entry& e) {
        std::string why;
        keepFirstFailure(why, [&] {
            std::string text;
            extractChartText(e, text);
            if (!text.empty()) doc_.Charts[id] = std::move(text);
        });
        keepFirstFailure(why, [&] {
            ChartData chart;
            extractChartStruct(e, chart, session_.notes);
            if (chart.Kind.empty()) return;
            if (auto* colors = chartSibling(parts_, name, "colors")) {
                ChartColorStyle style =
                    extractChartColorStyle(*colors, doc_.Theme.Colors, doc_.Theme.Fonts);
                if (!style.Palette.empty()) {
                    chart.Palette = std::move(style.Palette);
                    chart.PaletteMethod = std::move(style.Method);
                }
            }
            if (auto* style = chartSibling(parts_, name, "style")) {
                ChartStyleSummary summary = extractChartStyleSummary(*style);
                if (summary.HasAny()) chart.StyleSummary = summary;
            }
            storeChart(id, std::move(chart));
        });
        if (!why.empty()) noteDrop(session_.notes, "chart " + name, why);
    }

    // Stores a chart's model when it fits in the model budget: a chart keeps up to
    // limits::kMaxChartPoints values and categories stated by a few bytes of XML each (a point
    // count), so many charts could otherwise hold gigabytes. Throws Error when it does not fit:
    // the chart is left out and shows its placeholder.
    void storeChart(const std::string& id, ChartData chart) {
        if (!session_.takeModel(chartModelBytes(chart)))
            throw Error(fmt::format("its values pass what the document may hold ({} MiB)",
                                    limits::kMaxModelBytes >> 20));
        doc_.ChartsData[id] = std::make_shared<const ChartData>(std::move(chart));
    }

    void loadChartEx(const std::string& id, const zip::Entry& e) {
        // The text counts even when the part breaks off: what was read before stays.
        std::string text;
        std::string why;
        keepFirstFailure(why, [&] { extractChartText(e, text); });
        if (!text.empty()) doc_.Charts[id] = std::move(text);
        keepFirstFailure(why, [&] {
            ChartData chart;
            extractChartExStruct(e, chart);
            if (!chart.Kind.empty()) storeChart(id, std::move(chart));
        });
        if (!why.empty()) noteDrop(session_.notes, "chart " + e.name(), why);
    }

    void loadDiagram(const std::string& id, const std::string& target, const zip::Entry& e) {
        std::string text;
        try {
            extractDiagramText(e, text);
        } catch (const Error& err) {
            // A broken data part drops the diagram.
            noteDrop(session_.notes, "diagram " + e.name(), err.what());
            return;
        }
        doc_.Diagrams[id] = std::move(text);
        if (auto* drawing = diagramSiblingDrawing(parts_, target))
            dropOnFailure("diagram drawing " + drawing->name(), [&] {
                if (auto shape = extractDiagramDrawing(*drawing))
                    doc_.DiagramShapes[id] = std::move(shape);
            });
        if (auto* layout = diagramSiblingLayout(parts_, target))
            dropOnFailure("diagram layout " + layout->name(), [&] {
                std::string kind = extractDiagramLayoutKind(*layout);
                if (!kind.empty()) doc_.DiagramLayouts[id] = std::move(kind);
            });
    }

    const partIndex& parts_;
    Document& doc_;
    const embedNesting& nesting_;  // this package among the packages of the conversion
    parseSession session_;  // shared by every story of the parse
    relTable main_;  // the main part's relationships
    std::map<std::string, std::shared_ptr<const image::Picture>> pictures_;  // by part name
    std::map<std::string, ExcelEmbed> workbooks_;  // embedded workbooks by part name
    std::map<std::string, Blocks> embeddedDocs_;   // embedded documents by part name
    std::size_t inkPointsLeft_ = limits::kMaxInkPoints;  // shared by every ink part
    std::uint64_t emfPixelsLeft_ = limits::kMaxConversionPixels;  // shared by every metafile
    std::uint64_t emfWorkLeft_ = limits::kMaxEmfDrawingWork;      // likewise
};

}  // namespace

std::unique_ptr<Document> parsePackage(const RandomAccessSource& source, std::int64_t size,
                                       const std::string& password,
                                       const zip::ReadLimits& limits,
                                       const embedNesting& nesting) {
    if (size >= 8) {
        unsigned char head[8] = {};
        bool compound = false;
        try {
            compound = source.readAt(0, head, 8) == 8 &&
                       std::memcmp(head, kCompoundFileSignature, 8) == 0;
        } catch (const Error&) {
            // Unreadable here: the archive reader reports it.
        }
        if (compound) {
            if (password.empty()) refuseCompoundFile(source, size);
            std::string container =
                withPrefix("read encrypted docx", [&] { return readAllToBytes(source, size); });
            std::string plain =
                withPrefix("decrypt docx", [&] { return DecryptOOXML(container, password); });
            container = {};
            MemorySource decrypted(plain.data(), plain.size());
            // An encrypted container inside fails again: the password is not passed on.
            return parsePackage(decrypted, static_cast<std::int64_t>(plain.size()), "", limits,
                                nesting);
        }
    }

    auto archive = withPrefix("open zip", [&] {
        if (size < 0) throw Error("invalid size " + std::to_string(size));
        return std::make_unique<zip::Archive>(source, static_cast<std::uint64_t>(size), limits,
                                              nesting.budget);
    });
    partIndex parts{*archive};

    auto doc = std::make_unique<Document>();
    doc->PageSize = DefaultPageSize;
    doc->Margins = DefaultMargins;
    doc->RawByteSize = size;
    Loader(parts, *doc, nesting).run();
    return doc;
}

std::unique_ptr<Document> ParseWithPassword(const RandomAccessSource& source, std::int64_t size,
                                            const std::string& password, correctionNotes* notes) {
    // Nothing but Error leaves the reader.
    try {
        embedNesting nesting;
        nesting.notes = notes;
        return parsePackage(source, size, password, zip::ReadLimits{}, nesting);
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error("out of memory");
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
}

std::unique_ptr<Document> OpenWithPassword(const std::string& path, const std::string& password,
                                           correctionNotes* notes) {
    auto file = withPrefix("open", [&] { return std::make_unique<FileSource>(path); });
    return ParseWithPassword(*file, static_cast<std::int64_t>(file->size()), password, notes);
}

}  // namespace tessaro::docx
