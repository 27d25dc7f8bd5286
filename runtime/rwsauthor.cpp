// The form-author box.
#include "runtime/rwsauthor.h"
#include <cstring>
#include "foundation/msg.h"
#include "model/frm.h"
#include "workspace/wsview.h"

namespace {
enum { kIdAuthorText = 100 };

INT_PTR CALLBACK authorProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // lp points into authorShow's string, which outlives the box because DialogBoxParamA
        // returns after the box has closed.
        SetDlgItemTextA(dlg, kIdAuthorText, reinterpret_cast<const char*>(lp));
        return TRUE;
    case WM_COMMAND:
        // Only OK ends the box (it has no close box; Escape does nothing).
        if (LOWORD(wp) == IDOK) EndDialog(dlg, IDOK);
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

std::string rwsAuthorText(HWND page)
{
    GmHandle text = page ? frmGetAuthor(wsGetForm(page)) : nullptr;
    std::string out;
    {
        // The inner scope ends the lock before gmFree gets the block.
        GmLock<char> t(text);
        // gmSize bounds the scan, so a text without a NUL is taken up to the block's end.
        if (t) out.assign(t.get(), strnlen(t.get(), gmSize(text)));
    }
    gmFree(text);
    return out;
}

int authorShow(HWND page, LPARAM)
{
    const std::string text = rwsAuthorText(page);
    // A missing block and a text that starts with a NUL both end here.
    if (text.empty()) {
        msgMessage(page, "No information on the author", MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    DialogBoxParamA(GetModuleHandleA(nullptr), "Author", page, authorProc, reinterpret_cast<LPARAM>(text.c_str()));
    return 1;
}
