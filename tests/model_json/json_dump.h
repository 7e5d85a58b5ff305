// Canonical JSON form of a parsed Document, for reader tests and the docx_dump tool.
#pragma once

#include <string>

#include "model/document.h"

namespace tessaro::model {

// Writes every field of every record of `doc` as JSON, indented by two spaces, one member
// per line. The form is canonical, so equal documents give equal text:
// - object members in the records' declaration order, map entries in key order (integer
//   keys as decimal strings);
// - numbers in the shortest form that reads back the same, independent of the locale; a
//   non-finite number (a blank chart point is NaN) is written as null;
// - strings escaped per JSON, with bytes that are not valid UTF-8 written as U+FFFD;
// - absent optional records and null pointers as null;
// - a block as {"Paragraph": {...}} or {"Table": {...}}, written in full wherever it stands
//   (a block shared by the body and its section appears in both);
// - a picture as its width and height only; font bytes as their length.
std::string dumpJson(const Document& doc);

}  // namespace tessaro::model
