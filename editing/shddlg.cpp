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
const int kPageUnitsPerPoint = 20;
const int16_t kSpinLimit = 24;

// The one dialog open at a time.
struct ShdDlgState {
    int16_t dx = 0, dy = 0;        // page units
    COLORREF colour = 0x808080;
    int sharpness = 5;
    bool sharp = false;
    bool ready = false;
};
ShdDlgState g_dlg;

bool readOffset(HWND dlg, int id, int16_t* points)
{
    char text[32];
    dlgGetTrimmedText(dlg, id, text, sizeof text);
    return shdParseOffset(text, points);
}

void drawPreview(HWND dlg, const DRAWITEMSTRUCT* di)
{
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int inset = (r.right - r.left) / 4;
    RECT box = {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    int16_t hx = 0, vy = 0;
    int dx = g_dlg.dx, dy = g_dlg.dy;
    if (readOffset(dlg, kShdIdHOffset, &hx) && readOffset(dlg, kShdIdVOffset, &vy)) {
        dx = hx * kPageUnitsPerPoint;
        dy = vy * kPageUnitsPerPoint;
    }
    const int px = MulDiv(dx, GetDeviceCaps(di->hDC, LOGPIXELSX), 1440);
    const int py = MulDiv(dy, GetDeviceCaps(di->hDC, LOGPIXELSY), 1440);
    RECT shadow = box;
    OffsetRect(&shadow, px, py);
    HBRUSH b = CreateSolidBrush(g_dlg.colour);
    FillRect(di->hDC, &shadow, b);
    DeleteObject(b);
    FillRect(di->hDC, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void repaintPreview(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kShdIdPreview), nullptr, TRUE); }

void showSharpness(HWND dlg, int value)
{
    value = value < 1 ? 1 : value > 10 ? 10 : value;
    SetScrollPos(GetDlgItem(dlg, kShdIdSharpScroll), SB_CTL, value, TRUE);
    dlgSetLong(dlg, kShdIdSharpness, value);
}

void showSetting(HWND dlg)
{
    g_dlg.ready = false;
    dlgSetLong(dlg, kShdIdHOffset, g_dlg.dx / kPageUnitsPerPoint);
    dlgSetLong(dlg, kShdIdVOffset, g_dlg.dy / kPageUnitsPerPoint);
    if (g_dlg.sharp) showSharpness(dlg, g_dlg.sharpness);
    g_dlg.ready = true;
    repaintPreview(dlg);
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
    g_dlg.dx = s.dx;
    g_dlg.dy = s.dy;
    g_dlg.colour = static_cast<COLORREF>(s.color);
    g_dlg.sharpness = 5;
    showSetting(dlg);
}

void onOk(HWND dlg)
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
    int sharpness = g_dlg.sharpness;
    if (g_dlg.sharp) {
        char text[32];
        dlgGetTrimmedText(dlg, kShdIdSharpness, text, sizeof text);
        const long v = strIsInteger(text) ? strtol(text, nullptr, 10) : 0;
        if (v < 1 || v > 10) {
            msgBeep();
            dlgFocusSelectAll(dlg, kShdIdSharpness);
            return;
        }
        sharpness = static_cast<int>(v);
    }
    g_dlg.dx = static_cast<int16_t>(hx * kPageUnitsPerPoint);
    g_dlg.dy = static_cast<int16_t>(vy * kPageUnitsPerPoint);
    g_dlg.sharpness = sharpness;
    g_dlg.ready = false;
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK shdDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_dlg.sharp) {
            SetScrollRange(GetDlgItem(dlg, kShdIdSharpScroll), SB_CTL, 1, 10, FALSE);
        }
        showSetting(dlg);
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kShdIdPreview) drawPreview(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_VSCROLL: {
        HWND from = reinterpret_cast<HWND>(lp);
        const int code = LOWORD(wp);
        if (!dlgSpinShort(dlg, code, from, kShdIdHSpin, kShdIdHOffset, 1, -kSpinLimit, kSpinLimit))
            dlgSpinShort(dlg, code, from, kShdIdVSpin, kShdIdVOffset, 1, -kSpinLimit, kSpinLimit);
        return TRUE;
    }
    case WM_HSCROLL:
        if (g_dlg.sharp && reinterpret_cast<HWND>(lp) == GetDlgItem(dlg, kShdIdSharpScroll))
            onSharpScroll(dlg, LOWORD(wp), static_cast<int16_t>(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kShdIdHOffset:
        case kShdIdVOffset: {
            int16_t a = 0, b = 0;
            if (HIWORD(wp) == EN_CHANGE && g_dlg.ready && readOffset(dlg, kShdIdHOffset, &a) &&
                readOffset(dlg, kShdIdVOffset, &b))
                repaintPreview(dlg);
            return TRUE;
        }
        case kShdIdColor: {
            COLORREF c = g_dlg.colour;
            if (clrChooseColor(dlg, "Shadow Color", &c)) {
                g_dlg.colour = c;
                repaintPreview(dlg);
            }
            return TRUE;
        }
        case kShdIdDefault: onDefault(dlg); return TRUE;
        case kShdIdOk:
        case IDOK: onOk(dlg); return TRUE;
        case kShdIdCancel:
        case IDCANCEL:
            g_dlg.ready = false;
            EndDialog(dlg, 0);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int run(HWND view, bool sharp)
{
    g_dlg.sharp = sharp;
    g_dlg.ready = false;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), sharp ? "sdosel_a" : "sdosel", view, shdDlgProc, 0);
    g_dlg.ready = false;
    return r == 1 ? 1 : 0;
}
}  // namespace

bool shdParseOffset(const char* text, int16_t* points)
{
    if (!text || !strIsInteger(text) || strlen(text) > 8) return false;
    const long v = strtol(text, nullptr, 10);
    if (v < -1638 || v > 1638) return false;
    *points = static_cast<int16_t>(v);
    return true;
}

int shdDialog(HWND view, ShadowSpec* setting)
{
    if (!setting) return 0;
    g_dlg = ShdDlgState{};
    ShadowSpec s = *setting;
    if (s.dx == 0 && s.dy == 0 && s.color == 0) shdSetDefault(&s);
    g_dlg.dx = s.dx;
    g_dlg.dy = s.dy;
    g_dlg.colour = static_cast<COLORREF>(s.color);
    if (!run(view, false)) return 0;
    setting->dx = g_dlg.dx;
    setting->dy = g_dlg.dy;
    setting->color = static_cast<int32_t>(g_dlg.colour);
    return 1;
}

int shdDialogSharp(HWND view, int16_t* dx, int16_t* dy, COLORREF* colour, int* sharpness)
{
    if (!dx || !dy || !colour || !sharpness) return 0;
    g_dlg = ShdDlgState{};
    g_dlg.dx = *dx;
    g_dlg.dy = *dy;
    g_dlg.colour = *colour;
    g_dlg.sharpness = *sharpness < 1 ? 1 : *sharpness > 10 ? 10 : *sharpness;
    if (!run(view, true)) return 0;
    *dx = g_dlg.dx;
    *dy = g_dlg.dy;
    *colour = g_dlg.colour;
    *sharpness = g_dlg.sharpness;
    return 1;
}

int pgShadowDlg(HWND ws, GmHandle page)
{
    if (!page) return 0;
    ShadowSpec s = {};
    pgGetAttr(page, kPgaShadow, &s);
    if (!shdDialog(ws, &s)) return 0;
    pgSetAttr(page, kPgaShadow, &s);
    return 1;
}
