// The "selpagebyname" dialog: a page chosen from the page titles.
#include <string>
#include "model/pgsel.h"
#include "workspace/pgcmd.h"
#include "workspace/wspage.h"

namespace {
// Shows a modal list of page titles and gives back the index of the chosen page. dlgSelectPage
// keeps a SelPage on its stack and passes it to the dialog, which stores the pointer in DWLP_USER.
// On OK or a double click takeSelection writes the index there, and the caller's value changes
// only when the dialog ends with 1.
enum { kIdPageList = 102 };

struct SelPage {
    const char* caption;
    const char* list;
    int index;
};

bool takeSelection(HWND dlg, SelPage* s)
{
    HWND list = GetDlgItem(dlg, kIdPageList);
    const LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return false;
    const LRESULT len = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (len < 0 || len > 4096) return false;
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra byte.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(&text[0]));
    // The page is found by its title, not by its row, so the result does not depend on the order
    // of the list box.
    const int index = wsPageIndexOfTitle(text.c_str());
    if (index < 0) return false;
    s->index = index;
    return true;
}

INT_PTR CALLBACK selPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    SelPage* s = reinterpret_cast<SelPage*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<SelPage*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        if (s->caption && s->caption[0]) SetWindowTextA(dlg, s->caption);
        HWND list = GetDlgItem(dlg, kIdPageList);
        const char* p = s->list;
        while (p && *p) {
            const char* e = p;
            while (*e && *e != kPgListDelim) ++e;
            std::string item(p, e);
            if (!item.empty()) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            // Steps over a delimiter but stays on the terminating zero, which ends the loop. Empty
            // items add no row.
            p = *e ? e + 1 : e;
        }
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(s->index), 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (!s) return FALSE;
        if (LOWORD(wp) == IDOK || (LOWORD(wp) == kIdPageList && HIWORD(wp) == LBN_DBLCLK)) {
            // With no selection or an unknown title the dialog stays open.
            if (takeSelection(dlg, s)) EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

int dlgSelectPage(HWND owner, const char* caption, const char* pageList, int* index)
{
    SelPage s = {caption, pageList, index ? *index : 0};
    // Cancel gives 0 and a dialog that cannot be opened gives -1; both leave *index untouched.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "selpagebyname", owner, selPageProc,
                        reinterpret_cast<LPARAM>(&s)) != 1)
        return 0;
    if (index) *index = s.index;
    return 1;
}
