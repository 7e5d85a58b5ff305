/*
 * Computes the text of counting, comparing and mail-merge fields from their instruction and the
 * shared field record. The comparisons all end in ifCompare: COMPARE and the merge conditions are
 * rewritten as an IF with the results 1 and 0, so operators and operand reading stay the same for
 * them. An empty optional means the field has no value, which is not the same as an empty string.
 * The counters and the merge position are changed in place through a const record, so the order
 * and number of calls decide what later fields show.
 */
#include "render/fields/seq_if_merge.h"

#include <charconv>
#include <cmath>

#include "platform/base/strings.h"
#include "platform/unicode/case_mapping.h"
#include "render/fields/field_args.h"
#include "render/fields/numeric_switch.h"

namespace tessaro::render {
namespace {

// A whole decimal integer with an optional sign.
std::optional<std::int64_t> parseInteger(std::string_view s) {
    // from_chars reads a minus sign but refuses a plus, so the plus is taken off first.
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A whole floating-point number (optional sign, fraction, exponent; also "inf" and "nan").
std::optional<double> parseNumber(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty() || s.starts_with('+')) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leftover text or a value out of range refuses the number, so ifCompare treats "12 kg" and
    // "1e999" as text.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// With doubles a NaN equals nothing: "nan" = "nan" is false and "nan" <> "nan" is true.
template <class T>
bool compareBy(const T& a, std::string_view op, const T& b) {
    if (op == "<") return a < b;
    if (op == "=") return a == b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == "<>" || op == "!=") return a != b;
    return false;
}

// The text after `keyword` when the trimmed instruction begins with it in any letter case.
std::optional<std::string_view> afterKeyword(std::string_view instr, std::string_view keyword) {
    const std::string_view trimmed = text::trimSpace(instr);
    if (trimmed.size() < keyword.size() ||
        text::asciiUpper(trimmed.substr(0, keyword.size())) != keyword) {
        return std::nullopt;
    }
    return text::trimSpace(trimmed.substr(keyword.size()));
}

// "IF " + the comparison + ` "1" "0"`, evaluated.
std::optional<std::string> compareOneZero(std::string_view comparison) {
    // The two results must be the fourth and fifth token. An incomplete comparison such as "A ="
    // leaves only four in all, and evaluateIfField then gives nothing.
    return evaluateIfField("IF " + std::string(comparison) + " \"1\" \"0\"");
}

}  // namespace

std::optional<std::int64_t> seqResetSwitch(std::string_view instr) {
    const auto words = fieldWords(instr);
    // Stopping one word early keeps words[i + 1] in range. A switch followed by something other
    // than an integer is passed over and the search goes on.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "\\r") continue;
        if (const auto n = parseInteger(words[i + 1])) return n;
    }
    return std::nullopt;
}

std::optional<std::string> seqFieldValue(const std::string& name, std::string_view instr,
                                         const fieldVars& fv) {
    if (name.empty()) return std::nullopt;
    std::map<std::string, std::int64_t> own;
    // Without shared counters the count starts from an empty table on each call, so a plain SEQ
    // shows 1 every time.
    auto& counters = fv.seqCounters ? *fv.seqCounters : own;
    // The reset is tested first, so it wins over the other two switches and its number is shown
    // even beside "\h".
    if (const auto n = seqResetSwitch(instr)) {
        counters[name] = *n;
        return std::to_string(*n);
    }
    if (hasSwitchWord(instr, "\\c")) {
        // find, unlike the index operator, adds no entry for a sequence that has not been counted
        // yet.
        const auto it = counters.find(name);
        return std::to_string(it == counters.end() || it->second == 0 ? 1 : it->second);
    }
    std::int64_t& c = counters[name];
    c = countUp(c);
    if (hasSwitchWord(instr, "\\h")) return std::string();
    return std::to_string(c);
}

bool ifCompare(std::string_view left, std::string_view op, std::string_view right) {
    left = trimQuotes(left);
    right = trimQuotes(right);
    const auto a = parseNumber(left);
    const auto b = parseNumber(right);
    // Both sides must be numbers: 10 > 9 holds, while "10" > "9a" does not, because as text "1"
    // sorts before "9".
    if (a && b) return compareBy(*a, op, *b);
    return compareBy(unicode::toLower(left), op, unicode::toLower(right));
}

std::optional<std::string> evaluateIfField(std::string_view instr) {
    const std::string_view trimmed = text::trimSpace(instr);
    if (trimmed.size() < 2 || text::asciiUpper(trimmed.substr(0, 2)) != "IF") return std::nullopt;
    const auto tokens = tokenizeFieldArgs(text::trimSpace(trimmed.substr(2)));
    // The last index read below is 4, so five tokens are needed: 3 > 2 "yes" "no" gives yes.
    if (tokens.size() <= 4) return std::nullopt;
    const bool holds = ifCompare(tokens[0], tokens[1], tokens[2]);
    return std::string(trimQuotes(holds ? tokens[3] : tokens[4]));
}

std::optional<std::string> evaluateCompareField(std::string_view instr) {
    const auto rest = afterKeyword(instr, "COMPARE");
    if (!rest) return std::nullopt;
    return compareOneZero(*rest);
}

bool evaluateMergeCondition(std::string_view instr, std::string_view keyword) {
    const auto rest = afterKeyword(instr, keyword);
    if (!rest || rest->empty()) return false;
    return compareOneZero(*rest) == "1";
}

void advanceMergeRecord(const fieldVars& fv) {
    if (!fv.mergeState) return;
    const std::size_t count = orEmpty(fv.mergeRecords).size();
    const auto next = static_cast<std::size_t>(fv.mergeState->Idx) + 1;
    // For a negative position the cast wraps, and -1 would give 0 as the next record, hence the
    // sign test. At position 2 of 3 records next is 3 and the position stays.
    if (fv.mergeState->Idx >= 0 && next < count) fv.mergeState->Idx = static_cast<int>(next);
}

std::optional<std::string> mergeDataLookup(const TextMap& record, std::string_view name) {
    const std::string key(name);
    if (const auto it = record.find(key); it != record.end()) return it->second;
    const std::string lower = unicode::toLower(name);
    for (const auto& [k, v] : record) {
        if (unicode::toLower(k) == lower) return v;
    }
    return std::nullopt;
}

std::optional<std::string> mergeFieldValue(const std::string& name, std::string_view instr,
                                           const fieldVars& fv) {
    if (name.empty()) return std::nullopt;
    const auto& records = orEmpty(fv.mergeRecords);
    const TextMap* record = nullptr;
    if (!records.empty()) {
        const int idx = fv.mergeState ? fv.mergeState->Idx : 0;
        // A position outside the records is held to the nearest one: -1 reads the first, and 7
        // with three records reads the third.
        const auto i = idx < 0 ? std::size_t{0} : static_cast<std::size_t>(idx);
        record = &records[std::min(i, records.size() - 1)];
    } else if (fv.mergeData) {
        record = fv.mergeData.get();
    }
    if (record == nullptr) return std::nullopt;
    const auto found = mergeDataLookup(*record, name);
    if (!found) return std::nullopt;
    return readQuotedSwitch(instr, "\\b") + applyValueFormatters(*found, instr, fv) +
           readQuotedSwitch(instr, "\\f");
}

}  // namespace tessaro::render
