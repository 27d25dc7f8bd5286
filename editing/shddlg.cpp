// The shadow dialogs.
#include "editing/shddlg.h"
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/pg.h"
#include "workspace/clr.h"

namespace {
// Runs the modal shadow dialog, with or without a sharpness control, and hands values back only
// when it is confirmed. The entry points load the caller's values into one shared state, shdDlgRun
// opens the dialog on it, and they copy the state out again after OK. That state keeps offsets in
// page units while the fields show whole points, 20 units to a point. As it is shared and reset on
// each opening, two such dialogs must not run at once.
const int kShdDlgPageUnitsPerPoint = 20;
// In points. The limit is passed for the spin buttons only; a typed offset may go up to 1638
// either way.
const int16_t kSpinLimit = 24;

// The one dialog open at a time.
struct ShdDlgState {
    int16_t dx = 0, dy = 0;        // page units
    COLORREF colour = 0x808080;
    int sharpness = 5;
    // Selects the dialog template and turns on the handling of the sharpness controls.
    bool sharp = false;
    // False while the fields are being filled and once the dialog closes, so that text changes
    // then do not repaint the preview.
    bool ready = false;
};
ShdDlgState g_shdDlg;

bool readOffset(HWND dlg, int id, int16_t* points)
{
    char text[32];
    dlgGetTrimmedText(dlg, id, text, sizeof text);
    return shdParseOffset(text, points);
}

void shdDlgDrawPreview(HWND dlg, const DRAWITEMSTRUCT* di)
{
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A quarter on each side leaves the middle half for the box and room around it for the shadow.
    const int inset = (r.right - r.left) / 4;
    RECT box = {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    int16_t hx = 0, vy = 0;
    int dx = g_shdDlg.dx, dy = g_shdDlg.dy;
    // The preview follows the typed offsets when both parse, otherwise the stored ones.
    if (readOffset(dlg, kShdIdHOffset, &hx) && readOffset(dlg, kShdIdVOffset, &vy)) {
        dx = hx * kShdDlgPageUnitsPerPoint;
        dy = vy * kShdDlgPageUnitsPerPoint;
    }
    // 1440 units make an inch: 2 points are 40 units, and 40 * 96 / 1440 rounds to 3 pixels at 96
    // dpi.
    const int px = MulDiv(dx, GetDeviceCaps(di->hDC, LOGPIXELSX), 1440);
    const int py = MulDiv(dy, GetDeviceCaps(di->hDC, LOGPIXELSY), 1440);
    RECT shadow = box;
    OffsetRect(&shadow, px, py);
    HBRUSH b = CreateSolidBrush(g_shdDlg.colour);
    // The shadow goes first so that the box covers the part beneath it.
    FillRect(di->hDC, &shadow, b);
    DeleteObject(b);
    FillRect(di->hDC, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void shdDlgRepaintPreview(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kShdIdPreview), nullptr, TRUE); }

void showSharpness(HWND dlg, int value)
{
    // Clamping here lets the scroll code step freely: a page down from 9 gives 13 and ends at 10.
    value = value < 1 ? 1 : value > 10 ? 10 : value;
    SetScrollPos(GetDlgItem(dlg, kShdIdSharpScroll), SB_CTL, value, TRUE);
    dlgSetLong(dlg, kShdIdSharpness, value);
}

void showSetting(HWND dlg)
{
    // Setting an edit field's text raises EN_CHANGE. With ready off, the preview is not redrawn
    // while only one offset is new; a single repaint follows at the end.
    g_shdDlg.ready = false;
    // Integer division drops part points, so 50 units show as 2.
    dlgSetLong(dlg, kShdIdHOffset, g_shdDlg.dx / kShdDlgPageUnitsPerPoint);
    dlgSetLong(dlg, kShdIdVOffset, g_shdDlg.dy / kShdDlgPageUnitsPerPoint);
    if (g_shdDlg.sharp) showSharpness(dlg, g_shdDlg.sharpness);
    g_shdDlg.ready = true;
    shdDlgRepaintPreview(dlg);
}

void onSharpScroll(HWND dlg, int code, int thumb)
{
    HWND bar = GetDlgItem(dlg, kShdIdSharpScroll);
    int pos = GetScrollPos(bar, SB_CTL);
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= 4; break;
    case SB_PAGEDOWN: pos += 4; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_TOP: pos = 1; break;
    case SB_BOTTOM: pos = 10; break;
    default: return;
    }
    showSharpness(dlg, pos);
}

void onDefault(HWND dlg)
{
    ShadowSpec s;
    shdSetDefault(&s);
    g_shdDlg.dx = s.dx;
    g_shdDlg.dy = s.dy;
    g_shdDlg.colour = static_cast<COLORREF>(s.color);
    g_shdDlg.sharpness = 5;
    showSetting(dlg);
}

// All fields are checked before any is stored. A bad one beeps, takes the focus and keeps the
// dialog open, with the stored offsets and sharpness untouched.
void shdDlgOnOk(HWND dlg)
{
    int16_t hx = 0, vy = 0;
    if (!readOffset(dlg, kShdIdHOffset, &hx)) {
        msgBeep();
        dlgFocusSelectAll(dlg, kShdIdHOffset);
        return;
    }
    if (!readOffset(dlg, kShdIdVOffset, &vy)) {
        msgBeep();
        dlgFocusSelectAll(dlg, kShdIdVOffset);
        return;
    }
    int sharpness = g_shdDlg.sharpness;
    if (g_shdDlg.sharp) {
        char text[32];
        dlgGetTrimmedText(dlg, kShdIdSharpness, text, sizeof text);
        // Text that is not an integer becomes 0, which the range check below turns away.
        const long v = strIsInteger(text) ? strtol(text, nullptr, 10) : 0;
        if (v < 1 || v > 10) {
            msgBeep();
            dlgFocusSelectAll(dlg, kShdIdSharpness);
            return;
        }
        sharpness = static_cast<int>(v);
    }
    g_shdDlg.dx = static_cast<int16_t>(hx * kShdDlgPageUnitsPerPoint);
    g_shdDlg.dy = static_cast<int16_t>(vy * kShdDlgPageUnitsPerPoint);
    g_shdDlg.sharpness = sharpness;
    g_shdDlg.ready = false;
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK shdDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_shdDlg.sharp) {
            SetScrollRange(GetDlgItem(dlg, kShdIdSharpScroll), SB_CTL, 1, 10, FALSE);
        }
        showSetting(dlg);
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kShdIdPreview) shdDlgDrawPreview(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_VSCROLL: {
        HWND from = reinterpret_cast<HWND>(lp);
        const int code = LOWORD(wp);
        // The vertical spin is tried only when the first call did not take the message.
        if (!dlgSpinShort(dlg, code, from, kShdIdHSpin, kShdIdHOffset, 1, -kSpinLimit, kSpinLimit))
            dlgSpinShort(dlg, code, from, kShdIdVSpin, kShdIdVOffset, 1, -kSpinLimit, kSpinLimit);
        return TRUE;
    }
    case WM_HSCROLL:
        if (g_shdDlg.sharp && reinterpret_cast<HWND>(lp) == GetDlgItem(dlg, kShdIdSharpScroll))
            onSharpScroll(dlg, LOWORD(wp), static_cast<int16_t>(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kShdIdHOffset:
        case kShdIdVOffset: {
            int16_t a = 0, b = 0;
            // A text that does not parse leaves the preview as it was.
            if (HIWORD(wp) == EN_CHANGE && g_shdDlg.ready && readOffset(dlg, kShdIdHOffset, &a) &&
                readOffset(dlg, kShdIdVOffset, &b))
                shdDlgRepaintPreview(dlg);
            return TRUE;
        }
        case kShdIdColor: {
            COLORREF c = g_shdDlg.colour;
            if (clrChooseColor(dlg, "Shadow Color", &c)) {
                // Stored at once for the preview, but the caller receives it only after OK.
                g_shdDlg.colour = c;
                shdDlgRepaintPreview(dlg);
            }
            return TRUE;
        }
        case kShdIdDefault: onDefault(dlg); return TRUE;
        case kShdIdOk:
        case IDOK: shdDlgOnOk(dlg); return TRUE;
        case kShdIdCancel:
        case IDCANCEL:
            g_shdDlg.ready = false;
            EndDialog(dlg, 0);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int shdDlgRun(HWND view, bool sharp)
{
    g_shdDlg.sharp = sharp;
    g_shdDlg.ready = false;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), sharp ? "sdosel_a" : "sdosel", view, shdDlgProc, 0);
    g_shdDlg.ready = false;
    // DialogBoxParam answers -1 when the dialog cannot be created, so only 1 counts as confirmed.
    return r == 1 ? 1 : 0;
}
}  // namespace

bool shdParseOffset(const char* text, int16_t* points)
{
    // Eight characters at most keep the value well within a long. On failure points is left
    // unwritten.
    if (!text || !strIsInteger(text) || strlen(text) > 8) return false;
    const long v = strtol(text, nullptr, 10);
    // 1638 * 20 = 32760 still fits a 16-bit offset in page units; 1639 would give 32780 and
    // overflow.
    if (v < -1638 || v > 1638) return false;
    *points = static_cast<int16_t>(v);
    return true;
}

int shdDialog(HWND view, ShadowSpec* setting)
{
    if (!setting) return 0;
    g_shdDlg = ShdDlgState{};
    // Defaults go into this copy, so a cancelled dialog leaves the caller's setting unchanged.
    ShadowSpec s = *setting;
    if (s.dx == 0 && s.dy == 0 && s.color == 0) shdSetDefault(&s);
    g_shdDlg.dx = s.dx;
    g_shdDlg.dy = s.dy;
    g_shdDlg.colour = static_cast<COLORREF>(s.color);
    if (!shdDlgRun(view, false)) return 0;
    setting->dx = g_shdDlg.dx;
    setting->dy = g_shdDlg.dy;
    setting->color = static_cast<int32_t>(g_shdDlg.colour);
    return 1;
}

int shdDialogSharp(HWND view, int16_t* dx, int16_t* dy, COLORREF* colour, int* sharpness)
{
    if (!dx || !dy || !colour || !sharpness) return 0;
    g_shdDlg = ShdDlgState{};
    g_shdDlg.dx = *dx;
    g_shdDlg.dy = *dy;
    g_shdDlg.colour = *colour;
    // Brought into the scroll bar's range of 1 to 10 before it is shown.
    g_shdDlg.sharpness = *sharpness < 1 ? 1 : *sharpness > 10 ? 10 : *sharpness;
    if (!shdDlgRun(view, true)) return 0;
    *dx = g_shdDlg.dx;
    *dy = g_shdDlg.dy;
    *colour = g_shdDlg.colour;
    *sharpness = g_shdDlg.sharpness;
    return 1;
}

int pgShadowDlg(HWND ws, GmHandle page)
{
    if (!page) return 0;
    // Starts zeroed, and an all-zero setting makes shdDialog open with the defaults.
    ShadowSpec s = {};
    pgGetAttr(page, kPgaShadow, &s);
    if (!shdDialog(ws, &s)) return 0;
    pgSetAttr(page, kPgaShadow, &s);
    return 1;
}
