// The counting and deciding field codes: SEQ numbering, the IF and COMPARE comparisons, the
// mail-merge conditions NEXTIF and SKIPIF built on them, and MERGEFIELD values with their
// prefix and suffix.
//
// State: SEQ counters live in the record's seqCounters and the merge position in its
// mergeState, both shared by every copy of the record; a record without them (a page's
// record) counts in a table of this call only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/field_state.h"

namespace tessaro::render {

// SEQ of the sequence `name` (case matters): "\r n" sets the counter to n and shows it; "\c"
// shows the counter (1 when 0 or absent) without counting; otherwise the counter is raised by
// 1 and shown, or hidden with "\h". Nothing without a name.
std::optional<std::string> seqFieldValue(const std::string& name, std::string_view instr,
                                         const fieldVars& fv);

// The integer after the first "\r" word that is followed by one (optional sign).
std::optional<std::int64_t> seqResetSwitch(std::string_view instr);

// IF left op right "true text" "false text": more than four tokens after the code, else
// nothing (an empty quoted text gives no token). Tokens past the fifth are ignored.
std::optional<std::string> evaluateIfField(std::string_view instr);

// Compares numerically when both operands read as numbers, else as lower-cased byte strings.
// Operators "<", "=", ">", "<=", ">=", "<>" and "!="; any other is false.
bool ifCompare(std::string_view left, std::string_view op, std::string_view right);

// COMPARE left op right: "1" or "0"; nothing when the comparison is incomplete.
std::optional<std::string> evaluateCompareField(std::string_view instr);

// The condition of a NEXTIF or SKIPIF instruction (`keyword` is the code) holds.
bool evaluateMergeCondition(std::string_view instr, std::string_view keyword);

// Moves the merge position to the next record, when there is one.
void advanceMergeRecord(const fieldVars& fv);

// The record's value under `name`, else under the first key (in byte order) equal to it
// after lower-casing both.
std::optional<std::string> mergeDataLookup(const TextMap& record, std::string_view name);

// MERGEFIELD: the "\b" prefix, the value through its pictures and the "\f" suffix (added also
// to an empty value). Nothing without records or when the name is not found.
std::optional<std::string> mergeFieldValue(const std::string& name, std::string_view instr,
                                           const fieldVars& fv);

}  // namespace tessaro::render
