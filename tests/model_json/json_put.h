// Internal to the model dump: one `put` overload per record of the model, container
// templates over them, and `field` for one member. All record overloads are declared here
// first because the model is recursive (blocks hold runs that hold shapes that hold blocks).
// The bodies live in json_dump_content.cpp (story content) and json_dump.cpp (the document
// and its side parts); each writes the record's fields in declaration order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/document.h"
#include "model_json/json_writer.h"
#include "platform/image/image.h"

namespace tessaro::model::json {

// Picks the JSON form of a value from its static type. A record writer calls field for each
// member; field writes the key and calls put, and overload resolution finds the scalar, enum,
// record or container version, the last of which calls put again on its contents. Each put must
// write exactly one value, since the Json object passed along remembers a pending key until a
// value follows it. A type that no overload accepts fails to compile, but implicit conversions
// still apply, so a new field type deserves a check of which overload it lands on.
inline void put(Json& j, bool v) { j.boolean(v); }
inline void put(Json& j, int v) { j.integer(v); }
inline void put(Json& j, std::int64_t v) { j.integer(v); }
// Needed as an exact match: without it a std::uint32_t would convert equally well to bool, int,
// std::int64_t and double, and the call would be ambiguous.
inline void put(Json& j, std::uint32_t v) { j.integer(v); }
inline void put(Json& j, double v) { j.number(v); }
// Takes std::string objects only in practice: a const char* would prefer the built-in conversion
// to bool and print true instead of its text.
inline void put(Json& j, const std::string& v) { j.text(v); }
// Writes the number, even if the type also has xmlNames, because a plain function wins over an
// equally good template. Renumbering the enumerators therefore changes the dump.
inline void put(Json& j, Alignment v) { j.integer(static_cast<int>(v)); }
// An enumerated value with names in the package, written as its name.
template <class E>
    requires std::is_enum_v<E> && requires(E e) { xmlNames(e); }
// The constraint looks for xmlNames while the body calls xmlName, so an enum needs both. A scoped
// enum without xmlNames is rejected at compile time; an unscoped one would promote to int and
// print as a number.
void put(Json& j, E v) {
    j.text(xmlName(v));
}

// A new record needs its declaration in this list and a body in one of the two source files; with
// the declaration alone, a use compiles but does not link.
void put(Json& j, const image::Picture& v);
void put(Json& j, const Block& v);
void put(Json& j, const BorderEdge& v);
void put(Json& j, const CellBorders& v);
void put(Json& j, const TableBorders& v);
void put(Json& j, const PageBorders& v);
void put(Json& j, const PrChange& v);
void put(Json& j, const RunLang& v);
void put(Json& j, const EALayoutInfo& v);
void put(Json& j, const RunProps& v);
void put(Json& j, const ListInfo& v);
void put(Json& j, const LineHeight& v);
void put(Json& j, const TabStop& v);
void put(Json& j, const FrameInfo& v);
void put(Json& j, const LineEnd& v);
void put(Json& j, const GradientStop& v);
void put(Json& j, const PatternFill& v);
void put(Json& j, const ShapePicture& v);
void put(Json& j, const ShadowEffect& v);
void put(Json& j, const GlowEffect& v);
void put(Json& j, const ReflectionEffect& v);
void put(Json& j, const VMLShape& v);
void put(Json& j, const ImageEffect& v);
void put(Json& j, const WrapPathPoint& v);
void put(Json& j, const InkPoint& v);
void put(Json& j, const InkStroke& v);
void put(Json& j, const DataLabelOptions& v);
void put(Json& j, const ChartTrendline& v);
void put(Json& j, const ChartErrBars& v);
void put(Json& j, const ChartSeries& v);
void put(Json& j, const ChartStyleSummary& v);
void put(Json& j, const ChartData& v);
void put(Json& j, const MathNode& v);
void put(Json& j, const RubyInfo& v);
void put(Json& j, const PtabInfo& v);
void put(Json& j, const FormFieldInfo& v);
void put(Json& j, const Run& v);
void put(Json& j, const Paragraph& v);
void put(Json& j, const CellMargins& v);
void put(Json& j, const TableLook& v);
void put(Json& j, const CnfStyle& v);
void put(Json& j, const TblPrEx& v);
void put(Json& j, const TableFloatPos& v);
void put(Json& j, const CellRevision& v);
void put(Json& j, const TableCell& v);
void put(Json& j, const TableRow& v);
void put(Json& j, const Table& v);
void put(Json& j, const PageSize& v);
void put(Json& j, const Margins& v);
void put(Json& j, const PageNumberType& v);
void put(Json& j, const LineNumbering& v);
void put(Json& j, const DocGrid& v);
void put(Json& j, const ColumnSpec& v);
void put(Json& j, const NoteConfig& v);
void put(Json& j, const Section& v);
void put(Json& j, const ParaDefaults& v);
void put(Json& j, const ParagraphStyle& v);
void put(Json& j, const TableCondPr& v);
void put(Json& j, const TableStyle& v);
void put(Json& j, const LatentStyle& v);
void put(Json& j, const LatentStylesInfo& v);
void put(Json& j, const NumLevel& v);
void put(Json& j, const AbstractNum& v);
void put(Json& j, const NumOverride& v);
void put(Json& j, const StyleNumRef& v);
void put(Json& j, const Numbering& v);
void put(Json& j, const DocProtection& v);
void put(Json& j, const WriteProtection& v);
void put(Json& j, const RevisionView& v);
void put(Json& j, const CompatOptions& v);
void put(Json& j, const MathProps& v);
void put(Json& j, const Settings& v);
void put(Json& j, const Theme& v);
void put(Json& j, const HeadingPair& v);
void put(Json& j, const Properties& v);
void put(Json& j, const CommentMeta& v);
void put(Json& j, const CommentExtended& v);
void put(Json& j, const Person& v);
void put(Json& j, const PermissionRange& v);
void put(Json& j, const FontSig& v);
void put(Json& j, const EmbeddedFont& v);
void put(Json& j, const CustomXMLPart& v);
void put(Json& j, const BibSource& v);
void put(Json& j, const ExcelEmbed& v);
void put(Json& j, const Document& v);

template <class T>
void put(Json& j, const std::optional<T>& v);
template <class T>
void put(Json& j, const std::shared_ptr<T>& v);
template <class T>
void put(Json& j, const std::vector<T>& v);
template <class V>
void put(Json& j, const std::map<std::string, V>& v);
template <class V>
void put(Json& j, const std::map<int, V>& v);

template <class T>
void put(Json& j, const std::optional<T>& v) {
    if (v) {
        put(j, *v);
    } else {
        j.null();
    }
}

template <class T>
void put(Json& j, const std::shared_ptr<T>& v) {
    // Follows the pointer with no memory of what was already written, so a shared object is
    // repeated at each place and the pointers must not form a cycle.
    if (v) {
        put(j, *v);
    } else {
        j.null();
    }
}

template <class T>
void put(Json& j, const std::vector<T>& v) {
    j.beginArray();
    // Keeps the vector's order. With no elements nothing comes between the brackets, and the
    // writer gives [] on one line.
    for (const auto& e : v) put(j, e);
    j.endArray();
}

template <class V>
void put(Json& j, const std::map<std::string, V>& v) {
    j.beginObject();
    // Keys come in std::string order, which compares characters and not numbers: "10" stands
    // before "2".
    for (const auto& [k, e] : v) {
        j.key(k);
        put(j, e);
    }
    j.endObject();
}

template <class V>
void put(Json& j, const std::map<int, V>& v) {
    j.beginObject();
    // Keys come in numeric order, so 2 stands before 10, although each is then written as a string
    // because JSON member names must be strings.
    for (const auto& [k, e] : v) {
        j.key(std::to_string(k));
        put(j, e);
    }
    j.endObject();
}

// Writes one member of a record.
template <class T>
void field(Json& j, std::string_view name, const T& v) {
    // Leaves the writer waiting for a value, which then follows on the same line without a comma.
    // If put wrote nothing, the next key would be taken for that value, giving "A": "B": and
    // broken JSON.
    j.key(name);
    put(j, v);
}

}  // namespace tessaro::model::json

// Writes member `name` of the record `v` under its own name (for the record writers only).
#define TESSARO_JSON_FIELD(name) ::tessaro::model::json::field(j, #name, v.name)
