// The wait cursor, class cursors, repainting, the etched separator line and
// the desktop's device context.
#include "foundation/wnd.h"
#include "foundation/gm.h"

namespace {
// Saved cursors, one per begin not yet ended; the block exists only while
// the count is above 0.
GmHandle g_waitStack = nullptr;
int32_t g_waitCount = 0;

// Selects a GDI object for the guard's lifetime.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~Selected() { SelectObject(dc_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
};

void etchedLine(HDC dc, int32_t x1, int32_t x2, int32_t y, int sysColor)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
    if (!pen) return;
    {
        Selected sel(dc, pen);
        MoveToEx(dc, x1, y, nullptr);
        LineTo(dc, x2, y);
    }
    DeleteObject(pen);
}
}  // namespace

void wndBeginWait()
{
    ShowCursor(FALSE);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    GmHandle grown = gmPutElem(g_waitStack, g_waitCount, &previous, sizeof previous);
    if (grown) {
        g_waitStack = grown;
        ++g_waitCount;
    }
    ShowCursor(TRUE);
}

void wndEndWait()
{
    if (g_waitCount <= 0) return;
    ShowCursor(FALSE);
    HCURSOR saved = nullptr;
    if (gmPopElem(&g_waitStack, &g_waitCount, &saved, sizeof saved, true)) SetCursor(saved);
    ShowCursor(TRUE);
}

void wndSetClassCursor(HWND w, HCURSOR cursor)
{
    SetClassLongPtrA(w, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

void wndRepaint(HWND w)
{
    wndInvalidateAll(w);
    UpdateWindow(w);
}

void wndInvalidateAll(HWND w) { InvalidateRect(w, nullptr, TRUE); }

void wndDrawSeparator(HDC dc, int32_t x1, int32_t x2, int32_t y)
{
    etchedLine(dc, x1, x2, y, COLOR_BTNSHADOW);
    etchedLine(dc, x1, x2, y + 1, COLOR_BTNHIGHLIGHT);
}

HDC wndGetScreenDC() { return GetDC(GetDesktopWindow()); }

void wndReleaseScreenDC(HDC dc) { ReleaseDC(GetDesktopWindow(), dc); }
