// Inside the colour window: the state lock and the window-level helpers the
// bar, the classic palette and the dialogs share.
#pragma once
#include "workspace/clr.h"

// Locks the colour window's state for the guard's lifetime; false for a
// window that is no colour window or has no state.
class ClrLock {
public:
    explicit ClrLock(HWND w);
    ~ClrLock();
    ClrLock(const ClrLock&) = delete;
    ClrLock& operator=(const ClrLock&) = delete;
    ClrBarState* get() const { return p_; }
    ClrBarState* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
private:
    GmHandle h_;
    ClrBarState* p_;
};

void clrSetBarWnd(HWND w);
HWND clrGetBarWnd();
// Fills a new window's state: a copy of the colours (or the start palette),
// the swatch colours and the command ids.
void clrWndInitState(HWND w, GmHandle colours, int16_t n, COLORREF fg, COLORREF bg, COLORREF frame,
                     int16_t idPalette, int16_t idColour);
void clrWndFreeState(HWND w);
// A child of the parent in a colour window class, placed at the rectangle,
// with its state record; none when either could not be made.
HWND clrCreateStateWnd(const char* cls, DWORD style, HWND parent, const RECT* rect);
HWND clrCreateBarWnd(HWND parent, const RECT* rect, GmHandle colours, int16_t n, COLORREF foreground,
                     COLORREF background, COLORREF frame, int16_t idPalette, int16_t idColour);
void clrInvalidateCell(HWND w, int index);
void clrInvalidateFrom(HWND w, int index);
int16_t clrIdColour(HWND w);
int16_t clrIdPalette(HWND w);

// Popup menus run through one seam so a test can answer for the user.
typedef int (*ClrMenuRunFn)(HMENU menu, HWND owner, POINT screen);
ClrMenuRunFn clrSetMenuRunner(ClrMenuRunFn run);   // null restores TrackPopupMenu
int clrRunMenu(HMENU menu, HWND owner, POINT screen);

// The classic palette's button list follows its window's size.
void clrClassicLayout(HWND w);
ATOM clrRegisterClassic(HINSTANCE inst);
