// The Palette Manager: edits a working copy of the colour window's palette
// in the 8 x 8 grid, reads and writes palette files, and hands the list back
// on OK.
#include "workspace/clrdlgs.h"
#include "workspace/clrwnd.h"
#include "workspace/palfile.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include <cstdio>
#include <cstring>

namespace {
// Runs a modal dialog over one global working state, which clrPaletteManager resets before and
// after the run. Initialisation takes a copy of the window's colours, the commands edit that copy,
// and only OK passes it to clrSetColors. The current colour is separate from the list: grid
// clicks, the scroll bars and the chooser set it, while Add, Insert and Replace store it. The
// modified flag decides whether New, Open and Cancel ask about saving first.
struct Manager {
    GmHandle list = nullptr;
    int16_t n = 0;
    int column = -1, row = -1;
    COLORREF colour = 0;
    bool modified = false;
    HWND owner = nullptr;
    char* path = nullptr;   // 261 bytes
    POINT origin = {0, 0};
};
Manager g_m;

int selIndex() { return g_m.column < 0 || g_m.row < 0 ? -1 : 8 * g_m.row + g_m.column; }
// A selected cell may lie past the end of the list, as empty cells can be clicked, so having a
// selection is not enough for an edit.
bool selValid() { return selIndex() >= 0 && selIndex() < g_m.n; }

void enableButtons(HWND dlg)
{
    for (int id : {kClrIdDelete, kClrIdReplace, kClrIdInsert}) EnableWindow(GetDlgItem(dlg, id), selValid());
}

void repaintGrid(HWND dlg)
{
    RECT r = {g_m.origin.x, g_m.origin.y, g_m.origin.x + kClrGridWidth, g_m.origin.y + kClrGridHeight};
    InvalidateRect(dlg, &r, FALSE);
}

// The one place that sets the selection from an index: 10 becomes column 2, row 1, and a negative
// index clears it. The grid and the buttons depend on it and are refreshed here.
void select(HWND dlg, int index)
{
    g_m.column = index < 0 ? -1 : index % 8;
    g_m.row = index < 0 ? -1 : index / 8;
    repaintGrid(dlg);
    enableButtons(dlg);
}

void setCaption(HWND dlg)
{
    char text[kPalPathMax + 40];
    if (g_m.path && g_m.path[0]) snprintf(text, sizeof text, "Palette Manager: %s", g_m.path);
    else snprintf(text, sizeof text, "Palette Manager");
    SetWindowTextA(dlg, text);
}

// Takes ownership of the new list and frees the old one, so the caller must not free what it
// passes. A null list forces the count to 0.
void replaceList(GmHandle list, int16_t n)
{
    gmFree(g_m.list);
    g_m.list = list;
    g_m.n = list ? n : 0;
}

bool saveTo(HWND dlg, bool ask)
{
    char path[kFlPathMax];
    // Works on a copy of the path, so a cancelled dialog or a failed write leaves the remembered
    // name and the modified flag alone.
    strcpy(path, g_m.path);
    if (ask || !path[0]) {
        if (!flSaveDialog(dlg, "Save Palette", path, "pal", kPalFilter) || !path[0]) return false;
    }
    flAddDefaultExt(path, "pal");
    if (!palWriteFile(path, g_m.list, g_m.n, 1)) return false;
    strncpy(g_m.path, path, kPalPathMax);
    // strncpy adds no terminator when the source fills the whole count.
    g_m.path[kPalPathMax] = 0;
    g_m.modified = false;
    setCaption(dlg);
    return true;
}

// The save question: false when the action is to stop.
bool askSave(HWND dlg)
{
    if (!g_m.modified) return true;
    int answer = msgMessage(dlg, "Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    // A failed or cancelled save also stops the action, so the changes are not lost.
    if (answer == IDYES) return saveTo(dlg, false);
    return true;
}

void onGridClick(HWND dlg, POINT p)
{
    // The hit test counts from the grid's own corner, not from the dialog's.
    POINT in = {p.x - g_m.origin.x, p.y - g_m.origin.y};
    int index = clrGridHit(in);
    if (index < 0) return;
    select(dlg, index);
    // For an empty cell clrListGet returns white, so the current colour turns white while the edit
    // buttons are disabled.
    g_m.colour = clrListGet(g_m.list, g_m.n, index);
    clrRgbSet(dlg, g_m.colour);
}

void onPalManCommand(HWND dlg, int id)
{
    int sel = selIndex();
    switch (id) {
    case kClrIdAdd:
        if (clrListAppend(&g_m.list, &g_m.n, g_m.colour) < 0) return;
        g_m.modified = true;
        select(dlg, g_m.n - 1);
        break;
    case kClrIdInsert:
        if (!selValid()) return;
        // After the selected cell: before the next one, or at the end.
        if (sel + 1 < g_m.n) {
            // clrListInsert puts the colour before the given index and refuses one equal to the
            // count, so the last cell takes the append branch. With cell 2 of 5 selected, the new
            // colour becomes index 3.
            if (clrListInsert(&g_m.list, &g_m.n, sel + 1, g_m.colour) < 0) return;
        } else if (clrListAppend(&g_m.list, &g_m.n, g_m.colour) < 0) {
            return;
        }
        g_m.modified = true;
        select(dlg, sel + 1);
        break;
    case kClrIdReplace:
        // Needs no check beforehand: clrListReplace refuses -1 and indices past the end.
        if (clrListReplace(g_m.list, g_m.n, sel, g_m.colour) < 0) return;
        g_m.modified = true;
        repaintGrid(dlg);
        break;
    case kClrIdDelete:
        if (!selValid()) return;
        clrListDelete(&g_m.list, &g_m.n, sel);
        g_m.modified = true;
        // Keeps the same index, which now holds the following colour. After deleting the last
        // colour it points past the end, and select disables the buttons.
        select(dlg, sel);
        break;
    case kClrIdMore: {
        COLORREF c = g_m.colour;
        // Changes only the current colour; the list stays as it is until Add, Insert or Replace.
        if (clrChooseColor(dlg, "Select Color", &c)) {
            g_m.colour = c;
            clrRgbSet(dlg, c);
        }
        break;
    }
    case 700:
        if (!askSave(dlg)) return;
        replaceList(nullptr, 0);
        g_m.modified = false;
        select(dlg, -1);
        break;
    case 701: {
        if (!askSave(dlg)) return;
        GmHandle list = nullptr;
        int16_t n = 0;
        // Reads into locals, so a cancelled or failed open keeps the present list.
        if (!palOpenDialogRead(dlg, g_m.path, &list, &n)) return;
        replaceList(list, n);
        g_m.modified = false;
        g_m.colour = 0;
        clrRgbSet(dlg, 0);
        select(dlg, -1);
        setCaption(dlg);
        break;
    }
    case 702: saveTo(dlg, false); break;
    case 703: saveTo(dlg, true); break;
    case 705: {
        int16_t n = 0;
        GmHandle list = palGetDefault(&n);
        if (!list) return;
        replaceList(list, n);
        g_m.modified = true;
        repaintGrid(dlg);
        // The selection stays but the count may differ, so the buttons must be checked again.
        enableButtons(dlg);
        break;
    }
    case IDOK:
    case 999:
        clrSetColors(g_m.list, g_m.n);
        EndDialog(dlg, 1);
        break;
    case IDCANCEL:
    case 998:
        if (askSave(dlg)) EndDialog(dlg, 0);
        break;
    default: break;
    }
}

void onPalManInit(HWND dlg)
{
    // The dialog owns this copy; clrPaletteManager frees whatever list is held at the end.
    g_m.list = clrCopyColors(&g_m.n);
    g_m.column = g_m.row = -1;
    g_m.colour = 0;
    g_m.modified = false;
    if (HWND place = GetDlgItem(dlg, kClrIdGridPlace)) {
        RECT r;
        GetWindowRect(place, &r);
        // Screen to dialog coordinates; the rectangle is passed as its two corner points.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        // The placeholder control only marks where the grid is centred, and is then hidden.
        g_m.origin = {(r.left + r.right - kClrGridWidth) / 2, (r.top + r.bottom - kClrGridHeight) / 2};
        ShowWindow(place, SW_HIDE);
    }
    SetWindowTextA(dlg, "Palette Manager");
    clrRgbInit(dlg, 0);
    enableButtons(dlg);
}

void onPalManPaint(HWND dlg)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    if (!dc) return;
    RECT r = {g_m.origin.x, g_m.origin.y, g_m.origin.x + kClrGridWidth, g_m.origin.y + kClrGridHeight};
    // repaintGrid invalidates without erasing, so the old selection frame has to be painted over
    // here.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GmLock<COLORREF> p(g_m.list);
    // The grid has 64 cells; further colours stay in the list but are not drawn.
    clrPaintGrid(dc, g_m.origin, p.get(), g_m.n < 64 ? g_m.n : 64, selIndex(), 0x806060);
    EndPaint(dlg, &ps);
}

INT_PTR CALLBACK managerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onPalManInit(dlg); return TRUE;
    case WM_PAINT: onPalManPaint(dlg); return TRUE;
    case WM_LBUTTONDOWN:
        onGridClick(dlg, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
        return TRUE;
    case WM_HSCROLL:
        if (clrRgbOnScroll(dlg, reinterpret_cast<HWND>(lp), LOWORD(wp), static_cast<int16_t>(HIWORD(wp))))
            g_m.colour = clrRgbGet(dlg);
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kClrIdPreview) clrRgbDrawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), g_m.colour);
        return TRUE;
    case WM_COMMAND: onPalManCommand(dlg, LOWORD(wp)); return TRUE;
    // Goes through Cancel so that closing the window also asks about unsaved changes.
    case WM_CLOSE: onPalManCommand(dlg, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int clrPaletteManager(HWND owner)
{
    if (!clrGetWnd()) {
        msgError(owner, "Color window not started.  Contact the developer.");
        return 0;
    }
    GmHandle pathBlock = gmReAlloc(nullptr, kPalPathMax + 1);
    if (!pathBlock) {
        msgError(owner, "Memory allocation error.");
        return 0;
    }
    g_m = Manager();
    g_m.owner = owner;
    INT_PTR rc;
    {
        // g_m.path points into this locked block, so the guard must outlive the dialog and end
        // before the block is freed.
        GmLock<char> path(pathBlock);
        g_m.path = path.get();
        g_m.path[0] = 0;
        HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : GetModuleHandleA(nullptr);
        rc = DialogBoxParamA(inst, "COLOR_PALEDIT_2", owner, managerProc, 0);
    }
    gmFree(g_m.list);
    gmFree(pathBlock);
    // Drops the freed handles and sets the selection back to -1, which clrPalManSelection reports
    // while no manager is open.
    g_m = Manager();
    return rc > 0 ? static_cast<int>(rc) : 0;
}

void clrPalManSelection(int* column, int* row)
{
    if (column) *column = g_m.column;
    if (row) *row = g_m.row;
}
