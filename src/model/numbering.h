// List definitions (word/numbering.xml).
#pragma once

#include <map>
#include <optional>
#include <cstdint>
#include <span>
#include <string>

#include "model/para_props.h"
#include "model/run_props.h"
#include "model/xml_names.h"

namespace tessaro::model {

// What follows a list marker (w:suff): a tab (also when not given, or for a name not known),
// a space, or nothing.
enum class ListSuffix : std::uint8_t { Tab = 0, Space, Nothing };

inline constexpr XmlName<ListSuffix> kListSuffixNames[] = {
    {ListSuffix::Tab, "tab"},
    {ListSuffix::Space, "space"},
    {ListSuffix::Nothing, "nothing"},
};
constexpr std::span<const XmlName<ListSuffix>> xmlNames(ListSuffix) { return kListSuffixNames; }

// One level of an abstract numbering definition (w:lvl). Defaults for absent elements are
// given with each field.
struct NumLevel {
    std::string Format;      // w:numFmt as written
    std::string Text;        // w:lvlText with its %n placeholders
    int Start = 1;           // w:start
    int LeftTwips = 0;       // pPr/ind "left"
    int HangingTwips = 0;    // pPr/ind "hanging", or "firstLine" negated
    bool LeftGiven = false;     // pPr/ind gave "left" (0 included)
    bool HangingGiven = false;  // pPr/ind gave "hanging" or "firstLine" (0 included)
    bool IsLgl = false;
    int PicBulletID = 0;     // key of Numbering::PicBullets; 0 = none
    ListSuffix Suff = ListSuffix::Tab;
    int LvlRestart = -1;     // -1 = not given
    std::string PStyleLink;
    std::string MarkerFontFamily;
    RunProps MarkerProps;    // only Bold, Italic, Underline, Strike, FontSize, Color are set
    Alignment MarkerJc = Alignment::Left;  // w:lvlJc, read as a paragraph's w:jc
    bool HideParent = false;
    int LegacyIndent = 0;    // -1 for w:legacy without a usable non-zero legacyIndent
    std::string CustomFmt;   // numFmt "format" when "val" is "custom"
};

struct AbstractNum {
    std::map<int, NumLevel> Levels;  // by ilvl
    std::string StyleLink;
    std::string NumStyleLink;
    std::string MultiLevelType;
    std::string Tmpl;
    std::string Nsid;
    std::string Name;
};

// One w:lvlOverride of a numbering instance.
struct NumOverride {
    int StartOverride = 0;  // 0 = no override
    std::optional<NumLevel> LvlReplace;
};

struct StyleNumRef {
    int NumID = 0;
    int Level = 0;
};

struct Numbering {
    std::map<int, AbstractNum> Abstract;  // by abstractNumId
    std::map<int, int> NumToAbs;          // numbering instance id -> abstractNumId
    std::map<std::string, StyleNumRef> StyleLink;  // paragraph style id -> list reference
    std::map<int, std::string> PicBullets;          // picture-bullet id -> relationship id
    std::map<int, std::map<int, NumOverride>> Overrides;  // instance id -> level -> override
};

}  // namespace tessaro::model
