// Moving between the pages of the design page view: going to a page (undo
// discarded, then the refit), the first, last, next and previous page, the
// Home and End keys, the base page and back, and the tool bar's page and
// edit buttons that follow the page shown.
#pragma once
#include <windows.h>

// 1 when the page became current: undo discarded, the page switched (-1:
// the base page), then pgRefitAfterSwitch(view, 0). 0 when the index is
// current or there is no such page.
int pgGoTo(HWND view, int index);
// As pgGoTo; mode -2 only discards undo and answers 0, mode -1 brings the
// page into view from its bottom.
int pgGoToMode(HWND view, int index, int mode);
int pgGoFirst(HWND view);
int pgGoLast(HWND view);
// The page whose name equals the text, case ignored; 0 when none.
int pgGoToName(HWND view, const char* name);
// The view's refit after a page change, then wsUpdateToolBtns.
void pgRefitAfterSwitch(HWND view, int bringIntoView);
// pgUpdatePageBtns, then Cut, Copy, Paste and Undo from wsGetEditBtnState.
void wsUpdateToolBtns(HWND view);
// 617 previous, 618 next and 616 select of the standard tool bar.
void pgUpdatePageBtns(HWND view);
// What pgUpdatePageBtns enables, as bits, for a current index (-1: the base
// page) and a page count.
enum { kPgBtnPrev = 1, kPgBtnNext = 2, kPgBtnSelect = 4 };
int pgPageBtnState(int cur, int count);

// The page commands that move.
int pgCmdNext(HWND view);
int pgCmdPrev(HWND view);
int pgCmdHome(HWND view);
int pgCmdEnd(HWND view);
// Makes a base page (the current page's size and place) when the form has
// none, then shows it; pgLeaveBasePage goes back to the page shown before,
// 0 when the base page is not shown.
int pgEnterBasePage(HWND view);
int pgLeaveBasePage(HWND view);
