// "PageOptions" of the print job dialog: one label or the entire sheet, and
// the label chooser and layout editor.
#include "foundation/lbl.h"

namespace {
enum { kIdSingle = 130, kIdSheet = 131, kIdLabel = 184, kIdLayout = 185, kIdSample = 140 };

// Lives on pgoDialog's stack, which is enough because the dialog is modal. The pointers are the
// caller's own records, so edits reach them directly.
struct PgoState {
    LblChooseFn choose;
    LabelLayoutRec* rec;
    LabelSheetLayout* layout;
    int32_t* options;
};

HINSTANCE pageInstanceOf(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

// Runs one of the two editors on a copy; an accepted copy goes into the
// caller's records at once.
void edit(HWND dlg, PgoState* st, LblChooseFn fn)
{
    if (!fn) return;
    LabelLayoutRec copy = *st->rec;
    if (!fn(dlg, &copy)) return;
    *st->rec = copy;
    // The layout is worked out again from the record before the repaint, because WM_DRAWITEM draws
    // the sample from the layout and not from the record.
    lblLayoutToPage(st->layout, st->rec);
    if (HWND w = GetDlgItem(dlg, kIdSample)) InvalidateRect(w, nullptr, TRUE);
}

bool layoutEditor(HWND owner, LabelLayoutRec* rec) { return lblLayoutDialog(owner, rec); }

INT_PTR CALLBACK pgoProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    PgoState* st = reinterpret_cast<PgoState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        st = reinterpret_cast<PgoState*>(lp);
        // Messages sent before WM_INITDIALOG find this word still 0, so the branches below test st
        // first.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        CheckRadioButton(dlg, kIdSingle, kIdSheet, (*st->options & kPgoEntireSheet) ? kIdSheet : kIdSingle);
        return TRUE;
    case WM_DRAWITEM:
        if (st && wp == kIdSample) lblDrawSheet(dlg, reinterpret_cast<DRAWITEMSTRUCT*>(lp), st->layout);
        return TRUE;
    case WM_COMMAND:
        if (!st) return FALSE;
        switch (LOWORD(wp)) {
        case kIdLabel: edit(dlg, st, st->choose); return TRUE;
        case kIdLayout: edit(dlg, st, layoutEditor); return TRUE;
        case IDOK:
            // Only this one bit changes; the other options keep their values. The choice waits for
            // OK, whereas a record accepted in edit is already stored and stays even when this
            // dialog is cancelled.
            if (IsDlgButtonChecked(dlg, kIdSheet) == BST_CHECKED) *st->options |= kPgoEntireSheet;
            else *st->options &= ~kPgoEntireSheet;
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
}  // namespace

bool pgoDialog(HWND owner, LblChooseFn choose, LabelLayoutRec* rec, LabelSheetLayout* layout,
               int32_t* options)
{
    if (!rec || !layout || !options) return false;
    PgoState st = {choose, rec, layout, options};
    // DialogBoxParamA answers 0 or -1 when it fails, so the comparison with IDOK turns failure
    // into false, the same as Cancel.
    return DialogBoxParamA(pageInstanceOf(owner), "PageOptions", owner, pgoProc, reinterpret_cast<LPARAM>(&st)) == IDOK;
}
