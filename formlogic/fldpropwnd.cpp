// The modeless field property sheet's window and remembered place.
#include "formlogic/fldpropwnd.h"
#include "formlogic/dlgrect.h"

namespace {
HWND g_sheet = nullptr;
RECT g_place = {};
}  // namespace

HWND fldPropWnd()
{
    if (g_sheet && !IsWindow(g_sheet)) g_sheet = nullptr;
    return g_sheet;
}

void fldPropSetWnd(HWND sheet) { g_sheet = sheet; }

void fldPropClose()
{
    HWND sheet = fldPropWnd();
    // Forgotten first: its destruction may ask again.
    g_sheet = nullptr;
    if (sheet) DestroyWindow(sheet);
}

void fldPropLoadPos(const char* text) { dlgRectParse(text, &g_place); }

bool fldPropSavePos(char* out, size_t size) { return dlgRectFormat(g_place, out, size); }

void fldPropSetPos(const RECT* r) { g_place = r && r->right > r->left && r->bottom > r->top ? *r : RECT{}; }

bool fldPropGetPos(RECT* r)
{
    if (!r) return false;
    *r = g_place;
    return r->right > r->left && r->bottom > r->top;
}
