// word/settings.xml: document-wide options, the document variables and the mail-merge kind.
//
// The part is read as one flat pass: a known element is honoured wherever it stands (some
// producers wrap settings in extra elements), an unknown one is looked into. Nothing here can
// fail a conversion; malformed values are ignored and a part that breaks off keeps what was
// read before the break.
#include "docx/parts/settings.h"

#include <string_view>

#include "docx/package/part_scan.h"
#include "docx/parts/readers.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using xml::attr;
using xml::attrValue;

// Every field is assigned on each call, so a repeated element replaces the earlier one as a whole:
// an attribute the later element lacks doesn't keep the earlier element's value.
void readDocProtection(pugi::xml_node el, DocProtection& p) {
    p.Edit = model::fromXmlGiven(attrValue(el, "edit"), model::ProtectionEdit::None);
    p.Enforcement = xml::onlyTrue(attr(el, "enforcement"));
    p.FormatLockdown = xml::onlyTrue(attr(el, "formatting"));
    p.AlgorithmName = attrValue(el, "cryptAlgorithmName");
    p.CryptProviderTyp = attrValue(el, "cryptProviderType");
}

void readWriteProtection(pugi::xml_node el, WriteProtection& p) {
    p.Recommended = xml::onlyTrue(attr(el, "recommended"));
    p.Enforcement = xml::onlyTrue(attr(el, "enforcement"));
    p.AlgorithmName = attrValue(el, "cryptAlgorithmName");
    p.CryptProviderTyp = attrValue(el, "cryptProviderType");
}

// Same replacement rule as the protection readers, but the flags go through onOff where those use
// onlyTrue; the two helpers are not interchangeable.
void readRevisionView(pugi::xml_node el, RevisionView& v) {
    v.Markup = xml::onOff(attr(el, "markup"));
    v.Comments = xml::onOff(attr(el, "comments"));
    v.InsDel = xml::onOff(attr(el, "insDel"));
    v.Formatting = xml::onOff(attr(el, "formatting"));
    v.InkAnnotations = xml::onOff(attr(el, "inkAnnotations"));
}

// Entries add up over repeated elements, one per language: "ja-JP" then "zh-CN" leaves two, while
// a second "ja-JP" replaces the first. An element without a lang has no key to be stored under and
// is skipped.
void readNoLineBreaks(pugi::xml_node el, std::map<std::string, std::string>& byLang) {
    std::string_view lang = attrValue(el, "lang");
    if (!lang.empty()) byLang[std::string(lang)] = attrValue(el, "val");
}

// w:mailMerge: the main document kind, "formLetter" when the element names none.
void readMailMerge(pugi::xml_node el, std::string& kind) {
    // Tells an element that holds a mainDocumentType, even one with an empty val, from an element
    // that holds none; only the latter reaches the fallback below.
    bool named = false;
    scanElements(el, [&](pugi::xml_node c) {
        if (!xml::is(c, "mainDocumentType")) return false;
        std::string_view val = attrValue(c, "val");
        kind = val.empty() ? "formLetter" : std::string(val);
        named = true;
        return true;
    });
    // An earlier kind survives a later mailMerge without a type: "catalog" followed by a bare
    // element stays "catalog", whereas a later mainDocumentType with an empty val turns it into
    // "formLetter".
    if (!named && kind.empty()) kind = "formLetter";
}

// Text that doesn't parse leaves the field as it was, be that its initial value or one from an
// earlier element. The sign isn't checked here, unlike for defaultTabStop.
void setIfParses(pugi::xml_node el, int& field) {
    if (auto v = intVal(el)) field = *v;
}

void setIfNonEmpty(pugi::xml_node el, std::string& field) {
    std::string_view v = attrValue(el, "val");
    if (!v.empty()) field = v;
}

// One element of the flat pass; false when the element is not a setting (look inside it).
bool readSetting(pugi::xml_node el, Document& doc) {
    Settings& s = doc.Settings;
    std::string_view name = xml::localName(el);
    if (name == "defaultTabStop") {
        // Only a positive width is taken: 720 is stored, while 0, -5 or malformed text keeps the
        // current tab stop.
        if (auto v = intVal(el); v && *v > 0) s.DefaultTabStopTwips = *v;
    } else if (name == "evenAndOddHeaders") {
        s.EvenAndOddHeaders = true;  // present means on, whatever its val says
    } else if (name == "displayBackgroundShape") {
        // Like evenAndOddHeaders, switched on by presence alone; the val is not consulted.
        s.DisplayBackgroundShape = true;
    } else if (name == "mirrorMargins") {
        s.MirrorMargins = xml::onOffVal(el);
    } else if (name == "endnotePr") {
        // Only direct children count, and the last pos wins; without one, EndnotePos is untouched.
        for (pugi::xml_node c : el.children()) {
            if (xml::is(c, "pos"))
                s.EndnotePos = model::fromXmlGiven(attrValue(c, "val"), model::NotePos::Other);
        }
    } else if (name == "autoHyphenation") {
        s.AutoHyphenation = xml::onOffVal(el);
    } else if (name == "doNotHyphenateCaps") {
        s.DoNotHyphenateCaps = xml::onOffVal(el);
    } else if (name == "hyphenationZone") {
        setIfParses(el, s.HyphenationZoneTwips);
    } else if (name == "consecutiveHyphenLimit") {
        setIfParses(el, s.ConsecutiveHyphenLimit);
    } else if (name == "characterSpacingControl") {
        // Assigned without a check, so an empty val clears an earlier one, which setIfNonEmpty
        // would have kept.
        s.CharacterSpacingControl = attrValue(el, "val");
    } else if (name == "decimalSymbol") {
        setIfNonEmpty(el, s.DecimalSymbol);
    } else if (name == "listSeparator") {
        setIfNonEmpty(el, s.ListSeparator);
    } else if (name == "trackChanges") {
        s.TrackChanges = xml::onOffVal(el);
    } else if (name == "trackChangeNumbering") {
        s.TrackChangeNumbering = xml::onOffVal(el);
    } else if (name == "strictFirstAndLastChars") {
        s.StrictFirstAndLastChars = xml::onOffVal(el);
    } else if (name == "documentProtection") {
        readDocProtection(el, s.DocumentProtection);
    } else if (name == "writeProtection") {
        readWriteProtection(el, s.WriteProtection);
    } else if (name == "revisionView") {
        readRevisionView(el, s.RevisionView);
    } else if (name == "noLineBreaksAfter") {
        readNoLineBreaks(el, s.NoLineBreaksAfter);
    } else if (name == "noLineBreaksBefore") {
        readNoLineBreaks(el, s.NoLineBreaksBefore);
    } else if (name == "compat") {
        decodeCompat(el, s);
    } else if (name == "mathPr") {
        decodeMathPr(el, s.MathProps);
    } else if (name == "docVars") {
        decodeDocVars(el, doc.DocVars);
    } else if (name == "mailMerge") {
        readMailMerge(el, doc.MailMerge);
    } else {
        return false;
    }
    // A recognised element is finished even if its value was ignored: the scan doesn't enter it,
    // so children of compat or mathPr are never mistaken for top-level settings.
    return true;
}

}  // namespace

void parseSettings(const zip::Entry& part, Document& doc) {
    xml::Part x(part);
    scanElements(x.document(), [&](pugi::xml_node el) { return readSetting(el, doc); });
    // Must follow the scan: readSetting writes straight into doc, so throwing here reports the
    // break with the settings already stored. Checked first, as parseStyles does, a broken part
    // would yield none.
    x.throwIfError();
}

void decodeDocVars(pugi::xml_node docVars, std::map<std::string, std::string>& vars) {
    for (pugi::xml_node c : docVars.children()) {
        if (!xml::is(c, "docVar")) continue;
        std::string_view name = attrValue(c, "name");
        // The map isn't cleared between calls, so a second docVars element adds to the first: A=1,
        // B=2 followed by B=3 gives A=1, B=3.
        if (!name.empty()) vars[std::string(name)] = attrValue(c, "val");
    }
}

}  // namespace tessaro::docx
