// Whole-table colour and font commands on a selected table object.
#include "editing/tbobjattr.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "tables/tbcolor.h"
#include "tables/tbfont.h"
#include "tables/tbops.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Recolours a whole table or changes its font while it is selected as an object. Both commands
// record an undo step before they touch the table and clear it again when the change fails. The
// font command may replace the table, so it takes the handle by address and updates it.
const int kMsgAllSize = 880, kMsgAllFont = 975;

bool tableFont(GmHandle obj, LOGFONTA* out)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    *out = a.head->font;
    return true;
}
}  // namespace

bool tbColorAttr(HWND view, GmHandle obj, int32_t colour, int kind)
{
    if (!obj || !tbIsTable(obj)) return false;
    if (!udRecordDelete(view, obj)) return false;
    // Read before the colouring, so the test sees the fill the table had. An unfilled table would
    // not show a new background, hence the solid fill below.
    const bool fillOn = kind == kTbColourBack && obGetFillKind(obj) == kFillNone;
    if (!tbSetAllColor(obj, colour, kind)) {
        udClear(view);
        return false;
    }
    if (fillOn) obSetFillKind(obj, kFillSolid);
    return true;
}

bool tbFontCmd(HWND view, GmHandle* obj, bool sizeOnly)
{
    if (!obj || !tbIsTable(*obj)) return false;
    LOGFONTA lf;
    if (!tableFont(*obj, &lf)) return false;
    int32_t height = lf.lfHeight, changed = 0;
    // The current height goes in as the starting value and comes back as the chosen one.
    const bool chosen = sizeOnly ? fntSelectSize(view, lf.lfFaceName, &height) != 0
                                 : fntChooseFont(view, &lf, &changed);
    if (!chosen) return false;
    if (msgMessageId(view, sizeOnly ? kMsgAllSize : kMsgAllFont, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // The dialogs ran message loops: the table may have gone meanwhile.
    if (!IsWindow(view) || !wsGetState(view) || !wsHasObj(view, *obj)) return false;
    if (!udRecordDelete(view, *obj)) return false;
    bool done = false;
    GmHandle out = sizeOnly ? tbSetFontSize(view, *obj, height, &done) : tbSetFont(view, *obj, &lf, &done);
    if (!done) {
        udClear(view);
        return false;
    }
    // The view's current object must follow the new handle, as must the caller's copy.
    if (out != *obj) {
        selSetCurrent(view, out);
        *obj = out;
    }
    wsSetModified(view);
    obInvalidate(view, out);
    return true;
}
