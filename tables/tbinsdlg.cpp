// Insert and two-choice dialogs of table editing.
#include "tables/tbinsdlg.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "tables/tbcountcap.h"

namespace {
// Runs the insert dialogs and the two-choice dialog of table editing. Both insert dialogs share
// one procedure and differ by template and by the report flag, which fixes the choice to columns.
// They edit a copy of the caller's values, and onInsertOk fills it only once the count has passed
// every test, so Cancel or a refused count changes nothing for the caller. The two-choice dialog
// keeps no state: the id of the checked radio is its result.
enum {
    kBefore = 100, kAfter = 101, kCount = 102, kCountSpin = 103, kColumn = 110, kRow = 111, kInsertOk = 999,
    kInsertCancel = 998,
};
// 111 is also kRow, but the two dialogs have separate procedures, so the ids do not meet.
enum { kFirstChoice = 111, kSecondChoice = 112 };
enum { kIdsNotPositive = 946 };

struct InsertDlg {
    // Points at runInsert's working copy, not at the caller's values.
    TbInsertValues* v;
    bool report;
};

void onInsertInit(HWND dlg, const InsertDlg* s)
{
    // The report variant is always about columns, so its column and row radios are not set or
    // read.
    if (!s->report) CheckRadioButton(dlg, kColumn, kRow, s->v->column ? kColumn : kRow);
    CheckRadioButton(dlg, kBefore, kAfter, s->v->after ? kAfter : kBefore);
    SetDlgItemInt(dlg, kCount, s->v->count > 0 ? s->v->count : 1, FALSE);
}

// The count field as an unsigned number; 0 for an empty or other text.
long readInsertCount(HWND dlg)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, kCount, text, sizeof text);
    long n = 0;
    int i = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Capping inside the loop prevents overflow while the remaining characters are still
        // checked: "99999" gives 30000.
        if (n > 30000) n = 30000;
    }
    // Stopping before the end means other text, so "12a", "-3" and " 5" all give 0 and are refused
    // like an empty field.
    return text[i] ? 0 : n;
}

bool refuseInsert(HWND dlg, int id)
{
    msgErrorId(dlg, id);
    dlgFocusSelectAll(dlg, kCount);
    return false;
}

bool onInsertOk(HWND dlg, InsertDlg* s)
{
    const long n = readInsertCount(dlg);
    if (n <= 0) return refuseInsert(dlg, kIdsNotPositive);
    const bool column = s->report || IsDlgButtonChecked(dlg, kColumn) == BST_CHECKED;
    const int16_t room = column ? s->v->roomCols : s->v->roomRows;
    // Passing this test also makes the cast to int16_t below lossless, since room is an int16_t
    // itself.
    if (n > room) {
        tbRefuseCount(dlg, kCount, column, room > 0 ? room : 0);
        return false;
    }
    s->v->column = column;
    s->v->after = IsDlgButtonChecked(dlg, kAfter) == BST_CHECKED;
    s->v->count = static_cast<int16_t>(n);
    return true;
}

INT_PTR CALLBACK insertProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    InsertDlg* s = reinterpret_cast<InsertDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onInsertInit(dlg, reinterpret_cast<InsertDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        // The count is read and tested again on OK, however it got into the field.
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kCountSpin, kCount, 1, 1, 16);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kInsertOk:
        case IDOK:
            if (onInsertOk(dlg, s)) EndDialog(dlg, 1);
            return TRUE;
        case kInsertCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    return FALSE;
}

int runInsert(HWND owner, const char* name, TbInsertValues* v, bool report)
{
    if (!v) return 0;
    TbInsertValues work = *v;
    // Set before the dialog opens, so the result says columns whatever the caller passed.
    if (report) work.column = true;
    InsertDlg s = {&work, report};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, insertProc, reinterpret_cast<LPARAM>(&s));
    // Covers Cancel (0) and a dialog that could not be created (-1); *v is then left as it was.
    if (r <= 0) return 0;
    *v = work;
    return 1;
}

INT_PTR CALLBACK choiceProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Without a caption the template's own title stays.
        if (lp) SetWindowTextA(dlg, reinterpret_cast<const char*>(lp));
        CheckRadioButton(dlg, kFirstChoice, kSecondChoice, kFirstChoice);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kInsertOk:
        case IDOK:
            EndDialog(dlg, IsDlgButtonChecked(dlg, kSecondChoice) == BST_CHECKED ? kSecondChoice : kFirstChoice);
            return TRUE;
        case kInsertCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

int tbInsertDlg(HWND owner, TbInsertValues* v) { return runInsert(owner, "insertoptn", v, false); }
int tbRptInsertDlg(HWND owner, TbInsertValues* v) { return runInsert(owner, "rptbinsertoptn", v, true); }

int tbChoiceDlg(HWND owner, const char* templateName, const char* caption)
{
    if (!templateName) return 0;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), templateName, owner, choiceProc,
                                      reinterpret_cast<LPARAM>(caption));
    // Turns the radio's id into the answer: 111 gives 1 and 112 gives 2, while 0 (Cancel) and -1
    // (no dialog) give 0.
    return r >= kFirstChoice ? static_cast<int>(r - 110) : 0;
}
