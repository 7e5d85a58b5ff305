// Field flattening that keeps every field's cached result: the result runs between the
// separator and the end stand, the instruction runs are dropped.
#include "render/fields/fields.h"

namespace tessaro::render {

std::vector<model::Run> flattenFields(const std::vector<model::Run>& runs, fieldVars) {
    std::vector<model::Run> out;
    out.reserve(runs.size());
    // One entry per open field: true once its separator was met (its result runs follow).
    std::vector<bool> open;
    std::size_t inCode = 0;  // open fields still in their instruction part
    for (const auto& run : runs) {
        if (run.FieldBegin) {
            open.push_back(false);
            ++inCode;
            continue;
        }
        if (run.FieldSep) {
            if (!open.empty() && !open.back()) {
                open.back() = true;
                --inCode;
            }
            continue;
        }
        if (run.FieldEnd) {
            if (!open.empty()) {
                if (!open.back()) --inCode;
                open.pop_back();
            }
            continue;
        }
        if (!run.InstrText.empty() || inCode > 0) continue;
        out.push_back(run);
    }
    return out;
}

}  // namespace tessaro::render
