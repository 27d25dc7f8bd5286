// The shared dialog font.
#include "foundation/dw.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

namespace {
// Keeps one dialog font for the program and hands out the handle itself, so a caller's copy goes
// stale once the font is freed or replaced. Without one, the getter falls back to the main
// frame's.
HFONT g_dlgFont = nullptr;
}

void fntInitDlgFont(const char* face, int16_t size)
{
    if (!face || !*face) face = "MS Sans Serif";
    if (size <= 0) size = 14;
    LOGFONTA lf = {};
    fntFindFace(nullptr, 0, 1, face, size, &lf);
    HFONT made = fntCreate(&lf);
    // The old font is deleted only after this, so a failed call leaves it in use.
    if (!made) return;
    if (g_dlgFont) DeleteObject(g_dlgFont);
    g_dlgFont = made;
}

void fntFreeDlgFont()
{
    if (g_dlgFont) DeleteObject(g_dlgFont);
    g_dlgFont = nullptr;
}

HFONT fntGetDlgFont()
{
    if (g_dlgFont) return g_dlgFont;
    return reinterpret_cast<HFONT>(wndGetData(msgDefaultOwner()));
}
