// The colour popup of the classic palette's colour buttons: the 8 x 8 grid
// of the palette's first 64 colours and a "Custom..." row.
#include "workspace/clrdlgs.h"
#include "workspace/clrwnd.h"
#include "foundation/fnt.h"
#include <vector>

namespace {
// Runs a modal popup on a global state that clrPopupColor fills with a copy of the palette, the
// starting colour and the position. The popup holds the mouse capture, so it sees moves and clicks
// outside itself; moves shift the frames and clicks end the dialog. A positive dialog result means
// g_pop.colour holds the choice, and only then is it handed to the caller.
const int kRows = 1;   // button rows under the grid
struct Popup {
    COLORREF colour = 0;
    POINT at = {0, 0};
    std::vector<COLORREF> colours;
    int marked = -1;     // framed cell
    int row = -1;        // framed button row
};
Popup g_pop;

// Rows are 20 pixels high and start directly under the grid, so row 0 covers kClrGridHeight to
// kClrGridHeight + 20.
RECT rowRect(int k) { return RECT{0, kClrGridHeight + 20 * k, kClrGridWidth, kClrGridHeight + 20 * k + 20}; }

void frameCell(HDC dc, int index, COLORREF c)
{
    if (index < 0) return;
    RECT r;
    clrGridCellRect(index % 8, index / 8, &r);
    // Cell 0 spans 5 to 19, so its frame runs from 3 to 21. The next cell starts at 25, so drawing
    // or erasing a frame does not touch it.
    InflateRect(&r, 2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    // Rectangle leaves out the right and bottom edge, hence the added pixel.
    Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    SelectObject(dc, oldBrush);
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void frameRow(HDC dc, int k, COLORREF c)
{
    if (k < 0) return;
    RECT r = rowRect(k);
    // The inset keeps the frame off the separator line at the row's top, so erasing it in white
    // leaves that line whole.
    InflateRect(&r, -4, -4);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void popupPaint(HWND dlg)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(dlg, &c);
    FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int n = static_cast<int>(g_pop.colours.size());
    // The marked cell is framed in the same colour popupTrack uses, so a repaint matches what
    // tracking drew.
    clrPaintGrid(dc, POINT{0, 0}, g_pop.colours.data(), n, g_pop.marked, 0x808000);
    HPEN line = CreatePen(PS_SOLID, 1, 0x806060);
    HGDIOBJ oldPen = SelectObject(dc, line);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    for (int k = 0; k < kRows; ++k) {
        RECT r = rowRect(k);
        MoveToEx(dc, r.left, r.top, nullptr);
        LineTo(dc, r.right, r.top);
        DrawTextA(dc, "Custom...", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    frameRow(dc, g_pop.row, 0x806060);
    // The old font and pen go back before the line pen is deleted and the painting ends.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(line);
    EndPaint(dlg, &ps);
}

void popupTrack(HWND dlg, POINT p)
{
    int cell = clrGridHit(p);
    int row = -1;
    for (int k = 0; k < kRows; ++k) {
        RECT r = rowRect(k);
        if (PtInRect(&r, p)) row = k;
    }
    HDC dc = GetDC(dlg);
    if (!dc) return;
    // Leaving the grid keeps the last cell framed, whereas the row frame below disappears as soon
    // as the pointer leaves the row.
    if (cell >= 0 && cell != g_pop.marked) {
        // Erases by redrawing the old frame in the white background colour; an index of -1 draws
        // nothing.
        frameCell(dc, g_pop.marked, 0xFFFFFF);
        g_pop.marked = cell;
        frameCell(dc, cell, 0x808000);
    }
    if (row != g_pop.row) {
        frameRow(dc, g_pop.row, 0xFFFFFF);
        g_pop.row = row;
        frameRow(dc, row, 0x806060);
    }
    ReleaseDC(dlg, dc);
}

void popupClick(HWND dlg, POINT p)
{
    RECT c;
    GetClientRect(dlg, &c);
    // Clicks outside arrive here because of the capture, and they dismiss the popup without a
    // choice.
    if (!PtInRect(&c, p)) {
        EndDialog(dlg, 0);
        return;
    }
    int cell = clrGridHit(p);
    if (cell >= 0) {
        // An empty cell counts as a choice too and yields white.
        g_pop.colour = clrGridColor(g_pop.colours.data(), static_cast<int>(g_pop.colours.size()), cell);
        EndDialog(dlg, 1);
        return;
    }
    RECT row = rowRect(0);
    // Posted rather than sent, so the mouse message finishes before the colour chooser opens.
    if (PtInRect(&row, p)) PostMessageA(dlg, WM_COMMAND, kClrIdCustom, 0);
}

INT_PTR CALLBACK popupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // The wanted client size; AdjustWindowRectEx widens it by the borders, moving left and top
        // below zero, so the size is taken from differences.
        RECT r = {0, 0, kClrGridWidth, kClrGridHeight + 20 * kRows};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dlg, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(dlg, GWL_EXSTYLE)));
        MoveWindow(dlg, g_pop.at.x, g_pop.at.y, r.right - r.left, r.bottom - r.top, FALSE);
        SetCapture(dlg);
        return TRUE;
    }
    case WM_PAINT: popupPaint(dlg); return TRUE;
    case WM_MOUSEMOVE: popupTrack(dlg, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}); return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The casts keep the sign: with the capture held, points left of or above the popup have
        // negative coordinates, which would otherwise read as about 65000.
        popupClick(dlg, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
        return TRUE;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: EndDialog(dlg, 0); return TRUE;
    case WM_ACTIVATEAPP:
        // Another program took the focus.
        if (!wp) EndDialog(dlg, 0);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wp) == kClrIdCustom) {
            // The chooser needs the mouse, so the capture is given up before it opens.
            ReleaseCapture();
            COLORREF c = g_pop.colour;
            int rc = clrChooseColor(dlg, "Select a Color", &c);
            if (rc) g_pop.colour = c;
            // 2 marks a custom colour and 1 a grid cell; clrPopupColor treats both as success.
            EndDialog(dlg, rc ? 2 : 0);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
        }
        return TRUE;
    case WM_DESTROY:
        if (GetCapture() == dlg) ReleaseCapture();
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

int clrPopupColor(HWND owner, COLORREF* colour, POINT screen)
{
    if (!colour) return 0;
    g_pop = Popup();
    g_pop.colour = *colour;
    g_pop.at = screen;
    int16_t n = 0;
    GmHandle list = clrCopyColors(&n);
    if (list) {
        GmLock<COLORREF> p(list);
        // The colours are copied into the vector, so the list can be freed before the dialog runs.
        // The inner block ends the lock before that.
        g_pop.colours.assign(p.get(), p.get() + n);
    }
    gmFree(list);
    if (g_pop.colours.size() > 64) g_pop.colours.resize(64);
    // Frames the cell that matches the starting colour; with duplicates the first one, and with no
    // match none.
    g_pop.marked = clrFindColor(g_pop.colours.data(), static_cast<int>(g_pop.colours.size()), *colour);
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : GetModuleHandleA(nullptr);
    INT_PTR rc = DialogBoxParamA(inst, "Color_popup", owner, popupProc, 0);
    // Covers both a dismissed popup (0) and a dialog that could not be created (-1); the caller's
    // colour stays unchanged.
    if (rc <= 0) return 0;
    *colour = g_pop.colour;
    return 1;
}
