// Cut and Paste of the current box's value.
#include "fillin/fisclipcmd.h"
#include "fillin/fiscopy.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibimage.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "model/objtree.h"

namespace {
// Cuts and pastes the current box's value through the runtime's hooks while no text edit is open.
// A cut is a copy, then a clear; a paste stores the clipboard's object by the box's data type.
const int16_t kClipDtObject = 10;
}

bool fisCutCurValue(HWND w)
{
    if (!w || fisIsTextEditing(w) || fisCurBox(w) < 0) return false;
    // The copy comes first, so a value that did not reach the clipboard is not cleared.
    if (!fisCopyCurValue(w)) return false;
    fisHooks().rwsClearField(w);
    return true;
}

bool fisPasteCurValue(HWND w)
{
    if (!w || fisIsTextEditing(w)) return false;
    const int16_t n = fisCurBox(w);
    if (n < 0) return false;
    const int16_t type = ibGetDataType(w, n);
    if (type != kClipDtObject && type != kIbDtImage) return true;
    GmHandle obj = fisHooks().rwsPasteObject(w);
    if (!obj) return true;
    bool stored = false;
    if (type == kIbDtImage) {
        stored = ibStoreImageObject(w, n, obj);
    } else {
        InputBoxRec* b = ibLockBox(w, n);
        // With no box record to store it in, the object is freed here.
        if (b) stored = ibStoreObject(w, b, obj) == 1;
        else obFreeTree(obj);
        ibUnlockList(w);
    }
    if (stored && IsWindow(w)) fisUpdateEditButtons(w);
    return true;
}
