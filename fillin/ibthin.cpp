// Thin version: entering a box only makes it current and names it in the
// message line.
#include "fillin/ibthin.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/msgline.h"
#include "fillin/fmap.h"
#include "fillin/ibbuild.h"
#include "fillin/ibquery.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Supplies small stand-alone versions of the box calls: hit tests find no box, leaving always
// succeeds, and linked databases are not loaded. Objects on the page can still be found by point.
// Message text passes through one static buffer, which fisShowMsgText fills and fisGetMsgText
// copies out, so a new message replaces the last.
char g_msgText[256];

bool reactsToClicks(int16_t type)
{
    switch (type) {
    case kObtButton:
    case kObtText:
    case kObtTable:
    case kObtLabel:
    case kObtCalendar: return true;
    default: return false;
    }
}

}  // namespace

int16_t ibHitTest(HWND, PagePoint) { return -1; }
int16_t ibListButtonAt(HWND, PagePoint) { return -1; }

GmHandle ibObjectAt(HWND w, PagePoint p)
{
    GmHandle page = w ? wsGetCurPage(w) : nullptr;
    GmHandle found = nullptr;
    // Later objects lie on top of earlier ones.
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        if (!reactsToClicks(obGetType(h)) || obIsHidden(h)) continue;
        PageRect r;
        obGetRect(h, &r);
        if (rcContainsPt(&r, p)) found = h;
    }
    return found;
}

GmHandle obCommandAt(HWND, GmHandle, PagePoint) { return nullptr; }

void fisShowMsgText(HWND w, const char* text)
{
    // Text is cut to 255 bytes to leave room for the terminator; null shows as an empty message.
    size_t n = text ? strnlen(text, sizeof g_msgText - 1) : 0;
    if (n) memcpy(g_msgText, text, n);
    g_msgText[n] = 0;
    (void)w;
    msgwSetText(g_msgText);
}

void fisGetMsgText(char* out, size_t size)
{
    if (!out || !size) return;
    size_t n = strnlen(g_msgText, size - 1);
    memcpy(out, g_msgText, n);
    out[n] = 0;
}

bool ibEndTextEdit(HWND) { return true; }

bool ibActivate(HWND w, int16_t n, PagePoint)
{
    // The box becomes current before it is looked up, so this holds even when false is answered.
    ibSetCurrent(w, n);
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    char name[33];
    // The copied name may fill all 32 bytes, so the terminator is added separately.
    memcpy(name, b->name, 32);
    name[32] = 0;
    char text[64];
    // A cell named Items in column 2, row 5 reads "Items (2, 5)"; a head box shows its name alone.
    if (b->kind == kObtTable && b->column != kIbTableHead) snprintf(text, sizeof text, "%s (%d, %d)", name, b->column, b->row);
    else snprintf(text, sizeof text, "%s", name);
    ibUnlockList(w);
    fisSetStatusText(w, text);
    return true;
}

int ibLeaveEx(HWND, int16_t) { return 1; }
int ibLeave(HWND w) { return ibLeaveEx(w, fisCurBox(w)); }

bool fisCommitValues(HWND w)
{
    // The edit is committed before the counters are refreshed; keep this order.
    ibCommitEdit(w);
    fisRefreshCounters(w);
    return true;
}

bool ibInitLinkedDb(HWND, InputBoxRec*) { return false; }
