// New Text Line: the text tool's creation step on a computed rectangle.
#include "editing/edtextline.h"
#include "editing/eddraw.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txmeasure.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Works out where a new line of text goes and has the text tool's creation step make it there. The
// place is either given by the caller or lies below the objects already on the page, with this
// font height as both the gap and the height. The new object ends up selected.
int32_t pageLineHeight(HWND ws, GmHandle page)
{
    LOGFONTA font = {};
    if (!pgGetFont(page, &font)) return 0;
    TEXTMETRICA tm = {};
    HDC dc = wsGetDC(ws);
    const bool ok = txGetTextMetrics(dc, &font, &tm);
    if (dc) ReleaseDC(ws, dc);
    return ok ? tm.tmHeight + tm.tmExternalLeading : 0;
}
}  // namespace

bool edNewTextLineRect(HWND ws, const PageRect* at, PageRect* out)
{
    GmHandle page = wsGetCurPage(ws);
    PageRect r;
    if (!out || !page || !pgGetInnerRect(page, &r)) return false;
    if (at) {
        // Only the corner moves; right and bottom stay those of the inner rectangle.
        r.left = at->left;
        r.top = at->top;
        *out = r;
        return true;
    }
    const int32_t line = pageLineHeight(ws, page);
    PageRect used;
    const bool any = pgGetObjBoundsIn(page, &used) != 0;
    // With objects ending at 300 and a line of 22, the text spans 322 to 344.
    if (any) r.top = used.bottom + line;
    r.bottom = r.top + line;
    *out = r;
    return true;
}

GmHandle edNewTextLine(HWND ws, LPARAM lp)
{
    if (wsGetMode(ws) != kSelMode || !wsGetCurPage(ws)) return nullptr;
    PageRect r;
    if (!edNewTextLineRect(ws, lp ? reinterpret_cast<const PageRect*>(lp) : nullptr, &r)) return nullptr;
    // Catches a line height of 0 from a failed font lookup, and a given corner beyond the inner
    // rectangle.
    if (r.left >= r.right || r.top >= r.bottom) return nullptr;
    udClear(ws);
    const int16_t was = wsGetSelType(ws);
    wsSetSelType(ws, kObtText);
    GmHandle text = edMakeTextObj(ws, kObtText, &r);
    if (!text) {
        // Nothing was made, so the former selection type comes back.
        wsSetSelType(ws, was);
        return nullptr;
    }
    selSelectObj(ws, text);
    return text;
}
