#include "render/fields/prescan.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include "model/paragraph_walk.h"
#include "platform/base/strings.h"
#include "render/fields/field_args.h"
#include "render/fields/toc.h"

namespace tessaro::render {
namespace {

using paragraphVisitor = std::function<void(const model::Paragraph&)>;

// How many basedOn links the heading test follows: chains are short, and a document may
// close one into a loop.
constexpr int kMaxStyleChain = 32;

// Every paragraph of the document walk (see the header).
void walkParagraphs(const model::Document& doc, const paragraphVisitor& visit) {
    if (doc.Sections.empty()) {
        model::forEachParagraph(doc.Body, visit);
        return;
    }
    for (const auto& s : doc.Sections) model::forEachParagraph(s.Blocks, visit);
}

// Every field instruction of the walk: the instruction runs of one field joined, as word
// processors split an instruction over several runs (an XE entry's quotes often stand in runs
// of their own); a field nested in an instruction gives its own instruction, and an
// instruction run outside any field counts by itself.
void walkInstructions(const model::Document& doc,
                      const std::function<void(const std::string&)>& visit) {
    struct openField {
        std::string instr;
        bool reading = true;  // the separator or end has not been met yet
    };
    std::vector<openField> open;
    auto close = [&](openField& f) {
        if (f.reading && !f.instr.empty()) visit(f.instr);
        f.reading = false;
    };
    walkParagraphs(doc, [&](const model::Paragraph& p) {
        open.clear();
        for (const auto& run : p.Runs) {
            if (run.FieldBegin) {
                open.emplace_back();
            } else if (run.FieldSep) {
                if (!open.empty()) close(open.back());
            } else if (run.FieldEnd) {
                if (!open.empty()) {
                    close(open.back());
                    open.pop_back();
                }
            } else if (const std::string& instr = run.extra().InstrText; !instr.empty()) {
                if (!open.empty() && open.back().reading) {
                    open.back().instr += instr;
                } else {
                    visit(instr);
                }
            }
        }
        // A field whose instruction runs on past the paragraph: what it holds so far.
        for (auto& f : open) close(f);
    });
}

// The whole of `s` as a decimal integer (an optional "-"); nothing otherwise.
std::optional<int> readInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The instruction after its code when it begins with `code` in any letter case, trimmed.
std::optional<std::string_view> afterCodePrefix(std::string_view instr, std::string_view code) {
    const std::string_view t = text::trimSpace(instr);
    if (t.size() < code.size() || text::asciiUpper(t.substr(0, code.size())) != code) {
        return std::nullopt;
    }
    return text::trimSpace(t.substr(code.size()));
}

// The bookmark that names a heading or caption: the first "_Toc" one, else the first one.
std::string paragraphBookmark(const model::Paragraph& p) {
    const std::string* first = nullptr;
    for (const auto& run : p.Runs) {
        if (run.extra().Bookmark.empty()) continue;
        if (run.extra().Bookmark.starts_with("_Toc")) return run.extra().Bookmark;
        if (first == nullptr) first = &run.extra().Bookmark;
    }
    return first != nullptr ? *first : std::string();
}

bool refersForward(const std::string& instr) {
    const std::string upper = text::asciiUpper(instr);
    if (upper.find("PAGEREF") != std::string::npos || upper.find(" TOC ") != std::string::npos ||
        text::asciiUpper(text::trimSpace(instr)).starts_with("TOC")) {
        return true;
    }
    // An index or a table of authorities prints the pages its entries are found on.
    const std::string code = fieldCodeAndArgs(instr).code;
    return code == "INDEX" || code == "TOA";
}

bool blocksReferForward(const model::Blocks& blocks) {
    bool found = false;
    model::forEachParagraph(blocks, [&](const model::Paragraph& p) {
        for (const auto& run : p.Runs) {
            if (!found && !run.extra().InstrText.empty() && refersForward(run.extra().InstrText))
                found = true;
        }
    });
    return found;
}

}  // namespace

TextMap buildDocProperties(const model::Document& doc) {
    const auto& p = doc.Properties;
    TextMap out = {
        {"Title", p.Title},
        {"Author", p.Author},
        {"Subject", p.Subject},
        {"Company", p.Company},
        {"Pages", std::to_string(p.Pages)},
        {"Words", std::to_string(p.Words)},
        {"Lines", std::to_string(p.Lines)},
    };
    for (const auto& [name, value] : doc.CustomProperties) {
        if (!value.empty()) out[name] = value;
    }
    return out;
}

int builtInHeadingNumber(std::string_view styleIdOrName) {
    std::string key;
    key.reserve(styleIdOrName.size());
    for (const char c : styleIdOrName) {
        if (c != ' ') key += text::asciiLower(c);
    }
    constexpr std::string_view kHeading = "heading";
    if (key.size() != kHeading.size() + 1 || !key.starts_with(kHeading)) return 0;
    const char digit = key.back();
    return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

int headingLevel(const model::Paragraph& p, const model::Document& doc) {
    // The reader lays the style chain's w:outlineLvl under the paragraph's own, so this is the
    // paragraph's, else its styles'. Level 10 (w:outlineLvl 9) is body text, whatever the style.
    if (p.OutlineLvl >= 1 && p.OutlineLvl <= 9) return p.OutlineLvl;
    if (p.OutlineLvl > 9) return 0;
    // A built-in heading style carries its level even where styles.xml leaves w:outlineLvl
    // out; a style based on one inherits it. Built-in styles are known by their names
    // ("heading 1"), which stay English when the ids are localised ("Titre1").
    std::string_view id = p.StyleID;
    for (int step = 0; step < kMaxStyleChain && !id.empty(); ++step) {
        if (const int n = builtInHeadingNumber(id)) return n;
        const auto it = doc.Styles.find(std::string(id));
        if (it == doc.Styles.end()) break;
        if (const int n = builtInHeadingNumber(it->second.Name)) return n;
        id = it->second.BasedOn;
    }
    return 0;
}

namespace {

// The Text of the paragraph's runs in order, field marks and instruction runs skipped, a break
// as one space, trimmed; with `shownOnly` hidden runs and bookmark marks are skipped too.
std::string runsText(const model::Paragraph& p, bool shownOnly) {
    std::string out;
    for (const auto& run : p.Runs) {
        if (run.FieldBegin || run.FieldSep || run.FieldEnd || !run.extra().InstrText.empty())
            continue;
        if (shownOnly && (run.Props.Vanish || !run.extra().Bookmark.empty())) continue;
        if (run.IsBreak) {
            out += ' ';
        } else {
            out += run.Text;
        }
    }
    return std::string(text::trimSpace(out));
}

}  // namespace

std::string paragraphPlainText(const model::Paragraph& p) { return runsText(p, false); }

std::string headingText(const model::Paragraph& p) { return runsText(p, true); }

std::vector<tocEntry> collectHeadings(const model::Document& doc) {
    // The styles the document's tables of contents list by "\t", by their list keys.
    std::set<std::string> listed;
    walkInstructions(doc, [&](const std::string& instr) {
        if (fieldCodeAndArgs(instr).code != "TOC") return;
        for (const auto& style : parseTOCSwitches(instr).styleLevels) listed.insert(style.first);
    });
    std::vector<tocEntry> out;
    walkParagraphs(doc, [&](const model::Paragraph& p) {
        const int level = headingLevel(p, doc);
        std::string styleName;
        if (const auto it = doc.Styles.find(p.StyleID); it != doc.Styles.end()) {
            styleName = it->second.Name;
        }
        if (level == 0 && (p.StyleID.empty() || (!listed.contains(normalisedStyleId(p.StyleID)) &&
                                                  !listed.contains(normalisedStyleId(styleName))))) {
            return;
        }
        std::string text = headingText(p);
        if (text.empty()) return;
        tocEntry e;
        e.Level = level;
        e.Text = std::move(text);
        e.Style = p.StyleID;
        e.StyleName = std::move(styleName);
        e.Bookmark = paragraphBookmark(p);
        e.Source = &p;
        out.push_back(std::move(e));
    });
    return out;
}

std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const model::Document& doc) {
    std::map<std::string, std::vector<std::string>> out;
    walkParagraphs(doc, [&](const model::Paragraph& p) {
        if (p.StyleID.empty()) return;
        std::string text = paragraphPlainText(p);
        if (!text.empty()) out[p.StyleID].push_back(std::move(text));
    });
    return out;
}

std::optional<tocEntry> parseTCInstr(std::string_view instr, bool* levelOutOfRange) {
    const auto rest = afterCodePrefix(instr, "TC");
    if (!rest) return std::nullopt;
    tocEntry e;
    e.Level = 1;
    std::string_view switches;
    if (rest->starts_with('"')) {
        const std::size_t close = rest->find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        e.Text = std::string(rest->substr(1, close - 1));
        switches = rest->substr(close + 1);
    } else {
        const std::size_t slash = rest->find('\\');
        e.Text = std::string(text::trimSpace(rest->substr(0, slash)));
        if (slash != std::string_view::npos) switches = rest->substr(slash);
    }
    if (e.Text.empty()) return std::nullopt;
    const auto words = fieldWords(switches);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "\\f") {
            e.Seq = std::string(trimQuotes(words[i + 1]));
        } else if (words[i] == "\\l") {
            const auto level = readInt(trimQuotes(words[i + 1]));
            if (level && *level >= 1 && *level <= 9) {
                e.Level = *level;
            } else if (level && levelOutOfRange != nullptr) {
                *levelOutOfRange = true;
            }
        }
    }
    return e;
}

std::string parseXEInstr(std::string_view instr) {
    const auto rest = afterCodePrefix(instr, "XE");
    if (!rest) return {};
    if (rest->starts_with('"')) {
        if (const std::size_t close = rest->find('"', 1); close != std::string_view::npos) {
            return std::string(rest->substr(1, close - 1));
        }
    }
    return std::string(text::trimSpace(rest->substr(0, rest->find('\\'))));
}

std::string parseXERangeBookmark(std::string_view instr) {
    const auto rest = afterCodePrefix(instr, "XE");
    if (!rest) return {};
    const auto words = tokenizeFieldArgs(*rest);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (text::asciiLower(words[i]) == "\\r") return std::string(trimQuotes(words[i + 1]));
    }
    return {};
}

std::optional<taEntry> parseTAInstr(std::string_view instr) {
    const auto rest = afterCodePrefix(instr, "TA");
    if (!rest) return std::nullopt;
    const auto words = tokenizeFieldArgs(*rest);
    taEntry e;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string sw = text::asciiLower(words[i]);
        const bool hasNext = i + 1 < words.size();
        if (sw == "\\l" || sw == "\\s") {
            if (hasNext) (sw == "\\l" ? e.Long : e.Short) = std::string(trimQuotes(words[++i]));
        } else if (sw == "\\c") {
            if (hasNext) {
                if (const auto n = readInt(words[i + 1])) {
                    e.Category = *n;
                    ++i;
                }
            }
        } else if (sw == "\\b") {
            e.Bold = true;
        } else if (sw == "\\i") {
            e.Italic = true;
        } else if (sw == "\\f") {
            e.CategoryOnly = true;
        } else if (sw.starts_with('\\')) {
            continue;  // "\r" and unknown switches; their value is read as an ordinary word
        } else if (e.Long.empty()) {
            e.Long = std::string(trimQuotes(words[i]));
        }
    }
    if (e.Long.empty()) return std::nullopt;
    return e;
}

std::vector<tocEntry> collectTCEntries(const model::Document& doc, LineTally* clamps) {
    std::vector<tocEntry> out;
    walkInstructions(doc, [&](const std::string& instr) {
        bool outOfRange = false;
        auto e = parseTCInstr(instr, &outOfRange);
        if (!e) return;
        if (outOfRange && clamps != nullptr) {
            clamps->add("TC field level outside 1 to 9 taken as 1");
        }
        out.push_back(std::move(*e));
    });
    return out;
}

std::vector<std::string> collectXEEntries(const model::Document& doc) {
    std::vector<std::string> out;
    walkInstructions(doc, [&](const std::string& instr) {
        if (std::string e = parseXEInstr(instr); !e.empty()) out.push_back(std::move(e));
    });
    return out;
}

std::vector<taEntry> collectTAEntries(const model::Document& doc) {
    std::vector<taEntry> out;
    walkInstructions(doc, [&](const std::string& instr) {
        if (auto e = parseTAInstr(instr)) out.push_back(std::move(*e));
    });
    return out;
}

std::vector<seqCaption> collectSeqCaptions(const model::Document& doc) {
    std::vector<seqCaption> out;
    walkParagraphs(doc, [&](const model::Paragraph& p) {
        std::vector<std::string> sequences;
        for (const auto& run : p.Runs) {
            if (run.extra().InstrText.empty()) continue;
            auto [code, name] = fieldCodeAndArgs(run.extra().InstrText);
            if (code != "SEQ" || name.empty() || hasSwitchWord(run.extra().InstrText, "\\h"))
                continue;
            if (std::find(sequences.begin(), sequences.end(), name) == sequences.end()) {
                sequences.push_back(std::move(name));
            }
        }
        if (sequences.empty()) return;
        const std::string text = paragraphPlainText(p);
        if (text.empty()) return;
        const std::string bookmark = paragraphBookmark(p);
        for (auto& seq : sequences) out.push_back({std::move(seq), text, bookmark});
    });
    return out;
}

bool needsForwardPageRefPass(const model::Document& doc) {
    for (const auto& s : doc.Sections) {
        for (const model::Blocks* blocks :
             {&s.Blocks, &s.HeaderBlocks, &s.FooterBlocks, &s.HeaderFirstBlocks,
              &s.FooterFirstBlocks, &s.HeaderEvenBlocks, &s.FooterEvenBlocks}) {
            if (blocksReferForward(*blocks)) return true;
        }
    }
    return blocksReferForward(doc.Body) || blocksReferForward(doc.HeaderBlocks) ||
           blocksReferForward(doc.FooterBlocks);
}

std::optional<std::int64_t> listNumStart(std::string_view instr) {
    const auto words = fieldWords(instr);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "\\s") continue;
        std::string_view w = words[i + 1];
        if (w.starts_with('+')) w.remove_prefix(1);
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (!w.empty() && ec == std::errc{} && end == w.data() + w.size()) return v;
    }
    return std::nullopt;
}

}  // namespace tessaro::render
