// The edit-option, data-type and default entry properties dialogs.
#include "formlogic/flddefdlg.h"
#include <cstdlib>
#include <cstring>
#include "formlogic/fldattr.h"
#include "formlogic/flddispopt.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/stydlg.h"
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"

namespace {
void checkItem(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool itemChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
bool isOk(int id) { return id == IDOK || id == 999; }
bool isCancel(int id) { return id == IDCANCEL || id == 998; }

// ---- Edit Option ----
struct EditOptState {
    uint16_t word;
    bool multiline;
};
// The dialog procedures get no pointer in their LPARAM; runWith sets this slot for the time the
// dialog runs, and messages that find it empty go unhandled.
EditOptState* g_editOpt = nullptr;

INT_PTR CALLBACK editOptProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    EditOptState* s = g_editOpt;
    if (!s) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        // Where multiline is not allowed the box shows clear and disabled, and OK leaves the bit
        // alone: 0x41 with select-all unchecked ends as 0x01.
        checkItem(dlg, kEoMultiline, s->multiline && (s->word & kFtfMultiline));
        EnableWindow(GetDlgItem(dlg, kEoMultiline), s->multiline);
        checkItem(dlg, kEoSelectAll, s->word & kFtfSelectAll);
        return TRUE;
    case WM_COMMAND:
        if (isOk(LOWORD(wp))) {
            if (s->multiline)
                s->word = static_cast<uint16_t>(itemChecked(dlg, kEoMultiline) ? s->word | kFtfMultiline
                                                                                : s->word & ~kFtfMultiline);
            s->word = static_cast<uint16_t>(itemChecked(dlg, kEoSelectAll) ? s->word | kFtfSelectAll
                                                                            : s->word & ~kFtfSelectAll);
            EndDialog(dlg, 1);
        } else if (isCancel(LOWORD(wp))) {
            EndDialog(dlg, 0);
        }
        return TRUE;
    default: return FALSE;
    }
}

// ---- Data Type ----
struct DataTypeState {
    const char* caption;
    int16_t type;
    int32_t flags;
};
DataTypeState* g_dataType = nullptr;

INT_PTR CALLBACK dataTypeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    DataTypeState* s = g_dataType;
    if (!s) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        if (s->caption && s->caption[0]) SetWindowTextA(dlg, s->caption);
        fldFillTypeCombo(dlg, kDtTypeCombo, s->type);
        return TRUE;
    case WM_COMMAND:
        if (isOk(LOWORD(wp))) {
            // The flags follow the type only at OK, starting from the caller's flags, so trying
            // several types in the combo leaves no trace.
            s->type = fldGetTypeCombo(dlg, kDtTypeCombo);
            s->flags = fldFlagsForType(s->flags, s->type);
            EndDialog(dlg, 1);
        } else if (isCancel(LOWORD(wp))) {
            EndDialog(dlg, 0);
        }
        return TRUE;
    default: return FALSE;
    }
}

// ---- Default Entry Properties ----
EntryFieldData* g_defaults = nullptr;

bool isObjectKind(int16_t type) { return fldIsObjectType(type); }

// Enabling and texts that follow the record's data type.
void showTypeState(HWND dlg, const EntryFieldData& d)
{
    const int16_t t = d.dataType;
    const bool object = isObjectKind(t);
    // One button serves both groups: display options for object types, the number format for
    // numeric ones.
    EnableWindow(GetDlgItem(dlg, kFdNumber), fldIsNumericType(t) || object);
    SetDlgItemTextA(dlg, kFdNumber, object ? "Display..." : "Number...");
    EnableWindow(GetDlgItem(dlg, kFdFont), !object);
    checkItem(dlg, kFdMultiline, d.textFlags & kFtfMultiline);
    // Only types 3 and 31 let the user choose; type 14 shows its forced check in a disabled box.
    EnableWindow(GetDlgItem(dlg, kFdMultiline), t == 3 || t == 31);
    const bool maxChars = fldTypeHasMaxChars(t);
    EnableWindow(GetDlgItem(dlg, kFdMaxChars), maxChars);
    EnableWindow(GetDlgItem(dlg, kFdMaxLabel), maxChars);
    if (!maxChars) SetDlgItemInt(dlg, kFdMaxChars, static_cast<UINT>(-1), TRUE);
}

void takeType(HWND dlg, EntryFieldData* d, int16_t type)
{
    fldDefaultsTakeType(d, type);
    const int16_t t = d->dataType;
    // Numeric and object types are single-line.
    if (fldIsNumericType(t) || isObjectKind(t)) d->textFlags &= ~kFtfMultiline;
    // fldDefaultsTakeType sets this bit only on a change of type; setting it here too covers a
    // record that opens with type 14.
    if (t == 14) d->textFlags |= kFtfMultiline;
    // The limit is lost at once: type 3 with 40, switched to 14 and back, shows -1.
    if (!fldTypeHasMaxChars(t)) d->maxChars = -1;
    showTypeState(dlg, *d);
}

void defaultsInit(HWND dlg, EntryFieldData* d)
{
    SetDlgItemInt(dlg, kFdMaxChars, static_cast<UINT>(static_cast<int32_t>(d->maxChars)), TRUE);
    checkItem(dlg, kFdSetFocus, d->fillMode == 1);
    checkItem(dlg, kFdRequired, d->entryOptions & 4);
    fldFillTypeCombo(dlg, kFdType, d->dataType);
    dlgFillHAlign(dlg, kFdAlignH, d->align & 3);
    dlgFillVAlign(dlg, kFdAlignV, d->align & 0x1C);
    checkItem(dlg, kFdMultiline, d->textFlags & kFtfMultiline);
    // Taking the record's own type leaves its display format alone but applies the type's flags
    // and sets which controls are enabled.
    takeType(dlg, d, d->dataType);
}

void onNumber(HWND dlg, EntryFieldData* d)
{
    // The same word holds a display option for object types and a number format for the others, so
    // the type picks the dialog. It is edited in a copy, which is dropped unless the dialog
    // reports success.
    int32_t format = d->displayFormat;
    const bool ok = isObjectKind(d->dataType) ? fldSelDisplayOpt(dlg, "Graphic Display Option", &format) != 0
                                              : fmtNumberDlg(dlg, &format);
    if (ok) d->displayFormat = format;
}

void onBorder(HWND dlg, EntryFieldData* d)
{
    int16_t style = d->frameStyle;
    uint32_t corner = d->corner;
    if (!styBorderDlg(dlg, "Field Style", &style, &corner)) return;
    d->frameStyle = style;
    d->corner = corner;
}

void chooseFieldFont(HWND dlg, EntryFieldData* d)
{
    LOGFONTA lf = d->font;
    int32_t changed = 0;
    if (fntChooseFont(dlg, &lf, &changed)) d->font = lf;
}

void defaultsOk(HWND dlg, EntryFieldData* d)
{
    const int16_t t = fldGetTypeCombo(dlg, kFdType);
    d->dataType = t;
    int32_t align = d->align & ~(0x103 | 0x1C);
    align |= dlgGetHAlign(dlg, kFdAlignH);
    // A vertical answer of 0 keeps the bits the record had, while horizontal 0 is a real value,
    // left. With align 0x0A, horizontal 1 and vertical 0 the result is 0x09.
    if (const int32_t v = dlgGetVAlign(dlg, kFdAlignV)) align |= v;
    else align |= d->align & 0x1C;
    d->align = static_cast<int16_t>(align);
    int32_t f = d->textFlags;
    // For type 14 the disabled box still holds the check that takeType set, so the bit stays on.
    // Elsewhere the bit is cleared first and comes back only for types 3 and 31 with the box
    // checked.
    if (t == 14) {
        f = itemChecked(dlg, kFdMultiline) ? f | kFtfMultiline : f & ~kFtfMultiline;
        f &= ~0x30;
    } else {
        f = (f & ~kFtfMultiline) | 0x30;
        if ((t == 3 || t == 31) && itemChecked(dlg, kFdMultiline)) f |= kFtfMultiline;
    }
    d->textFlags = f;
    if (t == 14) {
        d->maxChars = -1;
    } else {
        BOOL number = FALSE;
        const int n = static_cast<int>(GetDlgItemInt(dlg, kFdMaxChars, &number, TRUE));
        // A blank or non-numeric box, or a number outside -1 to 32767 such as 40000, keeps the
        // former limit; the upper end is the most an int16_t can hold.
        if (number && n >= -1 && n <= 32767) d->maxChars = static_cast<int16_t>(n);
    }
    d->fillMode = itemChecked(dlg, kFdSetFocus) ? 1 : 2;
    d->entryOptions = static_cast<int16_t>(itemChecked(dlg, kFdRequired) ? d->entryOptions | 4 : d->entryOptions & ~4);
    d->linkOptions = 0;
    EndDialog(dlg, 1);
}

void defaultsCommand(HWND dlg, EntryFieldData* d, int id, int code)
{
    switch (id) {
    case kFdType:
        // The combo sends other notifications too; only a new selection may reset the format and
        // flags.
        if (code == CBN_SELCHANGE) takeType(dlg, d, fldGetTypeCombo(dlg, kFdType));
        break;
    case kFdBorder: onBorder(dlg, d); break;
    case kFdFont: chooseFieldFont(dlg, d); break;
    case kFdNumber: onNumber(dlg, d); break;
    case kFdHelp: hlpShowKeyword(dlg, "Default Entry Field Properties"); break;
    default:
        if (isOk(id)) defaultsOk(dlg, d);
        else if (isCancel(id)) EndDialog(dlg, 0);
        break;
    }
}

INT_PTR CALLBACK defaultsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    EntryFieldData* d = g_defaults;
    if (!d) return FALSE;
    switch (msg) {
    case WM_INITDIALOG: defaultsInit(dlg, d); return TRUE;
    case WM_COMMAND: defaultsCommand(dlg, d, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}

template <class State>
INT_PTR runWith(State*& slot, State* s, HWND owner, const char* name, DLGPROC proc)
{
    // The slot's former value is kept so that a dialog opened from within another of its kind
    // hands it back. Callers test the result for 1, since cancel gives 0 and a dialog that cannot
    // be created gives another value than 1.
    State* outer = slot;
    slot = s;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, proc, 0);
    slot = outer;
    return r;
}
}  // namespace

bool fldTypeHasMaxChars(int16_t t)
{
    return (t >= 3 && t <= 7) || t == 12 || t == 13 || (t >= 20 && t <= 23) || t == 31 || t == 50;
}

void fldDefaultsTakeType(EntryFieldData* d, int16_t type)
{
    if (!d) return;
    // The test compares with the stored type, so it must precede the store. Going from 3 to 7 with
    // flags 0x39 resets the format and leaves 0x30 outside the runtime; an object type starts with
    // display option 8.
    if (type != d->dataType) {
        d->displayFormat = isObjectKind(type) ? 8 : fldDefaultFormat(type);
        if (type == 14) d->textFlags |= kFtfMultiline;
    }
    d->dataType = type;
    d->textFlags = fldFlagsForType(d->textFlags, type);
}

bool fldEditOptDlg(HWND owner, uint16_t* word, int, bool multilineAllowed)
{
    if (!word) return false;
    EditOptState s = {*word, multilineAllowed};
    if (runWith(g_editOpt, &s, owner, "editstyle", editOptProc) != 1) return false;
    *word = s.word;
    return true;
}

bool fldDataTypeDlg(HWND owner, const char* caption, int16_t* type, int32_t* textFlags)
{
    if (!type || !textFlags) return false;
    DataTypeState s = {caption, *type, *textFlags};
    if (runWith(g_dataType, &s, owner, "entdatatype", dataTypeProc) != 1) return false;
    *type = s.type;
    *textFlags = s.flags;
    return true;
}

bool fldDefaultsDlg(HWND view, EntryFieldData* rec)
{
    if (!rec) return false;
    // takeType and the sub-dialogs write to the record while the dialog is open, so they work on a
    // copy that cancel throws away; the caller's record changes in one assignment.
    EntryFieldData work = *rec;
    if (runWith(g_defaults, &work, view, "entws", defaultsProc) != 1) return false;
    *rec = work;
    return true;
}
