/*
 * Supplies the document-wide inputs of the PDF writer: protection, the information record and the
 * dates in it. protectionFor and documentInfo each weigh the options against what the document
 * says. documentInfo passes the stored creation date to parseDocDate, which moves one position
 * through the text with two small scanning helpers and answers any mismatch with the zero date, so
 * that the caller's `now` takes its place. No state is kept between calls.
 */
#include "render/render_config.h"

#include <charconv>
#include <ctime>

namespace tessaro::render {

namespace {

// Permission value of each w:documentProtection w:edit kind.
std::optional<std::uint32_t> editPermissions(model::ProtectionEdit edit) {
    using enum model::ProtectionEdit;
    switch (edit) {
        case Forms: return kPermPrint | kPermAnnotate;                           // 36
        case Comments: return kPermPrint | kPermCopy | kPermAnnotate;            // 52
        case ReadOnly: return kPermPrint | kPermCopy;                            // 20
        case TrackedChanges: return kPermPrint | kPermModify | kPermCopy;        // 28
        // No value is not the same as 0 here: it leaves the document unprotected by its edit
        // setting, even when enforcement is on.
        case NotGiven:
        case None: return std::nullopt;
    }
    return std::nullopt;
}

constexpr std::uint32_t kDefaultPermissions = kPermPrint | kPermModify | kPermCopy | kPermAnnotate;

// Reads exactly `n` digits at `pos`; advances `pos`.
bool digits(std::string_view s, std::size_t& pos, std::size_t n, int& out) {
    // Checked before the loop so that no index passes the end; on failure `pos` stays where it
    // was.
    if (pos + n > s.size()) return false;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    // The result needs no check: every character is a digit, and the callers ask for at most four,
    // which fit an int.
    std::from_chars(s.data() + pos, s.data() + pos + n, out);
    pos += n;
    return true;
}

bool literal(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<pdf::Protection> protectionFor(const model::Settings& settings, const Options& opts) {
    std::string user = opts.PDFUserPassword;
    std::string owner = opts.PDFOwnerPassword;
    std::uint32_t perms = 0;
    if (user.empty() && owner.empty()) {
        const auto& dp = settings.DocumentProtection;
        std::optional<std::uint32_t> chosen;
        if (dp.Enforcement) chosen = editPermissions(dp.Edit);
        // Tested last, so write protection wins: enforced forms editing (36) together with write
        // protection gives 20.
        if (settings.WriteProtection.Enforcement) chosen = kPermPrint | kPermCopy;
        if (!chosen) return std::nullopt;
        perms = *chosen;
        // The slash keeps the owner password non-empty even when the prefix and both names are
        // empty.
        owner = opts.PDFOwnerPasswordPrefix + dp.AlgorithmName + "/" + dp.CryptProviderTyp;
    } else {
        perms = static_cast<std::uint32_t>(opts.PDFPermissions);
        if (owner.empty()) owner = user + opts.PDFOwnerPasswordSuffix;
    }
    if (user.empty() && owner.empty()) return std::nullopt;
    return pdf::Protection{std::move(user), std::move(owner),
                           perms == 0 ? kDefaultPermissions : perms};
}

DateTime parseDocDate(std::string_view s) {
    using namespace std::chrono;
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0;
    if (!digits(s, pos, 4, y) || !literal(s, pos, '-') || !digits(s, pos, 2, mo) ||
        !literal(s, pos, '-') || !digits(s, pos, 2, d)) {
        return zeroDate();
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    // Catches days the calendar lacks, such as 2023-02-29, which the digit checks let through.
    if (!ymd.ok()) return zeroDate();
    if (pos == s.size()) return DateTime{sys_seconds{sys_days{ymd}}, 0};

    int h = 0, mi = 0, sec = 0;
    if (!literal(s, pos, 'T') || !digits(s, pos, 2, h) || !literal(s, pos, ':') ||
        !digits(s, pos, 2, mi) || !literal(s, pos, ':') || !digits(s, pos, 2, sec)) {
        return zeroDate();
    }
    // A leap second written as 60 is refused too, and with it the whole date.
    if (h > 23 || mi > 59 || sec > 59) return zeroDate();
    if (pos < s.size() && s[pos] == '.') {  // fraction of a second, dropped
        const std::size_t start = ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        // A point needs at least one digit after it: "05.Z" is refused.
        if (pos == start) return zeroDate();
    }
    int offset = 0;
    if (literal(s, pos, 'Z')) {
        offset = 0;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sign = s[pos] == '-' ? -1 : 1;
        ++pos;
        int oh = 0, om = 0;
        if (!digits(s, pos, 2, oh) || !literal(s, pos, ':') || !digits(s, pos, 2, om) ||
            oh > 23 || om > 59) {
            return zeroDate();
        }
        // Signed minutes east of UTC: "-05:30" gives -(5 * 60 + 30) = -330.
        offset = sign * (oh * 60 + om);
    } else {
        return zeroDate();
    }
    if (pos != s.size()) return zeroDate();
    const sys_seconds local = sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec};
    // Subtracting the offset turns local time into UTC: 03:04:05+02:00 has offset 120 and becomes
    // 01:04:05 UTC, with 120 kept beside it.
    return DateTime{local - minutes{offset}, offset};
}

DateTime currentTime() {
    using namespace std::chrono;
    const auto now = time_point_cast<seconds>(system_clock::now());
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    int offset = 0;
    // tm_gmtoff counts seconds, hence the division; if the conversion fails, the offset stays 0
    // and the time itself still holds.
    if (localtime_r(&t, &tm) != nullptr) offset = static_cast<int>(tm.tm_gmtoff / 60);
    return DateTime{now, offset};
}

pdf::DocInfo documentInfo(const model::Document& doc, const Options& opts, const DateTime& now) {
    const auto& p = doc.Properties;
    pdf::DocInfo info;
    info.Title = p.Title;
    info.Subject = p.Subject.empty() ? p.Keywords : p.Subject;
    info.Author = opts.Author.empty() ? p.Author : opts.Author;
    const auto app = doc.CustomProperties.find("Application");
    info.Creator = app != doc.CustomProperties.end() && !app->second.empty() ? app->second
                                                                             : "tessaro";
    info.Producer = "tessaro (tessaro-pdf)";
    const DateTime created = parseDocDate(p.CreateDate);
    info.CreationDate = isZeroDate(created) ? now : created;
    return info;
}

}  // namespace tessaro::render
