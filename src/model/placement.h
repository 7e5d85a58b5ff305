// Where floating things stand: pictures, shapes, text frames and floating tables, and how the
// text flows around them. Each value set names its values as the package writes them.
#pragma once

#include <cstdint>
#include <span>

#include "model/xml_names.h"

namespace tessaro::model {

// How the text flows around a floating picture or shape. None (also for no wrap given, or a
// kind not known): the text runs over it. Behind: the same, the object drawn beneath the text.
enum class WrapKind : std::uint8_t { None, Square, Tight, Through, TopAndBottom, Behind };
inline constexpr XmlName<WrapKind> kWrapKindNames[] = {
    {WrapKind::None, "none"},         {WrapKind::Square, "square"},
    {WrapKind::Tight, "tight"},       {WrapKind::Through, "through"},
    {WrapKind::TopAndBottom, "topAndBottom"}, {WrapKind::Behind, "behind"}};
constexpr std::span<const XmlName<WrapKind>> xmlNames(WrapKind) { return kWrapKindNames; }

// The sides of a wrapped object that text may take. Both also stands for none given.
enum class WrapSide : std::uint8_t { Both, Left, Right, Largest };
inline constexpr XmlName<WrapSide> kWrapSideNames[] = {{WrapSide::Both, "bothSides"},
                                                       {WrapSide::Left, "left"},
                                                       {WrapSide::Right, "right"},
                                                       {WrapSide::Largest, "largest"}};
constexpr std::span<const XmlName<WrapSide>> xmlNames(WrapSide) { return kWrapSideNames; }

// Where a floating object stands within its frame of reference. Offset (no alignment given,
// or one not known): at its offset from the frame's start. Inside and outside depend on the
// page.
enum class AnchorAlign : std::uint8_t { Offset, Left, Center, Right, Top, Bottom, Inside, Outside };
inline constexpr XmlName<AnchorAlign> kAnchorAlignNames[] = {
    {AnchorAlign::Left, "left"},     {AnchorAlign::Center, "center"},
    {AnchorAlign::Right, "right"},   {AnchorAlign::Top, "top"},
    {AnchorAlign::Bottom, "bottom"}, {AnchorAlign::Inside, "inside"},
    {AnchorAlign::Outside, "outside"}};
constexpr std::span<const XmlName<AnchorAlign>> xmlNames(AnchorAlign) { return kAnchorAlignNames; }

// The frame of reference a floating object's place or relative size is measured from.
// Horizontally page, margin, column, character and the margins left, right, inside and
// outside; vertically page, margin, paragraph, line and the margins top, bottom, inside and
// outside. Unset: none given.
enum class AnchorFrom : std::uint8_t {
    Unset,
    Page,
    Margin,
    Column,
    Character,
    Paragraph,
    Line,
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    InsideMargin,
    OutsideMargin,
};
inline constexpr XmlName<AnchorFrom> kAnchorFromNames[] = {
    {AnchorFrom::Page, "page"},
    {AnchorFrom::Margin, "margin"},
    {AnchorFrom::Column, "column"},
    {AnchorFrom::Character, "character"},
    {AnchorFrom::Paragraph, "paragraph"},
    {AnchorFrom::Line, "line"},
    {AnchorFrom::LeftMargin, "leftMargin"},
    {AnchorFrom::RightMargin, "rightMargin"},
    {AnchorFrom::TopMargin, "topMargin"},
    {AnchorFrom::BottomMargin, "bottomMargin"},
    {AnchorFrom::InsideMargin, "insideMargin"},
    {AnchorFrom::OutsideMargin, "outsideMargin"}};
constexpr std::span<const XmlName<AnchorFrom>> xmlNames(AnchorFrom) { return kAnchorFromNames; }

// What a text frame or a floating table is placed against: the text (the column, or the
// paragraph vertically), the margins or the page. Unset: none given.
enum class FrameAnchor : std::uint8_t { Unset, Text, Margin, Page };
inline constexpr XmlName<FrameAnchor> kFrameAnchorNames[] = {
    {FrameAnchor::Text, "text"}, {FrameAnchor::Margin, "margin"}, {FrameAnchor::Page, "page"}};
constexpr std::span<const XmlName<FrameAnchor>> xmlNames(FrameAnchor) { return kFrameAnchorNames; }

// How the text of the page flows around a text frame. Unset: none given.
enum class FrameWrap : std::uint8_t { Unset, Auto, Around, Tight, Through, None, NotBeside };
inline constexpr XmlName<FrameWrap> kFrameWrapNames[] = {
    {FrameWrap::Auto, "auto"},       {FrameWrap::Around, "around"},
    {FrameWrap::Tight, "tight"},     {FrameWrap::Through, "through"},
    {FrameWrap::None, "none"},       {FrameWrap::NotBeside, "notBeside"}};
constexpr std::span<const XmlName<FrameWrap>> xmlNames(FrameWrap) { return kFrameWrapNames; }

// How a height is taken: at least, exactly, or from the content. Unset: none given.
enum class HeightRule : std::uint8_t { Unset, Auto, AtLeast, Exact };
inline constexpr XmlName<HeightRule> kHeightRuleNames[] = {
    {HeightRule::Auto, "auto"}, {HeightRule::AtLeast, "atLeast"}, {HeightRule::Exact, "exact"}};
constexpr std::span<const XmlName<HeightRule>> xmlNames(HeightRule) { return kHeightRuleNames; }

}  // namespace tessaro::model
