// The edit flags of a box, read from and written into what the box shows:
// an entry, list or equation field's text flags, a table cell's edit
// options.
#include <cstdint>
#include "fillin/ibaccess.h"
#include "fillin/ibinplace.h"
#include "formlogic/fldrec.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "tables/tbops.h"

namespace {
bool isField(int16_t kind) { return kind == kObtEntry || kind == kObtListField || kind == kObtEquationField; }
bool isEditCell(const InputBoxRec& b) { return b.kind == kObtTable && b.column != kIbTableHead; }

// The box's object and place, read with the array unlocked again.
bool boxPlace(HWND w, int16_t n, InputBoxRec* out)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    *out = *b;
    ibUnlockList(w);
    return out->object != nullptr;
}
}  // namespace

int32_t ibGetEditFlags(HWND w, int16_t n)
{
    InputBoxRec b;
    if (!boxPlace(w, n, &b)) return 0;
    if (isField(b.kind)) {
        GmLock<ObjRec> r(b.object);
        const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
        return d ? d->textFlags : 0;
    }
    TbCell c;
    if (isEditCell(b) && tbGetCell(b.object, b.column, b.row, &c)) return static_cast<uint16_t>(c.editOpts);
    return 0;
}

void ibSetEditFlags(HWND w, int16_t n, int32_t flags)
{
    InputBoxRec b;
    if (!boxPlace(w, n, &b)) return;
    if (isField(b.kind)) {
        GmLock<ObjRec> r(b.object);
        if (EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr) d->textFlags = flags;
        return;
    }
    TbCell c;
    if (isEditCell(b) && tbGetCell(b.object, b.column, b.row, &c)) {
        c.editOpts = static_cast<int16_t>(flags);
        tbSetCell(b.object, b.column, b.row, &c);
    }
}
