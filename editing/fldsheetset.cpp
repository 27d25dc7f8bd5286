// The field property dialog's controls that write the fixed part of the
// field: filling them, the data-type, multi-line, ruled, spacing and
// vertical rules, the check boxes, the edit boxes and applying on leave.
#include <cstdlib>
#include <cstring>
#include "editing/fldsheet.h"
#include "editing/fldsheetint.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldvaluetype.h"
#include "model/obdraw.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Moves values between the dialog's controls and the fixed part of the shown field. fpsLoadField
// fills the controls and ends with fldPropSetDataType, which applies the rules tied to the data
// type. The change handlers then work alike: copy the fixed part with fpsGetField, change the
// copy, return if nothing differs, else write it back and call fpsChanged. fpsApplyField runs a
// set of these handlers again to collect what the controls hold. While code sets the size or
// spacing box, the shared filling flag is raised so that the resulting notification is not taken
// for typing.
const IdTextItem kFldSetSourceRows[] = {{kFpsSourceBuiltIn, "Build-in"}, {kFpsSourceFile, "Text file"}};
const int16_t kSourceCount = 2;

int16_t fieldType() { return fpsState().type; }
bool isEquation() { return fieldType() == kObtEquationField; }

// Types outside this list get a disabled size box and a maxChars of -1 from fldPropSetDataType.
bool sizeAllowed(int16_t t)
{
    return (t >= 3 && t <= 7) || t == 12 || t == 13 || (t >= 20 && t <= 23) || t == 31 || t == 50;
}

// Walks the ids from the first to the last, so the spacing controls must keep consecutive ids.
void enableSpacing(HWND dlg, bool on)
{
    for (int id = kFpsSpacing; id <= kFpsSpacingUnit; ++id) dlgEnableItem(dlg, id, on);
}

// Takes its cue from the ruled box, not from the record, so the box has to be set before this is
// called.
void showSpacing(HWND dlg, const EntryFieldData& d)
{
    const bool ruled = fpsChecked(dlg, kFpsRuled);
    // The former value is restored rather than false, since this may run while an outer fill is
    // still in progress.
    const bool was = fpsState().filling;
    fpsState().filling = true;
    // extraSpacing holds ten times the number shown: a stored 30 appears as 3, and fpsOnSpacing
    // multiplies by ten again.
    if (ruled) dlgSetLong(dlg, kFpsSpacing, d.extraSpacing / 10);
    else SetDlgItemTextA(dlg, kFpsSpacing, "");
    fpsState().filling = was;
    enableSpacing(dlg, ruled);
}

// Several bits may be set, so the order decides: list options win over a list source, and a mask
// with neither counts as built-in.
int sourceOfMask(uint32_t mask)
{
    if (mask & kFpListOptions) return kFpsSourceOdbc;
    if (mask & kFpListSource) return kFpsSourceFile;
    return kFpsSourceBuiltIn;
}

// Changes the box and the caller's copy only; the caller still has to write the copy back with
// fpsPutField.
void setSize(HWND dlg, EntryFieldData* d, int16_t value)
{
    const bool was = fpsState().filling;
    fpsState().filling = true;
    dlgSetLong(dlg, kFpsSize, value);
    fpsState().filling = was;
    d->maxChars = value;
}
}  // namespace

void fpsLoadField(HWND dlg, GmHandle obj)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    HWND source = GetDlgItem(dlg, kFpsSource);
    // The rows are added only while the combo is empty, so loading another field into the same
    // dialog does not list them twice.
    if (source && SendMessageA(source, CB_GETCOUNT, 0, 0) == 0) cbFillFromTable(source, kFldSetSourceRows, kSourceCount, 0);
    if (GetDlgItem(dlg, kFpsDataType) && SendDlgItemMessageA(dlg, kFpsDataType, CB_GETCOUNT, 0, 0) == 0)
        fldFillTypeCombo(dlg, kFpsDataType, d.dataType);
    fldSelectTypeCombo(dlg, kFpsDataType, d.dataType);
    dlgLimitText(dlg, kFpsEquation, kFpsEquationMax);
    // align packs both directions: the low two bits are the horizontal choice and the bits of 0x1C
    // the vertical one.
    dlgSelectHAlign(dlg, kFpsAlignH, d.align & 3);
    dlgSelectVAlign(dlg, kFpsAlignV, d.align & 0x1C);
    fpsCheck(dlg, kFpsSetFocus, d.fillMode == 1);
    fpsCheck(dlg, kFpsRequired, (d.entryOptions & 4) != 0);
    dlgSetLong(dlg, kFpsSize, d.maxChars);
    fpsCheck(dlg, kFpsMultiline, (d.textFlags & kFtfMultiline) != 0);
    fpsCheck(dlg, kFpsRestrict, (d.textFlags & kFtfKeepInside) != 0);
    fpsCheck(dlg, kFpsSelectAll, (d.textFlags & kFtfSelectAll) != 0);
    fpsCheck(dlg, kFpsRuled, fldIsRuledLocked(&d));
    showSpacing(dlg, d);
    fpsCheck(dlg, kFpsVertical, fldIsVerticalLocked(&d));
    SetDlgItemTextA(dlg, kFpsDefault, fpsPropText(kFpDefault).c_str());
    SetDlgItemTextA(dlg, kFpsHelpMsg, fpsPropText(kFpHelp).c_str());
    if (isEquation()) SetDlgItemTextA(dlg, kFpsEquation, fpsPropText(kFpEquation).substr(0, kFpsEquationMax).c_str());
    if (source) {
        const int src = sourceOfMask(d.propMask);
        // The table has no row for this source, so the combo shows no selection instead of a wrong
        // one.
        if (src == kFpsSourceOdbc) cbClearSel(source);
        else cbSelectId(source, kFldSetSourceRows, kSourceCount, src);
        fpsCheck(dlg, kFpsDropDown, (d.linkOptions & kFloDropDown) != 0);
        dlgEnableItem(dlg, kFpsDropDown, !(d.linkOptions & kFloListEditable));
    }
    (void)obj;
    // Comes last because it reads the type combo and may override the multi-line and size boxes
    // set above. Its result is dropped, so loading a field does not mark the form as modified.
    fldPropSetDataType(dlg);
}

// Applies the chosen type to the record and to the controls that depend on it. It writes the
// record but does not call fpsChanged; the result tells the caller whether anything differs.
bool fldPropSetDataType(HWND dlg)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return false;
    const EntryFieldData before = d;
    int16_t type = fldGetTypeCombo(dlg, kFpsDataType);
    // 0 means that the combo gave no type, so the field keeps its own. An equation field is held
    // at type 7 whatever the combo says.
    if (!type) type = d.dataType;
    if (isEquation()) type = 7;
    // The display format is reset only when the type really changes; otherwise each load would
    // wipe the format chosen by the user.
    if (type != d.dataType) {
        d.displayFormat = fldIsObjectType(type) ? 8 : fldDefaultFormat(type);
        if (type == 14) d.textFlags |= kFtfMultiline;
    }
    d.dataType = type;
    d.textFlags = fldFlagsForType(d.textFlags, type);
    const bool object = fldIsObjectType(type);
    const bool numeric = fldIsNumericType(type);
    dlgEnableItem(dlg, kFpsFont, !object);
    dlgEnableItem(dlg, kFpsNumber, numeric || object);
    SetDlgItemTextA(dlg, kFpsNumber, object ? "Display..." : "Number...");
    if (numeric || object) fpsCheck(dlg, kFpsMultiline, false);
    if (type == 14) fpsCheck(dlg, kFpsMultiline, true);
    const bool textKind = type == 3 || type == 31;
    if (textKind) fpsCheck(dlg, kFpsMultiline, (d.textFlags & kFtfMultiline) != 0);
    dlgEnableItem(dlg, kFpsMultiline, textKind);
    dlgEnableItem(dlg, kFpsRestrict, textKind || (d.textFlags & kFtfMultiline));
    const bool sized = sizeAllowed(type);
    dlgEnableItem(dlg, kFpsSize, sized);
    // -1 is stored when the type takes no size, but only in a dialog that has a size box; without
    // one maxChars stays as it is.
    if (!sized && GetDlgItem(dlg, kFpsSize)) setSize(dlg, &d, -1);
    fpsPutField(d);
    return memcmp(&before, &d, sizeof d) != 0;
}

// Derives the multi-line bits from the type first and from the box second. Type 14 is multi-line
// regardless of the box, types 3 and 31 follow the box, and the others are single-line.
void fldPropSetTextFlags(HWND dlg)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    int32_t f = d.textFlags;
    const int16_t t = d.dataType;
    if (t == 14) {
        f = (f | kFtfMultiline) & ~0x30;
    } else {
        f = (f & ~kFtfMultiline) | 0x30;
        if ((t == 3 || t == 31) && fpsChecked(dlg, kFpsMultiline)) f |= kFtfMultiline;
    }
    const bool multi = fpsChecked(dlg, kFpsMultiline);
    dlgEnableItem(dlg, kFpsRestrict, multi);
    // The restrict box counts only for multi-line text; for a single line the bit is left as it
    // was at this point.
    if (multi) f = fpsChecked(dlg, kFpsRestrict) ? (f | kFtfKeepInside) : (f & ~kFtfKeepInside);
    // fldFlagsForType gets the last word, so the comparison below is made on its result.
    f = fldFlagsForType(f, t);
    if (f == d.textFlags) return;
    d.textFlags = f;
    fpsPutField(d);
    fpsChanged(true);
}

void fldPropSetRuled(HWND dlg)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    const bool box = fpsChecked(dlg, kFpsRuled);
    // The box already agrees with the record, so nothing is stored and only the spacing controls
    // are brought into line.
    if (box == fldIsRuledLocked(&d)) {
        enableSpacing(dlg, box);
        return;
    }
    // Removing rules needs no condition. Adding them needs a string type that is already
    // multi-line, otherwise the user is asked first.
    const bool proceed = !box || (fldIsStringType(d.dataType) && (d.textFlags & kFtfMultiline));
    if (!proceed) {
        int16_t answer;
        {
            FpsModal modal;
            answer = msgBox(dlg, "Only multi-line, simple text type can have (dividing) rules.\r\nChange to multi-line now?",
                            nullptr, MB_OKCANCEL | MB_ICONQUESTION);
        }
        if (answer != IDOK) {
            fpsCheck(dlg, kFpsRuled, false);
            enableSpacing(dlg, false);
            return;
        }
        fpsCheck(dlg, kFpsMultiline, true);
        // The flag follows the box now rather than on leaving, so that the
        // field is ruled as soon as the rules are drawn.
        fldPropSetTextFlags(dlg);
        // The call above rewrote textFlags in the record, so the local copy is out of date.
        if (!fpsGetField(&d)) return;
    }
    if ((d.align & 0x1C) != 4) {
        FpsModal modal;
        msgBox(dlg, "The vertical alignment will be automatically switched to Top-Align", nullptr,
               MB_OK | MB_ICONINFORMATION);
    }
    // The message box handled messages, so the copy is taken again before it is changed and
    // written back.
    if (!fpsGetField(&d)) return;
    d.textFlags = box ? (d.textFlags | kFtfRuled) : (d.textFlags & ~kFtfRuled);
    if (!box) d.extraSpacing = 0;
    fpsPutField(d);
    // Must follow fpsPutField, whose copy still holds the old alignment and would overwrite this
    // one. Only the vertical bits are replaced by 4, top: 0x12 becomes 0x06.
    fldSetAlign(fpsState().obj, static_cast<int16_t>((d.align & ~0x1C) | 4));
    dlgSelectVAlign(dlg, kFpsAlignV, 4);
    showSpacing(dlg, d);
    enableSpacing(dlg, box);
    fpsChanged(true);
}

void fpsOnSpacing(HWND dlg)
{
    if (!fpsChecked(dlg, kFpsRuled)) return;
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    const std::string text = fpsItemText(dlg, kFpsSpacing, true);
    uint32_t value = 0;
    if (!text.empty()) {
        char* end = nullptr;
        const unsigned long n = strtoul(text.c_str(), &end, 10);
        // strtoul accepts a sign, so the first character is tested on its own: "-3" is refused
        // there, and "3x" because the scan stops at the x. An empty box does not come here and
        // counts as 0.
        if (!isdigit(static_cast<unsigned char>(text[0])) || *end) {
            {
                FpsModal modal;
                msgError(dlg, "Extra space must be an integer.");
            }
            dlgFocusSelectAll(dlg, kFpsSpacing);
            return;
        }
        value = static_cast<uint32_t>(n);
    }
    const int16_t stored = static_cast<int16_t>(static_cast<uint16_t>(value * 10));
    if (stored == d.extraSpacing) return;
    d.extraSpacing = stored;
    fpsPutField(d);
    fpsChanged(true);
}

// The change is tried on a copy. If the copy does not report vertical afterwards, the setting was
// refused, so the box is cleared and the record stays untouched.
void fpsOnVertical(HWND dlg)
{
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    const bool on = fpsChecked(dlg, kFpsVertical);
    EntryFieldData trial = d;
    fldSetVerticalLocked(&trial, on);
    if (on && !fldIsVerticalLocked(&trial)) {
        {
            FpsModal modal;
            msgBox(dlg, "To have a vertical text entry field, you must select a font that starts with @.", nullptr,
                   MB_OK | MB_ICONINFORMATION);
        }
        fpsCheck(dlg, kFpsVertical, false);
        return;
    }
    if (memcmp(&trial, &d, sizeof d) == 0) return;
    fpsPutField(trial);
    fpsChanged(true);
}

void fpsOnAlign(HWND dlg)
{
    GmHandle obj = fpsState().obj;
    if (!obj) return;
    // A counter has no entry data for fpsGetField, so its alignment is stored by its own code.
    if (fieldType() == kObtCounter) {
        cpsStoreAlign(dlg);
        return;
    }
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    int16_t align = d.align;
    if (SendDlgItemMessageA(dlg, kFpsAlignH, CB_GETCURSEL, 0, 0) >= 0)
        align = static_cast<int16_t>((align & ~0x103) | dlgGetHAlign(dlg, kFpsAlignH));
    // A result of 0 means no vertical choice, and the old vertical bits stay.
    if (const int32_t v = dlgGetVAlign(dlg, kFpsAlignV)) align = static_cast<int16_t>((align & ~0x1C) | v);
    if (align == d.align) return;
    fldSetAlign(obj, align);
    fpsChanged(true);
}

void fpsOnCheck(HWND dlg, int id)
{
    // The restrict box stores nothing when clicked; fldPropSetTextFlags reads it whenever it runs,
    // for instance from fpsApplyField.
    if (id == kFpsMultiline || id == kFpsRestrict) {
        if (id == kFpsMultiline) fldPropSetTextFlags(dlg);
        return;
    }
    EntryFieldData d;
    if (!fpsGetField(&d)) return;
    const EntryFieldData before = d;
    const bool on = fpsChecked(dlg, id);
    switch (id) {
    // Off is stored as 2, not 0; fpsLoadField checks the box for 1 only.
    case kFpsSetFocus: d.fillMode = on ? 1 : 2; break;
    case kFpsRequired: d.entryOptions = static_cast<int16_t>(on ? (d.entryOptions | 4) : (d.entryOptions & ~4)); break;
    case kFpsSelectAll: d.textFlags = on ? (d.textFlags | kFtfSelectAll) : (d.textFlags & ~kFtfSelectAll); break;
    case kFpsDropDown: d.linkOptions = on ? (d.linkOptions | kFloDropDown) : (d.linkOptions & ~kFloDropDown); break;
    default: return;
    }
    if (memcmp(&before, &d, sizeof d) == 0) return;
    fpsPutField(d);
    // Of these boxes only the drop-down one asks for a repaint; the others just mark the form as
    // modified.
    fpsChanged(id == kFpsDropDown);
}

void fpsOnEditChange(HWND dlg, int id)
{
    switch (id) {
    case kFpsSize: {
        EntryFieldData d;
        int32_t n;
        // This runs while the user types, so an empty box or a lone "-" is no error: the record
        // simply keeps its last valid size.
        if (!fpsGetField(&d) || !fpsParseInt(fpsItemText(dlg, id, true), &n)) return;
        const int16_t size = d.dataType == 14 ? -1 : static_cast<int16_t>(n);
        if (size == d.maxChars) return;
        d.maxChars = size;
        fpsPutField(d);
        fpsChanged(false);
        return;
    }
    case kFpsDefault: if (fpsSetPropText(kFpDefault, fpsItemText(dlg, id, false), false)) fpsChanged(false); return;
    case kFpsHelpMsg: if (fpsSetPropText(kFpHelp, fpsItemText(dlg, id, false), false)) fpsChanged(false); return;
    case kFpsEquation:
        if (fpsSetPropText(kFpEquation, fpsItemText(dlg, id, false), true)) fpsChanged(false);
        return;
    default: return;
    }
}

// Sends the controls through the same handlers as single edits do. They compare before storing, so
// values equal to the record's do not mark the form as modified.
void fpsApplyField(HWND dlg)
{
    fpsOnAlign(dlg);
    if (GetDlgItem(dlg, kFpsSize)) fpsOnEditChange(dlg, kFpsSize);
    fldPropSetTextFlags(dlg);
    fpsOnCheck(dlg, kFpsSetFocus);
    fpsOnCheck(dlg, kFpsRequired);
    fpsOnCheck(dlg, kFpsSelectAll);
    fpsOnEditChange(dlg, kFpsDefault);
    fpsOnEditChange(dlg, kFpsHelpMsg);
    if (isEquation()) fpsOnEditChange(dlg, kFpsEquation);
}
