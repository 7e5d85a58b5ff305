// Helpers of the ruby decoder (decodeRuby is declared in docx/decoders.h).
#pragma once

#include <string>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// w:rubyPr: hps and hpsRaise (half-points, as numbers; empty or malformed values leave the
// field), rubyAlign and lid (as written; an absent val gives ""), wherever they stand inside.
void decodeRubyPr(pugi::xml_node rubyPr, model::RubyInfo& info);

// The text of every w:t at any depth inside `el`, concatenated. Tabs, breaks, symbols and run
// properties contribute nothing.
std::string drainRunsForText(pugi::xml_node el);

}  // namespace tessaro::docx
