// Thin version: the page becomes current and the view is repainted, without refitting, until the page view's navigation lands.
#include "designer/mwpage.h"
#include "workspace/ws.h"
#include "workspace/wsview.h"

int pgGoTo(HWND view, int index)
{
    GmHandle ws = wsGetState(view);
    if (!ws || wsGetCurPageIndex(ws) == index) return 0;
    if (!wsGetPage(ws, static_cast<int16_t>(index))) return 0;
    wsSetCurPageIndex(ws, static_cast<int16_t>(index));
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}
