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

#include "model/block.h"
#include "model/borders.h"
#include "model/chart.h"
#include "model/comments.h"
#include "model/content_controls.h"
#include "model/drawing.h"
#include "model/embeds.h"
#include "model/fonts.h"
#include "model/math.h"
#include "model/numbering.h"
#include "model/para_props.h"
#include "model/paragraph.h"
#include "model/properties.h"
#include "model/revision.h"
#include "model/run.h"
#include "model/run_props.h"
#include "model/section.h"
#include "model/settings.h"
#include "model/styles.h"
#include "model/table.h"
#include "model/theme.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::model {

// Default page geometry, used when a package gives no section properties: A4 with one-inch
// margins, in twips.
inline constexpr PageSize DefaultPageSize{11906, 16838};
inline constexpr Margins DefaultMargins{1440, 1440, 1440, 1440, 720, 720};

struct Document {
    Blocks Body;  // every top-level body block, across all sections
    // Relationship id -> decoded picture (media, rasterised SVG, EPS previews, EMF bitmaps).
    std::map<std::string, std::shared_ptr<const image::Picture>> Images;
    std::map<std::string, std::string> Hyperlink;   // external relationship targets as written
    std::map<std::string, std::string> RelTargets;  // internal relationship targets as written
    RunProps Defaults;  // document-default run properties: the base of every run
    model::ParaDefaults ParaDefaults;
    std::map<std::string, ParagraphStyle> Styles;  // resolved through basedOn chains
    // Id of the paragraph style marked w:default="1" (the last one so marked), which every
    // paragraph without w:pStyle takes; empty when none is marked.
    std::string DefaultParagraphStyle;
    std::map<std::string, RunProps> CharStyles;
    LatentStylesInfo LatentStyles;
    model::PageSize PageSize = DefaultPageSize;  // the last section's, after the body walk
    model::Margins Margins = DefaultMargins;     // the last section's, after the body walk
    model::Numbering Numbering;
    Blocks HeaderBlocks;  // the last section's default header
    Blocks FooterBlocks;  // the last section's default footer
    std::vector<Section> Sections;  // at least one after a successful parse
    std::map<std::string, Blocks> Footnotes;  // note id -> body
    std::map<std::string, Blocks> Endnotes;
    std::map<std::string, Blocks> Comments;  // comment id -> body
    std::map<std::string, std::string> Charts;  // chart relationship id -> plain text
    // Chart relationship id -> model, shared read-only by every frame that shows the chart (a
    // chart named by many drawings is held once).
    std::map<std::string, std::shared_ptr<const ChartData>> ChartsData;
    std::map<std::string, std::string> Diagrams;  // node texts joined by " → "
    std::map<std::string, std::shared_ptr<const VMLShape>> DiagramShapes;
    std::map<std::string, std::string> DiagramLayouts;  // "cycle", "process", ...
    model::Theme Theme;
    std::map<std::string, TableStyle> TableStyles;
    std::map<std::string, std::string> Bookmarks;  // name -> text decoded while open
    model::Properties Properties;
    std::int64_t RawByteSize = 0;  // package size as passed to the loader
    std::string Revision;          // application properties' revision
    bool HasDigitalSignature = false;
    std::vector<std::string> DigitalSignatureRels;  // the "_xmlsignatures/" part names
    model::Settings Settings;
    // "separator", "continuationSeparator", "continuationNotice" -> blocks.
    std::map<std::string, Blocks> FootnoteSeparators;
    std::map<std::string, Blocks> EndnoteSeparators;
    std::map<std::string, std::string> DocVars;
    std::map<std::string, std::string> CustomProperties;  // name -> value text
    std::map<std::string, Blocks> AltChunks;  // altChunk relationship id -> imported blocks
    std::map<std::string, BibSource> Bibliography;  // by Tag
    std::vector<CustomXMLPart> CustomXMLRoots;
    std::map<std::string, std::string> OpenDoPEXPaths;  // xpath id -> XPath text
    std::map<std::string, PermissionRange> PermissionRanges;
    std::string MailMerge;  // mail-merge main document kind
    bool HasGlossary = false;
    std::map<std::string, std::string> Glossary;  // building-block name -> plain text
    std::map<std::string, EmbeddedFont> EmbeddedFonts;  // by Name, and again by AltName
    std::map<std::string, Person> PeopleByID;  // by author name
    std::map<std::string, ExcelEmbed> OLEEmbeds;
    std::map<std::string, Blocks> EmbeddedDocs;
    std::map<std::string, model::CommentExtended> CommentsExtended;  // by thread key
    std::map<std::string, std::shared_ptr<const VMLShape>> EMFShapes;
    std::map<std::string, std::string> UnsupportedMedia;  // "SVG", "EPS", EMF/WMF label
    std::map<std::string, model::CommentMeta> CommentMeta;  // by comment id
    std::map<std::string, std::vector<InkStroke>> Inks;
};

}  // namespace tessaro::model
