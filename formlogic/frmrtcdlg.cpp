// "Form Runtime Commands" on the form's AfterNewRcd and BeforeSaveRcd texts.
#include "formlogic/frmrtcdlg.h"
#include <cstring>
#include "foundation/dlg.h"
#include "formlogic/fdo.h"

namespace {
// Edits two command texts of a form in a modal dialog and stores them in the form's data-options
// record. frmRtcDlg loads both texts into an RtcTexts, rtcProc shows them and copies the boxes
// back only on OK, and frmRtcStore then trims them and writes both entries. The record is
// completed apart from the form and handed to fdoSet in a single call, so a failure while building
// it never touches the form.
struct RtcTexts {
    std::string afterNew, beforeSave;
};

std::string takeTextOf(GmHandle h)
{
    std::string s;
    // The block may lack a closing NUL, so its size bounds the scan. The lock ends with this
    // statement, before the block is freed.
    if (GmLock<char> p{h}) s.assign(p.get(), strnlen(p.get(), gmSize(h)));
    gmFree(h);
    return s;
}

std::string itemText(HWND dlg, int id)
{
    const int n = GetWindowTextLengthA(GetDlgItem(dlg, id));
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    GetDlgItemTextA(dlg, id, &s[0], n + 1);
    // The reported length can exceed the text actually copied, so the string is cut at the first
    // NUL.
    s.resize(strlen(s.c_str()));
    return s;
}

// Sets or removes one text entry of a record block; none on failure (the
// block is then freed).
GmHandle setEntry(GmHandle rec, uint32_t tag, const std::string& text)
{
    // The stored size counts the NUL, and size 0 stands for removal. It is passed as int16_t, so
    // the longest text is 32766 characters; one more would turn the size negative.
    const size_t n = text.empty() ? 0 : text.size() + 1;
    if (n > 0x7FFF) {
        gmFree(rec);
        return nullptr;
    }
    GmHandle out = fdoSetTag(rec, tag, text.c_str(), static_cast<int16_t>(n));
    if (!out) gmFree(rec);
    return out;
}

INT_PTR CALLBACK rtcProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    RtcTexts* t = reinterpret_cast<RtcTexts*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        t = reinterpret_cast<RtcTexts*>(lp);
        SetDlgItemTextA(dlg, kRtcAfterNew, t->afterNew.c_str());
        SetDlgItemTextA(dlg, kRtcBeforeSave, t->beforeSave.c_str());
        dlgFocusItem(dlg, kRtcAfterNew);
        // FALSE tells Windows to leave the focus where dlgFocusItem put it.
        return FALSE;
    case WM_COMMAND: {
        if (!t) break;
        const int id = LOWORD(wp);
        if (id == IDOK || id == 999) {
            t->afterNew = itemText(dlg, kRtcAfterNew);
            t->beforeSave = itemText(dlg, kRtcBeforeSave);
            EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL || id == 998) {
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    }
    default: break;
    }
    return FALSE;
}
}  // namespace

std::string frmRtcTrim(const char* text)
{
    std::string s = text ? text : "";
    const char* blanks = " \r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    // For " \r\nBeep\r\n" the first kept index is 3 and the last 6, giving 6 - 3 + 1 = 4
    // characters. Tabs are not trimmed.
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

GmHandle frmRtcStore(GmHandle form, const char* afterNew, const char* beforeSave)
{
    if (!form) return nullptr;
    GmHandle rec = fdoGet(form);
    if (!rec) {
        FormDataOptions head;
        fdoNew(&head);
        rec = gmFromBytes(&head, sizeof head);
        if (!rec) return nullptr;
    }
    rec = setEntry(rec, kFdoTagAfterNewRcd, frmRtcTrim(afterNew));
    if (rec) rec = setEntry(rec, kFdoTagBeforeSaveRcd, frmRtcTrim(beforeSave));
    if (!rec) return nullptr;
    GmHandle out = fdoSet(form, rec);
    // The record still belongs to this function after fdoSet, whether or not that succeeded.
    gmFree(rec);
    return out;
}

bool frmRtcDlg(HWND owner, GmHandle* form)
{
    if (!form || !*form) return false;
    RtcTexts t;
    t.afterNew = takeTextOf(fdoGetAfterNewRcdCmds(*form));
    t.beforeSave = takeTextOf(fdoGetBeforeSaveRcdCmds(*form));
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "form_rtc", owner, rtcProc,
                                      reinterpret_cast<LPARAM>(&t));
    if (r != IDOK) return false;
    GmHandle stored = frmRtcStore(*form, t.afterNew.c_str(), t.beforeSave.c_str());
    if (!stored) return false;
    *form = stored;
    return true;
}
