// The Create Table dialog. OK checks its fields one after the other; the
// first that fails keeps the dialog open with that field focused.
#include "tables/tbcreatedlg.h"
#include <cstdio>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "formlogic/fldquery.h"
#include "tables/tbblock.h"
#include "tables/tbcountcap.h"
#include "tables/tbframedlg.h"
#include "tables/tbhooks.h"
#include "tables/tbshared.h"

namespace {
// Runs the modal dialog that collects a new table's settings, and suggests how many columns and
// rows fit a rectangle. tbCreateDlg copies the caller's values into a work record, whose address
// reaches the window procedure as the creation parameter and is kept in DWLP_USER. Initialisation
// fills the controls from that record, and OK reads them back field by field. The copy returns to
// the caller only when the dialog ends with 1, so values stored before a later check failed are
// lost on Cancel.
enum {
    kName = 99, kHdrRow = 111, kColumns = 120, kColumnsSpin = 121, kHdrCol = 132, kRows = 140,
    kRowsSpin = 141, kCreateHelp = 150, kMedium = 200, kRowDividers = 201, kColDividers = 210, kAltRow = 300,
    kAltColour = 301, kFirstRow = 303, kFirstRowSpin = 304, kCreateOk = 999, kCreateCancel = 998,
};
enum { kIdsNotInteger = 945, kIdsNoColumns = 962, kIdsNoRows = 963 };
enum { kMaxCells = 1600, kCellExtra = 160 };

struct CreateDlg {
    HWND ws;
    TbCreateValues* v;
};

// Reads the check box and not the work record, so it serves both the first display and each later
// click on the box.
void applyEnables(HWND dlg)
{
    const bool alt = checked(dlg, kAltRow);
    dlgEnableItem(dlg, kAltColour, alt);
    dlgEnableItem(dlg, kFirstRow, alt);
    dlgEnableItem(dlg, kFirstRowSpin, alt);
}

void onCreateInit(HWND dlg, const CreateDlg* s)
{
    const TbCreateValues* v = s->v;
    dlgLimitText(dlg, kName, 31);
    SetDlgItemTextA(dlg, kName, v->name);
    setCheck(dlg, kHdrCol, v->hdrCol);
    setCheck(dlg, kHdrRow, v->hdrRow);
    setCheck(dlg, kAltRow, v->altRow);
    setCheck(dlg, kMedium, v->medium);
    setCheck(dlg, kColDividers, v->colDividers);
    setCheck(dlg, kRowDividers, v->rowDividers);
    SetDlgItemInt(dlg, kColumns, static_cast<UINT>(v->columns), FALSE);
    SetDlgItemInt(dlg, kRows, static_cast<UINT>(v->rows), FALSE);
    // The record counts rows from 0 and the dialog from 1: a stored 0 is shown as 1, and OK
    // subtracts the 1 again.
    SetDlgItemInt(dlg, kFirstRow, static_cast<UINT>(v->altFirstRow + 1), FALSE);
    // Has to come after the alternate row box is set above, because the enabling follows the state
    // of that box.
    applyEnables(dlg);
}

void onCreateScroll(HWND dlg, const CreateDlg* s, WPARAM wp, LPARAM lp)
{
    HWND from = reinterpret_cast<HWND>(lp);
    const int code = LOWORD(wp);
    // A maximum of 0 or less would put the spin's upper end below its lower end of 1, so it is
    // raised to 1.
    const int16_t maxCols = s->v->maxCols > 0 ? s->v->maxCols : 1;
    const int16_t maxRows = s->v->maxRows > 0 ? s->v->maxRows : 1;
    if (dlgSpinShort(dlg, code, from, kColumnsSpin, kColumns, 1, 1, maxCols)) return;
    if (dlgSpinShort(dlg, code, from, kRowsSpin, kRows, 1, 1, maxRows)) return;
    dlgSpinShort(dlg, code, from, kFirstRowSpin, kFirstRow, 1, 1, 24);
}

bool refuseId(HWND dlg, int textId, int field)
{
    msgErrorId(dlg, textId);
    dlgFocusSelectAll(dlg, field);
    return false;
}

// A count field: 0 refused with noneId, not a number with 945, above what a
// table holds with the count warning; otherwise 1 with the count.
bool readCreateCount(HWND dlg, int field, int noneId, bool column, int16_t* out)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, field, text, sizeof text);
    int digits = 0;
    long n = 0;
    // Takes only the leading digits; the test after the loop then demands that they reach the end
    // of the text. "12" passes, while "12a", "-3", " 5" and an empty field are refused as not an
    // integer.
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p, ++digits) {
        n = n * 10 + (*p - '0');
        // Holding the value at 30000 keeps a long row of digits from overflowing: the next step
        // gives at most 300009. The held value is still above kTbMaxCount, so it is refused as too
        // large.
        if (n > 30000) n = 30000;
    }
    if (!digits || text[digits]) return refuseId(dlg, kIdsNotInteger, field);
    if (n == 0) return refuseId(dlg, noneId, field);
    if (n > kTbMaxCount) {
        tbRefuseCount(dlg, static_cast<int16_t>(field), column, -1);
        return false;
    }
    *out = static_cast<int16_t>(n);
    return true;
}

// Yes keeps the dialog open at the field; No accepts the count.
bool acceptAboveMax(HWND dlg, bool column, int16_t maximum)
{
    char text[256];
    if (column)
        snprintf(text, sizeof text,
                 "Too many columns for the current frame.  Text will not fit in cell. Suggested maximum is %d.  "
                 "Revise your selection?",
                 maximum);
    else
        snprintf(text, sizeof text,
                 "Too many rows for the current frame.  Text will not fit in cell.  Suggested maximum is %d.  "
                 "Revise your selection?",
                 maximum);
    if (msgBox(dlg, text, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return true;
    dlgFocusSelectAll(dlg, column ? kColumns : kRows);
    return false;
}

bool onCreateOk(HWND dlg, CreateDlg* s)
{
    TbCreateValues* v = s->v;
    // The name waits in this local buffer until every check has passed. An empty one is allowed
    // and skips the name check.
    char name[32] = "";
    GetDlgItemTextA(dlg, kName, name, sizeof name);
    if (name[0] && !fldCheckName(s->ws, dlg, name)) {
        dlgFocusSelectAll(dlg, kName);
        return false;
    }
    v->hdrCol = checked(dlg, kHdrCol);
    v->hdrRow = checked(dlg, kHdrRow);
    // Both counts must be read before the comparisons below, which need valid values from 1 to
    // kTbMaxCount.
    if (!readCreateCount(dlg, kColumns, kIdsNoColumns, true, &v->columns)) return false;
    if (!readCreateCount(dlg, kRows, kIdsNoRows, false, &v->rows)) return false;
    // A No to the columns' question accepts them; the rows are asked about
    // all the same.
    if (v->columns > v->maxCols && !acceptAboveMax(dlg, true, v->maxCols)) return false;
    if (v->rows > v->maxRows && !acceptAboveMax(dlg, false, v->maxRows)) return false;
    // Two counts that are each allowed can still be too many together: 128 columns by 12 rows make
    // 1536 cells and pass, by 13 rows they make 1664 and are refused. Unlike the suggested
    // maximum, this limit cannot be overridden.
    if (static_cast<long>(v->columns) * v->rows > kMaxCells) {
        char text[160];
        snprintf(text, sizeof text,
                 "The maximun number of cells allowed in any table is %d.  You must revise the number of columns "
                 "or the number of rows",
                 kMaxCells);
        msgWarning(dlg, text);
        dlgFocusSelectAll(dlg, kColumns);
        return false;
    }
    v->medium = checked(dlg, kMedium);
    v->colDividers = checked(dlg, kColDividers);
    v->rowDividers = checked(dlg, kRowDividers);
    v->altRow = checked(dlg, kAltRow);
    // The first row is disabled, and cannot be mended, while the alternate
    // colour is off: then it keeps its value.
    if (v->altRow) {
        char text[32] = "";
        GetDlgItemTextA(dlg, kFirstRow, text, sizeof text);
        const int32_t row = tbReadRowNumber(text);
        if (row <= 0) {
            dlgFocusSelectAll(dlg, kFirstRow);
            return false;
        }
        // Back to counting from 0; the test above guarantees at least 1, so the result is never
        // negative here.
        v->altFirstRow = static_cast<int16_t>(row - 1);
    }
    // Copies the whole buffer, terminator included; both arrays hold 32 characters.
    memcpy(v->name, name, sizeof v->name);
    return true;
}

void onCreateCommand(HWND dlg, CreateDlg* s, int id)
{
    switch (id) {
    case kAltRow: applyEnables(dlg); break;
    case kAltColour:
        // The picker gets the address of the colour in the work record, so Cancel drops the chosen
        // colour too. Without the hook the button does nothing.
        if (tbGetViewHooks().pickColor) tbGetViewHooks().pickColor(dlg, "Alternative Row Color", &s->v->altColour);
        break;
    case kCreateHelp: hlpShowKeyword(dlg, "Create a Table"); break;
    // Windows can send IDOK for the Enter key and IDCANCEL for Escape, whatever numbers the
    // dialog's own buttons have, so both pairs are handled.
    case kCreateOk:
    case IDOK:
        if (onCreateOk(dlg, s)) EndDialog(dlg, 1);
        break;
    case kCreateCancel:
    case IDCANCEL: EndDialog(dlg, 0); break;
    }
}

INT_PTR CALLBACK createProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that
    // one, hence the tests of s below.
    CreateDlg* s = reinterpret_cast<CreateDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onCreateInit(dlg, reinterpret_cast<CreateDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (s) onCreateScroll(dlg, s, wp, lp);
        return TRUE;
    case WM_COMMAND:
        if (!s) break;
        onCreateCommand(dlg, s, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// Divides the length by the unit plus kCellExtra and keeps the result within 1 to kTbMaxCount.
// With a unit of 80 a cell takes 240, so a length of 2000 gives 8, and a length of 100 gives 0,
// raised to 1. A unit that would make the divisor 0 or negative is ignored, which avoids a
// division by zero.
int16_t fitCount(int32_t length, int32_t unit)
{
    const int32_t per = unit + kCellExtra > 0 ? unit + kCellExtra : kCellExtra;
    const int32_t n = length > 0 ? length / per : 0;
    return static_cast<int16_t>(n < 1 ? 1 : n > kTbMaxCount ? kTbMaxCount : n);
}
}  // namespace

void tbSuggestMax(const PageRect* rect, int32_t avgCharWidth, int32_t lineHeight, int16_t* cols, int16_t* rows)
{
    // Without a rectangle both lengths are 0, and fitCount turns them into a suggestion of 1.
    const int32_t w = rect ? rect->right - rect->left : 0;
    const int32_t h = rect ? rect->bottom - rect->top : 0;
    if (cols) *cols = fitCount(w, avgCharWidth);
    if (rows) *rows = fitCount(h, lineHeight);
}

int tbCreateDlg(HWND ws, HWND owner, TbCreateValues* v)
{
    if (!v) return 0;
    TbCreateValues work = *v;
    // Ends the name by force, since it is handed to Windows as a string and the caller's array
    // might be filled to its last character.
    work.name[sizeof work.name - 1] = 0;
    CreateDlg s = {ws, &work};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "TBFRAME", owner, createProc, reinterpret_cast<LPARAM>(&s));
    // DialogBoxParamA answers 0 or -1 when the dialog could not be shown; both are treated like
    // Cancel and leave the caller's values alone.
    if (r <= 0) return 0;
    *v = work;
    return 1;
}
