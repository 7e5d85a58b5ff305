/*
 * Turns a field's code, first argument and instruction into the text shown in its place.
 * lookupFieldValueFull bundles its inputs into a `call`, finds the handler in a table built once,
 * and runs it; formulas are tried after the table because their code is not a fixed word. Handlers
 * read the document's data from the field state, and some also advance counters or the merge
 * record there. The result has three cases that must stay distinct: text, empty text that blanks
 * the field, and nothing, which leaves the cached result in place.
 */
#include "render/fields/field_codes.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include <fmt/format.h>

#include "model/plain_text.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"
#include "platform/unicode/case_mapping.h"
#include "render/fields/date_switch.h"
#include "render/fields/eq_symbol.h"
#include "render/fields/field_args.h"
#include "render/fields/general_switch.h"
#include "render/fields/generated_fields.h"
#include "render/fields/numeric_switch.h"
#include "render/fields/prescan.h"
#include "render/fields/seq_if_merge.h"
#include "render/text/number_format.h"

namespace tessaro::render {
namespace {

using Value = std::optional<std::string>;

// What one evaluation sees.
struct call {
    // These are references to the arguments of lookupFieldValueFull, so a call must not outlive
    // that function. Handlers take a const call and can still change `fv`, since constness does
    // not reach through a reference member.
    const std::string& code;
    const std::string& arg;
    const std::string& instr;
    fieldVars& fv;
};

// Turns empty text into nothing, so a missing datum keeps the field's cached result instead of
// blanking it. Handlers that mean to blank the field return an empty string directly.
Value present(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// An absent table, an empty key and an unknown key all give nothing, but an entry whose value is
// empty comes back as empty text. Callers that want such an entry to count as missing pass the
// result through `present`.
template <class Map>
Value lookup(const std::shared_ptr<const Map>& table, const std::string& key) {
    if (key.empty() || !table) return std::nullopt;
    const auto it = table->find(key);
    if (it == table->end()) return std::nullopt;
    return it->second;
}

// Any other name, an empty one included, gives the hyphen.
std::string chapterSeparator(std::string_view name) {
    if (name == "colon") return ":";
    if (name == "period") return ".";
    if (name == "emDash") return "—";
    if (name == "enDash") return "–";
    return "-";
}

// A page or section count: the locale picture when it prints, else the section's format.
std::string pageCountText(const call& c, std::int64_t n) {
    std::string text = numericSwitchLocale(c.instr, static_cast<double>(n), c.fv);
    return text.empty() ? formatPageNumber(n, c.fv.pageFmt) : text;
}

Value pageValue(const call& c) {
    if (c.fv.page <= 0) return std::nullopt;
    std::string number = pageCountText(c, c.fv.page);
    // A chapter style of 0 turns the prefix off, as does an empty chapter number. With chapter 3,
    // "emDash" and a page printed as 12, the result is 3—12.
    if (c.fv.chapStyle != 0 && !c.fv.chapNumber.empty()) {
        return c.fv.chapNumber + chapterSeparator(c.fv.chapSep) + number;
    }
    return number;
}

// The date, replaced by `now` when absent; nothing when neither is present.
Value dateValue(const call& c, const DateTime& d, dateDefault def) {
    const DateTime& t = isZeroDate(d) ? c.fv.now : d;
    if (isZeroDate(t)) return std::nullopt;
    return formatFieldDateTime(t, c.instr, def);
}

// A count through the instruction's picture, else in decimal (formatNumericValue).
Value countValue(const call& c, std::int64_t n) {
    // A count of 0 or less is taken as unknown, so the cached result stays rather than a zero
    // being shown.
    if (n <= 0) return std::nullopt;
    bool capped = false;
    std::string text = formatNumericValue(c.instr, static_cast<double>(n), &capped);
    // The formatter is not given the field state and can only raise the flag; the note is made
    // here, where `fv` is at hand.
    if (capped) notePictureCapped(c.fv);
    return text;
}

Value editTime(const call& c) {
    const std::int64_t m = c.fv.totalMinutes;
    if (m <= 0) return std::nullopt;
    // A picture is tried first, and its result is used only when it prints something. Otherwise
    // the minutes take the fixed form below: 45 gives 45m, 60 gives 1h 0m and 135 gives 2h 15m.
    if (c.instr.find("\\#") != std::string::npos) {
        bool capped = false;
        std::string pictured =
            formatNumericSwitchSep(c.instr, ".", ",", static_cast<double>(m), &capped);
        if (capped) notePictureCapped(c.fv);
        if (!pictured.empty()) return pictured;
    }
    if (m >= 60) return std::to_string(m / 60) + "h " + std::to_string(m % 60) + "m";
    return std::to_string(m) + "m";
}

// "above" unless the bookmark's known page is at or after the page being decorated.
Value relativePosition(const call& c) {
    const auto& pages = orEmpty(c.fv.bookmarkPages);
    const auto it = pages.find(c.arg);
    // While page 4 is being decorated, a bookmark on page 3 is "above" and one on page 4 or 5 is
    // "below". A record without a page number gives "above" for every bookmark.
    if (it == pages.end() || it->second < 1 || c.fv.page < 1 || it->second < c.fv.page) {
        return "above";
    }
    return "below";
}

Value refValue(const call& c) {
    if (c.arg.empty()) return std::nullopt;
    if (hasSwitchWord(c.instr, "\\p")) return relativePosition(c);
    // Variables made by SET hide a bookmark of the same name. Their value is returned even when
    // empty, which blanks the field, whereas an empty bookmark text keeps the cached result.
    if (c.fv.setVars) {
        if (const auto it = c.fv.setVars->find(c.arg); it != c.fv.setVars->end()) return it->second;
    }
    return present(lookup(c.fv.bookmarks, c.arg).value_or(""));
}

Value autoNum(const call& c) {
    // `fv` is this evaluation's copy, so a counter created here is not seen by the caller.
    // Numbering runs on from field to field only through a pointer that was already set. AUTONUM,
    // AUTONUMLGL and AUTONUMOUT step the same counter.
    if (!c.fv.autoNumCounter) c.fv.autoNumCounter = std::make_shared<std::int64_t>(0);
    auto& n = *c.fv.autoNumCounter;
    n = countUp(n);
    return std::to_string(n);
}

Value listNum(const call& c) {
    if (!c.fv.listNumCounters) {
        c.fv.listNumCounters = std::make_shared<std::map<std::string, std::int64_t>>();
    }
    // Each list name has its own counter, and fields without a name share one under a reserved
    // key. Indexing creates a missing entry at 0.
    std::int64_t& n = (*c.fv.listNumCounters)[c.arg.empty() ? "__default__" : c.arg];
    if (const auto start = listNumStart(c.instr)) {
        // A start value is printed as it is, so 5 gives "5)", and the next field of that list
        // counts up from there.
        n = *start;
    } else {
        n = countUp(n);
    }
    return std::to_string(n) + ")";
}

Value propertyValue(const call& c, const std::shared_ptr<const TextMap>& table) {
    const Value v = lookup(table, c.arg);
    // An empty stored value counts as missing, so the formatters are not run on it.
    if (!v || v->empty()) return std::nullopt;
    return applyValueFormatters(*v, c.instr, c.fv);
}

// The instruction after its code word.
std::string_view afterCode(std::string_view instr) {
    const std::string_view t = text::trimSpace(instr);
    const auto words = fieldWords(t);
    if (words.empty()) return {};
    // The words are views into `t`, so the pointer difference is the offset of the code word
    // within it. For EQ \f(1,2) the offset is 0 and the length 2, which leaves \f(1,2). Splitting
    // a copy of the text would make this subtraction invalid.
    return text::trimSpace(
        t.substr(static_cast<std::size_t>(words.front().data() - t.data()) + words.front().size()));
}

// The first token of the first argument (double quotes dropped).
std::string firstToken(const std::string& arg) {
    const auto tokens = tokenizeFieldArgs(arg);
    return tokens.empty() ? std::string() : tokens.front();
}

// The texts STYLEREF picks from: the paragraphs of the style it names by id (the whole
// quoted name, else its first word); for a heading level ("STYLEREF 2") or a built-in
// heading style by its name ("STYLEREF "Heading 2"") the document's headings of that level,
// as the heading rule finds them, whatever their style ids.
std::vector<std::string> styleRefTexts(const call& c) {
    const auto& styles = orEmpty(c.fv.styleParagraphs);
    std::string name;
    // Tokens are cut outside quotes, so "Heading 2" arrives here whole, while the call's argument
    // holds only Heading.
    for (auto& token : tokenizeFieldArgs(afterCode(c.instr))) {
        if (token.starts_with('\\')) continue;
        name = std::move(token);
        break;
    }
    // The whole name goes first, so that a style called by several words is not mistaken for one
    // called by its first word. A style that exists but has no paragraphs is passed over, which
    // lets the heading rule below still answer.
    for (const std::string* id : std::initializer_list<const std::string*>{&name, &c.arg}) {
        if (const auto it = styles.find(*id); it != styles.end() && !it->second.empty()) {
            return it->second;
        }
    }
    int level = builtInHeadingNumber(name);
    // A lone digit from 1 to 9 is the level itself, '2' - '0' being 2. A lone 0 is not read as a
    // level here.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') level = name[0] - '0';
    std::vector<std::string> texts;
    if (level == 0) return texts;
    for (const auto& h : orEmpty(c.fv.headings)) {
        if (h.Level == level) texts.push_back(h.Text);
    }
    return texts;
}

Value styleRef(const call& c) {
    if (c.arg.empty()) return std::nullopt;
    const std::vector<std::string> texts = styleRefTexts(c);
    if (texts.empty()) return std::nullopt;
    const bool last = hasSwitchWord(c.instr, "\\l") || hasSwitchWord(c.instr, "\\f") ||
                      hasSwitchWord(c.instr, "\\r");
    return applyStyleRefSwitches(last ? texts.back() : texts.front(), c.instr);
}

Value includeText(const call& c) {
    const std::string id = firstToken(c.arg);
    // Only an id beginning with rId can name an included chunk; any other argument, such as a file
    // path, keeps the cached result.
    if (!id.starts_with("rId")) return std::nullopt;
    const auto& chunks = orEmpty(c.fv.altChunks);
    const auto it = chunks.find(id);
    if (it == chunks.end()) return std::nullopt;
    return model::plainText(it->second);
}

Value includePicture(const call& c) {
    const std::string token(trimQuotes(firstToken(c.arg)));
    if (token.empty()) return std::nullopt;
    // An id is accepted only if an image is stored under it; otherwise the token goes on to be
    // matched as a file name.
    if (token.size() > 2 && token.starts_with("rId") && orEmpty(c.fv.allImages).contains(token)) {
        return "[image:" + token + "]";
    }
    // Only the part after the last slash of either kind is compared, because the document stores
    // its own target path: pics\Logo.PNG becomes Logo.PNG. A token ending in a slash leaves no
    // name and gives nothing.
    const std::size_t slash = token.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? token : token.substr(slash + 1);
    if (name.empty()) return std::nullopt;
    const std::string lowerName = unicode::toLower(name);
    for (const auto& [id, target] : orEmpty(c.fv.imageTargets)) {
        const std::string lowerTarget = unicode::toLower(target);
        // The slash in front keeps a name from matching the tail of a longer one: logo.png fits
        // media/logo.png but not media/biglogo.png. The first match in the table's order wins.
        if (lowerTarget == lowerName || lowerTarget.ends_with("/" + lowerName)) {
            return "[image:" + id + "]";
        }
    }
    return std::nullopt;
}

Value barcode(const call& c) {
    const std::string token(trimQuotes(firstToken(c.arg)));
    // A text is returned in either case, so the cached result is not kept for barcode fields.
    return token.empty() ? std::string("[barcode]") : "[barcode: " + token + "]";
}

Value citation(const call& c) {
    if (c.arg.empty()) return std::nullopt;
    const auto& sources = orEmpty(c.fv.bibliography);
    const auto it = sources.find(c.arg);
    if (it == sources.end()) return std::nullopt;
    const model::BibSource& s = it->second;
    // Only the first author is printed. An empty first entry is treated like having no author,
    // even if later entries hold names.
    const std::string author = s.Authors.empty() ? std::string() : s.Authors.front();
    if (!author.empty()) {
        return s.Year.empty() ? "(" + author + ")" : "(" + author + ", " + s.Year + ")";
    }
    // Without an author just one part is shown, the year before the title and the title before the
    // tag: a source with the year 2019 and a title gives (2019).
    if (!s.Year.empty()) return "(" + s.Year + ")";
    if (!s.Title.empty()) return "(" + s.Title + ")";
    return "(" + s.Tag + ")";
}

Value symbol(const call& c) {
    // The parser accepts only Unicode scalar values, so the character appended below can be
    // encoded. The font and size switches have no effect on the text returned here.
    const auto cp = parseSymbolCodePointWithSwitches(c.arg, c.instr);
    if (!cp) return std::nullopt;
    std::string out;
    text::appendUtf8(out, *cp);
    return out;
}

using Handler = std::function<Value(const call&)>;
using CodeTable = std::unordered_map<std::string_view, Handler>;

// The document's properties: its author, title and the like, its file and its revision.
void addDocumentInfoCodes(CodeTable& t) {
    const Handler author = [](const call& c) { return present(c.fv.author); };
    for (const auto* code : {"AUTHOR", "LASTSAVEDBY", "USERNAME"}) t[code] = author;
    t["TITLE"] = [](const call& c) { return present(c.fv.title); };
    t["SUBJECT"] = [](const call& c) { return present(c.fv.subject); };
    t["KEYWORDS"] = [](const call& c) { return present(c.fv.keywords); };
    t["COMMENTS"] = [](const call& c) { return present(c.fv.comments); };
    t["COMPANY"] = [](const call& c) { return present(c.fv.company); };
    t["USERADDRESS"] = [](const call& c) -> Value {
        return c.fv.doc ? present(c.fv.doc->Properties.Author) : std::nullopt;
    };
    t["USERINITIALS"] = [](const call& c) -> Value {
        return c.fv.author.empty() ? std::nullopt : present(initialsOf(c.fv.author));
    };
    t["FILENAME"] = [](const call& c) -> Value {
        // The full path is used only when asked for and known; otherwise \p falls back to the
        // plain file name.
        if (hasSwitchWord(c.instr, "\\p") && !c.fv.filenameFull.empty()) {
            return c.fv.filenameFull;
        }
        return present(c.fv.filename);
    };
    t["FILESIZE"] = [](const call& c) -> Value {
        // Unlike the word and character counts, an unknown size prints 0 instead of keeping the
        // cached result.
        const std::int64_t size = c.fv.doc ? c.fv.doc->RawByteSize : 0;
        return size > 0 ? std::to_string(size) : "0";
    };
    t["REVNUM"] = [](const call& c) -> Value {
        return c.fv.doc && !c.fv.doc->Revision.empty() ? c.fv.doc->Revision : "1";
    };
}

// The dates and times: the present one, the document's own dates and its editing time.
void addDateCodes(CodeTable& t) {
    t["DATE"] = [](const call& c) -> Value {
        if (isZeroDate(c.fv.now)) return std::nullopt;
        return formatFieldDateTime(c.fv.now, c.instr, dateDefault::yearMonthDay);
    };
    t["TIME"] = [](const call& c) -> Value {
        if (isZeroDate(c.fv.now)) return std::nullopt;
        return formatFieldDateTime(c.fv.now, c.instr, dateDefault::hourMinute);
    };
    t["CREATEDATE"] = [](const call& c) {
        return dateValue(c, c.fv.createDate, dateDefault::yearMonthDay);
    };
    t["SAVEDATE"] = [](const call& c) {
        return dateValue(c, c.fv.saveDate, dateDefault::yearMonthDay);
    };
    t["PRINTDATE"] = [](const call& c) {
        return dateValue(c, c.fv.printDate, dateDefault::yearMonthDay);
    };
    t["EDITTIME"] = editTime;
}

// The counts: words, characters, pages and sections, and the page's own number.
void addCountCodes(CodeTable& t) {
    t["NUMWORDS"] = [](const call& c) { return countValue(c, c.fv.numWords); };
    t["NUMCHARS"] = [](const call& c) { return countValue(c, c.fv.numChars); };
    t["PAGE"] = pageValue;
    t["NUMPAGES"] = [](const call& c) -> Value {
        if (c.fv.numPages < 1) return std::nullopt;
        return pageCountText(c, c.fv.numPages);
    };
    t["SECTIONPAGES"] = [](const call& c) -> Value {
        if (c.fv.numSectionPages <= 0) return std::nullopt;
        return pageCountText(c, c.fv.numSectionPages);
    };
    t["SECTION"] = [](const call& c) -> Value {
        if (c.fv.section <= 0) return std::nullopt;
        // The section number is printed in decimal, without the instruction's picture or the page
        // number format.
        return std::to_string(c.fv.section);
    };
}

// References to bookmarks and styles, and the numbering fields.
void addReferenceCodes(CodeTable& t) {
    t["PAGEREF"] = [](const call& c) -> Value {
        if (c.arg.empty() || !c.fv.bookmarkPages) return std::nullopt;
        const auto it = c.fv.bookmarkPages->find(c.arg);
        // The page must be known before the label is looked at, so a label alone does not give a
        // value.
        if (it == c.fv.bookmarkPages->end() || it->second <= 0) return std::nullopt;
        // The number as the bookmark's section prints it, where the pass before knew it.
        if (c.fv.bookmarkPageLabels) {
            const auto label = c.fv.bookmarkPageLabels->find(c.arg);
            if (label != c.fv.bookmarkPageLabels->end() && !label->second.empty()) {
                return label->second;
            }
        }
        return std::to_string(it->second);
    };
    t["REF"] = refValue;
    // Reads the bookmarks only: SET variables and the \p switch, which REF honours, play no part.
    t["NOTEREF"] = [](const call& c) {
        return present(lookup(c.fv.bookmarks, c.arg).value_or(""));
    };
    t["STYLEREF"] = styleRef;
    t["SEQ"] = [](const call& c) { return seqFieldValue(c.arg, c.instr, c.fv); };
    for (const auto* code : {"AUTONUM", "AUTONUMLGL", "AUTONUMOUT"}) t[code] = autoNum;
    t["LISTNUM"] = listNum;
}

// Document properties and variables by name, and the mail merge's fields and records.
void addPropertyAndMergeCodes(CodeTable& t) {
    t["DOCPROPERTY"] = [](const call& c) { return propertyValue(c, c.fv.docProperties); };
    t["DOCVARIABLE"] = [](const call& c) { return propertyValue(c, c.fv.docVars); };
    const Handler one = [](const call&) -> Value { return "1"; };
    t["MERGEREC"] = one;
    t["MERGESEQ"] = one;
    t["MERGEFIELD"] = [](const call& c) { return mergeFieldValue(c.arg, c.instr, c.fv); };
    t["NEXT"] = [](const call& c) -> Value {
        // The empty text returned next is deliberate: it blanks the field, while nothing would
        // leave the cached result on the page.
        advanceMergeRecord(c.fv);
        return std::string();
    };
    const Handler conditionalNext = [](const call& c) -> Value {
        // The code is passed along because NEXTIF and SKIPIF share this handler. The field prints
        // empty text whether or not the condition holds.
        if (evaluateMergeCondition(c.instr, c.code)) advanceMergeRecord(c.fv);
        return std::string();
    };
    t["NEXTIF"] = conditionalNext;
    t["SKIPIF"] = conditionalNext;
    t["PRINT"] = [](const call&) -> Value { return std::string(); };
}

// Values worked out from the instruction itself: conditions, comparisons, equations, symbols
// and quoted text.
void addComputedCodes(CodeTable& t) {
    t["IF"] = [](const call& c) { return evaluateIfField(c.instr); };
    t["COMPARE"] = [](const call& c) { return evaluateCompareField(c.instr); };
    // The equation is the whole instruction after the code: every EQ group begins with a
    // switch, so a first argument (a word without a backslash) would leave nothing.
    t["EQ"] = [](const call& c) -> Value {
        const std::string_view eq = afterCode(c.instr);
        if (auto text = expandEQField(eq)) return present(*text);
        // The set of notes is optional, so it is checked first. The note quotes only the beginning
        // of the equation, and the stored result is shown with or without it.
        if (c.fv.drops)
            c.fv.drops->insert(fmt::format("EQ field nested deeper than {} levels, its stored "
                                           "result shown: {}",
                                           limits::kMaxEquationNesting,
                                           text::utf8Prefix(text::trimSpace(eq), 40)));
        return std::nullopt;
    };
    t["SYMBOL"] = symbol;
    // The quoted text whole, not only its first word.
    t["QUOTE"] = [](const call& c) {
        return present(firstToken(std::string(afterCode(c.instr))));
    };
}

// Text that stands for something else: building blocks, included text and pictures, barcodes,
// citations, generated tables and form fields.
void addStandInCodes(CodeTable& t) {
    const Handler glossary = [](const call& c) -> Value {
        const std::string name(trimQuotes(text::trimSpace(c.arg)));
        // The lookup is returned as it is, so an entry with empty text blanks the field; only an
        // unknown or empty name keeps the cached result.
        return name.empty() ? std::nullopt : lookup(c.fv.glossary, name);
    };
    t["AUTOTEXT"] = glossary;
    t["GLOSSARY"] = glossary;
    t["AUTOTEXTLIST"] = [](const call& c) -> Value {
        const std::string token = firstToken(c.arg);
        if (token.empty() || token.starts_with('\\')) return std::nullopt;
        return token;
    };
    t["INCLUDETEXT"] = includeText;
    t["INCLUDEPICTURE"] = includePicture;
    t["DISPLAYBARCODE"] = barcode;
    t["MERGEBARCODE"] = barcode;
    t["CITATION"] = citation;
    for (const auto* code : {"TOC", "INDEX", "TOA", "BIBLIOGRAPHY"}) {
        t[code] = [](const call& c) -> Value {
            // The four codes share this handler, so the code is passed on to tell them apart. No
            // lines at all means the cached table stays.
            const auto lines = generatedTableLines(c.code, c.instr, c.fv);
            if (!lines) return std::nullopt;
            return generatedTableText(*lines);
        };
    }
    t["FORMCHECKBOX"] = [](const call&) -> Value { return "☐"; };
    t["FORMDROPDOWN"] = [](const call&) -> Value { return "▾"; };
}

const CodeTable& codeTable() {
    // Built on first use, with initialization that C++ makes thread-safe, and constant afterwards.
    // The keys are views, so each must refer to text that lives as long as the table; the string
    // literals used above do. Handlers must keep no data of one document, since every evaluation
    // shares them.
    static const CodeTable table = [] {
        CodeTable t;
        addDocumentInfoCodes(t);
        addDateCodes(t);
        addCountCodes(t);
        addReferenceCodes(t);
        addPropertyAndMergeCodes(t);
        addComputedCodes(t);
        addStandInCodes(t);
        return t;
    }();
    return table;
}

}  // namespace

std::optional<std::string> lookupFieldValueFull(const std::string& code, const std::string& arg,
                                                const std::string& instr, fieldVars fv) {
    // `fv` is a by-value copy: plain members a handler changes are lost on return, while changes
    // made through its shared pointers remain for later fields.
    const call c{code, arg, instr, fv};
    const auto& table = codeTable();
    if (const auto it = table.find(code); it != table.end()) return it->second(c);
    // A formula may follow the sign without a space, which makes =2+3 the whole code word, so it
    // is recognized by its first character rather than by a table key.
    if (code.starts_with('=') || code == "FORMULA") return formulaFieldValue(instr, fv);
    return std::nullopt;
}

}  // namespace tessaro::render
