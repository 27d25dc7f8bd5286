#include "workspace/wspgref.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "model/frm.h"
#include "model/pgdraw.h"
#include "model/pgs.h"

bool wsDrawPageRef(HWND view, HDC dc, int16_t n)
{
    GmHandle form = wsGetForm(view);
    // The current page is the one being painted: a reference to it would show
    // the page inside itself, so it draws nothing.
    if (!form || n < 0 || n == wsGetCurPageIndex(view)) return false;
    // A page already in memory stays there: another window or the view
    // itself may be working on it.
    bool wasLoaded = pgdGetPageChecked(frmGetPgd(form), frmGetPageCount(form), n) != nullptr;
    GmHandle page = wsGetPage(view, n);
    if (!page) return false;
    pgDrawPage(view, dc, form, page, n, nullptr, false, false, false, false);
    if (!wasLoaded) frmUnloadPage(wsGetState(view), n);
    return true;
}
