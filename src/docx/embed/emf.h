// EMF pictures: the bitmap, vector records and text an Enhanced Metafile carries. A picture
// is shown, in this order of preference, as the first bitmap of its bitmap records, as an
// outline sketch of its drawing records, or as a placeholder labelled with its text. Nothing
// here throws for the metafile's content: a damaged record list ends the walk with what was
// read, and every offset and length of a record is checked against the data before it is
// used.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "docx/parse_state.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The bitmap of the first bitmap record (EMR_BITBLT, EMR_STRETCHBLT, EMR_SETDIBITSTODEVICE,
// EMR_STRETCHDIBITS) whose bitmap decodes: the record's header area of at least 40 bytes and
// its non-empty pixel area must lie within the metafile (not necessarily within the record),
// and the bitmap must be one that image::decodeDib accepts (so within
// limits::kMaxPicturePixels). Records that fail are passed over; nothing when none decodes.
// The picture is read but not decoded (image::probeDib): its pixels are made where it is
// drawn, against the conversion's pixel budget like any other picture's. A bitmap of more
// than `keepPixels` pixels, which that budget could never hold, keeps only its size (its
// raw rows would be as large as its pixels): it is drawn as the placeholder outline of a
// picture past the budget.
std::optional<image::Picture> emfBytesToDIBPicture(
    std::string_view emf, std::uint64_t keepPixels = limits::kMaxConversionPixels);

// The drawing records of a metafile as a group shape, or null when none gives a child.
// Lines, polylines, polygons and the end points of Bezier curves become "polyline" and
// "polygon" children whose points text holds the record's coordinates; rectangles, rounded
// rectangles and ellipses (arcs, chords and pies as the whole ellipse) become box children at
// their box. Every child is outlined, never filled, with the colour of the pen last selected
// (black at first) and its width mapped like a coordinate (0.75 pt for a width of 0).
//
// Coordinates go from logical units onto the reference device by the map mode (MM_TEXT, the
// metric and English modes, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC) and the window and
// viewport origins and extents (saved and restored with the drawing state), and then into the
// picture's box: the group's coordinate space is the header's frame (rclFrame, in device
// units through the header's device size in pixels and millimetres) with its corner at 0, 0,
// and its size the frame's in points. Without a usable frame the header's bounds are the box,
// a device unit a point; without those, 320 x 240 units from the device's corner. With a
// frame or bounds the children are cut at the box (ClipToBox). World transforms are not
// applied. At most limits::kMaxGroupChildren children are read; the caller charges the
// picture's emfDrawingWork to the document's budget first.
std::shared_ptr<const model::VMLShape> emfBytesToVMLShape(std::string_view emf);

// What drawing a metafile's records as shapes costs, counted before any is built: one for each
// drawing record (lines, polylines, polygons, curves, boxes) and one for each point it draws
// (as many as its record holds, the end points of a curve's segments).
std::uint64_t emfDrawingWork(std::string_view emf);

// The texts of the metafile's EMR_EXTTEXTOUTA and EMR_EXTTEXTOUTW records joined with single
// blanks, in record order. 8-bit texts are taken byte for byte, with any byte that is not
// UTF-8 shown as U+FFFD; 16-bit texts are UTF-16LE.
std::string emfBytesText(std::string_view emf);

// The same for a package part; empty when it cannot be read. Never throws.
std::string extractEMFText(const zip::Entry& part);

}  // namespace tessaro::docx
