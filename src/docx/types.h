// The document model: the in-memory form of one parsed package, keyed the way the package
// keys it (relationship ids, style ids, note ids, bookmark names). Including this header
// gives every record of the model.
//
// The package loader creates a Document, the side-part readers and the body walk fill it,
// and from then on it is read-only for the renderer, except that the table drawing adjusts
// table rows and cells in place (and the renderer may touch runs of notes and comments).
// A Document and its parse contexts are used by one thread at a time.
//
// Maps: every map is a plain member and an empty map means "absent"; no reader of the
// model tells an absent map from an empty one. std::map keeps iteration sorted, so anything
// walked over a map is walked in a reproducible order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "docx/model/block.h"
#include "docx/model/borders.h"
#include "docx/model/chart.h"
#include "docx/model/comments.h"
#include "docx/model/content_controls.h"
#include "docx/model/drawing.h"
#include "docx/model/embeds.h"
#include "docx/model/fonts.h"
#include "docx/model/math.h"
#include "docx/model/numbering.h"
#include "docx/model/para_props.h"
#include "docx/model/paragraph.h"
#include "docx/model/properties.h"
#include "docx/model/revision.h"
#include "docx/model/run.h"
#include "docx/model/run_props.h"
#include "docx/model/section.h"
#include "docx/model/settings.h"
#include "docx/model/styles.h"
#include "docx/model/table.h"
#include "docx/model/theme.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::docx {

// The parsed form of Document::CustomXMLRoots that data-binding queries read (custom_xml.h).
class customXMLStore;

// Default page geometry, used when a package gives no section properties: A4 with one-inch
// margins, in twips.
inline constexpr PageSize DefaultPageSize{11906, 16838};
inline constexpr Margins DefaultMargins{1440, 1440, 1440, 1440};

struct Document {
    Blocks Body;  // every top-level body block, across all sections
    // Relationship id -> decoded picture (media, rasterised SVG, EPS previews, EMF bitmaps).
    std::map<std::string, std::shared_ptr<const image::Picture>> Images;
    std::map<std::string, std::string> Hyperlink;   // external relationship targets as written
    std::map<std::string, std::string> RelTargets;  // internal relationship targets as written
    RunProps Defaults;  // document-default run properties: the base of every run
    docx::ParaDefaults ParaDefaults;
    std::map<std::string, ParagraphStyle> Styles;  // resolved through basedOn chains
    std::map<std::string, RunProps> CharStyles;
    LatentStylesInfo LatentStyles;
    docx::PageSize PageSize = DefaultPageSize;  // the last section's, after the body walk
    docx::Margins Margins = DefaultMargins;     // the last section's, after the body walk
    docx::Numbering Numbering;
    Blocks HeaderBlocks;  // the last section's default header
    Blocks FooterBlocks;  // the last section's default footer
    std::vector<Section> Sections;  // at least one after a successful parse
    std::map<std::string, Blocks> Footnotes;  // note id -> body
    std::map<std::string, Blocks> Endnotes;
    std::map<std::string, Blocks> Comments;  // comment id -> body
    std::map<std::string, std::string> Charts;  // chart relationship id -> plain text
    std::map<std::string, ChartData> ChartsData;
    std::map<std::string, std::string> Diagrams;  // node texts joined by " → "
    std::map<std::string, std::shared_ptr<const VMLShape>> DiagramShapes;
    std::map<std::string, std::string> DiagramLayouts;  // "cycle", "process", ...
    docx::Theme Theme;
    std::map<std::string, TableStyle> TableStyles;
    std::map<std::string, std::string> Bookmarks;  // name -> text decoded while open
    docx::Properties Properties;
    std::int64_t RawByteSize = 0;  // package size as passed to the loader
    std::string Revision;          // application properties' revision
    bool HasDigitalSignature = false;
    std::vector<std::string> DigitalSignatureRels;  // the "_xmlsignatures/" part names
    docx::Settings Settings;
    // "separator", "continuationSeparator", "continuationNotice" -> blocks.
    std::map<std::string, Blocks> FootnoteSeparators;
    std::map<std::string, Blocks> EndnoteSeparators;
    std::map<std::string, std::string> DocVars;
    std::map<std::string, std::string> CustomProperties;  // name -> value text
    std::map<std::string, Blocks> AltChunks;  // altChunk relationship id -> imported blocks
    std::map<std::string, BibSource> Bibliography;  // by Tag
    std::vector<CustomXMLPart> CustomXMLRoots;
    std::map<std::string, std::string> OpenDoPEXPaths;  // xpath id -> XPath text
    // CustomXMLRoots parsed once for the data-binding queries of the parse, and the count of
    // blocks that repeated content has added so far; set by the custom XML loader.
    std::shared_ptr<customXMLStore> CustomXMLStore;
    std::map<std::string, PermissionRange> PermissionRanges;
    std::string MailMerge;  // mail-merge main document kind
    bool HasGlossary = false;
    std::map<std::string, std::string> Glossary;  // building-block name -> plain text
    std::map<std::string, EmbeddedFont> EmbeddedFonts;  // by Name, and again by AltName
    std::map<std::string, Person> PeopleByID;  // by author name
    std::map<std::string, ExcelEmbed> OLEEmbeds;
    std::map<std::string, Blocks> EmbeddedDocs;
    std::map<std::string, docx::CommentExtended> CommentsExtended;  // by thread key
    std::map<std::string, std::shared_ptr<const VMLShape>> EMFShapes;
    std::map<std::string, std::string> UnsupportedMedia;  // "SVG", "EPS", EMF/WMF label
    std::map<std::string, docx::CommentMeta> CommentMeta;  // by comment id
    std::map<std::string, std::vector<InkStroke>> Inks;
};

// One relationship of the main part's relationship table.
struct relEntry {
    std::string Target;  // as written
    std::string Type;    // as written (a URI)
    bool External = false;  // TargetMode is exactly "External"
};

// The main part's relationship table: relationship id -> entry.
using documentRels = std::map<std::string, relEntry>;

// Exact archive entry name -> entry; defined by the package reader, which owns the archive.
struct partIndex;

// The parse state of one story (the body, a notes part, a header or footer part, the
// comments part, a text box), handed to every block decoder of that story. Bookmark state
// lives here, so a bookmark stays open across the paragraphs and cells of its story.
struct parseDocContext {
    Document* doc = nullptr;  // the document being built; never null while decoding
    // Relationship id -> blocks of a header or footer part; filled only in the body's context.
    std::map<std::string, Blocks> headerMap;
    std::map<std::string, Blocks> footerMap;
    // The section being filled: its Blocks collect the body's blocks since the last section
    // break. Reset to a default Section after each close; outside the body it is dropped.
    Section section;
    std::map<std::string, std::string> bookmarkIDs;  // bookmark id -> name
    std::set<std::string> openBookmarks;             // names opened and not yet closed
    std::vector<openDopeRepeatFrame> repeatFrames;   // outermost first
};

// What a paragraph's inline decoders share, passed by value.
struct inlineDecodeCtx {
    RunProps baseProps;  // the paragraph's base run properties when the wrapper was met
    parseDocContext* ctx = nullptr;  // never null while decoding
    bool drop = false;  // discard what is decoded here (deleted or moved-away field content)
    std::string revisionType;    // "ins", "del", "moveTo", "moveFrom"; empty = no stamp
    std::string revisionAuthor;  // stamped together with revisionType
};

}  // namespace tessaro::docx
