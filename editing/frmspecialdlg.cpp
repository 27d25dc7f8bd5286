// The special options dialog of a form.
#include "editing/frmspecialdlg.h"
#include "model/frmsafe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Shows two check boxes for a form's special options and stores the outcome with the form.
// edFormSpecialOptions fetches the form's block, frmSpecialDialog edits a copy of it through one
// local flags word, and the dialog procedure changes that word only on OK. The block passed in and
// the edited one are separate handles, and edFormSpecialOptions frees both.
const int32_t kBoth = kFrmSpecialFlushClipboard | kFrmSpecialEncodeObjects;

INT_PTR CALLBACK specialDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // The pointer is set in WM_INITDIALOG. Messages that arrive earlier find it null, and none of
    // them uses it.
    int32_t* flags = reinterpret_cast<int32_t*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        flags = reinterpret_cast<int32_t*>(lp);
        CheckDlgButton(dlg, kFrmSpecialFlushBox, (*flags & kFrmSpecialFlushClipboard) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kFrmSpecialEncodeBox, (*flags & kFrmSpecialEncodeObjects) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            *flags &= ~kBoth;
            if (IsDlgButtonChecked(dlg, kFrmSpecialFlushBox) == BST_CHECKED) *flags |= kFrmSpecialFlushClipboard;
            if (IsDlgButtonChecked(dlg, kFrmSpecialEncodeBox) == BST_CHECKED) *flags |= kFrmSpecialEncodeObjects;
            EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int frmSpecialDialog(HWND ws, GmHandle* special)
{
    if (!special) return 0;
    GmHandle copy = nullptr;
    // A block smaller than the structure is treated like a missing one, so the structure access
    // below stays within bounds. From a larger block only the structure's size is copied.
    if (*special && gmSize(*special) >= sizeof(SpecialOptions)) {
        GmLock<unsigned char> p(*special);
        copy = p ? gmFromBytes(p.get(), sizeof(SpecialOptions)) : nullptr;
    }
    if (!copy) copy = frmNewSpecial(0);
    if (!copy) return 0;
    int32_t flags = 0;
    {
        GmLock<SpecialOptions> s(copy);
        flags = s->flags;
    }
    // DialogBoxParamA returns -1 when the dialog cannot be created, so anything but 1 is handled
    // as Cancel.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "formspecial", ws, specialDlgProc,
                        reinterpret_cast<LPARAM>(&flags)) != 1) {
        gmFree(copy);
        return 0;
    }
    {
        GmLock<SpecialOptions> s(copy);
        s->flags = flags;
    }
    // Tests the whole word, not just the two boxes: a block with another bit set is kept even with
    // both boxes off.
    if (flags == 0) {
        gmFree(copy);
        copy = nullptr;
    }
    *special = copy;
    return 1;
}

bool edFormSpecialOptions(HWND ws)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return false;
    GmHandle block = frmGetSpecial(form);
    // Starts as the same handle as block. OK replaces it with a new one, so freeing block below
    // does not touch the edited copy; after Cancel edited must not be used.
    GmHandle edited = block;
    const int ok = frmSpecialDialog(ws, &edited);
    gmFree(block);
    if (!ok) return false;
    // The dialog ran a message loop: the form must still be the view's.
    if (wsGetForm(ws) != form) {
        gmFree(edited);
        return false;
    }
    GmHandle stored = frmSetSpecial(form, edited);
    const bool done = stored != nullptr;
    gmFree(edited);
    if (done) wsSetModified(ws);
    return done;
}

bool edFormMakeSafe(HWND ws)
{
    GmHandle form = wsGetForm(ws);
    if (!form || !frmMakeSafe(form)) return false;
    // Reached only when frmMakeSafe succeeded, so a failure leaves the form's modified state
    // alone.
    wsSetModified(ws);
    return true;
}
