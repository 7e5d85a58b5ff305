#include "docx/math/math.h"

namespace tessaro::docx {

// Equations yield nothing until the OMML reader is written; callers then add no run.
MathResult ExtractMathTree(pugi::xml_node) { return {}; }

}  // namespace tessaro::docx
