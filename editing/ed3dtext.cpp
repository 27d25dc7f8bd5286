// The 3-D text tool.
#include "editing/ed3dtext.h"
#include "editing/eddraw.h"
#include "editing/pictconv.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/fnt.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/pg.h"
#include "model/shadow.h"
#include "richtext/tx3d.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

// Creates a 3-D text object, adds it to the page and opens its dialog, taking the object off again
// when the dialog is cancelled. Colours, shadow, font and layer are gathered first because
// tx3dCreate takes them all at once.
int ed3DTextTool(HWND ws)
{
    Tx3dColors colors = {0, 0, 0xFFFFFF};
    ObjRec page;
    if (wsGetPageProp(ws, kPgaHeader, &page)) colors = Tx3dColors{page.lineColor, page.fillColor, page.backColor};
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    const ShadowSpec shadow = {static_cast<int16_t>(dx), static_cast<int16_t>(dy), shdGetColor()};
    LOGFONTA lf;
    fntMakeDefaultLogFont(&lf);
    int16_t layer = lyrGetCurrent();
    // The layer is passed on as a uint8_t, where 256 would wrap to 0, so a number outside 1 to 255
    // becomes 1.
    if (layer < 1 || layer > 255) layer = 1;
    GmHandle obj = tx3dCreate("text", static_cast<uint8_t>(layer), &colors, &shadow, &lf);
    if (!obj) return 0;
    edAddNewObj(ws, obj, kObAlignCentre | kObAlignMiddle);
    if (tx3dEdit(ws, obj)) {
        wsSelectMapping(ws);
        obInvalidate(ws, obj);
        return 1;
    }
    // Cancelled: the new object goes again, with its undo step.
    udClear(ws);
    selSetCurrent(ws, nullptr);
    wsSelectMapping(ws);
    // Invalidated while the object still exists, since its area can't be asked for after the
    // deletion.
    obInvalidate(ws, obj);
    wsDeleteObj(ws, obj);
    return 0;
}
