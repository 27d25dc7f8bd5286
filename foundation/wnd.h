// Window utilities: the wait cursor, window placement on the work area,
// scroll steps, packed mouse points and click tracking, window lookup by
// class, starting programs and opening documents through the shell, the
// wheel messages of older wheel drivers and a millisecond stopwatch.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Cursor and painting.
void wndBeginWait();
void wndEndWait();
// Shows the wait cursor for the guard's lifetime and puts the one before back.
class WndWaitCursor {
public:
    WndWaitCursor() : old_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WndWaitCursor() { SetCursor(old_); }
    WndWaitCursor(const WndWaitCursor&) = delete;
    WndWaitCursor& operator=(const WndWaitCursor&) = delete;

private:
    HCURSOR old_;
};
void wndSetClassCursor(HWND w, HCURSOR cursor);
// Opens the clipboard, trying again for a moment while another program
// (often the desktop's clipboard watcher, just told of a change) holds it.
bool wndOpenClipboard(HWND owner);
// The open clipboard's block of the format copied into a new movable block
// (the clipboard's stays its own); none when absent, empty or unreadable.
GmHandle wndClipboardCopy(UINT format);
void wndRepaint(HWND w);
void wndInvalidateAll(HWND w);
void wndDrawSeparator(HDC dc, int32_t x1, int32_t x2, int32_t y);
HDC wndGetScreenDC();
void wndReleaseScreenDC(HDC dc);

// Rectangles and placement (screen pixels).
HINSTANCE wndGetInstance(HWND w);
void wndGetRectInParent(HWND parent, HWND w, RECT* out);
bool wndCursorOffset(HWND w, POINT* out);
void wndGetWorkArea(RECT* out);
void wndGetDesktopRect(RECT* out);
void rcCenterOnWorkArea(RECT* r);
void wndCenterOnScreen(HWND w);
// Shifts r, never shrinking it, so that it lies on the area with a margin
// of 10 pixels at every edge it crossed.
void wndFitToArea(RECT* r, const RECT& area);
void wndFitToWorkArea(RECT* r);
// A frame's place on a first start: nine tenths of the area each way,
// centred on it.
void wndFirstFrameRect(const RECT& area, RECT* out);
void wndAlignToWorkArea(HWND w, int16_t flags);
void wndAlignToWindow(HWND w, HWND other, int16_t flags);
int wndMoveToRect(HWND w, const RECT& r, bool repaint);
// Width in the low 16 bits, height in the high 16 bits.
uint32_t wndSizeForClient(int32_t cx, int32_t cy, DWORD style, DWORD exStyle, bool hasMenu,
                          bool addHScroll, bool addVScroll);
void fntGetMetrics(HDC dc, HFONT font, int32_t* avgWidth, int32_t* height, int32_t* extLeading,
                   int32_t* lineHeight, int32_t* ascent);

// Scrolling.
void wndSetScrollRanges(HWND w, int32_t hMin, int32_t contentWidth, int32_t vMin,
                        int32_t contentHeight);
int32_t sbScrollDelta(WPARAM param, HWND bar, int32_t minimum, int32_t maximum, int32_t pos,
                      int32_t line, int32_t page);
int32_t sbWindowScrollDelta(HWND w, int bar, int code, int32_t pos, int32_t line, int32_t page);

// Packed mouse points: x in the low 16 bits, y in the high 16 bits, signed.
void ptFromLParam(LPARAM packed, POINT* out);
LPARAM ptToLParam(POINT p);
// Follows the mouse after a press: 2 double click, 1 click, 0 drag or hold.
int wndTrackClick(HWND w, LPARAM pressPoint, UINT dblClickMsg, UINT upMsg);
int wndTrackLeftClick(HWND w, LPARAM pressPoint);
int wndTrackRightClick(HWND w, LPARAM pressPoint);

// Windows by class, activation.
bool wndIsClass(HWND w, const char* className, const char* title);
HWND wndFindChild(HWND parent, const char* className, const char* title);
HWND wndFindEditChild(HWND w);
HWND wndActivateApp(HWND frame);
LRESULT wndRightSizeHitTest(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// Programs, documents and links. Everything is started through one
// launcher, which a test replaces to see what would have been started.
enum WndLaunchKind { kLaunchProcess = 1, kLaunchShell = 2 };
struct WndLaunch {
    int kind;
    HWND owner;
    const char* application;   // process: application name or null
    const char* commandLine;   // process: command line or null
    const char* verb;          // shell: verb
    const char* target;        // shell: file, document or address
    int show;                  // shell: show command
};
// Process: non-zero when started. Shell: the shell's result (above 32 when
// it succeeded).
typedef intptr_t (*WndLauncherFn)(const WndLaunch& what);
WndLauncherFn wndSetLauncher(WndLauncherFn launcher);   // null restores the real one
// Starts exactly what is described (application name and command line as given).
intptr_t wndLaunch(const WndLaunch& what);

int wndRunProgram(HWND owner, const char* commandLine);
int wndOpenInNotepad(HWND owner, const char* path);
intptr_t wndOpenUrl(HWND owner, const char* target);
intptr_t wndSendMail(HWND owner, const char* address);

// Mouse wheel of older wheel drivers, and a stopwatch.
void whlInit();
bool whlIsRollMsg(UINT msg);
int32_t whlGetScrollLines();
void whlTerm();
// The stopwatch reads a source of milliseconds (timeGetTime unless a test
// sets another; null puts it back) and answers the previous source.
typedef uint32_t (*ClkSourceFn)();
ClkSourceFn clkSetSource(ClkSourceFn source);
uint32_t clkStart();
uint32_t clkElapsed();

// The window's first window long (offset 0): the main frame keeps its own
// font there. 0 for a window without extra bytes.
LONG_PTR wndGetData(HWND w);

// Moves the rectangle (screen pixels, size kept) beside the window: the
// window's rectangle is widened by the rectangle's size on the side the
// flags choose (within the work area) and the rectangle aligned to it
// (rcAlignWithin codes: 17 puts it centred under the window, pushed up over
// it where the work area ends). Answers the rectangle.
RECT* wndPlaceBeside(HWND w, RECT* r, int16_t flags);
// Invalidates (with erasing) every child of the window except button lists.
void wndInvalidateChildren(HWND w);
