// Charts: only the frame is drawn so far (see the header).
#include "render/chart/chart.h"

namespace tessaro::render {

void drawChart(renderer&, const model::ChartData&, double, double, double, double) {}

}  // namespace tessaro::render
