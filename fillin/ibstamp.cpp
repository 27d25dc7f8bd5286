// Time and date stamps.
#include "fillin/ibstamp.h"
#include <cstring>
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "foundation/dt.h"
#include "foundation/valtext.h"
#include "workspace/wsview.h"

namespace {
// The stamp style of a text stamp type; 0 for the others.
int16_t styleOf(int16_t dataType)
{
    // Types 8 and 17 give 0 here, but stampBlock handles both before it asks for a style.
    switch (dataType) {
    case 9: return 1;
    case 15: return 2;
    case 16: return 3;
    case 18: return 25;
    case 19: return 26;
    default: return 0;
    }
}

GmHandle stampBlock(int16_t dataType, time_t moment)
{
    char text[kDtTextMax] = "";
    if (dataType == 17) return valNewLong(nullptr, static_cast<int32_t>(moment));
    if (dataType == 8) {
        struct tm local = {};
        const struct tm* t = localtime(&moment);
        // localtime returns a shared buffer, so its result is copied at once. If it returns null,
        // the zeroed structure formats as midnight.
        if (t) local = *t;
        dtFormatTime(text, local.tm_hour, local.tm_min, local.tm_sec, 1);
    } else {
        dtFormatStamp(text, moment, styleOf(dataType));
    }
    return valNewText(text, static_cast<int32_t>(strlen(text)) + 1);
}
}  // namespace

bool ibIsStampType(int16_t dataType) { return dataType >= 8 && dataType <= 19 && (dataType < 10 || dataType > 14); }

bool ibStampValueAt(HWND w, int16_t n, time_t moment)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    if (!ibIsStampType(b->dataType)) {
        ibUnlockList(w);
        return false;
    }
    // Noted before the store, since afterwards the box holds a value either way.
    const bool had = b->value != nullptr;
    GmHandle made = stampBlock(b->dataType, moment);
    // A stamp that could not be made counts as 2, no change, so nothing is repainted or marked.
    const int16_t r = made ? ibStoreValue(b, made) : 2;
    ibUnlockList(w);
    if (r == 1) {
        ibInvalidate(w, n);
        // Filling an empty stamp (a new record) is no change of the user's.
        if (had) wsSetModified(w);
    }
    // True means that the box is of a stamp type, even if its value stayed the same.
    return true;
}

bool ibStampValue(HWND w, int16_t n) { return ibStampValueAt(w, n, time(nullptr)); }

// The clock is read anew for each box here, whereas ibStampEmpty reads it once and gives all its
// boxes the same moment.
int ibStampAll(HWND w)
{
    const int16_t count = ibCount(w);
    for (int16_t i = 0; i < count; ++i)
        if (ibStampValue(w, i)) ibInvalidate(w, i);
    return 1;
}

int ibStampEmptyAt(HWND w, time_t moment)
{
    int stamped = 0;
    const int16_t count = ibCount(w);
    for (int16_t i = 0; i < count; ++i) {
        const InputBoxRec* b = ibLockBox(w, i);
        if (!b) continue;
        const bool empty = ibIsStampType(b->dataType) && !b->value;
        // The list is unlocked before ibStampValueAt, which locks the box again itself; the answer
        // is kept in empty because b must not be used after this.
        ibUnlockList(w);
        if (empty && ibStampValueAt(w, i, moment)) ++stamped;
    }
    return stamped;
}

int ibStampEmpty(HWND w) { return ibStampEmptyAt(w, time(nullptr)); }
