// The object, page and base-page popups of the page view and the state of
// the Fill popup.
#include "editing/ctxmenu.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/cfg.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "graphics/imgfile.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "store/uoobj.h"
#include "workspace/docframe.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// Chooses, enables and tracks the popups of the page view. ctxObjectMenu asks ctxPopupOf for the
// kind of popup, then shows the one-item Unlock, the frame's Bitmap popup or a popup of the loaded
// object menu, whose flags come from ctxObjectFlags. The Fill popup is split in two:
// ctxFillStateOf gathers facts from the view, and ctxFillFlags turns them into flags and a check
// without touching a window. Menus loaded here are destroyed after tracking, while popups borrowed
// from the frame's menu must be left alone.
enum { kCmdHollow = 531, kCmdGradient = 534, kCmdUnlock = 419, kBitmapFirst = 510, kPageFirst = 601 };
enum { kTextResetFont = 6, kTextFlowNext = 8, kTextCutBottom = 9 };

// Indexed by CtxPopup position. The largest entry, 13, equals kCtxMaxItems, the size of the flags
// array in ctxObjectPopup; raise both together.
const int kPopupItems[] = {13, 5, 8, 9, 10, 8, 11, 5, 7, 9, 4};

// Destroys a loaded menu on every way out.
struct MenuGuard {
    HMENU menu;
    // GetSubMenu popups belong to the loaded menu, so the guard has to outlive the tracking.
    ~MenuGuard()
    {
        if (menu) DestroyMenu(menu);
    }
};

int language() { return cfgGetInt("MenuLanguage_id"); }

// An image file holding a DWG is no picture here and falls through to the plain object popup.
bool ctxMenuIsPicture(GmHandle obj)
{
    const int16_t type = obGetType(obj);
    return type == kObtBitmap || type == kObtImage || (type == kObtImageFile && !imgIsDwgObj(obj));
}

bool isFilledType(int16_t t)
{
    switch (t) {
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtTable: case kObtReport:
    case kObtSimpleField: case kObtCalendar: case kObtCounter: case kObtEntryReference: case kObtLabel:
    case kObtUserObject:
        return true;
    default:
        return obIsChart(t);
    }
}

// Narrower than isFilledType: tables, reports, simple fields and charts inside a tree don't count.
bool isFilledTreeKind(int16_t t)
{
    switch (t) {
    case kObtEntry: case kObtListField: case kObtCalendar: case kObtCounter: case kObtEntryReference:
    case kObtEquationField: case kObtLabel: case kObtUserObject:
        return true;
    default:
        return false;
    }
}

bool isLineKind(int16_t t)
{
    switch (t) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline: case kObtPolyHV:
    case kObtBezier: case 22:
        return true;
    default:
        return false;
    }
}

// The text's bottom lies inside the page less its margins: nothing to flow.
bool textEndsInside(HWND ws, GmHandle obj)
{
    GmHandle page = ws ? wsGetCurPage(ws) : nullptr;
    PageRect inner, r;
    if (!page || !pgGetInnerRect(page, &inner)) return false;
    obGetRect(obj, &r);
    return r.bottom <= inner.bottom;
}

POINT pointOf(LPARAM lp)
{
    POINT p;
    ptFromLParam(lp, &p);
    return p;
}

void track(HMENU popup, HWND owner, POINT screen)
{
    mnuTrackPopup(popup, owner, screen, TPM_LEFTALIGN | TPM_LEFTBUTTON);
}

// The frame receives the commands; without one, the top-level window above wnd does. Null when
// there is neither.
HWND commandTarget(HWND wnd)
{
    if (HWND frame = mwGetFrame()) return frame;
    return wnd ? GetAncestor(wnd, GA_ROOT) : nullptr;
}
}  // namespace

const char* ctxObjectMenuName(int lang) { return lang == kCtxLangTaiwan ? "r_click_Taiwan" : "r_click"; }
const char* ctxUtilMenuName(int lang) { return lang == kCtxLangTaiwan ? "UTIL_MENU_TAIWAN" : "UTIL_MENU"; }
const char* ctxToolWindowsMenuName(int lang)
{
    return lang == kCtxLangTaiwan ? "R_CLICK_BL_TAIWAN" : "R_CLICK_BL";
}

HMENU ctxUtilMenu() { return LoadMenuA(GetModuleHandleA(nullptr), ctxUtilMenuName(language())); }

int ctxPopupOf(GmHandle obj)
{
    if (!obj) return kCtxPage;
    // Tested before the type, so a locked bitmap or text gets only Unlock.
    if (obIsLocked(obj)) return kCtxUnlock;
    if (ctxMenuIsPicture(obj)) return kCtxBitmap;
    switch (obGetType(obj)) {
    case kObtText: return txIsCurved(obj) ? kCtxCurvedText : kCtxText;
    case kObtEquationField: return kCtxEqField;
    case kObtLabel: return kCtxLabel;
    case kObtTable: return kCtxTable;
    case kObtEntry:
    case kObtListField: return kCtxField;
    case kObtReport: return kCtxRptb;
    // The palette popup needs a user object that is both activated and has content.
    case kObtUserObject: return uoIsActivated(obj) && uoHasContent(obj) ? kCtxPalette : kCtxObject;
    default: return kCtxObject;
    }
}

int ctxEnableCount(int popup)
{
    switch (popup) {
    case kCtxObject:
    case kCtxRptb:
    case kCtxPalette: return 5;
    // The positions outside the resource are negative (kCtxBitmap is -2) and give 0, so they never
    // index the table.
    default: return popup >= 0 && popup <= kCtxPalette ? kPopupItems[popup] : 0;
    }
}

// flags must have room for ctxEnableCount(popup) entries. All start enabled, then single items are
// greyed.
int ctxObjectFlags(HWND ws, GmHandle obj, int popup, int16_t* flags)
{
    const int n = ctxEnableCount(popup);
    for (int i = 0; i < n; ++i) flags[i] = 1;
    if (n == 0) return 0;
    flags[0] = ws && udCheck(ws) ? 1 : 0;
    if (popup == kCtxText && obj) {
        flags[kTextResetFont] = txHasFmtCodes(obj) ? 1 : 0;
        // Items 8 and 9 exist only in the 13-item text popup, hence the test for kCtxText.
        if (textEndsInside(ws, obj)) flags[kTextFlowNext] = flags[kTextCutBottom] = 0;
    }
    return n;
}

void ctxObjectPopup(HWND ws, LPARAM lp, int position)
{
    if (!ws) return;
    const MenuGuard menu = {LoadMenuA(GetModuleHandleA(nullptr), ctxObjectMenuName(language()))};
    HMENU popup = menu.menu ? GetSubMenu(menu.menu, position) : nullptr;
    if (!popup) return;
    int16_t flags[kCtxMaxItems];
    // Flags are judged on the view's selected object, while ctxObjectMenu picks the position from
    // its own obj; the two agree only if obj is the selected one.
    const int n = ctxObjectFlags(ws, wsGetSelObj(ws), position, flags);
    mnuEnableByPos(popup, flags, static_cast<int16_t>(n));
    POINT p = pointOf(lp);
    ClientToScreen(ws, &p);
    track(popup, ws, p);
}

void ctxObjectMenu(HWND ws, LPARAM lp, GmHandle obj)
{
    const int popup = ctxPopupOf(obj);
    if (popup == kCtxUnlock) {
        const MenuItemDef unlock[] = {{kCmdUnlock, "&Unlock"}};
        mnuPopupAt(ws, lp, unlock, 1);
        return;
    }
    if (popup == kCtxBitmap) {
        HWND frame = mwGetFrame();
        // Found through its command 510 in the frame's live menu, so it is neither loaded nor
        // destroyed here, and the frame is the owner.
        HMENU sub = mnuFindSubMenu(frame ? GetMenu(frame) : nullptr, kBitmapFirst);
        if (!sub) return;
        POINT p = pointOf(lp);
        ClientToScreen(ws, &p);
        track(sub, frame, p);
        return;
    }
    ctxObjectPopup(ws, lp, popup);
}

CtxFillState ctxFillStateOf(HWND ws)
{
    CtxFillState s = {};
    uint8_t kind = 0;
    // Set before the return for no object, because ctxFillFlags checks the page default exactly in
    // that case. A page without the property leaves 0.
    if (ws && wsGetPageProp(ws, kPgaFillKind, &kind)) s.defaultKind = kind;
    GmHandle obj = ws ? wsGetSelObj(ws) : nullptr;
    if (!obj) return s;
    // A composite is judged by its attached object, so type, fill kind and tree below all describe
    // that object.
    if (obGetType(obj) == kObtComposite && obGetAttached(obj)) obj = obGetAttached(obj);
    s.selected = true;
    s.type = obGetType(obj);
    s.fillKind = obGetFillKind(obj);
    // The object's members and attached objects, not the page's next objects.
    GmHandle child = obGetFirstChild(obj), attached = obGetAttached(obj);
    s.treeArea = obTreeHasArea(child) || obTreeHasArea(attached);
    s.treeFilled = obWalkTree(child, true, [](GmHandle h) { return isFilledTreeKind(obGetType(h)); }) ||
                   obWalkTree(attached, true, [](GmHandle h) { return isFilledTreeKind(obGetType(h)); });
    return s;
}

void ctxFillFlags(const CtxFillState& s, int16_t flags[kCtxFillItems], int* checked)
{
    // Counts the leading items to enable. No selection, a closed shape or an area in the tree
    // gives all 5; a label gives 2; a plain line gives 1, just Hollow.
    int enabled = 0;
    const bool area = s.selected && obIsClosedShape(s.type);
    const bool filled = s.selected && isFilledType(s.type);
    if (!s.selected || area || s.treeArea) enabled = kCtxFillItems;
    else if (filled || s.treeFilled) enabled = 2;
    else if (isLineKind(s.type)) enabled = 1;
    for (int i = 0; i < kCtxFillItems; ++i) flags[i] = i < enabled ? 1 : 0;
    // An object enabled only through its tree has no single fill of its own, so nothing is
    // checked. A kind outside 0 to 4, such as 7, also ends as -1.
    int at = -1;
    if (!s.selected) at = s.defaultKind;
    else if (area || filled) at = s.fillKind;
    *checked = at >= 0 && at < kCtxFillItems ? at : -1;
}

void ctxFillPopupInit(HWND ws, HMENU menu)
{
    if (!menu) return;
    int16_t flags[kCtxFillItems];
    int checked = -1;
    ctxFillFlags(ctxFillStateOf(ws), flags, &checked);
    mnuEnableByPos(menu, flags, kCtxFillItems);
    // Clearing by command comes first; the loop by position has the last word and leaves at most
    // one of the five items checked.
    for (int id = kCmdHollow; id <= kCmdGradient; ++id) CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_UNCHECKED);
    for (int i = 0; i < kCtxFillItems; ++i)
        CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (i == checked ? MF_CHECKED : MF_UNCHECKED));
}

void ctxPagePopup(HWND wnd, LPARAM lp, bool clientPoint)
{
    POINT p = pointOf(lp);
    if (clientPoint && wnd) ClientToScreen(wnd, &p);
    HWND frame = commandTarget(wnd);
    if (!frame) return;
    // The base page has its own menu resource, freed by the guard; other pages borrow the frame's
    // Page popup.
    if (wnd && wsGetCurPageIndex(wnd) == kWsBasePage) {
        const MenuGuard menu = {LoadMenuA(GetModuleHandleA(nullptr), "BASEPAGE")};
        HMENU popup = mnuFindSubMenu(menu.menu, kPageFirst);
        if (popup) track(popup, frame, p);
        return;
    }
    // The frame's own page-menu step enables it when it opens.
    HMENU popup = mnuFindSubMenu(GetMenu(frame), kPageFirst);
    if (popup) track(popup, frame, p);
}

void ctxToolWindowsPopup(HWND wnd, LPARAM lp)
{
    const MenuGuard menu = {LoadMenuA(GetModuleHandleA(nullptr), ctxToolWindowsMenuName(language()))};
    HMENU popup = menu.menu ? GetSubMenu(menu.menu, 0) : nullptr;
    HWND frame = commandTarget(wnd);
    if (!popup || !frame) return;
    POINT p = pointOf(lp);
    // Without wnd the point is taken as screen coordinates already.
    if (wnd) ClientToScreen(wnd, &p);
    track(popup, frame, p);
}
