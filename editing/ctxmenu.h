// Context menus of the design program: the object, page and base-page
// popups of a right click in the page view, the Fill popup's state, the
// tool windows' popup and the popups of the tool buttons. Every popup is
// tracked with the left button through mnuTrackPopup.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Positions of the popups in the menu resource "r_click".
enum CtxPopup {
    kCtxText = 0, kCtxEqField = 1, kCtxLabel = 2, kCtxTable = 3, kCtxCurvedText = 4, kCtxBasePage = 5,
    kCtxPage = 6, kCtxObject = 7, kCtxField = 8, kCtxRptb = 9, kCtxPalette = 10,
    // Not in "r_click": the main menu's Bitmap popup, the one-item Unlock.
    kCtxBitmap = -2, kCtxUnlock = -3
};
enum { kCtxFillItems = 5, kCtxMaxItems = 13 };
enum { kCtxLangTaiwan = 2 };

// The menu resources of the menu language (2: the "_TAIWAN" ones).
const char* ctxObjectMenuName(int language);     // "r_click", "r_click_Taiwan"
const char* ctxUtilMenuName(int language);       // "UTIL_MENU", "UTIL_MENU_TAIWAN"
const char* ctxToolWindowsMenuName(int language); // "R_CLICK_BL", "R_CLICK_BL_TAIWAN"
// "UTIL_MENU" of the present menu language (the caller destroys it).
HMENU ctxUtilMenu();

// Which popup an object gets.
int ctxPopupOf(GmHandle obj);
// How many leading items the enabling step sets for the popup.
int ctxEnableCount(int popup);
// The enabling of the popup's items by position (1 enabled, 0 grey) for
// the object in the page view; answers the count set.
int ctxObjectFlags(HWND ws, GmHandle obj, int popup, int16_t* flags);
// The popup at that position of "r_click", enabled for the page view's
// current object, tracked at the packed client point with the page view as
// owner.
void ctxObjectPopup(HWND ws, LPARAM lp, int position);
// The popup the object gets at the packed client point: Unlock, the Bitmap
// popup or its popup of "r_click".
void ctxObjectMenu(HWND ws, LPARAM lp, GmHandle obj);

// What the Fill popup is decided from.
struct CtxFillState {
    bool selected;       // an object is current
    int16_t type;        // its type (a composite's attached object's)
    bool treeArea;       // its tree holds an area shape
    bool treeFilled;     // its tree holds a filled field-like kind
    int fillKind;        // its fill kind
    int defaultKind;     // the page's default fill kind
};
CtxFillState ctxFillStateOf(HWND ws);
// Enabled items (0 "&Hollow" ... 4 "Hatch") and the position to check
// (-1 none).
void ctxFillFlags(const CtxFillState& s, int16_t flags[kCtxFillItems], int* checked);
void ctxFillPopupInit(HWND ws, HMENU menu);

// The page popup at the point for the page view (with clientPoint, in
// its client coordinates, else a screen point): the "BASEPAGE" popup while
// the base page is edited, else the main menu's Page popup; the frame owns
// either.
void ctxPagePopup(HWND wnd, LPARAM lp, bool clientPoint);
// The first popup of "R_CLICK_BL" at the point in wnd's client
// coordinates, the frame as owner.
void ctxToolWindowsPopup(HWND wnd, LPARAM lp);
// The popup of a tool button's command (191, 217, 530, 1225, 599, 1200, 744,
// 333, 334, 339, 1377, 307, 1390) at the screen point in lp; 1 when one
// opened.
int ctxToolPopup(HWND frame, int id, LPARAM lp);
