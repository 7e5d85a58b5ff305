// sum(P): with N = count(P), the total of the numbers that P resolves to (without prefixes)
// with "[k]" inserted into its last element step, for k = 1..N. Position k picks the first
// element in document order that is the k-th of its name under its parent.
//
// Resolving N paths one by one reads every part N + 1 times, which is quadratic in the size of
// the data. The inserted bracket can only change the last step, and only in two ways: a step
// without predicate gains position k, or a step that already has one gets "[k" appended to its
// predicate text, which lands at the end of the compared text of its last condition. Both are
// answered for every k in one walk per part: each matching element tells which k it serves.
// A bracket that changes nothing the walk reads needs one resolution for all k.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx/binding/xpath_eval.h"
#include "docx/binding/xpath_syntax.h"
#include "docx/binding/xpath_walk.h"

namespace tessaro::docx::xpath {

namespace {

// How the k-th path differs from `Base`, the walk that serves every k.
struct SumPlan {
    enum class Mode { Position, ValSuffix } How = Mode::Position;
    Path Base;          // the last step without position (Position) or last condition (ValSuffix)
    CondKind Kind = CondKind::Attr;  // ValSuffix: the condition, minus its Val
    std::string Name;
    std::string Prefix;  // ValSuffix: the condition's Val for k is Prefix + k in decimal
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<SumPlan> planSum(const Path& p1, const Path& p2, const Path& p10) {
    if (p1.Steps.empty() || p1.Steps.size() != p2.Steps.size() ||
        p1.Steps.size() != p10.Steps.size()) {
        return std::nullopt;
    }
    auto withPosition = [](Path p, std::int64_t k) {
        p.Steps.back().Position = k;
        return p;
    };
    SumPlan plan;
    plan.Base = withPosition(p1, 0);
    if (p1.Steps.back().Position == 1 && p2 == withPosition(plan.Base, 2) &&
        p10 == withPosition(plan.Base, 10)) {
        return plan;
    }

    auto withoutLastCond = [](Path p) {
        if (!p.Steps.back().Conds.empty()) p.Steps.back().Conds.pop_back();
        return p;
    };
    const auto& conds = p1.Steps.back().Conds;
    if (conds.empty() || p1.Steps.back().Position != 0) return std::nullopt;
    const Cond& c = conds.back();
    const bool byValue = c.Kind == CondKind::Attr || c.Kind == CondKind::Contains ||
                         c.Kind == CondKind::StartsWith;
    if (!byValue || c.Negated || !c.Val.ends_with('1')) return std::nullopt;
    plan.How = SumPlan::Mode::ValSuffix;
    plan.Base = withoutLastCond(p1);
    plan.Kind = c.Kind;
    plan.Name = c.Name;
    plan.Prefix = c.Val.substr(0, c.Val.size() - 1);
    auto expect = [&](const Path& p, const char* k) {
        Path e = p1;
        e.Steps.back().Conds.back().Val = plan.Prefix + k;
        return p == e;
    };
    if (!expect(p2, "2") || !expect(p10, "10")) return std::nullopt;
    return plan;
}

// Calls f(k) for every k in 1..n that the decimal digits at `pos` of `text` spell, reading a
// growing run of digits (`whole`: only the run that ends the text). Leading zeros spell nothing,
// since k is written without them.
template <class F>
void forDigitsAt(std::string_view text, std::size_t pos, bool whole, std::int64_t n, F f) {
    if (pos >= text.size() || text[pos] == '0') return;
    std::int64_t k = 0;
    for (std::size_t i = pos; i < text.size() && isDigit(text[i]); ++i) {
        k = k * 10 + (text[i] - '0');
        if (k > n) return;
        if (!whole || i + 1 == text.size()) f(k);
    }
}

// Calls f(k) for every k in 1..n whose path selects `top`.
template <class F>
void forEachK(const SumPlan& plan, const Frame& top, std::int64_t n, F f) {
    if (plan.How == SumPlan::Mode::Position) {
        if (top.Position >= 1 && top.Position <= n) f(top.Position);
        return;
    }
    const std::string_view value = frameAttr(top, plan.Name).value_or(std::string_view());
    const std::string_view prefix = plan.Prefix;
    switch (plan.Kind) {
        case CondKind::Attr:
            if (value.starts_with(prefix)) forDigitsAt(value, prefix.size(), true, n, f);
            break;
        case CondKind::StartsWith:
            if (value.starts_with(prefix)) forDigitsAt(value, prefix.size(), false, n, f);
            break;
        case CondKind::Contains:
            for (auto at = value.find(prefix); at != std::string_view::npos;
                 at = value.find(prefix, at + 1)) {
                forDigitsAt(value, at + prefix.size(), false, n, f);
            }
            break;
        default:
            break;
    }
}

// The total for a planned sum: one walk per part, each value going to the k its element
// serves, unless an earlier element or part already answered that k.
double sumByPlan(const Query& q, const SumPlan& plan, std::int64_t n) {
    const auto count = static_cast<std::size_t>(n);
    std::vector<bool> resolved(count + 1);
    std::vector<std::optional<double>> terms(count + 1);
    std::size_t missing = count;
    const std::string& attrName = plan.Base.AttrName;
    auto offer = [&](const Frame& top, std::string_view value) {
        forEachK(plan, top, n, [&](std::int64_t k) {
            const auto i = static_cast<std::size_t>(k);
            if (resolved[i]) return;
            resolved[i] = true;
            terms[i] = parseXPathNumber(value);
            --missing;
        });
        return missing == 0;
    };
    for (const XPathPart& part : q.Parts) {
        if (missing == 0 || !chargeWalk(part, plan.Base.Steps)) break;
        walkPart(
            part.Root, plan.Base.Steps, nullptr, plan.How == SumPlan::Mode::Position,
            [&](const std::vector<Frame>& stack, std::size_t d) {
                const Frame& top = stack[d - 1];
                if (attrName.empty() || !top.Matches) return false;
                auto v = frameAttr(top, attrName);
                return v ? offer(top, trimSpace(*v)) : false;
            },
            [&](const std::vector<Frame>& stack, std::size_t d, std::string_view text) {
                const Frame& top = stack[d - 1];
                if (!attrName.empty() || !top.Matches) return false;
                text = trimSpace(text);
                return text.empty() ? false : offer(top, text);
            });
    }
    // Added in the order of k, as resolving the positions one by one would.
    double total = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        if (terms[k]) total += *terms[k];
    }
    return total;
}

}  // namespace

std::string sumPath(const Query& q, std::string_view pathText, int depth) {
    const std::int64_t n = countPath(q.Parts, pathText);
    if (n <= 0) return formatXPathNumber(0);
    const Query plain{q.Parts, nullptr};

    const std::string t1 = injectPositionalPredicate(pathText, 1);
    const std::string t2 = injectPositionalPredicate(pathText, 2);
    const std::string t10 = injectPositionalPredicate(pathText, 10);
    if (!looksLikeCall(t1) && !looksLikeCall(t2) && !looksLikeCall(t10)) {
        const Path p1 = prepareXPath(t1);
        const Path p2 = prepareXPath(t2);
        const Path p10 = prepareXPath(t10);
        if (auto plan = planSum(p1, p2, p10)) return formatXPathNumber(sumByPlan(plain, *plan, n));
        if (p1 == p2 && p1 == p10) {
            // The bracket changed nothing the walk reads: every k resolves alike.
            double total = 0;
            const XPathResult r = resolvePath(plain, t1);
            const auto v = r.Found ? parseXPathNumber(trimSpace(r.Value)) : std::nullopt;
            for (std::int64_t k = 1; k <= n && v; ++k) total += *v;
            return formatXPathNumber(total);
        }
    }
    // Any other form: each position on its own.
    double total = 0;
    for (std::int64_t k = 1; k <= n; ++k) {
        const XPathResult r = resolveExpr(plain, injectPositionalPredicate(pathText, k), depth + 1);
        if (auto v = r.Found ? parseXPathNumber(trimSpace(r.Value)) : std::nullopt) total += *v;
    }
    return formatXPathNumber(total);
}

}  // namespace tessaro::docx::xpath
