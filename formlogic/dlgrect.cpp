// Dialog rectangles kept as text.
#include "formlogic/dlgrect.h"
#include <cstdio>
#include <cstdlib>
#include "foundation/wnd.h"

namespace {
// Converts a dialog rectangle to and from text and remembers one for the entry dialog. Load and
// remember set this shared rectangle, get and save read it; an empty one means nothing is
// remembered, and save then returns false.
RECT g_entryDlg = {};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// Reads four numbers parted by blanks or commas, so "10, 20, 310, 220" and "10 20 310 220" give
// the same result. A leading comma, trailing text or an empty rectangle fails and leaves out
// zeroed.
bool dlgRectParse(const char* text, RECT* out)
{
    if (!out) return false;
    *out = RECT{};
    if (!text) return false;
    long v[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        while (isBlank(*p) || (i > 0 && *p == ',')) ++p;
        char* end = nullptr;
        v[i] = strtol(p, &end, 10);
        if (end == p) return false;
        p = end;
    }
    while (isBlank(*p)) ++p;
    if (*p) return false;
    RECT r = {v[0], v[1], v[2], v[3]};
    if (r.right <= r.left || r.bottom <= r.top) return false;
    wndFitToWorkArea(&r);
    *out = r;
    return true;
}

bool dlgRectFormat(const RECT& r, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (r.right <= r.left || r.bottom <= r.top) return false;
    const int n = snprintf(out, size, "%d, %d, %d, %d", static_cast<int>(r.left), static_cast<int>(r.top),
                           static_cast<int>(r.right), static_cast<int>(r.bottom));
    // snprintf returns the length it needed, so n >= size means the text was cut. It is cleared,
    // since a shortened last number could still parse.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

// Text that does not parse resets the remembered rectangle to empty.
void dlgRectLoad(const char* text) { dlgRectParse(text, &g_entryDlg); }

bool dlgRectSave(char* out, size_t size) { return dlgRectFormat(g_entryDlg, out, size); }

RECT dlgRectGet() { return g_entryDlg; }

void dlgRectRemember(const RECT& r)
{
    if (r.right > r.left && r.bottom > r.top) g_entryDlg = r;
}
