// The control editors.
#include "workspace/ctledit.h"
#include <cstring>
#include <string>
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "formlogic/dlgrect.h"
#include "formlogic/objname.h"
#include "formlogic/propfont.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/hypdlg.h"
#include "workspace/wsshared.h"

namespace {
// Runs one modal dialog procedure over three templates, chosen by the control's type. ctlEditDlg
// fills a state struct, the init step shows the control's values, and OK checks the name and
// stores the fields back into the control. The font is edited in the state and reaches the control
// only on OK. Storing changes the live record, so a duplicate taken beforehand is put back if a
// step fails. Setting the name can yield another handle, which travels through the state back to
// the caller.
const char* const kStyleNames[] = {"Default", "Check Sign", "Circle"};

std::string blockText(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return std::string();
    // The length is bounded by the block size, so a text that fills its block without a terminator
    // is still read correctly.
    return std::string(p.get(), strnlen(p.get(), gmSize(h)));
}

int16_t flagsOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    CtlFieldData* d = r ? ctlDataOf(r.get()) : nullptr;
    return d ? d->flags : 0;
}

// Answers 0 when the control has no field data; ctlEditInit turns that into style 1.
int16_t checkStyleOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    CtlFieldData* d = r ? ctlDataOf(r.get()) : nullptr;
    return d ? d->checkStyle : 0;
}

const char* helpKeyword(int16_t type)
{
    switch (type) {
    case kObtCheckbox: return "checkbox";
    case kObtRadioButton: return "radio button";
    default: return "group box";
    }
}

// Doubles as the test for supported types: ctlEditDlg stops on a null answer before any dialog
// opens.
const char* templateOf(int16_t type)
{
    switch (type) {
    case kObtCheckbox: return "ckbedit";
    case kObtRadioButton: return "radedit";
    case kObtGroupBox: return "gbxedit";
    default: return nullptr;
    }
}

// The dialog opens at the remembered place, keeping its own size.
void placeDialog(HWND dlg)
{
    const RECT at = dlgRectGet();
    // An empty rectangle means there is no usable place, and the dialog stays where it was
    // created.
    if (at.right <= at.left || at.bottom <= at.top) return;
    SetWindowPos(dlg, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void rememberPlace(HWND dlg)
{
    RECT r;
    if (GetWindowRect(dlg, &r)) dlgRectRemember(r);
}

void closeDlg(HWND dlg, int result)
{
    // The rectangle has to be read while the window still exists. Both OK and Cancel come through
    // here.
    rememberPlace(dlg);
    EndDialog(dlg, result);
}

// The record's bytes put back after a store that ran out of memory part way.
void restore(GmHandle h, GmHandle saved)
{
    const uint32_t n = gmSize(saved);
    // A record that is still large enough is overwritten in place, so no memory is needed. Only
    // one that became smaller than the copy goes through gmCopy. The caller keeps ownership of the
    // copy.
    if (gmSize(h) >= n) {
        GmLock<unsigned char> d(h);
        GmLock<unsigned char> s(saved);
        if (d && s) memcpy(d.get(), s.get(), n);
    } else {
        gmCopy(h, saved);
    }
}

// Both none, or both holding the same command pair.
bool sameBlock(GmHandle a, GmHandle b)
{
    // Two missing blocks are equal; one missing block is a difference.
    if (!a || !b) return !a && !b;
    GmLock<unsigned char> pa(a), pb(b);
    if (!pa || !pb || gmSize(a) < 4 || gmSize(b) < 4) return false;
    int32_t n = 0;
    memcpy(&n, pb.get(), 4);
    // The leading int32 of b is the length in use, counting itself, and blocks may be larger than
    // that. With a length of 20 and blocks of 24 and 32 bytes, only the first 20 bytes are
    // compared.
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(a) && static_cast<uint32_t>(n) <= gmSize(b) &&
           memcmp(pa.get(), pb.get(), static_cast<size_t>(n)) == 0;
}

// Steps 2 to 4 of OK; false when memory ran out.
bool store(HWND dlg, CtlEditState* s)
{
    GmHandle h = s->obj;
    if (!ctlSetLabel(h, itemText(dlg, kCtlEdLabel).c_str())) return false;
    if (s->type == kObtCheckbox && s->editCommands) {
        const std::string on = itemText(dlg, kCtlEdOnChecked), off = itemText(dlg, kCtlEdOnUnchecked);
        GmHandle pair = cmdPairMake(nullptr, on.c_str(), off.c_str());
        // No pair is a valid result when both texts are empty, and then means no commands. With
        // any text present it means the allocation failed.
        if (!pair && (!on.empty() || !off.empty())) return false;
        ctlSetCommands(h, pair);
        // The commands are read back and compared, which is how a failed ctlSetCommands is noticed
        // here. The block read back is a separate one and is freed along with the pair.
        GmHandle now = ctlGetCommands(h);
        const bool stored = sameBlock(now, pair);
        gmFree(now);
        gmFree(pair);
        if (!stored) return false;
    }
    // Locked only after the label and commands are stored, since those calls may reallocate the
    // record and would leave this pointer stale.
    GmLock<ObjRec> r(h);
    CtlFieldData* d = r ? ctlDataOf(r.get()) : nullptr;
    if (!d) return false;
    if (s->type == kObtGroupBox) {
        // The flag is the reverse of the box: a ticked border clears kCtlNoBorder. Other flag bits
        // are kept.
        d->flags = static_cast<int16_t>(isChecked(dlg, kCtlEdBorder) ? (d->flags & ~kCtlNoBorder)
                                                                     : (d->flags | kCtlNoBorder));
        r->fillKind = isChecked(dlg, kCtlEdSolid) ? 1 : 0;
    } else {
        // The three bits shown in the dialog are cleared and then set again from their boxes,
        // while all other bits pass through unchanged.
        int16_t f = static_cast<int16_t>(d->flags & ~(kCtlLeftText | kCtlChecked | kCtl3D));
        if (isChecked(dlg, kCtlEdChecked)) f |= kCtlChecked;
        if (isChecked(dlg, kCtlEdLeftText)) f |= kCtlLeftText;
        if (isChecked(dlg, kCtl3DLook)) f |= kCtl3D;
        d->flags = f;
        if (s->type == kObtCheckbox) {
            const LRESULT row = SendDlgItemMessageA(dlg, kCtlEdStyle, CB_GETCURSEL, 0, 0);
            // Rows count from 0 and stored styles from 1, so "Circle" in row 2 is stored as 3.
            // With no row selected the old style stays.
            if (row >= 0 && row < 3) d->checkStyle = static_cast<int16_t>(row + 1);
        }
    }
    return true;
}

void chooseFont(HWND dlg, CtlEditState* s)
{
    // The chooser works on a copy, so cancelling it leaves the font in the state as it was.
    LOGFONTA lf = s->font;
    int32_t changed = 0;
    if (fntChooseFont(dlg, &lf, &changed)) s->font = lf;
}

void onCtlEditCommand(HWND dlg, CtlEditState* s, int id)
{
    switch (id) {
    case IDOK:
        // A refused name or a failed store keeps the dialog open with the user's entries.
        if (ctlEditApply(dlg, s)) closeDlg(dlg, IDOK);
        break;
    case IDCANCEL: closeDlg(dlg, IDCANCEL); break;
    case kCtlEdFont: chooseFont(dlg, s); break;
    case kCtlEdHelp: hlpShowKeyword(dlg, helpKeyword(s->type)); break;
    case kCtlEdHelperChecked:
        hypHelperForItem(dlg, "Commands to Run When the Checkbox is Checked", nullptr, kCtlEdOnChecked);
        break;
    case kCtlEdHelperUnchecked:
        hypHelperForItem(dlg, "Commands to Run When the Checkbox is Unchecked", nullptr, kCtlEdOnUnchecked);
        break;
    default: break;
    }
}
}  // namespace

void ctlEditInit(HWND dlg, CtlEditState* s)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    placeDialog(dlg);
    char name[32];
    obGetName(s->obj, name);
    SendDlgItemMessageA(dlg, kCtlEdName, EM_LIMITTEXT, kCtlEdNameMax, 0);
    SetDlgItemTextA(dlg, kCtlEdName, name);
    GmHandle label = ctlGetLabelDup(s->obj);
    SetDlgItemTextA(dlg, kCtlEdLabel, blockText(label).c_str());
    gmFree(label);
    const int16_t flags = flagsOf(s->obj);
    if (s->type == kObtGroupBox) {
        check(dlg, kCtlEdBorder, !(flags & kCtlNoBorder));
        GmLock<ObjRec> r(s->obj);
        // Only fill kind 1 ticks the box. On OK the kind is written as 1 or 0, whatever it was
        // before.
        check(dlg, kCtlEdSolid, r && r->fillKind == 1);
        return;
    }
    check(dlg, kCtlEdLeftText, flags & kCtlLeftText);
    check(dlg, kCtlEdChecked, flags & kCtlChecked);
    check(dlg, kCtl3DLook, flags & kCtl3D);
    if (s->type != kObtCheckbox) return;
    for (const char* n : kStyleNames) SendDlgItemMessageA(dlg, kCtlEdStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
    int16_t style = checkStyleOf(s->obj);
    // Styles outside 1 to 3 are shown as the first row. A stored 0 thus appears as "Default", and
    // OK writes it back as 1.
    if (style < 1 || style > 3) style = 1;
    SendDlgItemMessageA(dlg, kCtlEdStyle, CB_SETCURSEL, style - 1, 0);
    SetDlgItemTextA(dlg, kCtlEdOnChecked, blockText(s->onChecked).c_str());
    SetDlgItemTextA(dlg, kCtlEdOnUnchecked, blockText(s->onUnchecked).c_str());
    // Without command editing these items are greyed and the texts stay empty, because ctlEditDlg
    // read no commands. store() then leaves the command block alone.
    for (int id : {kCtlEdOnChecked, kCtlEdOnUnchecked, kCtlEdHelperChecked, kCtlEdHelperUnchecked})
        EnableWindow(GetDlgItem(dlg, id), s->editCommands);
}

bool ctlEditApply(HWND dlg, CtlEditState* s)
{
    std::string name = itemText(dlg, kCtlEdName);
    // An empty name skips the check and is passed on to obSetName. The check runs before anything
    // in the control changes.
    if (!name.empty() && !objNameCheck(s->view, dlg, s->obj, name.c_str())) {
        HWND edit = GetDlgItem(dlg, kCtlEdName);
        SetFocus(edit);
        // Selects the whole name so that typing replaces it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return false;
    }
    // Every step that may allocate runs on the record itself; a copy taken
    // first puts it back when one fails, so that the control is never left
    // half changed.
    GmHandle saved = gmDup(s->obj);
    if (!saved) return false;
    if (!store(dlg, s)) {
        restore(s->obj, saved);
        gmFree(saved);
        return false;
    }
    // The font is set only once the other fields are in. If the rename below fails, the record is
    // still put back from the copy.
    ctlSetLogFont(s->obj, &s->font);
    GmHandle renamed = obSetName(s->obj, &name[0]);
    if (!renamed) {
        restore(s->obj, saved);
        gmFree(saved);
        return false;
    }
    // The old handle may no longer be valid after the rename, so the state has to carry the new
    // one.
    s->obj = renamed;
    gmFree(saved);
    return true;
}

INT_PTR CALLBACK ctlEditDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    CtlEditState* s = reinterpret_cast<CtlEditState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: ctlEditInit(dlg, reinterpret_cast<CtlEditState*>(lp)); return TRUE;
    case WM_COMMAND:
        // Messages can arrive before WM_INITDIALOG has stored the state, and the pointer is still
        // null then.
        if (s) onCtlEditCommand(dlg, s, LOWORD(wp));
        return TRUE;
    default: return FALSE;
    }
}

int ctlEditDlg(HWND view, GmHandle* control, int editCommands)
{
    if (!control || !*control) return 0;
    CtlEditState s;
    s.view = view;
    s.obj = *control;
    s.type = obGetType(*control);
    const char* name = templateOf(s.type);
    if (!name) return 0;
    // From here on the flag also implies a check box, which the init and store steps rely on.
    s.editCommands = editCommands != 0 && s.type == kObtCheckbox;
    ctlGetLogFont(*control, &s.font);
    if (s.editCommands) {
        GmHandle pair = ctlGetCommands(*control);
        // The two texts are blocks of their own, freed after the dialog, so the pair can go at
        // once.
        s.onChecked = cmdPairChecked(pair);
        s.onUnchecked = cmdPairUnchecked(pair);
        gmFree(pair);
    }
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, view,
                                      ctlEditDlgProc, reinterpret_cast<LPARAM>(&s));
    gmFree(s.onChecked);
    gmFree(s.onUnchecked);
    *control = s.obj;
    // Runs after Cancel as well as OK. The handle is written back first, so that the size is
    // computed on the current record.
    ctlCalcSizeOf(*control);
    return r == IDOK ? 1 : 0;
}
