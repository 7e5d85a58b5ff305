// The pattern hyphenator and its five tables. Each table holds three kinds of rows: prefixes
// (a break right after the prefix), suffixes (a break right before the suffix) and letter
// groups (a break inside or after the group). The tables are compiled in and never change.
#include "render/text/hyphenation.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/base/utf8.h"
#include "platform/unicode/letters.h"

namespace tessaro::render {

namespace {

// A break right after a word-initial prefix (".re" -> re-build).
constexpr hyphenPattern prefix(std::string_view key) {
    return {key, static_cast<std::uint8_t>(key.size())};
}
// A break right before a word-final suffix ("ing." -> read-ing).
constexpr hyphenPattern suffix(std::string_view key) { return {key, 0}; }
// A break right after a letter group ("ck" -> back-er).
constexpr hyphenPattern after(std::string_view key) {
    return {key, static_cast<std::uint8_t>(key.size())};
}
// A break inside a letter group, `gap` bytes into it ("ll" at 1 -> bal-loon).
constexpr hyphenPattern at(std::string_view key, std::uint8_t gap) { return {key, gap}; }

constexpr std::array kEnglish = {
    prefix(".anti"),  prefix(".auto"),  prefix(".bio"),   prefix(".co"),     prefix(".de"),
    prefix(".dis"),   prefix(".en"),    prefix(".ex"),    prefix(".extra"),  prefix(".im"),
    prefix(".in"),    prefix(".inter"), prefix(".micro"), prefix(".mid"),    prefix(".mis"),
    prefix(".multi"), prefix(".non"),   prefix(".over"),  prefix(".para"),   prefix(".pre"),
    prefix(".pro"),   prefix(".re"),    prefix(".semi"),  prefix(".sub"),    prefix(".super"),
    prefix(".trans"), prefix(".ultra"), prefix(".un"),
    suffix("able."),  suffix("ably."),  suffix("age."),   suffix("ance."),   suffix("ant."),
    suffix("ary."),   suffix("ate."),   suffix("ation."), suffix("ed."),     suffix("ence."),
    suffix("ent."),   suffix("er."),    suffix("es."),    suffix("est."),    suffix("ful."),
    suffix("ible."),  suffix("ic."),    suffix("ical."),  suffix("ing."),    suffix("ion."),
    suffix("ish."),   suffix("ism."),   suffix("ist."),   suffix("ity."),    suffix("ive."),
    suffix("ize."),   suffix("less."),  suffix("ly."),    suffix("ment."),   suffix("ness."),
    suffix("ous."),   suffix("sion."),  suffix("tion."),  suffix("ture."),
    at("vv", 1),      at("ll", 1),      at("rr", 1),      at("ss", 1),       at("tt", 1),
    after("ck"),      after("st"),      after("nt"),      after("mp"),       after("nd"),
    after("ph"),      at("sch", 2),     at("ster", 2),    at("th", 1),       at("oth", 1),
    at("orth", 1),
};

constexpr std::array kGerman = {
    prefix(".be"),    prefix(".ge"),    prefix(".ver"),   prefix(".vor"),    prefix(".zer"),
    prefix(".ent"),   prefix(".er"),    prefix(".un"),    prefix(".aus"),    prefix(".ein"),
    prefix(".ab"),    prefix(".an"),    prefix(".auf"),   prefix(".mit"),    prefix(".über"),
    prefix(".unter"),
    suffix("keit."),  suffix("heit."),  suffix("ung."),   suffix("ungen."),  suffix("lich."),
    suffix("isch."),  suffix("bar."),   suffix("sam."),   suffix("chen."),   suffix("lein."),
    suffix("voll."),  suffix("haft."),  suffix("los."),
    after("sch"),     after("ch"),      after("ck"),      after("st"),       after("sp"),
    after("pf"),      after("tz"),      after("ng"),      after("nk"),       after("th"),
    after("qu"),      at("ll", 1),      at("mm", 1),      at("nn", 1),       at("rr", 1),
    at("ss", 1),      at("tt", 1),      at("ff", 1),      at("pp", 1),
};

constexpr std::array kFrench = {
    prefix(".dé"),    prefix(".re"),    prefix(".pré"),   prefix(".pro"),    prefix(".sur"),
    prefix(".inter"), prefix(".trans"),
    suffix("ment."),  suffix("tion."),  suffix("sion."),  suffix("able."),   suffix("ible."),
    suffix("ique."),  suffix("isme."),  suffix("iste."),  suffix("ais."),    suffix("eur."),
    suffix("eux."),
    after("th"),      after("ch"),      after("ph"),      after("gn"),       after("qu"),
    at("ll", 1),      at("rr", 1),      at("ss", 1),      at("tt", 1),       at("mm", 1),
    at("nn", 1),      at("pp", 1),
};

constexpr std::array kSpanish = {
    prefix(".des"),   prefix(".pre"),   prefix(".sub"),   prefix(".super"),  prefix(".trans"),
    suffix("ción."),  suffix("mente."), suffix("dad."),   suffix("idad."),   suffix("miento."),
    after("ch"),      after("ll"),      after("rr"),      after("qu"),       after("gu"),
};

constexpr std::array kItalian = {
    prefix(".pre"),   prefix(".dis"),   prefix(".sotto"), prefix(".sopra"),
    suffix("mente."), suffix("zione."), suffix("zioni."), suffix("bile."),   suffix("mento."),
    after("gh"),      after("gl"),      after("gn"),      after("sc"),       after("ch"),
    after("qu"),      at("ll", 1),      at("rr", 1),      at("ss", 1),       at("tt", 1),
    at("mm", 1),      at("nn", 1),      at("pp", 1),
};

static_assert(kEnglish.size() == 78 && kGerman.size() == 48 && kFrench.size() == 30 &&
              kSpanish.size() == 15 && kItalian.size() == 22);

// Every gap lies within or right after its key.
constexpr bool gapsInKeys(hyphenTable table) {
    return std::all_of(table.begin(), table.end(),
                       [](const hyphenPattern& p) { return p.gap <= p.key.size(); });
}
static_assert(gapsInKeys(kEnglish) && gapsInKeys(kGerman) && gapsInKeys(kFrench) &&
              gapsInKeys(kSpanish) && gapsInKeys(kItalian));

constexpr std::size_t kNoBoundary = std::numeric_limits<std::size_t>::max();

}  // namespace

hyphenTable hyphenTableFor(std::string_view lang) {
    std::string tag(lang.substr(0, lang.find_first_of("-_")));
    for (char& c : tag) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (tag == "de" || tag == "ger" || tag == "deu") return kGerman;
    if (tag == "fr" || tag == "fra" || tag == "fre") return kFrench;
    if (tag == "es" || tag == "spa") return kSpanish;
    if (tag == "it" || tag == "ita") return kItalian;
    return kEnglish;
}

std::vector<std::size_t> hyphenateWithPatterns(const std::string& word, hyphenTable table) {
    if (word.size() < 6) return {};

    // The word lower-cased character by character, and for each of its byte offsets the
    // offset of the same character boundary in the word as given: the simple lower-case
    // mapping is one character to one, though not always of the same length in bytes (K, the
    // Kelvin sign, becomes k), so offsets inside a character have no counterpart.
    std::string lower;
    lower.reserve(word.size());
    std::vector<std::size_t> original(1, 0);
    original.reserve(word.size() + 1);
    for (std::size_t i = 0; i < word.size();) {
        const auto [c, len] = text::decodeUtf8At(word, i);
        if (!unicode::isLetter(c)) return {};
        text::appendUtf8(lower, unicode::simpleLower(c));
        i += len;
        original.resize(lower.size() + 1, kNoBoundary);
        original.back() = i;
    }
    const std::string t = "." + lower + ".";

    std::vector<std::uint8_t> cells(t.size() + 1, 0);
    for (const hyphenPattern& p : table) {
        for (std::size_t place = t.find(p.key); place != std::string::npos;
             place = t.find(p.key, place + 1)) {
            cells[place + p.gap] = 1;
        }
    }

    std::vector<std::size_t> out;
    for (std::size_t pos = 2; pos + 3 <= lower.size(); ++pos) {
        if ((cells[pos + 1] & 1) == 0) continue;
        const std::size_t at = original[pos];
        if (at != kNoBoundary) out.push_back(at);
    }
    return out;
}

std::vector<std::size_t> hyphenateForLang(const std::string& word, const std::string& lang) {
    return hyphenateWithPatterns(word, hyphenTableFor(lang));
}

}  // namespace tessaro::render
