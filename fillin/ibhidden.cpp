// Thin version: hiding and showing a box sets its hidden flag and repaints it.
#include "fillin/ibhidden.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"

bool ibSetHidden(HWND w, int16_t n, bool on)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    // A hidden box is not repainted, so its place is invalidated while it
    // still shows, and again once it shows.
    if (on) ibInvalidateRec(w, b);
    b->flags = static_cast<uint16_t>(on ? (b->flags | kIbfHidden) : (b->flags & ~kIbfHidden));
    if (!on) ibInvalidateRec(w, b);
    ibUnlockList(w);
    return true;
}
