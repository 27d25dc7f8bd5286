// Inserting objects that come from a library view, and packing the
// selection for one.
#include "editing/edlibobj.h"
#include <cstring>
#include "editing/clipfmt.h"
#include "editing/eddraw.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/layer.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Moves objects between library views and the page. Both insert routes leave the current mode and
// clear the undo step before edAddNewObj takes the object; a packed block is unpacked first, while
// a ready object gets its layer and name check here. The way back packs the selected tree into a
// new block.
const int kMsgSelectFirst = 995;

void putOnCurrentLayer(GmHandle obj)
{
    int16_t layer = lyrGetCurrent();
    // The record keeps the layer in one byte, so an unchecked 300 would be stored as 44.
    if (layer < 1 || layer > 255) layer = 1;
    if (GmLock<ObjRec> r{obj}) r->layer = static_cast<uint8_t>(layer);
}
}  // namespace

bool edInsertPacked(HWND ws, GmHandle packed)
{
    if (!wsGetState(ws)) return false;
    GmHandle obj = packed ? clipUnpackObj(ws, packed) : nullptr;
    // Tested before the mode and the undo step are touched, so a block that does not unpack
    // changes neither.
    if (!obj) {
        msgBeep();
        return false;
    }
    wsExitMode(ws, false);
    udClear(ws);
    wsSelectMapping(ws);
    obCenterInWnd(ws, obj);
    edAddNewObj(ws, obj);
    SetFocus(ws);
    return true;
}

bool edInsertObject(HWND ws, GmHandle obj)
{
    if (!obj || !wsGetState(ws)) {
        msgBeep();
        return false;
    }
    wsExitMode(ws, false);
    udClear(ws);
    putOnCurrentLayer(obj);
    clipCheckName(ws, obj, true);
    edAddNewObj(ws, obj);
    SetFocus(ws);
    return true;
}

GmHandle edPackForLibrary(HWND ws, GmHandle sel, char* name)
{
    udClear(ws);
    if (!sel) {
        msgBeep();
        msgMessageId(ws, kMsgSelectFirst, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    wsExitMode(ws, false);
    if (name) obGetName(sel, name);
    return obPackTree(sel);
}
