// Text direction of a section, paragraph or table cell (w:textDirection).
#pragma once

#include <cstdint>
#include <span>

#include "model/xml_names.h"

namespace tessaro::model {

// The flow of lines in a box. `Other` is a name this program does not know; such text is laid
// out as if nothing were given.
enum class TextDirection : std::uint8_t { NotGiven, LrTb, TbRl, BtLr, LrTbV, TbRlV, TbLrV, Other };
inline constexpr XmlName<TextDirection> kTextDirectionNames[] = {
    {TextDirection::LrTb, "lrTb"},   {TextDirection::TbRl, "tbRl"},
    {TextDirection::BtLr, "btLr"},   {TextDirection::LrTbV, "lrTbV"},
    {TextDirection::TbRlV, "tbRlV"}, {TextDirection::TbLrV, "tbLrV"}};
constexpr std::span<const XmlName<TextDirection>> xmlNames(TextDirection) {
    return kTextDirectionNames;
}

}  // namespace tessaro::model
