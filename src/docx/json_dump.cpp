/*
 * Turns a Document into indented JSON text, member by member. dumpJson drives a Json writer
 * through the overloads of put: a record opens an object and writes its listed members through F,
 * which pairs a member's name with its value, and the value's type picks the next overload, down
 * to the scalars. The writer alone keeps the layout state, so a key must be followed by one value
 * and an opening matched by its close. Maps are walked in key order and numbers ignore the locale,
 * which makes equal models give equal text.
 */
#include "docx/json_dump.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/image.h"

namespace tessaro::docx {
namespace {

// A pretty-printing JSON writer: two-space indentation, one member or element per line,
// "{}" and "[]" for empty containers.
class Json {
public:
    // Each begin call needs its matching end before take; the writer keeps a stack of open
    // containers but does not check that the kinds agree.
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // Starts a member. Exactly one value has to follow, because the flag set here makes that value
    // skip its comma and line break; the value's own call clears it.
    void key(std::string_view name) {
        separate();
        string(name);
        out_ += ": ";
        afterKey_ = true;
    }

    void null() { raw("null"); }
    void boolean(bool b) { raw(b ? "true" : "false"); }

    template <class Int>
    void integer(Int v) {
        // A 64-bit value takes at most 20 characters with its sign, so the buffer is large enough
        // and the result code needs no test.
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        raw(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }

    void number(double v) {
        // JSON has no notation for infinity or NaN, so both become null and look the same as an
        // unset optional.
        if (!std::isfinite(v)) {
            null();
            return;
        }
        // {fmt} writes the shortest text that reads back the same, without any locale.
        raw(fmt::format("{}", v));
    }

    void text(std::string_view s) {
        separate();
        string(s);
    }

    // Moves the buffer out, so it belongs at the end, once all containers are closed; nothing more
    // should be written with this writer afterwards.
    std::string take() { return std::move(out_); }

private:
    // The container first counts as a member of its parent, while the parent is still on top of
    // the stack; then its own entry is pushed, marked as empty.
    void open(char c) {
        separate();
        out_ += c;
        first_.push_back(true);
    }

    // The entry is popped before the line break, so the closing bracket lines up with the line
    // that opened the container. An empty container gets no line break and stays "{}" or "[]".
    // Calling this with nothing open would read an empty stack.
    void close(char c) {
        bool empty = first_.back();
        first_.pop_back();
        if (!empty) newline();
        out_ += c;
    }

    void raw(std::string_view s) {
        separate();
        out_ += s;
    }

    // Before a key or a value: a comma after an earlier sibling and a new line, except for
    // the value that follows its key.
    void separate() {
        // This return comes before the sibling test: the key has already written the comma and
        // marked its container as non-empty.
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (first_.empty()) return;
        // For the elements 1 and 2 of an array, the first finds true and writes no comma, the
        // second finds false and writes one; both start a new line.
        if (!first_.back()) out_ += ',';
        first_.back() = false;
        newline();
    }

    void newline() {
        out_ += '\n';
        out_.append(2 * first_.size(), ' ');
    }

    // Writes a quoted string, for keys and values alike. Bytes from 0x80 up are copied only as
    // complete UTF-8 sequences, so the result is valid UTF-8 whatever the input holds.
    void string(std::string_view s) {
        out_ += '"';
        std::size_t i = 0;
        while (i < s.size()) {
            auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                escapeAscii(c);
                ++i;
                continue;
            }
            std::size_t len = utf8Length(s, i);
            if (len == 0) {
                // Only one byte is passed over, so reading resumes at the next: C3 28 gives the
                // replacement escape and then "(", and a cut-off E2 82 gives two escapes.
                out_ += "\\ufffd";
                ++i;
            } else {
                out_.append(s.substr(i, len));
                i += len;
            }
        }
        out_ += '"';
    }

    void escapeAscii(unsigned char c) {
        switch (c) {
        case '"': out_ += "\\\""; return;
        case '\\': out_ += "\\\\"; return;
        case '\n': out_ += "\\n"; return;
        case '\r': out_ += "\\r"; return;
        case '\t': out_ += "\\t"; return;
        case '\b': out_ += "\\b"; return;
        case '\f': out_ += "\\f"; return;
        default: break;
        }
        if (c < 0x20 || c == 0x7f) {
            out_ += fmt::format("\\u{:04x}", c);
        } else {
            out_ += static_cast<char>(c);
        }
    }

    // Length of the well-formed UTF-8 sequence starting at s[i] (lead byte >= 0x80), or 0
    // when it is not one (stray continuation, overlong form, surrogate, beyond U+10FFFF,
    // truncated).
    static std::size_t utf8Length(std::string_view s, std::size_t i) {
        auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        unsigned char c = at(0);
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
        // C0 and C1 are left out as lead bytes because they could only begin overlong forms of
        // ASCII characters.
        if (c >= 0xc2 && c <= 0xdf) {
            len = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            len = 3;
            // The second byte is narrowed where the lead byte alone does not decide: after E0 it
            // starts at A0, which excludes overlong forms, and after ED it stops at 9F, which
            // excludes surrogates, so ED A0 80 (U+D800) is refused.
            if (c == 0xe0) lo = 0xa0;
            if (c == 0xed) hi = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            len = 4;
            // After F0 the second byte starts at 90, the first that reaches U+10000; after F4 it
            // stops at 8F, since F4 90 would already be U+110000.
            if (c == 0xf0) lo = 0x90;
            if (c == 0xf4) hi = 0x8f;
        } else {
            return 0;
        }
        // This test has to come before the reads below, which index up to i + len - 1.
        if (s.size() - i < len) return 0;
        if (at(1) < lo || at(1) > hi) return 0;
        // Bytes after the second have the plain continuation range: in E2 82 AC, the euro sign, 82
        // was tested above and AC is tested here.
        for (std::size_t k = 2; k < len; ++k) {
            if (at(k) < 0x80 || at(k) > 0xbf) return 0;
        }
        return len;
    }

    std::string out_;
    std::vector<bool> first_;  // per open container: no member written yet
    // Set by key and cleared by the next separate; while it is set, the value belongs on the key's
    // line.
    bool afterKey_ = false;
};

// ---- scalars -------------------------------------------------------------------------------

void put(Json& j, bool v) { j.boolean(v); }
// The value's type selects the overload. A type without one of its own is not always refused: a
// non-null character pointer would turn into bool and print true, while a 64-bit unsigned value is
// ambiguous and does not compile.
void put(Json& j, int v) { j.integer(v); }
void put(Json& j, std::int64_t v) { j.integer(v); }
// Unsigned 32-bit values have their own overload, so one with the top bit set stays positive:
// 0x80000000 prints as 2147483648.
void put(Json& j, std::uint32_t v) { j.integer(v); }
void put(Json& j, double v) { j.number(v); }
void put(Json& j, const std::string& v) { j.text(v); }
// The enumeration is written by its number, so renumbering its enumerators changes the dump.
void put(Json& j, Alignment v) { j.integer(static_cast<int>(v)); }

// ---- records (declared first: the model is recursive) ---------------------------------------

void put(Json& j, const image::Picture& v);
// Block closes the loop that makes the model recursive: it holds a Paragraph or a Table, and a
// table's cells hold blocks again.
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
void put(Json& j, const GradientStop& v);
void put(Json& j, const PatternFill& v);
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

// ---- containers ----------------------------------------------------------------------------

template <class T>
void put(Json& j, const std::optional<T>& v);
// Containers may nest: the element's type chooses the next overload, so a vector of vectors gives
// arrays inside an array.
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
    // An unset optional is written as null instead of being left out, because its key may already
    // be in the output and needs a value.
    if (v) {
        put(j, *v);
    } else {
        j.null();
    }
}

template <class T>
void put(Json& j, const std::shared_ptr<T>& v) {
    // The object behind the pointer is written in full at every place that refers to it, so
    // sharing does not show, and a chain of pointers leading back to itself would never end. A
    // null pointer gives null.
    if (v) {
        put(j, *v);
    } else {
        j.null();
    }
}

template <class T>
void put(Json& j, const std::vector<T>& v) {
    // An empty vector gives "[]", which tells it apart from an unset optional or a null pointer.
    // Elements keep the vector's order.
    j.beginArray();
    for (const auto& e : v) put(j, e);
    j.endArray();
}

template <class V>
void put(Json& j, const std::map<std::string, V>& v) {
    // std::map iterates in ascending key order, by bytes for strings, so the order of insertion
    // leaves no trace. Keys pass through the same escaping as values.
    j.beginObject();
    for (const auto& [k, e] : v) {
        j.key(k);
        put(j, e);
    }
    j.endObject();
}

template <class V>
void put(Json& j, const std::map<int, V>& v) {
    // JSON keys are strings, so the number is converted; the order stays numeric because the map
    // sorts the ints: 2 comes before 10, where text order would put "10" first.
    j.beginObject();
    for (const auto& [k, e] : v) {
        j.key(std::to_string(k));
        put(j, e);
    }
    j.endObject();
}

template <class T>
void field(Json& j, std::string_view name, const T& v) {
    // The key must come first: it writes the separator and leaves the writer waiting for the value
    // that put adds.
    j.key(name);
    put(j, v);
}

// Writes member `name` of the record `v` under its own name.
#define F(name) field(j, #name, v.name)

// ---- record bodies, in the order of the model headers ---------------------------------------

void put(Json& j, const image::Picture& v) {
    // Only a picture's dimensions are written; two pictures of the same size look alike in the
    // dump.
    j.beginObject();
    // F turns the member's name into the key, so renaming a model member renames it in the dump.
    // It relies on variables called j and v being in scope, and the order of these lines is the
    // order of the output.
    F(Width);
    F(Height);
    j.endObject();
}

// A block becomes an object with a single member whose key tells which kind it is, as in
// {"Paragraph": {...}}; without it a reader would have to infer the kind from the members inside.
void put(Json& j, const Block& v) {
    j.beginObject();
    if (const auto* p = std::get_if<Paragraph>(&v)) {
        field(j, "Paragraph", *p);
    } else {
        // std::get throws when the variant holds no Table, so a third alternative in Block would
        // need its own branch here.
        field(j, "Table", std::get<Table>(v));
    }
    j.endObject();
}

void put(Json& j, const BorderEdge& v) {
    j.beginObject();
    F(Style);
    F(Sz);
    F(Color);
    F(Art);
    j.endObject();
}

// The sides come in the order top, bottom, left, right, as in the other border and margin records.
// The two diagonals have no counterpart in TableBorders, which has the two inside lines instead.
void put(Json& j, const CellBorders& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(TL2BR);
    F(TR2BL);
    j.endObject();
}

void put(Json& j, const TableBorders& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(InsideH);
    F(InsideV);
    j.endObject();
}

void put(Json& j, const PageBorders& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    F(OffsetFromText);
    F(OffsetTopPt);
    F(OffsetBottomPt);
    F(OffsetLeftPt);
    F(OffsetRightPt);
    F(Display);
    j.endObject();
}

// Runs, paragraphs, cells, rows, tables and sections write this record through their PrChange
// member, so a member added here shows up under all of them.
void put(Json& j, const PrChange& v) {
    j.beginObject();
    F(Kind);
    F(ID);
    F(Author);
    F(Date);
    F(SnapshotXML);
    j.endObject();
}

void put(Json& j, const RunLang& v) {
    j.beginObject();
    F(Latin);
    F(EastAsia);
    F(Bidi);
    j.endObject();
}

void put(Json& j, const EALayoutInfo& v) {
    j.beginObject();
    F(Combine);
    F(CombineBrackets);
    F(Vert);
    F(VertCompress);
    j.endObject();
}

// Writes the stored values without resolving StyleID, so a property inherited from a style does
// not show here unless the model already holds it.
void put(Json& j, const RunProps& v) {
    j.beginObject();
    F(Bold);
    F(Italic);
    F(Underline);
    F(UnderlineStyle);
    F(Strike);
    F(DStrike);
    F(Caps);
    F(SmallCaps);
    F(FontSize);
    F(FontFamily);
    F(Color);
    F(Highlight);
    F(Shading);
    F(VertAlign);
    F(StyleID);
    F(Vanish);
    F(PositionPt);
    F(CharacterScale);
    F(ThemeColor);
    F(LumMod);
    F(LumOff);
    F(ThemeFontRole);
    F(LetterSpacingPt);
    F(TextEffect);
    F(Em);
    F(Lang);
    F(RTL);
    F(CS);
    F(BCs);
    F(ICs);
    F(SzCs);
    F(NoProof);
    F(AnimationEffect);
    F(WebHidden);
    F(KernThresholdPt);
    F(FitTextID);
    F(FitTextWidthPt);
    F(TextBorder);
    F(W14Ligatures);
    F(W14ShadowColor);
    F(W14OutlineColor);
    F(W14OutlineWidthPt);
    F(W14TextFillColor);
    F(W14GlowColor);
    F(W14GlowRadiusPt);
    F(W14Reflection);
    F(W14NumForm);
    F(W14NumSpacing);
    F(W14CntxtAlts);
    F(W14Has3D);
    F(EALayout);
    j.endObject();
}

void put(Json& j, const ListInfo& v) {
    j.beginObject();
    F(NumID);
    F(Level);
    j.endObject();
}

void put(Json& j, const LineHeight& v) {
    j.beginObject();
    F(Rule);
    F(Pt);
    F(Mul);
    j.endObject();
}

void put(Json& j, const TabStop& v) {
    j.beginObject();
    F(Pos);
    F(Val);
    F(Leader);
    j.endObject();
}

// The sizes and positions are in twips, 1440 to the inch, and are written as stored, without
// conversion to points.
void put(Json& j, const FrameInfo& v) {
    j.beginObject();
    F(WidthTwips);
    F(HeightTwips);
    F(XTwips);
    F(YTwips);
    F(HAnchor);
    F(VAnchor);
    F(XAlign);
    F(YAlign);
    F(Wrap);
    F(HRule);
    j.endObject();
}

void put(Json& j, const GradientStop& v) {
    j.beginObject();
    F(Pos);
    F(Color);
    F(Alpha);
    j.endObject();
}

void put(Json& j, const PatternFill& v) {
    j.beginObject();
    F(Preset);
    F(FgHex);
    F(BgHex);
    j.endObject();
}

void put(Json& j, const ShadowEffect& v) {
    j.beginObject();
    F(OffsetXPt);
    F(OffsetYPt);
    F(BlurPt);
    F(Color);
    F(Alpha);
    j.endObject();
}

void put(Json& j, const GlowEffect& v) {
    j.beginObject();
    F(RadiusPt);
    F(Color);
    F(Alpha);
    j.endObject();
}

void put(Json& j, const ReflectionEffect& v) {
    j.beginObject();
    F(BlurPt);
    F(Opacity);
    F(StartA);
    F(EndA);
    F(DistPt);
    F(FadeDirDg);
    j.endObject();
}

// One record serves all shape kinds and all its members are written for each, so a shape without
// text still shows its inset and anchor members. Shapes under Children and blocks under
// TextBoxBlocks are written in place, so the output nests as deep as the shape does.
void put(Json& j, const VMLShape& v) {
    j.beginObject();
    F(Kind);
    F(WidthPt);
    F(HeightPt);
    F(FillColor);
    F(StrokeColor);
    F(StrokeWeightPt);
    F(Points);
    F(CornerArc);
    F(TextBox);
    F(TextBoxBlocks);
    F(Chart);
    F(Children);
    F(OffsetXPt);
    F(OffsetYPt);
    F(CoordSizeW);
    F(CoordSizeH);
    F(CustomPath);
    F(WordArt);
    F(WordArtFitShape);
    F(WordArtFitPath);
    F(WordArtStyle);
    F(GradientKind);
    F(GradientAngle);
    F(GradientStops);
    F(HeadEnd);
    F(TailEnd);
    F(StrokeDash);
    F(StrokeLineStyle);
    F(DashStyle);
    F(CapStyle);
    F(CompoundLn);
    F(Shadow);
    F(Pattern);
    F(RotationDeg);
    F(FlipH);
    F(FlipV);
    F(InnerShadow);
    F(Glow);
    F(Reflection);
    F(TextAnchor);
    F(TextLeftInsetPt);
    F(TextTopInsetPt);
    F(TextRightInsetPt);
    F(TextBottomInsetPt);
    F(TextVertical);
    F(TextAutoFit);
    j.endObject();
}

// The values are written for every Kind, so a reader has to look at Kind first to know which of
// them count.
void put(Json& j, const ImageEffect& v) {
    j.beginObject();
    F(Kind);
    F(Amount);
    F(Bright);
    F(Contrast);
    F(Threshold);
    F(FgHex);
    F(BgHex);
    F(BlurRadiusPx);
    F(HueDeg);
    F(Saturation);
    F(Lum);
    j.endObject();
}

void put(Json& j, const WrapPathPoint& v) {
    j.beginObject();
    F(X);
    F(Y);
    j.endObject();
}

void put(Json& j, const InkPoint& v) {
    j.beginObject();
    F(X);
    F(Y);
    j.endObject();
}

void put(Json& j, const InkStroke& v) {
    j.beginObject();
    F(Points);
    j.endObject();
}

void put(Json& j, const DataLabelOptions& v) {
    j.beginObject();
    F(ShowVal);
    F(ShowCatName);
    F(ShowSerName);
    F(ShowPercent);
    F(ShowLegendKey);
    F(ShowBubbleSize);
    j.endObject();
}

void put(Json& j, const ChartTrendline& v) {
    j.beginObject();
    F(Kind);
    F(Order);
    F(Color);
    j.endObject();
}

void put(Json& j, const ChartErrBars& v) {
    j.beginObject();
    F(Direction);
    F(ErrValType);
    F(Value);
    j.endObject();
}

void put(Json& j, const ChartSeries& v) {
    j.beginObject();
    F(Name);
    F(Values);
    F(Color);
    F(Smooth);
    F(MarkerSymbol);
    F(Trendline);
    F(ErrBars);
    F(Secondary);
    F(DataLabels);
    j.endObject();
}

void put(Json& j, const ChartStyleSummary& v) {
    j.beginObject();
    F(TitleFontSizePt);
    F(CatAxisFontSizePt);
    F(ValAxisFontSizePt);
    F(AxisTitleFontSizePt);
    F(DataLabelFontSizePt);
    j.endObject();
}

void put(Json& j, const ChartData& v) {
    j.beginObject();
    F(Kind);
    F(Title);
    F(Series);
    F(Categories);
    F(Grouping);
    F(XAxisTitle);
    F(YAxisTitle);
    F(CategoryAxisDeleted);
    F(ValueAxisDeleted);
    F(DataLabels);
    F(LegendPos);
    F(LegendDeleted);
    F(VaryColors);
    F(GapWidthPct);
    F(OverlapPct);
    F(DispBlanksAs);
    F(PlotVisOnly);
    // A bound is written even when its flag is false, so ValMin can show a number that is not in
    // force; HasValMin, HasValMax and HasCrossesAt have to be read together with their values.
    F(ValMin);
    F(ValMax);
    F(HasValMin);
    F(HasValMax);
    F(LogBase);
    F(MajorUnit);
    F(MinorUnit);
    F(CrossesAt);
    F(HasCrossesAt);
    F(HasSecondaryAxis);
    F(HasUpDownBars);
    F(HasHiLowLines);
    F(HasDropLines);
    F(WaterfallSubtotals);
    F(Palette);
    F(PaletteMethod);
    F(StyleSummary);
    j.endObject();
}

// A node writes the members of all kinds, so a plain text node also lists the matrix, n-ary and
// phantom members. Children leads back to this body, so a deeply nested formula takes indentation
// and call stack in proportion to its depth.
void put(Json& j, const MathNode& v) {
    j.beginObject();
    F(Kind);
    F(Text);
    F(Children);
    F(Num);
    F(Den);
    F(Base);
    F(Sup);
    F(Sub);
    F(Deg);
    F(LimLo);
    F(LimUp);
    F(Arg);
    F(Rows);
    F(BegChar);
    F(EndChar);
    F(SepChar);
    F(NaryChar);
    F(AccChar);
    F(FracType);
    F(NaryLimLoc);
    F(NarySupHide);
    F(NarySubHide);
    F(DGrow);
    F(AccUnder);
    F(Nor);
    F(StyleB);
    F(StyleI);
    F(StyleBI);
    F(StyleP);
    F(Script);
    F(Align);
    F(MatrixColJc);
    F(StrikeH);
    F(StrikeV);
    F(StrikeBLTR);
    F(StrikeTLBR);
    F(HideTop);
    F(HideBot);
    F(HideLeft);
    F(HideRight);
    F(DShape);
    F(DegHide);
    F(PhShow);
    F(PhZeroWid);
    F(PhZeroAsc);
    F(PhZeroDesc);
    F(PhTransp);
    F(MatRowSpRule);
    F(MatColSpRule);
    F(MatPlcHide);
    F(EqMaxDist);
    F(EqObjDist);
    F(EqRowSpRule);
    F(OpEmu);
    F(BoxBrk);
    F(BoxAln);
    F(BoxNoBreak);
    F(BoxDiff);
    F(ArgSz);
    j.endObject();
}

void put(Json& j, const RubyInfo& v) {
    j.beginObject();
    F(Text);
    F(HpsRaise);
    F(Hps);
    F(Align);
    F(LangAttr);
    j.endObject();
}

void put(Json& j, const PtabInfo& v) {
    j.beginObject();
    F(Alignment);
    F(RelativeTo);
    F(Leader);
    j.endObject();
}

void put(Json& j, const FormFieldInfo& v) {
    j.beginObject();
    F(Kind);
    F(Default);
    F(Checked);
    F(Choices);
    F(Selected);
    F(Name);
    F(HelpText);
    F(StatusText);
    F(MaxLength);
    F(TextType);
    F(Format);
    j.endObject();
}

// A run can stand for text, a break, an image, a note reference or a field mark, and the output
// has no member that sums up which; all members are written every time and have to be read
// together.
void put(Json& j, const Run& v) {
    j.beginObject();
    F(Text);
    F(IsBreak);
    F(ImageID);
    F(ChartID);
    F(LinkURL);
    F(LinkAnchor);
    F(LinkTooltip);
    F(Bookmark);
    F(ImageWidthPt);
    F(ImageHeightPt);
    F(ImageRotationDeg);
    F(ImageFlipH);
    F(ImageFlipV);
    F(CropTopPct);
    F(CropBottomPct);
    F(CropLeftPct);
    F(CropRightPct);
    F(ChromaKey);
    F(ImageEffects);
    F(ImageAnchored);
    F(AnchorAlignH);
    F(AnchorAlignV);
    F(AnchorOffsetXPt);
    F(AnchorOffsetYPt);
    F(AnchorWrap);
    F(AnchorWrapPolygon);
    F(AnchorSimplePosUsed);
    F(AnchorSimplePosXPt);
    F(AnchorSimplePosYPt);
    F(ImagePctWidth);
    F(ImagePctHeight);
    F(ImagePctRelFromH);
    F(ImagePctRelFromV);
    F(FootnoteID);
    F(CustomRefMark);
    F(HorizontalRule);
    F(IsEndnote);
    F(Props);
    F(FieldBegin);
    F(FieldSep);
    F(FieldEnd);
    F(InstrText);
    F(InkPlaceholder);
    F(Math);
    F(FormField);
    F(AltText);
    F(Ruby);
    F(Ptab);
    F(DirOverride);
    F(InlineDateKind);
    F(VMLShape);
    F(RevisionType);
    F(RevisionAuthor);
    F(PrChange);
    j.endObject();
}

// The runs are written before the paragraph's own properties, so those follow after the last run,
// which can be far down in a long paragraph.
void put(Json& j, const Paragraph& v) {
    j.beginObject();
    F(Runs);
    F(Alignment);
    F(SpacingBefore);
    F(SpacingAfter);
    F(PageBreak);
    F(List);
    F(IndentLeftPt);
    F(IndentFirstLinePt);
    F(LineHeight);
    F(KeepNext);
    F(KeepLines);
    F(ContextualSpacing);
    F(Bidi);
    F(StyleID);
    F(Tabs);
    F(DropCap);
    F(DropCapLines);
    F(Frame);
    F(Borders);
    F(WidowControl);
    F(MirrorIndents);
    F(AdjustRightInd);
    F(SnapToGrid);
    F(OutlineLvl);
    F(TextDirection);
    F(TextAlignment);
    F(Kinsoku);
    F(WordWrap);
    F(OverflowPunct);
    F(TopLinePunct);
    F(AutoSpaceDE);
    F(AutoSpaceDN);
    F(SuppressLineNumbers);
    F(SuppressAutoHyphens);
    // F copies the spelling exactly, which is why this key starts with a small letter among the
    // others.
    F(endsSection);
    F(PrChange);
    j.endObject();
}

void put(Json& j, const CellMargins& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    j.endObject();
}

void put(Json& j, const TableLook& v) {
    j.beginObject();
    F(FirstRow);
    F(LastRow);
    F(FirstColumn);
    F(LastColumn);
    F(NoHBand);
    F(NoVBand);
    j.endObject();
}

void put(Json& j, const CnfStyle& v) {
    j.beginObject();
    F(FirstRow);
    F(LastRow);
    F(FirstColumn);
    F(LastColumn);
    F(Band1Horz);
    F(Band2Horz);
    F(Band1Vert);
    F(Band2Vert);
    F(NWCell);
    F(NECell);
    F(SWCell);
    F(SECell);
    j.endObject();
}

// HasBorders, HasCellMargins and HasLook tell whether the member they name was set; the members
// are written either way, so a false flag can stand next to default values.
void put(Json& j, const TblPrEx& v) {
    j.beginObject();
    F(Borders);
    F(HasBorders);
    F(Shading);
    F(CellMargins);
    F(HasCellMargins);
    F(CellSpacingTwips);
    F(IndentTwips);
    F(Layout);
    F(Look);
    F(HasLook);
    j.endObject();
}

void put(Json& j, const TableFloatPos& v) {
    j.beginObject();
    F(HAnchor);
    F(VAnchor);
    F(XAlign);
    F(YAlign);
    F(XTwips);
    F(YTwips);
    F(LeftFromTextTwips);
    F(RightFromTextTwips);
    F(TopFromTextTwips);
    F(BottomFromTextTwips);
    j.endObject();
}

void put(Json& j, const CellRevision& v) {
    j.beginObject();
    F(Kind);
    F(Author);
    F(Date);
    F(ID);
    F(Vertical);
    j.endObject();
}

// Blocks is written first and can hold a whole table, whose cells come back to this body; each
// level of table nesting adds its rows, cells and blocks to the indentation and to the call stack.
void put(Json& j, const TableCell& v) {
    j.beginObject();
    F(Blocks);
    F(GridSpan);
    F(VMerge);
    F(HMerge);
    F(Shading);
    F(VAlign);
    F(TextDirection);
    F(NoWrap);
    F(HideMark);
    F(FitText);
    F(CellWidthType);
    F(CellWidthTwips);
    F(Borders);
    F(MarginTopPt);
    F(MarginBottomPt);
    F(MarginLeftPt);
    F(MarginRightPt);
    F(SuppressBottomBorder);
    F(MergedHeightPt);
    F(CnfStyle);
    F(PrChange);
    F(CellRevision);
    j.endObject();
}

void put(Json& j, const TableRow& v) {
    j.beginObject();
    F(Cells);
    F(IsHeader);
    F(HeightTwips);
    F(HeightRuleExact);
    F(HeightRule);
    F(CantSplit);
    F(WBeforeTwips);
    F(WAfterTwips);
    F(GridBefore);
    F(GridAfter);
    F(CellSpacingTwips);
    F(Alignment);
    F(Hidden);
    F(CnfStyle);
    F(PrChange);
    F(TblPrEx);
    j.endObject();
}

void put(Json& j, const Table& v) {
    j.beginObject();
    F(Rows);
    F(ColumnWidthsTwips);
    F(StyleID);
    F(Look);
    F(Borders);
    F(Layout);
    F(TableWidthTwips);
    F(TableWidthType);
    F(FloatPos);
    F(Overlap);
    F(Caption);
    F(Description);
    F(DefaultCellMargins);
    F(CellSpacingTwips);
    F(IndentTwips);
    F(Alignment);
    F(BidiVisual);
    F(Shading);
    F(RowBandSize);
    F(ColBandSize);
    F(PrChange);
    j.endObject();
}

void put(Json& j, const PageSize& v) {
    j.beginObject();
    F(WidthTwips);
    F(HeightTwips);
    j.endObject();
}

void put(Json& j, const Margins& v) {
    j.beginObject();
    F(Top);
    F(Bottom);
    F(Left);
    F(Right);
    j.endObject();
}

void put(Json& j, const PageNumberType& v) {
    j.beginObject();
    F(Start);
    F(Fmt);
    F(ChapStyle);
    F(ChapSep);
    j.endObject();
}

void put(Json& j, const LineNumbering& v) {
    j.beginObject();
    F(Start);
    F(CountBy);
    F(Restart);
    F(DistanceTwips);
    j.endObject();
}

void put(Json& j, const DocGrid& v) {
    j.beginObject();
    F(Type);
    F(LinePitch);
    F(CharSpace);
    j.endObject();
}

void put(Json& j, const ColumnSpec& v) {
    j.beginObject();
    F(WidthTwips);
    F(SpaceTwips);
    j.endObject();
}

void put(Json& j, const NoteConfig& v) {
    j.beginObject();
    F(Pos);
    F(NumFmt);
    F(NumStart);
    F(Restart);
    j.endObject();
}

// Headers and footers come in three sets, for ordinary, first and even pages, and all are written
// even when TitlePg or EvenAndOddHeaders is false.
void put(Json& j, const Section& v) {
    j.beginObject();
    F(Type);
    F(Blocks);
    F(PageSize);
    F(Margins);
    F(HeaderBlocks);
    F(FooterBlocks);
    F(HeaderFirstBlocks);
    F(FooterFirstBlocks);
    F(HeaderEvenBlocks);
    F(FooterEvenBlocks);
    F(TitlePg);
    F(EvenAndOddHeaders);
    F(PageNumber);
    F(Borders);
    F(BackgroundColor);
    F(MirrorMargins);
    F(GutterTwips);
    F(LineNumbering);
    F(Columns);
    F(ColumnSpaceTwips);
    F(ColumnSeparator);
    F(ColumnEqualWidth);
    F(ColumnSpecs);
    F(VAlign);
    F(DocGrid);
    F(FormProt);
    F(RtlGutter);
    F(FootnotePr);
    F(EndnotePr);
    F(PrChange);
    F(TextDirection);
    F(Bidi);
    F(NoEndnote);
    F(PaperSrcFirst);
    F(PaperSrcOther);
    j.endObject();
}

void put(Json& j, const ParaDefaults& v) {
    j.beginObject();
    F(SpacingBefore);
    F(SpacingAfter);
    F(LineHeight);
    j.endObject();
}

// BasedOn is written as a reference and not followed: a style shows only what it stores itself,
// and its parent has to be looked up elsewhere in the dump.
void put(Json& j, const ParagraphStyle& v) {
    j.beginObject();
    F(ID);
    F(BasedOn);
    F(Run);
    F(Alignment);
    // Alignment prints a number even when this is false, so the flag alone tells an unset
    // alignment from a chosen one.
    F(HasAlignment);
    F(SpacingBefore);
    F(SpacingAfter);
    F(LineHeight);
    F(LinkedCharStyle);
    F(NumPr);
    F(Name);
    F(Aliases);
    F(NextStyleID);
    F(IsDefault);
    F(IsCustom);
    F(UIPriority);
    F(Hidden);
    F(SemiHidden);
    F(UnhideWhenUsed);
    F(QFormat);
    F(Locked);
    j.endObject();
}

void put(Json& j, const TableCondPr& v) {
    j.beginObject();
    F(Run);
    F(CellShading);
    F(Borders);
    j.endObject();
}

void put(Json& j, const TableStyle& v) {
    j.beginObject();
    F(ID);
    F(BasedOn);
    F(Run);
    F(CellShading);
    F(Borders);
    F(TableBorders);
    F(Conditional);
    j.endObject();
}

void put(Json& j, const LatentStyle& v) {
    j.beginObject();
    F(Name);
    F(UIPriority);
    F(SemiHidden);
    F(UnhideWhenUsed);
    F(QFormat);
    F(Locked);
    F(PrimaryStyle);
    j.endObject();
}

void put(Json& j, const LatentStylesInfo& v) {
    j.beginObject();
    F(DefLockedState);
    F(DefUIPriority);
    F(DefSemiHidden);
    F(DefUnhideWhenUsed);
    F(DefQFormat);
    F(Count);
    F(Exceptions);
    j.endObject();
}

void put(Json& j, const NumLevel& v) {
    j.beginObject();
    F(Format);
    F(Text);
    F(Start);
    F(LeftTwips);
    F(HangingTwips);
    F(IsLgl);
    F(PicBulletID);
    F(Suff);
    F(LvlRestart);
    F(PStyleLink);
    F(MarkerFontFamily);
    F(MarkerProps);
    F(MarkerJc);
    F(HideParent);
    F(LegacyIndent);
    F(CustomFmt);
    j.endObject();
}

void put(Json& j, const AbstractNum& v) {
    j.beginObject();
    F(Levels);
    F(StyleLink);
    F(NumStyleLink);
    F(MultiLevelType);
    F(Tmpl);
    F(Nsid);
    F(Name);
    j.endObject();
}

void put(Json& j, const NumOverride& v) {
    j.beginObject();
    F(StartOverride);
    F(LvlReplace);
    j.endObject();
}

void put(Json& j, const StyleNumRef& v) {
    j.beginObject();
    F(NumID);
    F(Level);
    j.endObject();
}

// Definitions, number mappings and overrides are written as separate members and not combined, so
// following a list means going from NumToAbs to Abstract and then looking for an entry in
// Overrides.
void put(Json& j, const Numbering& v) {
    j.beginObject();
    F(Abstract);
    F(NumToAbs);
    F(StyleLink);
    F(PicBullets);
    F(Overrides);
    j.endObject();
}

void put(Json& j, const DocProtection& v) {
    j.beginObject();
    F(Edit);
    F(Enforcement);
    F(FormatLockdown);
    F(AlgorithmName);
    F(CryptProviderTyp);
    j.endObject();
}

void put(Json& j, const WriteProtection& v) {
    j.beginObject();
    F(Recommended);
    F(Enforcement);
    F(AlgorithmName);
    F(CryptProviderTyp);
    j.endObject();
}

void put(Json& j, const RevisionView& v) {
    j.beginObject();
    F(Markup);
    F(Comments);
    F(InsDel);
    F(Formatting);
    F(InkAnnotations);
    j.endObject();
}

void put(Json& j, const CompatOptions& v) {
    j.beginObject();
    F(DoNotExpandShiftReturn);
    F(UseSingleBorderForContiguousCells);
    F(GrowAutofit);
    F(NoLeading);
    F(SpacingInWholePoints);
    F(BalanceSingleByteDoubleByteWidth);
    F(DoNotUseEastAsianBreakRules);
    F(SuppressTopSpacing);
    F(UlTrailSpace);
    F(DoNotLeaveBackslashAlone);
    F(UseFELayout);
    F(SpaceForUL);
    F(UnderlineTabInNumList);
    F(DoNotBreakWrappedTables);
    F(DoNotUseHTMLParagraphAutoSpacing);
    F(AdjustLineHeightInTable);
    F(UseWord2002TableStyleRules);
    j.endObject();
}

void put(Json& j, const MathProps& v) {
    j.beginObject();
    F(MathFont);
    F(BrkBin);
    F(BrkBinSub);
    F(SmallFrac);
    F(DispDef);
    F(LMargin);
    F(RMargin);
    F(DefJc);
    F(WrapIndent);
    F(WrapRight);
    F(IntLim);
    F(NaryLim);
    F(PreSp);
    F(PostSp);
    F(InterSp);
    F(IntraSp);
    j.endObject();
}

void put(Json& j, const Settings& v) {
    j.beginObject();
    F(DefaultTabStopTwips);
    F(EvenAndOddHeaders);
    F(DisplayBackgroundShape);
    F(DocumentProtection);
    F(WriteProtection);
    F(AutoHyphenation);
    F(DoNotHyphenateCaps);
    F(HyphenationZoneTwips);
    F(ConsecutiveHyphenLimit);
    F(CharacterSpacingControl);
    F(DecimalSymbol);
    F(TrackChangeNumbering);
    F(ListSeparator);
    F(Compat);
    F(MathProps);
    F(TrackChanges);
    F(RevisionView);
    F(StrictFirstAndLastChars);
    F(NoLineBreaksAfter);
    F(NoLineBreaksBefore);
    j.endObject();
}

void put(Json& j, const Theme& v) {
    j.beginObject();
    F(Colors);
    F(Fonts);
    j.endObject();
}

void put(Json& j, const HeadingPair& v) {
    j.beginObject();
    F(Name);
    F(Count);
    j.endObject();
}

void put(Json& j, const Properties& v) {
    j.beginObject();
    F(Title);
    F(Author);
    F(Subject);
    F(Company);
    F(Manager);
    F(Application);
    F(Pages);
    F(Words);
    F(Characters);
    F(Lines);
    F(TotalTime);
    F(Keywords);
    F(Comments);
    F(CreateDate);
    F(ModifyDate);
    F(PrintDate);
    F(LastModifiedBy);
    F(Revision);
    F(ContentStatus);
    F(Language);
    F(Version);
    F(Paragraphs);
    F(CharactersWithSpaces);
    F(HeadingPairs);
    F(TitlesOfParts);
    j.endObject();
}

void put(Json& j, const CommentMeta& v) {
    j.beginObject();
    F(Author);
    F(Date);
    F(Initials);
    F(ParaID);
    j.endObject();
}

// A reply is tied to its parent by identifiers only: ParentParaID names the ParaID of another
// entry, and the dump does not nest them.
void put(Json& j, const CommentExtended& v) {
    j.beginObject();
    F(ParaID);
    F(ParentParaID);
    F(Done);
    F(DurableID);
    j.endObject();
}

void put(Json& j, const Person& v) {
    j.beginObject();
    F(ID);
    F(Name);
    F(ProviderID);
    F(Email);
    j.endObject();
}

void put(Json& j, const PermissionRange& v) {
    j.beginObject();
    F(ID);
    F(EditorGroup);
    F(Editor);
    j.endObject();
}

// Integers are written in base 10, so these bit masks have to be converted before they are
// compared with hexadecimal values.
void put(Json& j, const FontSig& v) {
    j.beginObject();
    F(USB0);
    F(USB1);
    F(USB2);
    F(USB3);
    F(CSB0);
    F(CSB1);
    j.endObject();
}

// A face is written as its byte count: the bytes themselves say nothing a test can read.
void putFace(Json& j, std::string_view name, const std::shared_ptr<const std::string>& face) {
    // field is not used here because the shared_ptr overload would write the whole face as a
    // string. integer is called directly because put has no overload for a 64-bit unsigned size.
    j.key(name);
    if (face) {
        j.integer(face->size());
    } else {
        j.null();
    }
}

void put(Json& j, const EmbeddedFont& v) {
    j.beginObject();
    F(Name);
    F(AltName);
    // putFace takes the key as text, not from the member, so these names have to be kept equal to
    // the member names by hand.
    putFace(j, "Regular", v.Regular);
    putFace(j, "Bold", v.Bold);
    putFace(j, "Italic", v.Italic);
    putFace(j, "BoldItalic", v.BoldItalic);
    F(Panose1);
    F(Charset);
    F(Family);
    F(Pitch);
    F(Sig);
    F(NotTrueType);
    j.endObject();
}

void put(Json& j, const CustomXMLPart& v) {
    j.beginObject();
    F(PartName);
    F(Data);
    F(StoreItemID);
    j.endObject();
}

void put(Json& j, const BibSource& v) {
    j.beginObject();
    F(Tag);
    F(SourceType);
    F(Title);
    F(Authors);
    F(Year);
    F(Publisher);
    F(City);
    F(JournalName);
    F(Pages);
    F(URL);
    j.endObject();
}

void put(Json& j, const ExcelEmbed& v) {
    j.beginObject();
    F(Title);
    F(Cells);
    j.endObject();
}

// The root record. PageSize, Margins, HeaderBlocks and FooterBlocks stand here and again in each
// section; both are written as stored, so the dump shows where they differ.
void put(Json& j, const Document& v) {
    j.beginObject();
    F(Body);
    F(Images);
    F(Hyperlink);
    F(RelTargets);
    F(Defaults);
    F(ParaDefaults);
    F(Styles);
    F(CharStyles);
    F(LatentStyles);
    F(PageSize);
    F(Margins);
    F(Numbering);
    F(HeaderBlocks);
    F(FooterBlocks);
    F(Sections);
    F(Footnotes);
    F(Endnotes);
    F(Comments);
    F(Charts);
    F(ChartsData);
    F(Diagrams);
    F(DiagramShapes);
    F(DiagramLayouts);
    F(Theme);
    F(TableStyles);
    F(Bookmarks);
    F(Properties);
    F(RawByteSize);
    F(Revision);
    F(HasDigitalSignature);
    F(DigitalSignatureRels);
    F(Settings);
    F(FootnoteSeparators);
    F(EndnoteSeparators);
    F(DocVars);
    F(CustomProperties);
    F(AltChunks);
    F(Bibliography);
    F(CustomXMLRoots);
    F(OpenDoPEXPaths);
    F(PermissionRanges);
    F(MailMerge);
    F(HasGlossary);
    F(Glossary);
    F(EmbeddedFonts);
    F(PeopleByID);
    F(OLEEmbeds);
    F(EmbeddedDocs);
    F(CommentsExtended);
    F(EMFShapes);
    F(UnsupportedMedia);
    F(CommentMeta);
    F(Inks);
    j.endObject();
}

#undef F

}  // namespace

// Each call has its own writer, so calls share no state. The whole text is built in memory before
// it is returned.
std::string dumpJson(const Document& doc) {
    Json j;
    put(j, doc);
    std::string out = j.take();
    // The writer ends with the closing brace of the root object and no line feed, so the final one
    // is added here.
    out += '\n';
    return out;
}

}  // namespace tessaro::docx
