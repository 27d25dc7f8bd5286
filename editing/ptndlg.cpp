// The "Pattern" dialog and its library list.
#include "editing/ptndlg.h"
#include <cstring>
#include "editing/ptnedit.h"
#include "editing/ptnlib.h"
#include "foundation/dlg.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "graphics/grfill.h"
#include "model/obfill.h"

namespace {
// The one dialog open at a time.
struct PtnDlgState {
    // Runs one modal dialog in which a fill pattern is drawn, previewed and exchanged with a
    // library list. ptnSelectDialog copies the caller's record into g_dlg.current and copies it
    // back only on OK. Strokes in the editor reach current through onEdited, while showCurrent
    // carries current to the editor and the preview. List rows double as library indexes, so
    // adding or deleting must change both. The library is loaded in ptnDlgInitDialog and released
    // in ptnDlgClose.
    FillPattern current;
    HWND editor = nullptr;
    // True only from the end of a successful setup until closing starts; button updates in the
    // dialog procedure depend on it.
    bool ready = false;
};
PtnDlgState g_dlg;

char* libPath(char* out)
{
    // Without a configured path the bare file name is used. The buffer must hold MAX_PATH
    // characters, as both callers provide.
    if (ptnGetLibPath(out) == 0) strcpy(out, "qzptn.evl");
    return out;
}

void fillWithPattern(HDC dc, RECT r, const void* pattern)
{
    HBRUSH b = ptnCreateBrush(dc, pattern, RGB(0, 0, 0), RGB(255, 255, 255));
    if (!b) return;
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void ptnDlgDrawPreview(const DRAWITEMSTRUCT* di)
{
    fillWithPattern(di->hDC, di->rcItem, &g_dlg.current);
    FrameRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void frameItem(HDC dc, RECT r, bool marked)
{
    InflateRect(&r, -1, -1);
    // Unmarked items are framed in the window colour, which wipes out an earlier red frame. That
    // brush belongs to the system, so only the red one is deleted.
    HBRUSH b = marked ? CreateSolidBrush(RGB(255, 0, 0)) : GetSysColorBrush(COLOR_WINDOW);
    FrameRect(dc, &r, b);
    if (marked) DeleteObject(b);
}

void ptnDlgDrawItem(const DRAWITEMSTRUCT* di)
{
    // An empty list box reports item -1, which arrives as a large unsigned number.
    if (static_cast<int>(di->itemID) < 0) return;
    if (di->itemAction & ODA_DRAWENTIRE) {
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_WINDOW));
        GmHandle p = ptnLibGet(static_cast<int>(di->itemID));
        GmLock<unsigned char> bytes(p);
        if (bytes && ptnIsSound(bytes.get(), static_cast<int32_t>(gmSize(p)))) {
            RECT r = di->rcItem;
            // Two pixels in, one more than the frame, so redrawing the frame never touches the
            // pattern: a 24-pixel row leaves 20 for it.
            InflateRect(&r, -2, -2);
            fillWithPattern(di->hDC, r, bytes.get());
        }
    }
    // On a focus change the frame follows the focus alone, so an item that loses it is unframed
    // even while still selected.
    if (di->itemAction & ODA_FOCUS)
        frameItem(di->hDC, di->rcItem, (di->itemState & ODS_FOCUS) != 0);
    else
        frameItem(di->hDC, di->rcItem, (di->itemState & ODS_SELECTED) != 0);
}

HWND list(HWND dlg) { return GetDlgItem(dlg, kPtnIdList); }

void setEnabled(HWND dlg, int id, bool on)
{
    HWND w = GetDlgItem(dlg, id);
    // Acts only on a real change, because updateButtons runs for nearly every message and needless
    // calls would keep disturbing the buttons.
    if (w && (IsWindowEnabled(w) != FALSE) != on) EnableWindow(w, on);
}

// Select, Replace and Delete need a chosen library pattern.
void updateButtons(HWND dlg)
{
    const bool chosen = lbGetSelIndex(list(dlg)) >= 0;
    setEnabled(dlg, kPtnIdSelect, chosen);
    setEnabled(dlg, kPtnIdReplace, chosen);
    setEnabled(dlg, kPtnIdDelete, chosen);
}

void ptnDlgRepaintPreview(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kPtnIdPreview), nullptr, FALSE); }

void showCurrent(HWND dlg)
{
    // Setting the bits sends no notification, so onEdited does not run and Add keeps its present
    // state.
    ptnEditSetBits(g_dlg.editor, g_dlg.current.rows, sizeof g_dlg.current.rows);
    ptnDlgRepaintPreview(dlg);
}

GmHandle copyOfCurrent() { return gmFromBytes(&g_dlg.current, sizeof g_dlg.current); }

void onSelect(HWND dlg)
{
    GmHandle p = ptnLibGet(lbGetSelIndex(list(dlg)));
    GmLock<unsigned char> bytes(p);
    if (!bytes || !ptnIsSound(bytes.get(), static_cast<int32_t>(gmSize(p)))) return;
    memcpy(&g_dlg.current, bytes.get(), sizeof g_dlg.current);
    showCurrent(dlg);
}

void onReplace(HWND dlg)
{
    const int index = lbGetSelIndex(list(dlg));
    GmHandle copy = copyOfCurrent();
    // On success the library keeps the copy; on failure it is still owned here and is freed.
    if (!copy || !ptnLibReplace(index, copy)) {
        gmFree(copy);
        return;
    }
    InvalidateRect(list(dlg), nullptr, TRUE);
}

void onDelete(HWND dlg)
{
    // Read once, before the row goes, so that the row and the library entry removed are the same
    // one.
    const int index = lbGetSelIndex(list(dlg));
    if (index < 0) return;
    SendMessageA(list(dlg), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    ptnLibDelete(index);
}

void onAdd(HWND dlg)
{
    GmHandle copy = copyOfCurrent();
    const int index = copy ? ptnLibAdd(copy) : -1;
    if (index < 0) {
        gmFree(copy);
        return;
    }
    // The row carries no text, since items are drawn from the library by row number. The pattern
    // is therefore added to the library first.
    SendMessageA(list(dlg), LB_ADDSTRING, 0, 0);
    SendMessageA(list(dlg), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void onClear(HWND dlg)
{
    obPatternInit(&g_dlg.current);
    showCurrent(dlg);
}

void onEdited(HWND dlg)
{
    ptnEditGetBits(g_dlg.editor, g_dlg.current.rows, sizeof g_dlg.current.rows);
    setEnabled(dlg, kPtnIdAdd, true);
    ptnDlgRepaintPreview(dlg);
}

BOOL ptnDlgInitDialog(HWND dlg)
{
    HWND area = GetDlgItem(dlg, kPtnIdArea);
    RECT r = {0, 0, 64, 64};
    if (area) {
        GetClientRect(area, &r);
        // Treats the rectangle as two points and converts it from the placeholder's client area to
        // the dialog's, where the editor is created.
        MapWindowPoints(area, dlg, reinterpret_cast<POINT*>(&r), 2);
    }
    // Leaves one pixel of each eighth for the grid line: a width of 64 gives cells of 7, and with
    // the gap of 1 a step of 8.
    const int cell = (r.right - r.left) / 8 - 1;
    g_dlg.editor = ptnEditCreate(dlg, dlg, kPtnIdEdited, r.left, r.top, cell, 1, 8, 8);
    if (!g_dlg.editor) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    ptnEditSetBits(g_dlg.editor, g_dlg.current.rows, sizeof g_dlg.current.rows);
    char path[MAX_PATH];
    ptnLibLoad(list(dlg), libPath(path));
    // Add stays off until onEdited reports a drawn cell.
    setEnabled(dlg, kPtnIdAdd, false);
    g_dlg.ready = true;
    updateButtons(dlg);
    return TRUE;
}

void ptnDlgClose(HWND dlg, bool ok)
{
    char path[MAX_PATH];
    // Cleared first, so that messages arriving while the library is released no longer update the
    // buttons.
    g_dlg.ready = false;
    ptnLibFree(libPath(path), ok);
    EndDialog(dlg, ok ? 1 : 0);
}

INT_PTR CALLBACK ptnDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Leaves out the two destruction messages, when the controls are going away.
    if (g_dlg.ready && msg != WM_DESTROY && msg != WM_NCDESTROY) updateButtons(dlg);
    switch (msg) {
    case WM_INITDIALOG: return ptnDlgInitDialog(dlg);
    case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        if (mi->CtlID == kPtnIdList) mi->itemHeight = 24;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (wp == kPtnIdPreview) ptnDlgDrawPreview(di);
        if (wp == kPtnIdList) ptnDlgDrawItem(di);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kPtnIdEdited: onEdited(dlg); break;
        case kPtnIdSelect: onSelect(dlg); break;
        case kPtnIdReplace: onReplace(dlg); break;
        case kPtnIdDelete: onDelete(dlg); break;
        case kPtnIdAdd: onAdd(dlg); break;
        case kPtnIdClear: onClear(dlg); break;
        case kPtnIdHelp: hlpShowKeyword(dlg, "Pattern"); break;
        case kPtnIdOk:
        // IDOK and IDCANCEL also arrive from the Enter and Escape keys, so they share the buttons'
        // cases.
        case IDOK: ptnDlgClose(dlg, true); break;
        case kPtnIdCancel:
        case IDCANCEL: ptnDlgClose(dlg, false); break;
        default: return FALSE;
        }
        // Checked again because the command just handled may have closed the dialog.
        if (g_dlg.ready) updateButtons(dlg);
        return TRUE;
    case WM_DESTROY: g_dlg.editor = nullptr; return FALSE;
    default: return FALSE;
    }
}
}  // namespace

int ptnSelectDialog(HWND view, void* pattern)
{
    if (!pattern) return 0;
    g_dlg = PtnDlgState{};
    memcpy(&g_dlg.current, pattern, sizeof g_dlg.current);
    // A damaged record opens as the empty pattern.
    if (!ptnIsSound(&g_dlg.current, sizeof g_dlg.current)) obPatternInit(&g_dlg.current);
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "ptnsel", view, ptnDlgProc, 0);
    g_dlg.ready = false;
    // Covers a dialog that ended without ptnDlgClose; what is left of the library is released
    // unsaved.
    if (ptnLibCount()) ptnLibFree(nullptr, false);
    // Cancel, a failed setup and a dialog that could not be opened all leave the caller's record
    // untouched.
    if (r != 1) return 0;
    memcpy(pattern, &g_dlg.current, sizeof g_dlg.current);
    return 1;
}

HWND ptnDialogEditor() { return g_dlg.editor; }
