// Fitting a page into the view: the inner rectangle cut to the client.
#include "runtime/pres.h"
#include "foundation/map.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

// Works out which part of a page a window should show and scrolls the view to its top left corner.
// Width and height are cut separately: an inner width of 600 against a client width of 500 takes
// the client's left and right, while a height that fits keeps the page's top and bottom.
PageRect presFitRect(const PageRect& inner, const PageRect& client)
{
    PageRect r = inner;
    if (client.right - client.left < inner.right - inner.left) {
        r.left = client.left;
        r.right = client.right;
    }
    if (client.bottom - client.top < inner.bottom - inner.top) {
        r.top = client.top;
        r.bottom = client.bottom;
    }
    return r;
}

bool pgFitInView(HWND view, GmHandle page)
{
    if (!view || !page) return true;
    PageRect inner;
    if (!pgGetInnerRect(page, &inner)) pgGetPageRect(page, &inner);
    RECT c;
    GetClientRect(view, &c);
    PagePoint corner[2] = {{c.left, c.top}, {c.right, c.bottom}};
    // The mapping is pushed and popped so that the one in force before the call is back
    // afterwards.
    dcPushMapping();
    wsSelectMapping(view);
    dcDevToPagePts(corner, 2);
    dcPopMapping();
    const PageRect client = {corner[0].x, corner[0].y, corner[1].x, corner[1].y};
    const PageRect r = presFitRect(inner, client);
    wsScrollToPagePoint(view, PagePoint{r.left, r.top});
    return true;
}
