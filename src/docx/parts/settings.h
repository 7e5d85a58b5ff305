// Decoders of the settings part's composite elements. parseSettings itself is declared in
// docx/readers.h. Each decoder is handed its element, reads only that element's direct
// children (skipping each child whole) and never fails.
#pragma once

#include <map>
#include <string>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// w:docVars: every w:docVar child with a non-empty name stores its val (empty when absent)
// under that name, replacing an earlier variable of the same name. Names and values are
// kept exactly as written.
void decodeDocVars(pugi::xml_node docVars, std::map<std::string, std::string>& vars);

// w:compat: the seventeen compatibility switches the model knows, each an on/off val
// (absent or empty is on). A repeated switch replaces the earlier value; every other child,
// the name-and-value w:compatSetting entries included, is ignored.
void decodeCompat(pugi::xml_node compat, model::Settings& settings);

// m:mathPr: the equation options. Integers are stored as written (twips); an integer option
// that is missing or malformed becomes 0.
void decodeMathPr(pugi::xml_node mathPr, model::MathProps& props);

}  // namespace tessaro::docx
