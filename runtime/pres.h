// The full-screen slide show: a captionless page window over the desktop
// with the frame hidden, pages at 100 % with their transitions, a strip of
// picture buttons at the bottom right, a tool menu and a free-hand pen.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "foundation/mnu.h"

enum { kPresMode = 56 };
// Commands of the tool menu.
enum { kPresCmdPenDraw = 9231, kPresCmdPenColor = 9232, kPresCmdClose = 9233, kPresCmdResetPage = 9234,
       kPresCmdZoomMenu = 191, kPresCmdNothing = 7892, kPresCmdRefresh = 216, kPresCmdHelp = 802 };

// Page-window command 877 and the command language's show: a show of the
// named file's first page (arg: a text block, the caller's), or of the
// window's form at its current page (arg 0). A running show is only shown
// maximised again. 1 when a show runs afterwards.
int presShow(HWND view, LPARAM arg);
LRESULT CALLBACK presWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// The show's window; none while no show runs.
HWND presWindow();
COLORREF presPenColor();

// Makes the page fill the window: the inner rectangle (the page's own
// without margins), cut to the client's width and height where the client
// is smaller, shown by the workspace. Always true.
bool pgFitInView(HWND view, GmHandle page);

// ---- Window-free parts ----

// The rectangle pgFitInView shows: inner, with its left and right taken
// from the client when the client is narrower, its top and bottom when
// the client is lower (page units).
PageRect presFitRect(const PageRect& inner, const PageRect& client);

// The strip's buttons: previous, next, close, tool (client pixels). The
// previous and next buttons show only for forms of two or more pages.
enum { kPresBtnPrev = 0, kPresBtnNext = 1, kPresBtnClose = 2, kPresBtnTool = 3, kPresBtnCount = 4 };
struct PresStrip {
    RECT rect[kPresBtnCount];
    bool shown[kPresBtnCount];
};
// The strip of a client area w x h for a form of pageCount pages.
PresStrip presStripLayout(int w, int h, int pageCount);
// The shown button under the point; -1 for none.
int presStripHit(const PresStrip& strip, POINT p);
// The bitmap resource name of a button.
const char* presButtonBitmap(int button);

// What a key does: the command it posts (617, 618), -1 for WM_CLOSE, 0
// for nothing.
int presKeyAction(UINT key);

// The menu tables (26-byte entries; id 0 a separator).
const MenuItemDef* presToolMenu(int16_t* count);
const MenuItemDef* presZoomMenu(int16_t* count);
// The position of the tool menu's "View" entry, which the zoom menu replaces.
enum { kPresViewPos = 9 };

// The ten effect parameters of a transition record (its first int32 its
// length; the int32 values at 22, 26, ... 58); false when the record is
// missing or shorter than 62 bytes (by its length or its block).
bool presEffectParams(GmHandle effect, int32_t out[10]);
