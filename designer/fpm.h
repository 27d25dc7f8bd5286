// The field-properties mode (edit mode 60) of the design page view: the
// page's input boxes built by the fill-in engine and drawn over the page,
// the current box highlighted, a click moving the highlight and opening the
// field's property dialog, a double click leaving. Also the page view's
// recomputing of computed fields and the refusal of text search outside a
// text edit.
#pragma once
#include <windows.h>
#include "foundation/geo.h"

enum { kFpmMode = 60, kFpmCmdToggle = 712, kFpmCmdRecompute = 713 };

// 712: from selection mode into mode 60 (string 929 when the page has no
// input box), from mode 60 out again, nothing in other modes. 1 when it
// entered the mode.
int fpmToggle(HWND view);
// 713: the page's time and date stamps and equations evaluated again.
int fpmRecompute(HWND view);
bool fpmIsOn(HWND view);
LRESULT CALLBACK fpmWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// The boxes with their labels and the current box's highlight.
void fpmPaint(HWND view, HDC dc, const PageRect* update);
// A single click at a page point: the box under it becomes current (none
// when it hits none) and its field's property dialog opens. Answers the
// box's index, -1 for none.
int fpmClickAt(HWND view, PagePoint at);
// 230: text search works only while a text is edited.
int cmdFindOutsideText(HWND view);
