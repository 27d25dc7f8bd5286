// Thin version: no input boxes; objects that react to clicks found by
// their rectangles.
#include "fillin/ibthin.h"
#include "fillin/fisstate.h"
#include <cstring>
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wspage.h"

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
}  // namespace

int fisBuildPage(HWND) { return 1; }
int ibBindPage(HWND) { return 1; }
int16_t ibHitTest(HWND, PagePoint) { return -1; }
int16_t ibListButtonAt(HWND, PagePoint) { return -1; }
int16_t ibKind(HWND, int16_t) { return 0; }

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

void fisShowMsgText(HWND, const char* text)
{
    size_t n = text ? strnlen(text, sizeof g_msgText - 1) : 0;
    if (n) memcpy(g_msgText, text, n);
    g_msgText[n] = 0;
}

void fisGetMsgText(char* out, size_t size)
{
    if (!out || !size) return;
    size_t n = strnlen(g_msgText, size - 1);
    memcpy(out, g_msgText, n);
    out[n] = 0;
}

bool ibEndTextEdit(HWND) { return true; }
int ibLeave(HWND) { return 1; }

bool ibRebindObjects(HWND, GmHandle, GmHandle, int16_t) { return true; }

bool fisCommitValues(HWND w)
{
    ibCommitEdit(w);
    return true;
}

void ibFreeValue(InputBoxRec* box)
{
    if (!box) return;
    gmFree(box->value);
    box->value = nullptr;
}

void ibFitValue(InputBoxRec*) {}
