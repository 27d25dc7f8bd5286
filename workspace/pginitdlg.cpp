// "Page Initialization Interface": the commands run when a page is opened.
#include <cstring>
#include <string>
#include "foundation/msg.h"
#include "model/pg.h"
#include "workspace/frmdlgs.h"
#include "workspace/hypdlg.h"

namespace {
// Edits the command text kept on a page under kPgResEntryCmds. pgInitDlg copies the stored text
// into a std::string and runs the modal dialog on it; only OK leads on to pgInitStore, which
// writes the text back to the page. The dialog procedure reaches the string through DWLP_USER, and
// fieldText reads the edit control back into it.
std::string fieldText(HWND dlg, int id)
{
    const int n = GetWindowTextLengthA(GetDlgItem(dlg, id));
    // The extra character takes the terminator that GetDlgItemTextA writes; the resize below then
    // drops it again.
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    GetDlgItemTextA(dlg, id, &s[0], n + 1);
    s.resize(strlen(s.c_str()));
    return s;
}

INT_PTR CALLBACK pgInitProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    std::string* text = reinterpret_cast<std::string*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SetDlgItemTextA(dlg, kPgInitText, reinterpret_cast<std::string*>(lp)->c_str());
        return TRUE;
    case WM_COMMAND:
        // Commands can arrive before WM_INITDIALOG has stored the pointer, and are then left
        // alone.
        if (!text) break;
        switch (LOWORD(wp)) {
        case IDOK:
        case 999:
            *text = fieldText(dlg, kPgInitText);
            EndDialog(dlg, IDOK);
            break;
        case IDCANCEL:
        case 998: EndDialog(dlg, IDCANCEL); break;
        case kPgInitHelper:
            hypHelperForItem(dlg, "Edit Commands", "Runtime Command Helper", kPgInitText);
            break;
        case kPgInitHelp: hlpShowKeyword(dlg, "Page Initialization"); break;
        default: break;
        }
        return TRUE;
    default: break;
    }
    return FALSE;
}
}  // namespace

GmHandle pgInitStore(GmHandle page, const char* text)
{
    const size_t n = text ? strlen(text) : 0;
    // A text longer than 32767 bytes is not stored; the page handle comes back unchanged.
    if (n > 0x7FFF) return page;
    return pgSetRes(page, kPgResEntryCmds, n ? text : nullptr, static_cast<int32_t>(n));
}

int pgInitDlg(HWND view, GmHandle* page)
{
    if (!page || !*page) return 0;
    std::string text;
    if (GmHandle dup = pgGetResDup(*page, kPgResEntryCmds)) {
        // pgInitStore passes the length without the terminator, so the block's size has to bound
        // the scan.
        if (GmLock<char> p{dup}) text.assign(p.get(), strnlen(p.get(), gmSize(dup)));
        gmFree(dup);
    }
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "pgInit", view, pgInitProc,
                                      reinterpret_cast<LPARAM>(&text));
    if (r != IDOK) return 0;
    *page = pgInitStore(*page, text.c_str());
    return 1;
}
