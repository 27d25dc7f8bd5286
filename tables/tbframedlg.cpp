// The Table Frame dialog. The colour chooser lives above the tables floor
// and is reached through the view hooks; without it the colour buttons do
// nothing.
#include "tables/tbframedlg.h"
#include "foundation/dlg.h"
#include "formlogic/stydlg.h"
#include "tables/tbhooks.h"
#include "tables/tbshared.h"

namespace {
// Runs the modal Table Frame dialog on a working copy of the caller's values and copies it back
// when the dialog ends with OK. The dialog procedure finds that copy through a pointer kept in the
// window's user slot. Style and colour buttons change the copy at once, whereas the check boxes
// and the first-row field are read when OK is pressed. The first row is 0-based in the values and
// 1-based in the field, and is converted on the way in and out.
enum {
    kFrameStyle = 100, kFrameColour = 101, kFrameHdrRow = 110, kHdrRowStyle = 111, kHdrRowColour = 112,
    kFrameHdrCol = 120, kHdrColStyle = 121, kHdrColColour = 122, kFrameAltRow = 300, kFrameAltColour = 301,
    kFrameFirstRow = 303, kFrameFirstRowSpin = 304,
};

// Points at the working copy on tbFrameDlg's stack, which outlives the dialog because
// DialogBoxParamA returns after it has closed.
struct FrameDlg {
    TbFrameValues* v;
};

// Each check box enables the buttons that belong to it.
void applyFrameEnables(HWND dlg)
{
    const bool row = checked(dlg, kFrameHdrRow), col = checked(dlg, kFrameHdrCol), alt = checked(dlg, kFrameAltRow);
    dlgEnableItem(dlg, kHdrRowStyle, row);
    dlgEnableItem(dlg, kHdrRowColour, row);
    dlgEnableItem(dlg, kHdrColStyle, col);
    dlgEnableItem(dlg, kHdrColColour, col);
    dlgEnableItem(dlg, kFrameAltColour, alt);
    dlgEnableItem(dlg, kFrameFirstRow, alt);
    dlgEnableItem(dlg, kFrameFirstRowSpin, alt);
}

void onFrameInit(HWND dlg, const FrameDlg* s)
{
    CheckDlgButton(dlg, kFrameHdrRow, s->v->hdrRow ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kFrameHdrCol, s->v->hdrCol ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kFrameAltRow, s->v->altRow ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dlg, kFrameFirstRow, static_cast<UINT>(s->v->altFirstRow + 1), FALSE);
    // This reads the check boxes, so it has to follow the calls that set them.
    applyFrameEnables(dlg);
}

void pickFrameColour(HWND dlg, const char* title, COLORREF* colour)
{
    if (tbGetViewHooks().pickColor) tbGetViewHooks().pickColor(dlg, title, colour);
}

void lineStyle(HWND dlg, const char* caption, int16_t* style)
{
    // dlgLineStyle works on a 32-bit word, so the 16-bit style is widened for the call and
    // narrowed again when the dialog reports a change.
    int32_t word = *style;
    if (dlgLineStyle(dlg, caption, &word)) *style = static_cast<int16_t>(word);
}

// The first row is read only while the alternate colour is on: otherwise
// the field is disabled and cannot be mended, and the row keeps its value.
bool onFrameOk(HWND dlg, FrameDlg* s)
{
    const bool alt = checked(dlg, kFrameAltRow);
    if (alt) {
        char text[32] = "";
        GetDlgItemTextA(dlg, kFrameFirstRow, text, sizeof text);
        const int32_t row = tbReadRowNumber(text);
        // A 0 stands for empty, non-numeric or zero input. The dialog then stays open with the
        // field selected for retyping.
        if (row <= 0) {
            dlgFocusSelectAll(dlg, kFrameFirstRow);
            return false;
        }
        // The field's 3 is stored as 2.
        s->v->altFirstRow = static_cast<int16_t>(row - 1);
    }
    // The check boxes are stored after the row number has passed, so a refused OK changes nothing
    // in the working copy.
    s->v->hdrRow = checked(dlg, kFrameHdrRow);
    s->v->hdrCol = checked(dlg, kFrameHdrCol);
    s->v->altRow = alt;
    return true;
}

void onFrameCommand(HWND dlg, FrameDlg* s, int id)
{
    TbFrameValues* v = s->v;
    switch (id) {
    // The sub-dialogs get pointers straight into the working copy. Cancel still undoes their
    // changes, because that copy is then dropped.
    case kFrameStyle: styBorderDlg(dlg, "Frame Style", &v->frameStyle, &v->corner); break;
    case kFrameColour: pickFrameColour(dlg, "Frame Color", &v->frameColour); break;
    case kHdrRowStyle: lineStyle(dlg, "Header Row Border Style", &v->hdrRowStyle); break;
    case kHdrRowColour: pickFrameColour(dlg, "Header Row Border Color", &v->hdrRowColour); break;
    case kHdrColStyle: lineStyle(dlg, "Header Column Border Style", &v->hdrColStyle); break;
    case kHdrColColour: pickFrameColour(dlg, "Header Column Border Color", &v->hdrColColour); break;
    case kFrameAltColour: pickFrameColour(dlg, "Alternative Row Color", &v->altColour); break;
    case kFrameHdrRow:
    case kFrameHdrCol:
    case kFrameAltRow: applyFrameEnables(dlg); break;
    case IDOK:
        if (onFrameOk(dlg, s)) EndDialog(dlg, 1);
        break;
    case IDCANCEL: EndDialog(dlg, 0); break;
    }
}

INT_PTR CALLBACK frameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // The slot is null until WM_INITDIALOG has filled it, which is why WM_COMMAND tests s first.
    FrameDlg* s = reinterpret_cast<FrameDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // s was read before the slot was set, so the pointer is taken from lp here.
        onFrameInit(dlg, reinterpret_cast<FrameDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kFrameFirstRowSpin, kFrameFirstRow, 1, 1, 24);
        return TRUE;
    case WM_COMMAND:
        if (!s) break;
        onFrameCommand(dlg, s, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int32_t tbReadRowNumber(const char* text)
{
    if (!text) return 0;
    while (*text == ' ') ++text;
    int32_t n = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        n = n * 10 + (*text - '0');
        // Capping after each digit keeps n from overflowing on long input: the largest value
        // before the cap is 300009. 40000 therefore reads as 30000, which also fits the 16-bit
        // first row.
        if (n > 30000) n = 30000;
    }
    while (*text == ' ') ++text;
    // At least one digit is needed, and nothing but spaces may follow the digits: " 12 " gives 12,
    // while "12a" and "" give 0.
    return digits && !*text ? n : 0;
}

int tbFrameDlg(HWND owner, TbFrameValues* v)
{
    if (!v) return 0;
    // The buttons write at once, so they need a copy that can be thrown away on Cancel.
    TbFrameValues work = *v;
    FrameDlg s = {&work};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "tbf", owner, frameProc, reinterpret_cast<LPARAM>(&s));
    // DialogBoxParamA gives 0 or -1 when it fails, so a dialog that cannot be opened counts as
    // Cancel.
    if (r <= 0) return 0;
    *v = work;
    return 1;
}
