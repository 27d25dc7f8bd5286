// The counter's page of the field property dialog: base number,
// increment, alignment, counter type, border and font.
#include <string>
#include "editing/fldsheet.h"
#include "editing/fldsheetint.h"
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "formlogic/cntobj.h"
#include "formlogic/propattr.h"
#include "formlogic/stydlg.h"
#include "model/obdraw.h"

namespace {
// Moves the counter's settings between its record and the dialog page. cpsLoad fills the controls;
// cpsCommand and cpsApply store them again. Each store step copies the whole CounterData out,
// changes one setting in the copy and writes it back only if the value differs, so an unchanged
// control never reaches fpsChanged. With no counter behind the page, these steps do nothing.
bool getCounter(CounterData* out)
{
    GmLock<ObjRec> r(fpsState().obj);
    const CounterData* d = r ? cntDataOf(r.get()) : nullptr;
    if (!d) return false;
    *out = *d;
    return true;
}

// ownLength and trailing are kept from the record itself, so a page edit can't overwrite them with
// the copy's values.
void putCounter(const CounterData& in)
{
    GmLock<ObjRec> r(fpsState().obj);
    if (CounterData* d = r ? cntDataOf(r.get()) : nullptr) {
        const int32_t own = d->ownLength, trailing = d->trailing;
        *d = in;
        d->ownLength = own;
        d->trailing = trailing;
    }
}

// Base (kCpsBase) or increment (kCpsIncrement): false, with the message
// unless quiet and the box selected, when the text is not an integer.
bool cntSheetReadNumber(HWND dlg, int id, bool quiet)
{
    CounterData c;
    // No counter counts as valid, so it doesn't hold up the caller.
    if (!getCounter(&c)) return true;
    int32_t v;
    if (!fpsParseInt(fpsItemText(dlg, id, true), &v)) {
        if (!quiet) {
            FpsModal modal;
            msgError(dlg, id == kCpsBase ? "Base value must be an integer number."
                                         : "Increment value must be an integer number.");
        }
        if (!quiet) dlgFocusSelectAll(dlg, id);
        return false;
    }
    // slot refers into the local copy c; nothing reaches the record until putCounter.
    int32_t& slot = id == kCpsBase ? c.base : c.increment;
    if (slot == v) return true;
    slot = v;
    putCounter(c);
    fpsChanged(false);
    return true;
}

}  // namespace

void cpsStoreAlign(HWND dlg)
{
    CounterData c;
    if (!getCounter(&c)) return;
    int16_t align = c.align;
    // With no selection CB_GETCURSEL answers -1, and the horizontal bits stay as stored.
    if (SendDlgItemMessageA(dlg, kFpsAlignH, CB_GETCURSEL, 0, 0) >= 0)
        align = static_cast<int16_t>((align & ~0x103) | dlgGetHAlign(dlg, kFpsAlignH));
    // Vertical bits are 0x1C, and 0 from the list leaves them alone. For example, align 0x05 with
    // v 0x08 becomes 0x01 | 0x08 = 0x09.
    if (const int32_t v = dlgGetVAlign(dlg, kFpsAlignV)) align = static_cast<int16_t>((align & ~0x1C) | v);
    if (align == c.align) return;
    c.align = align;
    putCounter(c);
    fpsChanged(true);
}

namespace {
void storeType(HWND dlg)
{
    CounterData c;
    if (!getCounter(&c)) return;
    const int16_t type = fpsChecked(dlg, kCpsPerDatabase) ? 1 : 0;
    if (type == c.counterType) return;
    c.counterType = type;
    putCounter(c);
    fpsChanged(false);
}

void onFont(HWND dlg)
{
    GmHandle obj = fpsState().obj;
    LOGFONTA lf;
    if (!cntGetFont(obj, &lf)) return;
    int32_t changed = 0;
    bool ok;
    {
        FpsModal modal;
        ok = fntChooseFont(dlg, &lf, &changed);
    }
    // The sheet may have moved to another object while the font dialog was up; the choice is then
    // dropped.
    if (!ok || fpsState().obj != obj) return;
    cntSetFont(fpsState().view, obj, &lf);
    fpsChanged(true);
}
}  // namespace

void cpsLoad(HWND dlg, GmHandle)
{
    CounterData c;
    if (!getCounter(&c)) return;
    dlgSetLong(dlg, kCpsBase, c.base);
    dlgSetLong(dlg, kCpsIncrement, c.increment);
    dlgSelectHAlign(dlg, kFpsAlignH, c.align & 3);
    dlgSelectVAlign(dlg, kFpsAlignV, c.align & 0x1C);
    // Any type other than 1 shows as Single.
    CheckRadioButton(dlg, kCpsSingle, kCpsPerDatabase, c.counterType == 1 ? kCpsPerDatabase : kCpsSingle);
}

bool cpsApply(HWND dlg, bool quiet)
{
    if (!fpsState().obj) return true;
    // Both numbers are read before the results are combined, so a bad base doesn't stop a good
    // increment from being stored. Alignment and type are stored even when the answer is false.
    const bool base = cntSheetReadNumber(dlg, kCpsBase, quiet);
    const bool increment = cntSheetReadNumber(dlg, kCpsIncrement, quiet);
    cpsStoreAlign(dlg);
    storeType(dlg);
    return base && increment;
}

void cpsCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case kCpsBase:
    case kCpsIncrement:
        // Checked on leaving the box, not at each keystroke, so half-typed numbers raise no
        // message.
        if (code == EN_KILLFOCUS) cntSheetReadNumber(dlg, id, false);
        return;
    case kCpsSingle:
    case kCpsPerDatabase: storeType(dlg); return;
    case kCpsBorder: fpsOnBorder(dlg, "Border Style"); return;
    case kCpsFont: onFont(dlg); return;
    case kCpsHelp: hlpShowKeyword(dlg, "Counter Object"); return;
    default: return;
    }
}
