// Reads the vector drawing of a page back from its content stream: every painted path with
// its points, paint operator, line width, dash and colours, and every placed image with the
// page positions of its corners. Points are page points with the origin at the top-left
// corner and y growing downwards (the writer's coordinates), after every transformation of
// the stream (cm, q, Q) has been applied; the drawing of form XObjects counts as the page's.
#pragma once

#include <string>
#include <vector>

#include "support/pdf_reader.h"

namespace tessaro::test {

struct PdfPoint {
    double X = 0, Y = 0;
};

struct PdfPath {
    // One list per subpath; a curve contributes 64 points along it, ending at its end point;
    // "re" gives the four corners.
    std::vector<std::vector<PdfPoint>> Subpaths;
    std::vector<bool> Closed;  // per subpath: ended by h, or a rectangle
    std::string Paint;         // the painting operator: S, s, f, F, f*, B, B*, b, b*
    double LineWidth = 1;
    std::vector<double> Dash;  // empty: solid
    unsigned StrokeRgb = 0;    // 0xRRGGBB
    unsigned FillRgb = 0;

    bool stroked() const;
    bool filled() const;
    // All points of all subpaths.
    std::vector<PdfPoint> points() const;
    // Bounding box of all points.
    PdfBox bounds() const;
};

struct PdfPlacedImage {
    std::string Name;  // the XObject's resource name
    // Where the picture's corners land on the page.
    PdfPoint TopLeft, TopRight, BottomLeft, BottomRight;
    PdfBox bounds() const;
};

struct PdfDrawing {
    std::vector<PdfPath> Paths;
    std::vector<PdfPlacedImage> Images;
};

// The drawing of a page (1-based). Throws std::runtime_error for a missing page.
PdfDrawing pageDrawing(const PdfReader& pdf, int page);

}  // namespace tessaro::test
