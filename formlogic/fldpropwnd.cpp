// The modeless entry-field property sheet's window and remembered place.
#include "formlogic/fldpropwnd.h"
#include <cstdio>
#include <cstdlib>
#include "foundation/wnd.h"

namespace {
HWND g_sheet = nullptr;
RECT g_place = {};

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Exactly four whole numbers, each followed by a comma and/or blanks.
bool readFour(const char* text, long out[4])
{
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        while (*p == ' ' || *p == '\t' || (i > 0 && *p == ',')) ++p;
        char* end = nullptr;
        out[i] = strtol(p, &end, 10);
        if (end == p) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return *p == 0;
}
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

void fldPropLoadPos(const char* text)
{
    g_place = RECT{};
    long v[4];
    if (!text || !readFour(text, v)) return;
    RECT r = {v[0], v[1], v[2], v[3]};
    if (isEmpty(r)) return;
    wndFitToWorkArea(&r);
    g_place = r;
}

bool fldPropSavePos(char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (isEmpty(g_place)) return false;
    const int n = snprintf(out, size, "%d, %d, %d, %d", static_cast<int>(g_place.left),
                           static_cast<int>(g_place.top), static_cast<int>(g_place.right),
                           static_cast<int>(g_place.bottom));
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

void fldPropSetPos(const RECT* r) { g_place = r && !isEmpty(*r) ? *r : RECT{}; }
