// The page view's mapping in use, its scroll origin and snapping to its grid.
#include "workspace/wsorigin.h"
#include "foundation/map.h"
#include "model/pg.h"
#include "workspace/docframe.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

void wsUseMapping(HWND view, int flag)
{
    if (!wsGetState(view)) return;
    // Flag 0 must not pop here, since flag 1 pushed nothing. The view therefore has to stay
    // active, or stay inactive, from one call to the other.
    if (mwIsActiveWs(view)) {
        wsSelectMapping(view);
        return;
    }
    if (flag) {
        dcPushMapping();
        wsSelectMapping(view);
    } else {
        dcPopMapping();
    }
}

void wsSetScrollOrigin(HWND view, int32_t x, int32_t y)
{
    {
        // The inner block releases the state before the mapping is selected.
        WsLock s(wsGetState(view));
        if (!s) return;
        s->view.scrollOrgX = x;
        s->view.scrollOrgY = y;
    }
    wsSelectMapping(view);
}

int wsGetScrollOrigin(HWND view, int32_t* x, int32_t* y)
{
    int32_t a = 0, b = 0;
    int found = 0;
    {
        WsLock s(wsGetState(view));
        if (s) {
            a = s->view.scrollOrgX;
            b = s->view.scrollOrgY;
            found = 1;
        }
    }
    if (x) *x = a;
    if (y) *y = b;
    return found;
}

int wsSnapRectOrigin(HWND view, PageRect* r)
{
    GmHandle ws = wsGetState(view);
    if (!ws || !r || !wsIsSnapOn(view)) return 0;
    const int16_t divs = pgGetSnapDivs(ws);
    if (divs <= 0) return 0;
    // The snap is worked out in the mapping in use, so the view's own has to be selected first.
    wsSelectMapping(view);
    // Only the corner is snapped and the rectangle moves by the difference, which keeps its size:
    // a corner going from (103, 48) to (100, 50) shifts it by (-3, 2).
    PagePoint corner = {r->left, r->top};
    dcSnapPts(&corner, 1, divs);
    const int32_t dx = corner.x - r->left, dy = corner.y - r->top;
    if (!dx && !dy) return 0;
    rcOffset(r, dx, dy);
    return 1;
}
