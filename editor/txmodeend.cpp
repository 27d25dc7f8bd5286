// The end record an edit's owner receives.
#include "editor/txmodeend.h"
#include "editor/txanywnd.h"

// Clears the new block before filling it, so fields not set here are zero; the lock is released on
// return, and the caller gets an unlocked handle.
GmHandle txNewEditEndRec(GmHandle obj, int16_t command, int32_t lp, bool refused, bool modified)
{
    GmHandle rec = gmReAlloc(nullptr, sizeof(TxEditEndRec));
    if (!rec) return nullptr;
    GmLock<TxEditEndRec> e(rec);
    *e.get() = TxEditEndRec{};
    e->size = sizeof(TxEditEndRec);
    e->obj = obj;
    e->command = command;
    e->lParam = lp;
    e->refused = refused ? 1 : 0;
    e->modified = modified ? 1 : 0;
    return rec;
}
