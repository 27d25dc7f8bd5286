// The brush tool's attribute window ("LAATTR"): the width of new strokes in
// points with its spin, and the width profiles as an owner-drawn list. It
// stays open beside the view while the tool runs; in edit mode its changes
// go to the current segment as well.
#include "editing/edbrush.h"
#include <cstdio>
#include "editing/edbrushint.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/grbrush.h"
#include "graphics/grprofile.h"

namespace {

enum : int16_t {
    kAttrWidthEdit = 110,
    kAttrWidthSpin = 111,
    kAttrProfiles = 400,
    kAttrHelp = 505,
    kAttrClose = 506,
    kAttrHelpKey = 800,
};
const int16_t kWidthMin = 1, kWidthMax = 128;
const int kItemHeight = 28;
const int kItemInset = 3;
const char kHelpKeyword[] = "Brush Line";

const char* titleForState() { return blnIsEditState() ? "Edit Mode" : "Create Mode"; }

void showWidthIn(HWND dlg, int32_t twips)
{
    char text[16];
    snprintf(text, sizeof text, "%ld", static_cast<long>(twips / 20));
    SetDlgItemTextA(dlg, kAttrWidthEdit, text);
}

void selectProfile(HWND dlg, int16_t kind)
{
    const int32_t index = prfIndexOfKind(kind);
    SendDlgItemMessageA(dlg, kAttrProfiles, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void attrOnInit(HWND dlg)
{
    showWidthIn(dlg, blnGetWidthSetting());
    HWND list = GetDlgItem(dlg, kAttrProfiles);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, kItemHeight);
    // Without LBS_HASSTRINGS the list keeps the value given to LB_ADDSTRING
    // as the item's data: the profile kind.
    for (int32_t i = 0; i < prfKindCount(); ++i) SendMessageA(list, LB_ADDSTRING, 0, prfKindAt(i));
    selectProfile(dlg, blnGetProfileSetting());
}

void applyWidthField(HWND dlg)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, kAttrWidthEdit, text, sizeof text);
    HWND ws = g_bln.ws;
    blnApplyWidthText(ws, text);
}

void attrOnScroll(HWND dlg, WPARAM wp, LPARAM lp)
{
    HWND from = reinterpret_cast<HWND>(lp);
    if (dlgSpinShort(dlg, LOWORD(wp), from, kAttrWidthSpin, kAttrWidthEdit, 1, kWidthMin, kWidthMax))
        applyWidthField(dlg);
}

void attrOnProfile(HWND dlg)
{
    const LRESULT sel = SendDlgItemMessageA(dlg, kAttrProfiles, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return;
    const int16_t kind = static_cast<int16_t>(SendDlgItemMessageA(dlg, kAttrProfiles, LB_GETITEMDATA, sel, 0));
    blnApplyProfile(g_bln.ws, kind);
}

void attrOnCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case kAttrWidthEdit:
        if (code == EN_KILLFOCUS) applyWidthField(dlg);
        return;
    case kAttrProfiles:
        if (code == LBN_SELCHANGE) attrOnProfile(dlg);
        return;
    case kAttrHelp:
    case kAttrHelpKey: hlpShowKeyword(dlg, kHelpKeyword); return;
    case IDCANCEL:
    case kAttrClose: DestroyWindow(dlg); return;
    default: return;
    }
}

void attrOnDrawItem(const DRAWITEMSTRUCT* di)
{
    if (di->CtlID != kAttrProfiles || di->itemID == static_cast<UINT>(-1)) return;
    blnDrawProfileItem(di->hDC, di->rcItem, static_cast<int16_t>(di->itemData), (di->itemState & ODS_SELECTED) != 0);
}

INT_PTR CALLBACK blnAttrProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: attrOnInit(dlg); return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = kItemHeight;
        return TRUE;
    case WM_DRAWITEM: attrOnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_VSCROLL: attrOnScroll(dlg, wp, lp); return TRUE;
    case WM_COMMAND: attrOnCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_DESTROY:
        if (g_bln.attr == dlg) g_bln.attr = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

// The window's place: beside the view on the lower right, kept within the
// work area.
void placeBeside(HWND dlg, HWND ws, int alignment)
{
    RECT r;
    GetWindowRect(dlg, &r);
    wndPlaceBeside(ws, &r, static_cast<int16_t>(alignment));
    SetWindowPos(dlg, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND blnShowAttrWindow(HWND ws, int value, int alignment)
{
    (void)value;
    HWND dlg = g_bln.attr;
    if (!dlg || !IsWindow(dlg)) {
        dlg = CreateDialogParamA(wndGetInstance(ws), "LAATTR", ws, blnAttrProc, 0);
        g_bln.attr = dlg;
        if (!dlg) return nullptr;
        placeBeside(dlg, ws, alignment);
    } else {
        // Retargeted: the settings may have changed meanwhile.
        showWidthIn(dlg, blnGetWidthSetting());
        selectProfile(dlg, blnGetProfileSetting());
    }
    SetWindowTextA(dlg, titleForState());
    // Shown without taking the activation from the view, which keeps its
    // keys while the user draws.
    ShowWindow(dlg, SW_SHOWNOACTIVATE);
    return dlg;
}

HWND blnAttrWindow() { return g_bln.attr && IsWindow(g_bln.attr) ? g_bln.attr : nullptr; }

void blnRetitleAttrWindow()
{
    if (HWND dlg = blnAttrWindow()) SetWindowTextA(dlg, titleForState());
}

void blnShowWidth(int32_t twips)
{
    if (HWND dlg = blnAttrWindow()) showWidthIn(dlg, twips);
}

void blnDrawProfileItem(HDC dc, const RECT& item, int16_t kind, bool selected)
{
    if (!dc) return;
    RECT box = item;
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    InflateRect(&box, -kItemInset, -kItemInset);
    const int32_t y = (box.top + box.bottom) / 2;
    const int32_t x0 = box.left + kItemInset, x1 = box.right - kItemInset;
    const int32_t third = (x1 - x0) / 3;
    const PagePoint pts[4] = {{x0, y}, {x0 + third, y}, {x1 - third, y}, {x1, y}};
    BrushLineSegment seg = {};
    seg.size = kBlnSegHead;
    seg.colour = 0;
    seg.width = (box.bottom - box.top) / 2;
    seg.profileKind = kind;
    seg.samples = kPrfDefaultSamples;
    blnDrawSegment(dc, pts, 4, seg.width, RGB(0, 0, 0), &seg, 1);
    // The frame marks the selected item; white otherwise, so that a change
    // of selection redraws over the old frame.
    HBRUSH frame = CreateSolidBrush(selected ? RGB(255, 0, 0) : RGB(255, 255, 255));
    if (frame) {
        FrameRect(dc, &item, frame);
        DeleteObject(frame);
    }
}
