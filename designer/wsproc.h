// The design page view: its base window procedure, the command table that
// turns command ids into services, the read-only filter of report layouts,
// the paint order and the keyboard, drop and focus handling.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>
#include "foundation/gm.h"

LRESULT CALLBACK wsWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// 0 when handled, 1 for ids it does not know.
LRESULT wsCommand(HWND view, WPARAM id, LPARAM lp);
bool wsReportAllows(HWND view, int id);
void wsPaint(HWND view);
// The paint order on any DC the view's mapping suits (update in device
// units; none: the client area).
void wsPaintOn(HWND view, HDC dc, const RECT* update);
void wsRepaint(HWND view);
void wsOnKeyDown(HWND view, int key);
void wsOnChar(HWND view, int ch);
void wsOnDropFiles(HWND view, HDROP drop);
void wsOnInitMenu(HWND view, HMENU popup);
void wsOnFocus(HWND view);
int wsReload(HWND view);

// One row of the command table: ids first ... last go to the service.
struct WsCmdCtx {
    HWND view;
    GmHandle sel;
    int16_t mode;
    int id;
    LPARAM lp;
};
typedef LRESULT (*WsCmdFn)(const WsCmdCtx& c);
struct WsCmdRow {
    int first, last;
    WsCmdFn run;
    const char* service;   // the service's name, for the table's readers
};
// The row of an id; none for ids the table does not hold.
const WsCmdRow* wsCmdFind(int id);
const WsCmdRow* wsCmdRows(int* count);

// Edit-button states of the standard tool bar (bits: 1 Cut, 2 Copy,
// 4 Paste, 8 Undo).
enum { kWsBtnCut = 1, kWsBtnCopy = 2, kWsBtnPaste = 4, kWsBtnUndo = 8 };
int wsGetEditBtnState(HWND view);
