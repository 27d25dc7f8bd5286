// The frame window procedure both programs share, the frame's class and
// creation, and the table through which the procedure reaches the body of
// the program that runs it.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>

// What the shared frame procedure asks of its program. Each program fills
// it once at start-up (the design program through mwInstallDesignHooks, the
// runtime through rmwInstallHooks). An entry left empty takes the path of a
// frame with nothing there: creation goes on without children, closing is
// always allowed, commands and copied data go to the default processing,
// sizing, notices and menus do nothing, owner-drawn items are not drawn and
// the set-up file takes the tool-window flags of the frame's record.
struct MwProgramHooks {
    // Builds the frame's children; false when the frame cannot live.
    bool (*onCreate)(HWND frame);
    // Closes every document and ends the program's work; false to keep running.
    bool (*closeAll)(HWND frame);
    // A menu or accelerator command; nonzero sends it on to the default processing.
    LRESULT (*command)(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp);
    // WM_COPYDATA: what the frame answers.
    LRESULT (*copyData)(HWND frame, const COPYDATASTRUCT* cds);
    void (*layout)(HWND frame);
    void (*notify)(HWND frame, NMHDR* hdr);
    void (*initMenu)(HWND frame, HMENU popup);
    // Owner-drawn items: true when the program drew (or measured) the item.
    bool (*drawItem)(HWND frame, const DRAWITEMSTRUCT* item);
    bool (*measureItem)(HWND frame, MEASUREITEMSTRUCT* item);
    // The tool-window flags the set-up file keeps.
    uint16_t (*toolFlags)(HWND frame);
    // WM_DRAWCLIPBOARD; it passes the message on to the next viewer itself.
    // Without it the frame only passes it on.
    LRESULT (*drawClipboard)(HWND frame, UINT msg, WPARAM wp, LPARAM lp);
};
// Copies the table; null empties it.
void mwSetProgramHooks(const MwProgramHooks* hooks);
const MwProgramHooks& mwGetProgramHooks();

LRESULT CALLBACK mwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Registers the frame class of either program with mwWndProc (class
// "qzedit" or "Zolt"; its menu is named like the class).
ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className);
// Creates the frame at its kept place with its MDI client; none on failure.
// The frame's place at start: where the set-up file kept it, or on a first
// start (nothing kept) most of the work area (wndFirstFrameRect).
void mwStartPlacement(int* x, int* y, int* width, int* height);
HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* title, int show);
// Creates the frame: maximised at 0, 0 when asked, else at x, y.
HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* caption, int maximized, int x, int y,
                   int width, int height, int show);
// A hand-over too long for an atom: the named page file opened like one
// sent through an atom (the design program's WM_COPYDATA); 1 when taken.
LRESULT mwOpenCopyData(HWND frame, const COPYDATASTRUCT* cds);

// Dropped page files in area 512 (mwOpenDroppedFiles without the area test).
void mwOnDropFiles(HWND frame, HDROP drop);
void mwOpenDroppedFiles(HWND window, HDROP drop);
// The wheel: Ctrl zooms the active page view wherever the pointer is;
// otherwise it scrolls only while the point is over the page view.
void mwOnWheel(HWND frame, int delta, POINT screen);
