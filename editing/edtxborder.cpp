/*
 * Runs the border offset command as one straight pass: guard the object type and mode, ask for a
 * number, record undo, write both offset bytes, then refit the text or grow its rectangle. Undo is
 * recorded before the first write, and the area is invalidated on both sides of the change so that
 * the old and the new outline are repainted.
 */
#include "editing/edtxborder.h"
#include <algorithm>
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/numdlg.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const int32_t kTwipsPerPoint = 20;

int presentOffset(GmHandle text)
{
    // Answers -1 when no format can be reached, because 0 is a valid offset.
    GmLock<ObjRec> r(text);
    const TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    return f ? f->hBorder : -1;
}

void setOffsets(GmHandle text, int points)
{
    GmLock<ObjRec> r(text);
    if (TxFormat* f = r ? txFormatOf(r.get()) : nullptr) {
        f->hBorder = static_cast<uint8_t>(points);
        f->vBorder = static_cast<uint8_t>(points);
    }
}
}  // namespace

int edBorderOffset(HWND ws, GmHandle sel)
{
    if (obGetType(sel) != kObtText) {
        msgBox(ws, "Border Offset command is available for text object only.", nullptr, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (wsGetMode(ws) != kSelMode) {
        msgBox(ws, "Must be in select mode to use the Boarder Offset command", nullptr, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    const int was = presentOffset(sel);
    if (was < 0) return 0;
    int32_t value = std::min(was, static_cast<int>(kEdBorderOffsetMax));
    if (!dlgNumberSpin(ws, "Text border offset", "Offset in points", 0, kEdBorderOffsetMax, 1, &value)) return 0;
    // The dialog may have run a message loop: the text must still be there.
    if (!wsHasObj(ws, sel) || value == was) return 0;
    if (!udRecordDelete(ws, sel)) return 0;
    wsInvalidateObj(ws, sel);
    setOffsets(sel, value);
    if (txIsFixedFrame(sel)) {
        txRelayoutFit(ws, sel);
    } else {
        // The difference may be negative and then shrinks the frame. From 5 to 8 points, grow is 3
        // * 20 = 60, so width and height each gain 120.
        const int32_t grow = (value - was) * kTwipsPerPoint;
        PageRect rect;
        obGetRect(sel, &rect);
        rect.left -= grow;
        rect.top -= grow;
        rect.right += grow;
        rect.bottom += grow;
        obSetRect(sel, &rect);
    }
    wsInvalidateObj(ws, sel);
    wsSetModified(ws);
    return 1;
}
