// "Select an Option": what to do with an export's existing output file.
#include <cstdio>
#include "rtdatabase/dbxwrite.h"

namespace {
// Returned by reference, so the setter and the query work on the same function pointer.
FileExistsFn& hook()
{
    static FileExistsFn fn = nullptr;
    return fn;
}

INT_PTR CALLBACK fileqProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char text[400];
        // lp is the path passed by fileExistsQuery; snprintf cuts a long one to fit the buffer.
        snprintf(text, sizeof text, "File \r\n%s\r\nalready exists.  What do you want to do?",
                 reinterpret_cast<const char*>(lp));
        SetDlgItemTextA(dlg, 100, text);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // Esc arrives as id 2 without a control: that is Cancel, never Overwrite.
        if (id == IDCANCEL && !lp) id = kFileqCancel;
        // Other control ids leave the dialog open.
        if (id == kFileqOverwrite || id == kFileqAppend || id == kFileqCancel) EndDialog(dlg, id);
        return TRUE;
    }
    case WM_CLOSE:
        EndDialog(dlg, kFileqCancel);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

FileExistsFn dbxSetFileExistsHook(FileExistsFn fn)
{
    // The former hook goes back to the caller, who can put it back afterwards.
    FileExistsFn old = hook();
    hook() = fn;
    return old;
}

int fileExistsQuery(HWND owner, const char* path)
{
    if (hook()) return hook()(owner, path);
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "fileq_oac", owner, fileqProc,
                                      reinterpret_cast<LPARAM>(path ? path : ""));
    // DialogBoxParamA answers 0 or -1 when the dialog cannot be shown. Both become Cancel here, so
    // a failure cannot lead to an existing file being overwritten.
    return r == kFileqOverwrite || r == kFileqAppend ? static_cast<int>(r) : kFileqCancel;
}
