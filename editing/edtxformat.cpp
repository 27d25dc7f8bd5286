/*
 * Takes a selected text through the format dialog and lays it out again under one undo step.
 * settingsOf gathers the starting values from the format block and the column layout, and
 * storeFrame writes back what the layout call leaves out. The undo record must come before the
 * layout changes the text. Both the column layout and the final fit can answer another handle,
 * which then takes the old one's place on the page.
 */
#include "editing/edtxformat.h"
#include <cstring>
#include "editing/selcur.h"
#include "editing/txfmtdlg.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txcolumns.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const int32_t kStartBorder = 80;   // 4 points

// The settings the dialog starts from, false when the text has no format.
bool settingsOf(GmHandle text, ColumnSettings* cs)
{
    int16_t storedCount;
    {
        GmLock<ObjRec> r(text);
        const TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
        if (!f) return false;
        cs->frameCorner = f->frameCorner;
        storedCount = f->columnCount;
    }
    txGetColumns(text, cs);
    if (cs->count < 1) cs->count = 1;
    // Only a text with a stored count of 0 and no borders gets the starting 80; one stored with a
    // single column and zero borders keeps its zeros.
    if (storedCount == 0 && cs->hBorder == 0 && cs->vBorder == 0) cs->hBorder = cs->vBorder = kStartBorder;
    return true;
}

// What the column layout leaves to the format block: the frame corner, and
// for one column the frame and borders (a layout in columns stores those).
void storeFrame(GmHandle text, const ColumnSettings& cs)
{
    GmLock<ObjRec> r(text);
    TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    if (!f) return;
    f->frameCorner = cs.frameCorner;
    if (cs.count > 1) return;
    f->frameStyle = cs.frameStyle;
    // The format block keeps borders as whole points in a byte: 80 / 20 gives 4, and 95 gives 4 as
    // well.
    f->hBorder = static_cast<uint8_t>(cs.hBorder / 20);
    f->vBorder = static_cast<uint8_t>(cs.vBorder / 20);
}
}  // namespace

int edTextFormat(HWND ws, GmHandle sel)
{
    if (obGetType(sel) != kObtText) {
        msgBox(ws, "Text-formating command is available for text object only.", nullptr, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (wsGetMode(ws) != kSelMode) {
        msgBox(ws, "You must end text editing in order to use the Text-formating command", nullptr,
               MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    ColumnSettings cs;
    if (!settingsOf(sel, &cs)) return 0;
    // Without a current page the rectangle from the settings stands in for the page's inner one.
    PageRect inner = {cs.left, cs.top, cs.right, cs.bottom};
    if (GmHandle page = wsGetCurPage(ws)) pgGetInnerRect(page, &inner);
    if (!txFmtDialog(ws, &cs, &inner)) return 0;
    // The dialog ran a message loop: the text must still be there.
    if (!wsHasObj(ws, sel)) return 0;
    if (!udRecordDelete(ws, sel)) return 0;
    wsInvalidateObj(ws, sel);
    GmHandle out = txSetColumns(sel, &cs);
    if (!out) {
        udDiscard(ws, true);
        wsInvalidateObj(ws, sel);
        return 0;
    }
    if (out != sel) wsReplaceObj(ws, sel, out);
    storeFrame(out, cs);
    if (cs.count <= 1) {
        // A single column gets the rectangle from the settings, set only where the layout has not
        // already produced it.
        const PageRect want = {cs.left, cs.top, cs.right, cs.bottom};
        PageRect now;
        obGetRect(out, &now);
        if (memcmp(&now, &want, sizeof want) != 0) obSetRect(out, &want);
        GmHandle fitted = txRelayoutFit(ws, out);
        if (fitted && fitted != out) {
            wsReplaceObj(ws, out, fitted);
            out = fitted;
        }
    }
    wsInvalidateObj(ws, out);
    wsSetModified(ws);
    return 1;
}
