// Another form opened at a page, a page rendered into a window at 100 %
// zoom, and the popup page window "qz_pgwin": borderless, topmost, showing
// one page and closing itself on a click or after a time.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The popup window's record, held in window long 2 (byte offset 4).
#pragma pack(push, 1)
struct PopupPageRec {
    int32_t length;      // 42
    int16_t type;        // 1022
    int16_t value;       // given at creation, kept
    int16_t timerId;     // 0 until the timer runs, then 333
    int16_t time;        // milliseconds after the first paint until it closes itself
    GmHandle form;       // opened for the window, freed when it closes
    GmHandle page;       // one of the form's pages
    HWND notify;         // told when the popup closes; none for no notice
    int16_t command;     // WM_COMMAND id posted to it
    unsigned char zero26[16];
};
#pragma pack(pop)
static_assert(sizeof(PopupPageRec) == 42, "popup page record is 42 bytes");
static_assert(offsetof(PopupPageRec, value) == 6, "value");
static_assert(offsetof(PopupPageRec, timerId) == 8, "timer id");
static_assert(offsetof(PopupPageRec, time) == 10, "time");
static_assert(offsetof(PopupPageRec, form) == 12, "form");
static_assert(offsetof(PopupPageRec, page) == 16, "page");
static_assert(offsetof(PopupPageRec, notify) == 20, "notify window");
static_assert(offsetof(PopupPageRec, command) == 24, "command id");

enum { kPgwTimer = 333, kPgwRecType = 1022, kPgwExtra = 8, kPgwRecSlot = 4 };
extern const char kPgwClass[];   // "qz_pgwin"

// Opens folder + name at the page; when its password (none passes) equals
// the text, case ignored, answers 1 with the form (the caller's) and the page
// the reader loaded at that index. Otherwise beeps and answers 0 with none.
int frmOpenAtPage(HWND window, const char* folder, const char* name, int index, const char* password,
                  GmHandle* form, GmHandle* page);
// Draws the page at 100 % in its own unit with its inner rectangle's top left
// corner at the DC's origin; 0 without a page.
int pgRenderToDC(HWND window, HDC dc, GmHandle page);
// The device rectangle of the page's inner rectangle at 100 %, at the origin,
// cut to the work area's size.
void pgPopupRect(HWND window, GmHandle page, RECT* out);

ATOM pgwRegisterClass(HINSTANCE inst);
// None when the form cannot be opened or the window not made.
HWND pgwOpen(HWND owner, HINSTANCE inst, const char* folder, const char* name, const char* password,
             int index, int time, int value);
// Owns the form from now on (also when it fails: the form is freed).
HWND pgwCreate(HWND owner, HINSTANCE inst, const RECT* rect, const char* title, DWORD style,
               GmHandle form, GmHandle page, int value, int time);
void pgwSetNotify(HWND window, HWND notify, int command);
GmHandle pgwGetPage(HWND window);

// Helpers of the same module.
void strSplitFirstLine(const char* text, char* first, char* rest);
void strJoinLines(char* out, const char* a, const char* b);
int ptFarApart(POINT p, POINT q, int d);
