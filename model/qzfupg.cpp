// The upgrade of records read from page files written by older versions,
// done in file layout before the record is converted to memory.
#include "model/qzfobj.h"
#include "model/qzfmap.h"
#include "foundation/msg.h"

namespace {
// Entry fields whose flags name what they compute become the field type
// that now stands for it.
void upgradeEntry(uint8_t* rec, uint8_t* d)
{
    if (qzfGet16(d) == 0) {
        // Written before the leading word existed: those fields were filled.
        rec[offsetof(ObjFileHead, fillKind)] = kFillSolid;
        qzfPut16(d + 4, -1);
    }
    qzfPut16(d, 1);
    const int32_t flags = qzfGet32(d + 84);
    if (flags & 0x4)
        qzfPut16(rec + 4, kObtEquationField);
    else if (flags & (0x40 | 0x800))
        qzfPut16(rec + 4, kObtListField);
}

// Bytes of type data the step for the type reads or writes.
int32_t bytesTouched(int16_t type)
{
    switch (type) {
    case kObtEntry: return 88;
    case kObtSimpleField: return 88;
    case kObtOldComposite: return 58;
    case kObtTable: return 51;
    default: return 0;
    }
}

// The step on the locked record; false when the record is not loaded.
bool upgrade(uint8_t* r, uint32_t held)
{
    if (!qzfFileHeadOk(r, held)) return false;
    const int16_t type = qzfGet16(r + 4);
    if (!obIsKnownType(type)) return false;
    const int32_t at = kQzfHeadSize + r[offsetof(ObjFileHead, nameLen)];
    if (qzfGet32(r) - at < bytesTouched(type)) return false;
    uint8_t* d = r + at;
    switch (type) {
    case kObtEntry:
        upgradeEntry(r, d);
        break;
    case kObtSimpleField:
        qzfPut32(d + 66, 537);
        upgradeEntry(r, d);
        break;
    case kObtOldComposite:
        qzfPut16(r + 4, kObtComposite);
        qzfPut32(d + 48, 0);
        qzfPut16(d + 56, 0);
        break;
    case kObtTable:
        if (d[50] == 0 || d[50] == 1) {
            msgError(nullptr, "Table data format too old, not supported.");
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}
}  // namespace

bool qzfUpgradeBytes(uint8_t* rec, uint32_t held) { return rec && upgrade(rec, held); }

GmHandle qzfUpgradeRec(GmHandle rec)
{
    bool keep;
    {
        GmLock<uint8_t> p(rec);
        keep = p && upgrade(p.get(), gmSize(rec));
    }
    // Freed only once unlocked: the lock guard must not outlive the block.
    if (!keep) gmFree(rec);
    return keep ? rec : nullptr;
}
