// The "fidSelFld_RcdName" dialog: the runtime's database recovery asks which
// text field names the records it salvages.
#include "formlogic/fdb.h"
#include "formlogic/fdbdlg.h"
#include "foundation/dlist.h"
#include <cstring>

namespace {
// The list is built and split with this same character, so both uses must change together.
const char kDelim = '\x1b';

// Carries the arguments to the dialog procedure and is set only while the dialog runs; list points
// into a locked block it does not own.
struct SelectState {
    const char* list;
    char* name;
} g_select;

void initSelectDlg(HWND dlg)
{
    HWND box = GetDlgItem(dlg, kFdbSelList);
    dlFillListBox(box, g_select.list, kDelim);
    SendMessageA(box, LB_SETCURSEL, 0, 0);
    SetFocus(box);
}

void acceptSelectDlg(HWND dlg)
{
    HWND box = GetDlgItem(dlg, kFdbSelList);
    const LRESULT at = SendMessageA(box, LB_GETCURSEL, 0, 0);
    // Without a selection the dialog simply stays open.
    const LRESULT n = at == LB_ERR ? LB_ERR : SendMessageA(box, LB_GETTEXTLEN, at, 0);
    if (n == LB_ERR || n <= 0) return;
    char text[256];
    // The reported length excludes the NUL, so 255 characters are the most that fit.
    if (n >= static_cast<LRESULT>(sizeof text)) return;
    SendMessageA(box, LB_GETTEXT, at, reinterpret_cast<LPARAM>(text));
    const size_t keep = strnlen(text, kFdbNameMax);
    memcpy(g_select.name, text, keep);
    g_select.name[keep] = '\0';
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK selectProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        initSelectDlg(dlg);
        // FALSE keeps the focus set by initSelectDlg; TRUE would let the dialog manager move it.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || (LOWORD(wp) == kFdbSelList && HIWORD(wp) == LBN_DBLCLK)) acceptSelectDlg(dlg);
        else if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
}  // namespace

// The name buffer needs kFdbNameMax + 1 bytes and ends up empty unless the user accepted.
bool fdbSelectRecordNameField(HWND owner, GmHandle formId, char* name)
{
    if (!name) return false;
    name[0] = '\0';
    int16_t count = 0;
    GmHandle list = fdbListFields(formId, kDelim, kFdbText, &count);
    if (!list || count == 0) {
        gmFree(list);
        return false;
    }
    INT_PTR r;
    {
        // Stays locked for the whole modal run because the list box is filled from it.
        GmLock<char> text(list);
        g_select = {text.get(), name};
        r = DialogBoxParamA(GetModuleHandleA(nullptr), "fidSelFld_RcdName", owner, selectProc, 0);
        g_select = {nullptr, nullptr};
    }
    gmFree(list);
    if (r != 1) name[0] = '\0';
    return r == 1;
}
