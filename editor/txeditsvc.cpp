// Small services owners call on the open edit: the links flag, the
// selection, the frame and the object's colours.
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txeditdc.h"
#include "editor/txredraw.h"
#include "editor/txreflow.h"
#include "editor/txsel.h"
#include "model/obj.h"

namespace {
int g_linksActive = 1;
}  // namespace

void txSetLinksActive(int on) { g_linksActive = on ? 1 : 0; }
int txLinksActive() { return g_linksActive; }

bool txEditHasSelection() { return txGetEditObj() && txHasSelection(); }

bool txIsForeignEdit() { return false; }

void txSetEditFrame(HWND window, const RECT* frame)
{
    if (!txGetEditObj() || !frame) return;
    // Making the drawing state again takes the object's own frame, so the
    // new frame is set after it.
    if (window == txGetEditWnd() && txGetEditDCField()) txPrepareEditDC(window);
    txSetFrameRect(frame);
    if (txIsFixedFrameEdit()) txReflowAll();
    txInvalidateEdit(window, true);
}

void txSyncObjColors(HWND window)
{
    GmHandle obj = txGetEditObj();
    if (!obj) return;
    TxFmtState base;
    txGetFmtState(&base, kTxFmtBase);
    {
        GmLock<ObjRec> r(obj);
        if (!r) return;
        base.textColor = static_cast<uint32_t>(r->fillColor);
        base.backColor = static_cast<uint32_t>(r->backColor);
    }
    txSetFmtState(&base, kTxFmtBase);
    txSetCaretLine(txGetCaretLine());
    txInvalidateEdit(window, true);
}
