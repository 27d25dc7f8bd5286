// Thin version: the shown page's boxes built whole at every page opening;
// entering a box only makes it current and names it in the message line.
#include "fillin/ibthin.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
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

// The message line of the frame the window sits in.
HWND msgLineOf(HWND w)
{
    HWND root = w && IsWindow(w) ? GetAncestor(w, GA_ROOT) : nullptr;
    return root ? FindWindowExA(root, nullptr, "kz_kzmsg", nullptr) : nullptr;
}

// Puts the shown page's boxes (with their values) and field map into entry
// `page` of the table, the old ones freed.
void buildShownPage(HWND w, GmHandle table, int16_t page)
{
    int16_t count = 0;
    GmHandle boxes = ibBuildPageList(w, wsGetCurPage(w), &count);
    GmHandle map = boxes ? fmapBuild(boxes, count) : nullptr;
    GmLock<PageBoxEntry> e(table);
    if (!e) {
        ibFreeList(boxes, count);
        gmFree(map);
        return;
    }
    PageBoxEntry& x = e.get()[page];
    ibFreeList(x.boxes, x.boxCount);
    gmFree(x.fieldMap);
    x.boxes = boxes;
    x.boxCount = boxes ? count : 0;
    x.fieldMap = map;
}
}  // namespace

int fisBuildPage(HWND w)
{
    if (!w || !wsGetState(w) || !fisGetHandle(w)) return 1;
    fisFreeTables(w);
    fisSetBoxTotal(w, 0);
    if (fisIsDisplayOnly(w)) return 1;
    const int16_t pages = static_cast<int16_t>(wsGetPageCount(w));
    if (pages <= 0) return 1;
    GmHandle table = gmReAlloc(nullptr, pages * static_cast<int32_t>(sizeof(PageBoxEntry)));
    if (!table) return 1;
    const int16_t cur = wsGetCurPageIndex(w);
    if (cur >= 0 && cur < pages) buildShownPage(w, table, cur);
    gmFree(fisSwapPageTable(w, table));
    int16_t count = 0;
    fisGetCurBoxes(w, &count);
    fisSetBoxTotal(w, count);
    return 1;
}

int ibBindPage(HWND w)
{
    GmHandle table = fisGetPageTable(w);
    const int16_t cur = w ? wsGetCurPageIndex(w) : -1;
    if (!table || cur < 0 || cur >= fisTableCount(table)) return 1;
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    if (!boxes || !ibRebindObjects(w, wsGetCurPage(w), boxes, count)) buildShownPage(w, table, cur);
    fisBuildButtonList(w);
    int16_t stops = 0;
    const int16_t n = ibCount(w);
    for (int16_t i = 0; i < n; ++i)
        if (ibIsTabStop(w, i)) ++stops;
    fisSetTabStopCount(w, stops);
    return 1;
}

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
    size_t n = text ? strnlen(text, sizeof g_msgText - 1) : 0;
    if (n) memcpy(g_msgText, text, n);
    g_msgText[n] = 0;
    if (HWND line = msgLineOf(w)) SetWindowTextA(line, g_msgText);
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
    ibSetCurrent(w, n);
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    char name[33];
    memcpy(name, b->name, 32);
    name[32] = 0;
    char text[64];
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
    ibCommitEdit(w);
    return true;
}

bool ibInitLinkedDb(HWND, InputBoxRec*) { return false; }
