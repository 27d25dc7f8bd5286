// Thin version: the pen tools go back to selection mode with nothing selected.
#include "editing/penthin.h"
#include <cmath>
#include "editing/selcur.h"

void penEnterPolyline(HWND ws, int16_t) { selSelectObj(ws, nullptr); }
void penEnterCurve(HWND ws, int16_t) { selSelectObj(ws, nullptr); }

void penStraightControls(PagePoint from, PagePoint to, PagePoint out[2])
{
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    for (int i = 0; i < 2; ++i) {
        const double t = (i + 1) / 3.0;
        out[i] = PagePoint{static_cast<int32_t>(std::lround(from.x + dx * t)),
                           static_cast<int32_t>(std::lround(from.y + dy * t))};
    }
}
