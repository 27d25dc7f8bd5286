// The "usrobj" dialog and the fields it edits.
#include "store/uodlg.h"
#include <cstring>
#include "formlogic/stydlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "store/uoobj.h"

namespace {
const char* const kAlignH[] = {"Left", "Center", "Right"};
const char* const kAlignV[] = {"Top", "Center", "Bottom"};
const char* const kSizes[] = {"Original", "Original/Fit", "Fit (Preserve aspect ratio)", "Stretch"};
// Runs parallel to kSizes: the position in the combo box is the index here, so both must keep the
// same order and length. uoSizeIndex and uoIndexSize convert between the two and use the literal
// 4.
const int16_t kSizeValues[] = {kUoSizeOriginal, kUoSizeOriginalFit, kUoSizeFit, kUoSizeStretch};
const int kKindButtons[] = {kUoIdText, kUoIdImageLink, kUoIdImageBuiltIn, kUoIdDrawing};

// Only the values 1 and 2 under the mask count; anything else, such as 3 or a set 0x100 bit, shows
// as Left. For align 0x0A the mask gives 2, so the index is 2 (Right), while vIndex gets 8 and
// answers 1 (Center).
int hIndex(int16_t align) { return (align & 0x103) == 1 ? 1 : (align & 0x103) == 2 ? 2 : 0; }
int vIndex(int16_t align) { return (align & 0x1C) == 8 ? 1 : (align & 0x1C) == 0x10 ? 2 : 0; }
// The inverse of hIndex and vIndex: h 2 and v 1 give 2 | 8 = 0x0A. The result is built from the
// two indices alone, so no other bit of an earlier align is carried over.
int16_t alignOf(int h, int v)
{
    const int16_t hb = h == 1 ? 1 : h == 2 ? 2 : 0;
    const int16_t vb = v == 1 ? 8 : v == 2 ? 0x10 : 0;
    return static_cast<int16_t>(hb | vb);
}

// The working copy f gets border and font as soon as their own dialogs are accepted; the remaining
// fields change only in collect, on OK.
struct DlgRun {
    UoFields f;
    UoFields entry;   // border and font as they were, for Cancel
};

void fillCombo(HWND dlg, int id, const char* const* items, int n, int sel)
{
    for (int i = 0; i < n; ++i) SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
}

// With nothing selected the first item is taken, so alignOf and uoIndexSize get a usable index.
int comboIndex(HWND dlg, int id)
{
    const LRESULT i = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
    return i == CB_ERR ? 0 : static_cast<int>(i);
}

void init(HWND dlg, DlgRun* run)
{
    const UoFields& f = run->f;
    // uoKindButton answers 0 for a kind it doesn't know; the Text button is checked then, and OK
    // would store that kind as text.
    CheckRadioButton(dlg, kUoIdText, kUoIdImageBuiltIn, uoKindButton(f.kind) ? uoKindButton(f.kind) : kUoIdText);
    const char* msgs[] = {uoPlaceholder(kUoText), uoPlaceholder(kUoImageLink), uoPlaceholder(kUoDrawing)};
    for (const char* m : msgs) SendDlgItemMessageA(dlg, kUoIdMessage, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m));
    SendDlgItemMessageA(dlg, kUoIdMessage, CB_LIMITTEXT, kUoMessageMax, 0);
    SetDlgItemTextA(dlg, kUoIdMessage, f.message);
    fillCombo(dlg, kUoIdAlignH, kAlignH, 3, hIndex(f.align));
    fillCombo(dlg, kUoIdAlignV, kAlignV, 3, vIndex(f.align));
    fillCombo(dlg, kUoIdSizeOption, kSizes, 4, uoSizeIndex(f.sizeOption));
    // The box is the opposite of the flag: checked means kUoOptNoBorder is clear. collect turns it
    // round again.
    CheckDlgButton(dlg, kUoIdRetainFrame, (f.options & kUoOptNoBorder) ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dlg, kUoIdReusable, (f.options & kUoOptReusable) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kUoIdActivate, f.activated ? BST_CHECKED : BST_UNCHECKED);
}

void collect(HWND dlg, UoFields* f)
{
    // With no button checked the kind stays as it was read.
    for (int id : kKindButtons)
        if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) f->kind = uoButtonKind(id);
    GetDlgItemTextA(dlg, kUoIdMessage, f->message, sizeof f->message);
    f->align = alignOf(comboIndex(dlg, kUoIdAlignH), comboIndex(dlg, kUoIdAlignV));
    f->sizeOption = uoIndexSize(comboIndex(dlg, kUoIdSizeOption));
    // Only the two bits shown in the dialog are cleared and set again; the other option bits pass
    // through unchanged.
    int16_t o = static_cast<int16_t>(f->options & ~(kUoOptNoBorder | kUoOptReusable));
    if (IsDlgButtonChecked(dlg, kUoIdRetainFrame) != BST_CHECKED) o |= kUoOptNoBorder;
    if (IsDlgButtonChecked(dlg, kUoIdReusable) == BST_CHECKED) o |= kUoOptReusable;
    f->options = o;
    f->activated = IsDlgButtonChecked(dlg, kUoIdActivate) == BST_CHECKED ? 1 : 0;
}

// A kind chosen: its placeholder into the message, selected.
void kindChosen(HWND dlg, int id)
{
    // This replaces whatever the message held. Selecting the whole text lets the user's typing
    // overwrite the placeholder.
    SetDlgItemTextA(dlg, kUoIdMessage, uoPlaceholder(uoButtonKind(id)));
    SendDlgItemMessageA(dlg, kUoIdMessage, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void border(HWND dlg, DlgRun* run)
{
    int16_t style = run->f.borderStyle;
    uint32_t corner = static_cast<uint32_t>(run->f.borderValue);
    // The border dialog works on local copies, so when it is not accepted the fields keep their
    // values.
    if (!styBorderDlg(dlg, "Border Style", &style, &corner)) return;
    run->f.borderStyle = style;
    run->f.borderValue = static_cast<int32_t>(corner);
}

void font(HWND dlg, DlgRun* run)
{
    LOGFONTA lf = run->f.font;
    int32_t changed = 0;
    if (fntChooseFont(dlg, &lf, &changed)) run->f.font = lf;
}

INT_PTR CALLBACK dlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, which is why that case uses lp and
    // WM_COMMAND checks run first.
    DlgRun* run = reinterpret_cast<DlgRun*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        init(dlg, reinterpret_cast<DlgRun*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (!run) return FALSE;
        switch (LOWORD(wp)) {
        case kUoIdText: case kUoIdDrawing: case kUoIdImageLink: case kUoIdImageBuiltIn:
            if (HIWORD(wp) == BN_CLICKED) kindChosen(dlg, LOWORD(wp));
            return TRUE;
        case kUoIdBorder: border(dlg, run); return TRUE;
        case kUoIdFont: font(dlg, run); return TRUE;
        case kUoIdHelp: hlpShowKeyword(dlg, "User Object"); return TRUE;
        case IDOK:
            collect(dlg, &run->f);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            // Undoes border and font changes already accepted into f.
            run->f = run->entry;
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int uoKindButton(int32_t kind)
{
    switch (kind) {
    case kUoText: return kUoIdText;
    case kUoImageLink: return kUoIdImageLink;
    case kUoImageBuiltIn: return kUoIdImageBuiltIn;
    case kUoDrawing: return kUoIdDrawing;
    default: return 0;
    }
}

int32_t uoButtonKind(int id)
{
    switch (id) {
    case kUoIdText: return kUoText;
    case kUoIdImageLink: return kUoImageLink;
    case kUoIdImageBuiltIn: return kUoImageBuiltIn;
    case kUoIdDrawing: return kUoDrawing;
    default: return 0;
    }
}

// Kind of fallback matters here: an unknown option shows as index 1, Original/Fit, the same value
// uoIndexSize gives for an index out of range. After OK the unknown option is therefore replaced
// by kUoSizeOriginalFit.
int uoSizeIndex(int16_t option)
{
    for (int i = 0; i < 4; ++i)
        if (kSizeValues[i] == option) return i;
    return 1;
}

int16_t uoIndexSize(int index) { return index >= 0 && index < 4 ? kSizeValues[index] : kUoSizeOriginalFit; }

bool uoReadFields(GmHandle obj, UoFields* out)
{
    if (!out) return false;
    GmLock<ObjRec> r(obj);
    int32_t held = 0;
    const UoData* d = r ? uoDataOf(r.get(), &held) : nullptr;
    // The keys are checked before uoMessage walks the data. Up to here *out is untouched, so a
    // failed read leaves the caller's fields alone.
    if (!d || !uoKeysSound(d, held)) return false;
    *out = UoFields{};
    out->kind = d->kind;
    out->options = d->options;
    out->align = d->align;
    out->activated = d->activated;
    out->borderStyle = d->borderStyle;
    out->borderValue = d->borderValue;
    out->sizeOption = d->sizeOption;
    out->font = d->font;
    // lstrcpynA cuts a longer message to the buffer and still ends it with a null.
    if (const char* m = uoMessage(d, held)) lstrcpynA(out->message, m, sizeof out->message);
    return true;
}

// Returns the handle to use from now on, which may differ from obj, or null on failure.
GmHandle uoWriteFields(GmHandle obj, const UoFields* in)
{
    if (!in) return nullptr;
    // The message first: it may move the record or fail, leaving it as it was.
    GmHandle h = uoSetMessage(obj, in->message);
    if (!h) return nullptr;
    // Locked only now, and through h: a pointer taken before uoSetMessage could refer to the
    // record's old place.
    GmLock<ObjRec> r(h);
    int32_t held = 0;
    UoData* d = uoDataOf(r.get(), &held);
    if (!d) return nullptr;
    d->kind = in->kind;
    d->options = in->options;
    d->align = in->align;
    d->activated = in->activated;
    d->borderStyle = in->borderStyle;
    d->borderValue = in->borderValue;
    d->sizeOption = in->sizeOption;
    d->font = in->font;
    return h;
}

bool uoPropertiesDlg(HWND owner, GmHandle* slot)
{
    if (!slot || !*slot) return false;
    DlgRun run = {};
    if (!uoReadFields(*slot, &run.f)) return false;
    run.entry = run.f;
    // The dialog is modal, so run can live on this stack frame. A dialog that could not be created
    // returns something other than IDOK and ends like Cancel, with nothing written.
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), "usrobj", owner, dlgProc, reinterpret_cast<LPARAM>(&run));
    if (result != IDOK) return false;
    // The slot changes only after a successful write, since the record may have a new handle.
    GmHandle h = uoWriteFields(*slot, &run.f);
    if (!h) return false;
    *slot = h;
    return true;
}
