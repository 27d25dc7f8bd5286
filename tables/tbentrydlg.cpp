// The Entry Cell and Data Cell Attributes dialogs. The equation editor
// lives above the tables floor and is reached through the view hooks; it
// edits a text block, so the caller's character buffer is copied into one
// and back.
#include "tables/tbentrydlg.h"
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "formlogic/fldattr.h"
#include "formlogic/flddispopt.h"
#include "formlogic/fldrec.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/stydlg.h"
#include "tables/tbhooks.h"
#include "tables/tbshared.h"

namespace {
// kUnusedTypeItem is enabled and disabled together with the type box; nothing here reads it.
enum {
    kType = 104, kHAlign = 106, kVAlign = 107, kFocus = 108, kFont = 123, kFormat = 124, kEditEquation = 125,
    kEquation = 126, kEntryHelp = 130, kMultiline = 190, kUnusedTypeItem = 105,
};
// The two alignment masks share no bit (0x103 & 0x1C is 0), so one align word carries both choices
// and each box can be filled from its own bits.
enum : int32_t { kMultiBit = 1, kMultiBit2 = 8, kTextBits = 0x30, kHAlignBits = 0x103, kVAlignBits = 0x1C };
enum : int16_t { kTypeText = 3, kTypeReal = 7, kTypeQzText = 14, kObjectFormat = 8 };

// The working state of one dialog run, held on the stack of the function that opens it. The
// controls and sub-dialogs change only this copy; the caller's data is written after OK. The
// report flag selects the data cell path at start and on OK.
struct EntryDlg {
    TbEntryDesc d;
    char equation[kTbEquationChars];
    bool report;
    bool noSelection;
};

// The format button names what it opens: a display option for pictures
// and objects, a number format otherwise; the font does not apply to them.
void showFormatButtons(HWND dlg, int16_t type)
{
    const bool object = fldIsObjectType(type);
    SetDlgItemTextA(dlg, kFormat, object ? "Display..." : "Number...");
    dlgEnableItem(dlg, kFormat, object || fldIsNumericType(type));
    dlgEnableItem(dlg, kFont, !object);
}

// Ticking the equation box forces type 7 and clears the multi-line and focus boxes. Unticking only
// enables the controls again and restores no earlier choice. The type is changed in the combo
// alone, so applyTypeState has to run afterwards to bring the description and the format button
// into line.
void applyEquationState(HWND dlg)
{
    const bool on = checked(dlg, kEquation);
    if (on) {
        fldSelectTypeCombo(dlg, kType, kTypeReal);
        setCheck(dlg, kMultiline, false);
        setCheck(dlg, kFocus, false);
        dlgEnableItem(dlg, kFormat, true);
    }
    dlgEnableItem(dlg, kFocus, !on);
    dlgEnableItem(dlg, kType, !on);
    dlgEnableItem(dlg, kUnusedTypeItem, !on);
    dlgEnableItem(dlg, kMultiline, !on);
    dlgEnableItem(dlg, kEditEquation, on);
}

// Takes the type from the combo into the description and adjusts what depends on it. The display
// format is reset only when the type differs from the stored one, so a format picked through
// editFormat survives a repeated call with the same type.
void applyTypeState(HWND dlg, EntryDlg* s)
{
    const int16_t type = fldGetTypeCombo(dlg, kType);
    TbEntryDesc& d = s->d;
    if (type != d.dataType) {
        d.displayFormat = fldIsObjectType(type) ? int32_t{kObjectFormat} : int32_t{fldDefaultFormat(type)};
        if (type == kTypeQzText) d.editOpts |= kMultiBit;
    }
    d.dataType = type;
    d.editOpts = fldFlagsForType(d.editOpts, type);
    // Repeated after fldFlagsForType so that type 14 ends with bit 0 set whatever that call
    // answers.
    if (type == kTypeQzText) d.editOpts |= kMultiBit;
    showFormatButtons(dlg, type);
    // The box is set from the stored flags. A tick made by hand is not in editOpts before OK, so
    // choosing a type or switching the equation replaces it.
    setCheck(dlg, kMultiline, (d.editOpts & kMultiBit) != 0);
    dlgEnableItem(dlg, kMultiline, type == kTypeText && !checked(dlg, kEquation));
}

void fillAlign(HWND dlg, int32_t align)
{
    dlgFillHAlign(dlg, kHAlign, align & kHAlignBits);
    dlgFillVAlign(dlg, kVAlign, align & kVAlignBits);
}

int32_t readAlign(HWND dlg)
{
    // A zero or negative answer adds no bits, so a -1 cannot flood the word: h = 1 and v = -1 give
    // 1. The result is built from the two boxes alone; other bits of the old align are not carried
    // over.
    const int32_t h = dlgGetHAlign(dlg, kHAlign), v = dlgGetVAlign(dlg, kVAlign);
    return (h > 0 ? h : 0) | (v > 0 ? v : 0);
}

// The type combo must be filled before applyTypeState, which reads the type back from it and would
// otherwise take a wrong one into the description.
void onInitEntry(HWND dlg, EntryDlg* s)
{
    if (s->noSelection) SetWindowTextA(dlg, "Default Field");
    const bool hasEquation = s->equation[0] != 0;
    setCheck(dlg, kFocus, !hasEquation && s->d.focus == 1);
    setCheck(dlg, kEquation, hasEquation);
    applyEquationState(dlg);
    fldFillTypeCombo(dlg, kType, s->d.dataType);
    fillAlign(dlg, s->d.align);
    setCheck(dlg, kMultiline, (s->d.editOpts & kMultiBit) != 0);
    applyTypeState(dlg, s);
}

void onInitData(HWND dlg, EntryDlg* s)
{
    fillAlign(dlg, s->d.align);
    showFormatButtons(dlg, s->d.dataType);
}

void editFormat(HWND dlg, EntryDlg* s)
{
    // Both dialogs write straight into the working copy, so a Cancel of the outer dialog still
    // discards the chosen format.
    if (fldIsObjectType(s->d.dataType))
        fldSelDisplayOpt(dlg, "Graphic Display Option", &s->d.displayFormat);
    else
        fmtNumberDlg(dlg, &s->d.displayFormat);
}

// Lends the equation to the hook as a text block. The hook gets the handle's address and may
// exchange the block, so whatever the handle holds afterwards is freed here, on OK and Cancel
// alike.
void editEquation(HWND dlg, EntryDlg* s)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (!h.editEquation) return;
    GmHandle text = s->equation[0] ? gmFromStr(s->equation) : nullptr;
    // Without this the editor would open empty after a failed allocation, and accepting it would
    // wipe the existing equation.
    if (s->equation[0] && !text) return;
    if (h.editEquation(dlg, "Equation", &text, kTbEquationChars)) {
        // Cleared first, so an accepted edit that leaves no block gives an empty equation.
        s->equation[0] = 0;
        GmLock<char> p(text);
        if (p) {
            // The block's size bounds the search, as its text may lack a NUL. Longer text is cut
            // to fit: of 600 characters 511 stay, with the NUL at index 511.
            const size_t n = strnlen(p.get(), gmSize(text));
            const size_t keep = n < sizeof s->equation - 1 ? n : sizeof s->equation - 1;
            memcpy(s->equation, p.get(), keep);
            s->equation[keep] = 0;
        }
    }
    gmFree(text);
}

void onOkEntry(HWND dlg, EntryDlg* s)
{
    TbEntryDesc& d = s->d;
    // The text stays in the working copy while the box is unticked, so ticking it again brings it
    // back; only OK drops it.
    if (!checked(dlg, kEquation) || s->noSelection) s->equation[0] = 0;
    d.align = readAlign(dlg);
    d.dataType = fldGetTypeCombo(dlg, kType);
    d.editOpts = tbEntryOkFlags(d.editOpts, d.dataType, checked(dlg, kMultiline));
    d.focus = checked(dlg, kFocus) ? 1 : 2;
    // A computed cell's type, focus and flags are passed through a field record so that
    // fldInitComputed has the last word on them. This must follow the reads from the controls,
    // which would overwrite its results.
    if (s->equation[0]) {
        EntryFieldData f = {};
        f.dataType = d.dataType;
        f.fillMode = d.focus;
        f.textFlags = d.editOpts;
        fldInitComputed(&f, true);
        d.dataType = f.dataType;
        d.focus = f.fillMode;
        d.editOpts = f.textFlags;
    }
}

void onEntryCommand(HWND dlg, EntryDlg* s, int id, int code)
{
    switch (id) {
    case kEquation:
        // This order matters: applyTypeState reads the type that applyEquationState may just have
        // selected.
        applyEquationState(dlg);
        applyTypeState(dlg, s);
        break;
    case kType:
        if (code == CBN_SELCHANGE) applyTypeState(dlg, s);
        break;
    case kFont: {
        int32_t changed = 0;
        fntChooseFont(dlg, &s->d.font, &changed);
        break;
    }
    case kFormat: editFormat(dlg, s); break;
    case kEditEquation: editEquation(dlg, s); break;
    case kEntryHelp: hlpShowKeyword(dlg, s->report ? "Data Cell Dialog Box" : "Entry Cell Dialog Box"); break;
    case IDOK:
        // The font and display format are already in the working copy from their buttons; only the
        // alignment is still in the controls.
        if (s->report) {
            s->d.align = readAlign(dlg);
            s->d.focus = 2;
        } else {
            onOkEntry(dlg, s);
        }
        EndDialog(dlg, 1);
        break;
    case IDCANCEL: EndDialog(dlg, 0); break;
    }
}

INT_PTR CALLBACK entryProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    EntryDlg* s = reinterpret_cast<EntryDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // The EntryDlg pointer is kept in the dialog's user slot for later messages. Before this
        // point the slot is null, hence the test under WM_COMMAND.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        s = reinterpret_cast<EntryDlg*>(lp);
        if (s->report)
            onInitData(dlg, s);
        else
            onInitEntry(dlg, s);
        return TRUE;
    case WM_COMMAND:
        if (!s) break;
        onEntryCommand(dlg, s, LOWORD(wp), HIWORD(wp));
        return TRUE;
    }
    return FALSE;
}

int runDialog(HWND owner, const char* name, EntryDlg* s)
{
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, entryProc, reinterpret_cast<LPARAM>(s));
    // DialogBoxParamA answers 0 or -1 when the dialog cannot be created; both count as Cancel, so
    // the caller's data stays untouched.
    return r > 0 ? 1 : 0;
}
}  // namespace

// For example, type 3 with flags 0 and the box ticked gives 0x30, then 0x31, and 0x39 once bit 3
// follows bit 0. Type 14 with 0x39 and the box clear gives 0. Type 7 ignores the box.
int32_t tbEntryOkFlags(int32_t flags, int16_t type, bool multiline)
{
    if (type == kTypeQzText) {
        flags = (flags & ~(kTextBits | kMultiBit)) | (multiline ? kMultiBit : 0);
    } else {
        flags = (flags & ~kMultiBit) | kTextBits;
        if (type == kTypeText && multiline) flags |= kMultiBit;
    }
    // The second multi-line bit always says what the first says, as every
    // other setter of the text flags keeps it.
    return (flags & kMultiBit) ? (flags | kMultiBit2) : (flags & ~kMultiBit2);
}

int tbEntryCellDlg(HWND owner, TbEntryDesc* desc, char* equation, int kind, bool noSelection)
{
    if (kind) return tbDataCellDlg(owner, desc);
    if (!desc) return 0;
    EntryDlg s = {};
    s.d = *desc;
    if (equation) {
        strncpy(s.equation, equation, sizeof s.equation - 1);
        s.equation[sizeof s.equation - 1] = 0;
    }
    s.noSelection = noSelection;
    if (!runDialog(owner, "entrycell", &s)) return 0;
    *desc = s.d;
    // Copies all 512 bytes whatever the text's length, so the buffer must have that size. An
    // equation dropped on OK comes back as an empty string.
    if (equation) memcpy(equation, s.equation, sizeof s.equation);
    return 1;
}

int tbDataCellDlg(HWND owner, TbEntryDesc* desc)
{
    if (!desc) return 0;
    EntryDlg s = {};
    s.d = *desc;
    s.report = true;
    if (!runDialog(owner, "rptbdatacell", &s)) return 0;
    *desc = s.d;
    return 1;
}
