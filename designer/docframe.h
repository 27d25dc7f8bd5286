// Services of the frame that documents and page views call: titles, the
// save question, the kept open password, the active page view and the page
// view's command dispatcher and painter.
#pragma once
#include <windows.h>

// Titles the document window with its form's file name (or "Untitled"),
// with " *" while the form is modified.
void docSetTitle(HWND doc);
// Asks to save a modified document: true when it may close.
bool docQueryClose(HWND doc);
// The password text the frame keeps for the next open; false when none.
bool mwGetOpenPassword(char* out, int size);
// The page view of the active document window; none without one.
HWND mwGetActiveWs();

// The base window procedure of a design page view and its command
// dispatcher; the runtime's page window uses them too for now.
LRESULT CALLBACK wsWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
LRESULT wsCommand(HWND view, WPARAM wp, LPARAM lp);
void wsPaint(HWND view);
