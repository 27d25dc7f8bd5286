// The colour dialogs' shared pieces, the "Color" dialog that borrows the
// colour window and the "Edit Palette" dialog.
#include "workspace/clrdlgs.h"
#include "workspace/clrwnd.h"
#include <vector>

namespace {
const int kBars[3] = {kClrIdRedBar, kClrIdGreenBar, kClrIdBlueBar};

// The exchange values of the open colour dialog.
struct Lending {
    COLORREF colour = 0;
    const char* title = nullptr;
    HWND bar = nullptr;
    HWND parent = nullptr;
    RECT home = {0, 0, 0, 0};
    GmHandle kept = nullptr;     // Edit Palette: the colours before the dialog
    int16_t keptCount = 0;
    bool edit = false;
};
// One global exchange record serves both dialogs, so only one can be open at a time. It is reset
// before and after each run.
Lending g_x;
RECT g_homeRect = {0, 0, 0, 0};

int barPos(HWND dlg, int id) { return GetScrollPos(GetDlgItem(dlg, id), SB_CTL); }

// Moves the colour window into the dialog's top edge with its swatches hidden.
void lendBar(HWND dlg)
{
    HWND bar = clrGetWnd();
    g_x.bar = bar;
    if (!bar) return;
    g_x.parent = GetParent(bar);
    RECT r, c;
    GetWindowRect(bar, &r);
    GetClientRect(dlg, &c);
    clrWndShowSwatches(bar, false);
    // As the dialog's child, the bar posts its clicked colours to the dialog instead of the frame.
    SetParent(bar, dlg);
    MoveWindow(bar, 0, 0, c.right, r.bottom - r.top, TRUE);
}

void returnBar()
{
    HWND bar = g_x.bar;
    // Cleared first, so a second call does nothing. That matters because OK and Cancel return the
    // bar and WM_DESTROY then calls this again.
    g_x.bar = nullptr;
    if (!bar || !IsWindow(bar)) return;
    clrWndShowSwatches(bar, true);
    SetParent(bar, g_x.parent);
    const RECT& h = g_x.home;
    MoveWindow(bar, h.left, h.top, h.right - h.left, h.bottom - h.top, TRUE);
}

void enableCellButtons(HWND dlg)
{
    bool any = clrGetCurrent() >= 0;
    for (int id : {kClrIdDelete, kClrIdReplace, kClrIdInsert}) EnableWindow(GetDlgItem(dlg, id), any);
}

void editOnCommand(HWND dlg, int id)
{
    switch (id) {
    case kClrIdAdd: {
        int at = clrAppendColor(g_x.colour);
        if (at >= 0) clrSetCurrent(static_cast<int16_t>(at));
        break;
    }
    case kClrIdDelete: {
        int cur = clrGetCurrent();
        // With no current cell the last one is deleted: index 7 of 8 colours. The cell that
        // follows becomes current and its colour goes to the sliders.
        if (cur < 0) cur = clrGetCount() - 1;
        int next = clrDeleteColor(cur);
        if (next >= 0) {
            clrSetCurrent(static_cast<int16_t>(next));
            g_x.colour = clrGetColor(next);
            clrRgbSet(dlg, g_x.colour);
        }
        break;
    }
    case kClrIdReplace: clrReplaceColor(clrGetCurrent(), g_x.colour); break;
    case kClrIdInsert: clrInsertColor(clrGetCurrent(), g_x.colour); break;
    default: return;
    }
    enableCellButtons(dlg);
}

INT_PTR CALLBACK colorDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_x.title) SetWindowTextA(dlg, g_x.title);
        lendBar(dlg);
        clrRgbInit(dlg, g_x.colour);
        if (g_x.edit) enableCellButtons(dlg);
        return TRUE;
    case WM_HSCROLL:
        if (clrRgbOnScroll(dlg, reinterpret_cast<HWND>(lp), LOWORD(wp), static_cast<int16_t>(HIWORD(wp))))
            g_x.colour = clrRgbGet(dlg);
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kClrIdPreview) clrRgbDrawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), g_x.colour);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // In this message lParam carries a colour, not a control handle, so it has to be told
        // apart before the ordinary buttons are handled.
        if (g_x.bar && !clrIsClassicWnd(g_x.bar) && id == clrIdColour(g_x.bar)) {
            // A cell of the lent bar was clicked: it is current, its colour ours.
            g_x.colour = static_cast<COLORREF>(lp);
            clrRgbSet(dlg, g_x.colour);
            if (g_x.edit) enableCellButtons(dlg);
            return TRUE;
        }
        if (id == IDOK || id == 999) {
            g_x.colour = clrRgbGet(dlg);
            // The bar must leave before the dialog is destroyed, because Windows destroys child
            // windows along with their parent.
            returnBar();
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (id == IDCANCEL || id == 998) {
            returnBar();
            EndDialog(dlg, 0);
            return TRUE;
        }
        if (g_x.edit) editOnCommand(dlg, id);
        return TRUE;
    }
    // Covers an end without OK or Cancel. A window gets WM_DESTROY before its children are
    // destroyed, so the bar can still be saved here.
    case WM_DESTROY: returnBar(); return FALSE;
    default: return FALSE;
    }
}

// Picks where the bar goes back to: the given rectangle, else the stored one if it is not empty,
// else the bar's present place. It has to run before the bar is lent, while that place is still
// the original one.
RECT homeFor(const RECT* given)
{
    if (given) return *given;
    if (!IsRectEmpty(&g_homeRect)) return g_homeRect;
    RECT r = {0, 0, 0, 0};
    if (HWND bar = clrGetWnd()) {
        GetWindowRect(bar, &r);
        // Turns both corners from screen into parent coordinates, which MoveWindow expects for a
        // child.
        MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

HINSTANCE instOf(HWND owner)
{
    return owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : GetModuleHandleA(nullptr);
}
}  // namespace

void clrSetHomeRect(const RECT* r) { g_homeRect = r ? *r : RECT{0, 0, 0, 0}; }

void clrRgbSet(HWND dlg, COLORREF c)
{
    int parts[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    for (int i = 0; i < 3; ++i) {
        // Each number field has the id just below that of its scroll bar. For 0x8000FF the three
        // fields show 255, 0 and 128.
        SetDlgItemInt(dlg, kBars[i] - 1, static_cast<UINT>(parts[i]), FALSE);
        SetScrollPos(GetDlgItem(dlg, kBars[i]), SB_CTL, parts[i], TRUE);
    }
    InvalidateRect(GetDlgItem(dlg, kClrIdPreview), nullptr, FALSE);
}

void clrRgbInit(HWND dlg, COLORREF c)
{
    // The range comes first: a scroll bar control starts with an empty range, and positions are
    // clamped to it.
    for (int id : kBars) SetScrollRange(GetDlgItem(dlg, id), SB_CTL, 0, 255, FALSE);
    clrRgbSet(dlg, c);
}

COLORREF clrRgbGet(HWND dlg)
{
    return clrRgb(barPos(dlg, kClrIdRedBar), barPos(dlg, kClrIdGreenBar), barPos(dlg, kClrIdBlueBar));
}

// Returns true only if one of the three bars took a new position, so the caller knows when to read
// the colour again.
bool clrRgbOnScroll(HWND dlg, HWND bar, int code, int thumb)
{
    int id = bar ? GetDlgCtrlID(bar) : 0;
    if (id != kClrIdRedBar && id != kClrIdGreenBar && id != kClrIdBlueBar) return false;
    int next = clrScrollStep(code, thumb, GetScrollPos(bar, SB_CTL));
    if (next < 0) return false;
    SetScrollPos(bar, SB_CTL, next, TRUE);
    SetDlgItemInt(dlg, id - 1, static_cast<UINT>(next), FALSE);
    InvalidateRect(GetDlgItem(dlg, kClrIdPreview), nullptr, FALSE);
    return true;
}

void clrRgbDrawPreview(const DRAWITEMSTRUCT* d, COLORREF c)
{
    if (!d) return;
    HBRUSH b = CreateSolidBrush(c);
    HGDIOBJ oldBrush = SelectObject(d->hDC, b);
    HGDIOBJ oldPen = SelectObject(d->hDC, GetStockObject(BLACK_PEN));
    Rectangle(d->hDC, d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom);
    SelectObject(d->hDC, oldPen);
    SelectObject(d->hDC, oldBrush);
    DeleteObject(b);
}

// Draws an 8 by 8 grid at origin o. Entries from n onwards, or all of them without a colour list,
// appear as empty outlines; a marked index outside 0 to 63 draws no marker.
void clrPaintGrid(HDC dc, POINT o, const COLORREF* colours, int n, int marked, COLORREF markColour)
{
    HPEN outline = CreatePen(PS_SOLID, 1, 0x806060);
    HGDIOBJ oldPen = SelectObject(dc, outline);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    for (int i = 0; i < 64; ++i) {
        RECT r;
        // Column and row come from the remainder and the quotient: index 19 is column 3, row 2.
        clrGridCellRect(i % 8, i / 8, &r);
        OffsetRect(&r, o.x, o.y);
        HBRUSH fill = i < n && colours ? CreateSolidBrush(colours[i]) : nullptr;
        SelectObject(dc, fill ? static_cast<HGDIOBJ>(fill) : GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, r.left, r.top, r.left + 15, r.top + 15);
        // Takes the fill brush out of the DC so that it can be deleted.
        SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        if (fill) DeleteObject(fill);
    }
    if (marked >= 0 && marked < 64) {
        RECT r;
        clrGridCellRect(marked % 8, marked / 8, &r);
        OffsetRect(&r, o.x, o.y);
        InflateRect(&r, 2, 2);
        HPEN mark = CreatePen(PS_SOLID, 1, markColour);
        SelectObject(dc, mark);
        Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
        SelectObject(dc, outline);
        DeleteObject(mark);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(outline);
}

int clrColorDlg(HWND owner, const char* title, COLORREF* colour)
{
    if (!colour) return 0;
    g_x = Lending();
    g_x.colour = *colour;
    g_x.title = title;
    g_x.home = homeFor(nullptr);
    INT_PTR rc = DialogBoxParamA(instOf(owner), "Color", owner, colorDlgProc, 0);
    // Only OK ends with 1. Cancel gives 0 and a dialog that could not be opened gives -1, and both
    // leave the caller's colour alone.
    if (rc > 0) *colour = g_x.colour;
    g_x = Lending();
    return rc > 0 ? 1 : 0;
}

int clrEditPaletteDlg(HWND owner, const RECT* home)
{
    if (!clrGetWnd()) return 0;
    g_x = Lending();
    g_x.edit = true;
    g_x.title = "Edit Palette";
    // The dialog edits the live palette, so a copy is taken beforehand to undo the changes.
    g_x.kept = clrCopyColors(&g_x.keptCount);
    int16_t kind = clrGetSwatchKind();
    g_x.colour = kind == kClrSwatchBack ? clrGetBkColor() : kind == kClrSwatchFrame ? clrGetFrameColor() : clrGetFgColor();
    g_x.home = homeFor(home);
    INT_PTR rc = DialogBoxParamA(instOf(owner), "ColorEdit", owner, colorDlgProc, 0);
    // Cancel or a failed start puts the old colours back; with no copy, the count passed is 0. The
    // copy is freed here on either path.
    if (rc <= 0) clrSetColors(g_x.kept, g_x.kept ? g_x.keptCount : 0);
    gmFree(g_x.kept);
    g_x = Lending();
    return rc > 0 ? 1 : 0;
}
