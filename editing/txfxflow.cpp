// Flow to Next Page, Flow to Next Pages and Cut at Page Bottom: a text
// object split at the page's inner bottom, the overflow moved on to the
// next page or discarded.
#include "editing/txfx.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {

const char kNoPage[] = "The text could not flow on: no page could be added after the last one.";

// The page after the current one, added behind the last one when there is
// none; -1 when it cannot be had. *added says whether it was added here.
int targetPage(HWND ws, bool* added)
{
    *added = false;
    const int cur = wsGetCurPageIndex(ws), count = wsGetPageCount(ws);
    if (cur < 0) return -1;
    if (cur + 1 < count) return cur + 1;
    GmHandle page = pgNewRecord(wsGetCurPage(ws));
    if (!page) return -1;
    const int at = frmAddPage(wsGetForm(ws), page);
    if (at < 0) {
        pgFree(page);
        return -1;
    }
    *added = true;
    return at;
}

bool overflows(HWND ws, GmHandle text, PageRect* inner)
{
    if (!pgGetInnerRect(wsGetCurPage(ws), inner)) return false;
    PageRect rc;
    obGetRect(text, &rc);
    return rc.bottom > inner->bottom;
}

GmHandle cutAtBottom(HWND ws, GmHandle text, const PageRect* inner)
{
    GmHandle kept = text;
    PageRect rc;
    obGetRect(text, &rc);
    const bool whole = rc.top >= inner->bottom;
    // Nothing stays of a text that starts below the bottom: it is deleted.
    if (!udRecord(ws, text, nullptr, whole ? kUdDelete : kUdChange, 0)) return nullptr;
    obInvalidate(ws, text);
    if (whole) {
        selClearCurrent(ws);
        wsDeleteObj(ws, text);
        wsSetModified(ws);
        return nullptr;
    }
    GmHandle rest = txSplitAt(ws, text, inner, &kept);
    if (!rest) {
        udClear(ws);
        return nullptr;
    }
    obFreeTree(rest);
    obInvalidate(ws, text);
    wsSetModified(ws);
    return text;
}

} // namespace

GmHandle txfxFlowNext(HWND ws, GmHandle text, bool cut)
{
    PageRect inner;
    if (!text || !overflows(ws, text, &inner)) return nullptr;
    if (cut) return cutAtBottom(ws, text, &inner);
    bool added = false;
    const int target = targetPage(ws, &added);
    if (target < 0) {
        msgError(ws, kNoPage);
        return nullptr;
    }
    GmHandle kept = text;
    GmHandle rest = txSplitAt(ws, text, &inner, &kept);
    if (!rest) {
        if (added) wsDeletePage(wsGetState(ws), target);
        return nullptr;
    }
    obInvalidate(ws, text);
    if (!kept) {
        selClearCurrent(ws);
        wsDeleteObj(ws, text);
    }
    // A page that cannot be reached keeps the overflow where it is, so no
    // text is lost.
    const bool moved = wsSwitchPage(ws, static_cast<int16_t>(target)) != 0;
    wsAppendObj(ws, rest);
    obInvalidate(ws, rest);
    selSelectObj(ws, rest);
    wsSetModified(ws);
    if (!moved) {
        msgError(ws, kNoPage);
        return nullptr;
    }
    return rest;
}

int txfxFlowPages(HWND ws, GmHandle text)
{
    int32_t size = txCalcSize(text);
    GmHandle rest = txfxFlowNext(ws, text, false);
    int moved = rest ? 1 : 0;
    // Each pass must leave less on the new page than came to it.
    for (int pass = 0; rest && pass < 0x7FFF; ++pass) {
        const int32_t now = txCalcSize(rest);
        if (now >= size) break;
        size = now;
        rest = txfxFlowNext(ws, rest, false);
    }
    return moved;
}
