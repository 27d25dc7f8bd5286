// The "Graph Type" dialog and its kind list.
#include "graphics/grfsel.h"
#include "foundation/msg.h"

namespace {
const char kNoKindChosen[] = "You did not select a graph type.";

struct KindRow {
    int16_t kind;
    const char* name;
};
// Row order is the index order of grfKindListName and the order in which rows are added to the
// list box. The same table is the whitelist in grfGetSelKind, so a kind added here is offered and
// accepted without further changes in this file.
const KindRow kKinds[] = {{134, "X-Y Plot"}, {136, "Time-Series"}, {137, "Pie Chart"}, {135, "Bar Chart"}};
const int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

// The caller's kind lives in the dialog's user word from WM_INITDIALOG on.
int16_t* chosenKindOf(HWND dlg) { return reinterpret_cast<int16_t*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

void kindOnInit(HWND dlg, int16_t* kind)
{
    // The pointer refers to a local of grfSelectKind, which stays alive because DialogBoxParamA
    // returns only after the dialog has closed.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(kind));
    grfFillKindList(GetDlgItem(dlg, kGrfSelIdList), kind ? *kind : 0);
}

// OK and a double-click: without a choice the dialog stays open.
void kindOnChoose(HWND dlg)
{
    const int16_t chosen = grfGetSelKind(dlg, kGrfSelIdList);
    if (!chosen) {
        msgMessage(dlg, kNoKindChosen, MB_OK | MB_ICONINFORMATION);
        SetFocus(GetDlgItem(dlg, kGrfSelIdList));
        return;
    }
    // Only this path writes the kind, and it does so before EndDialog. Cancel ends with 0 and
    // writes nothing.
    if (int16_t* kind = chosenKindOf(dlg)) *kind = chosen;
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK selKindProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: kindOnInit(dlg, reinterpret_cast<int16_t*>(lp)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kGrfSelIdList:
            if (HIWORD(wp) == LBN_DBLCLK) kindOnChoose(dlg);
            return TRUE;
        case IDOK: kindOnChoose(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

const char* grfKindListName(int index, int16_t* kind)
{
    // With four rows the valid indexes are 0 to 3; -1 and 4 give null and leave *kind alone. The
    // returned name is a static string that the caller must not free.
    if (index < 0 || index >= kKindCount) return nullptr;
    if (kind) *kind = kKinds[index].kind;
    return kKinds[index].name;
}

int grfSelectKind(HWND window, int16_t* kind)
{
    // The dialog works on this local, so the caller's value changes only after OK. A nonzero kind
    // outside the table is passed on as it is and simply preselects no row.
    int16_t chosen = kind && *kind ? *kind : 134;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "grfseltype", window, selKindProc,
                                      reinterpret_cast<LPARAM>(&chosen));
    // DialogBoxParamA gives -1 when the dialog cannot be created, so a failure is answered like
    // Cancel.
    if (r != IDOK) return 0;
    if (kind) *kind = chosen;
    return IDOK;
}

void grfFillKindList(HWND list, int16_t kind)
{
    if (!list) return;
    // Emptying the list first lets the function be called again on the same list without doubling
    // the rows.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const KindRow& row : kKinds) {
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name));
        // LB_ERR and LB_ERRSPACE are both negative. A row that could not be added is skipped,
        // since its index would be useless for the two messages below.
        if (at < 0) continue;
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), row.kind);
        if (row.kind == kind) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

int16_t grfGetSelKind(HWND dlg, int16_t listId)
{
    HWND list = dlg ? GetDlgItem(dlg, listId) : nullptr;
    if (!list) return 0;
    const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR) return 0;
    const LRESULT kind = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    // Only the kinds the list was filled with count; anything else is no choice.
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.kind;
    return 0;
}
