// The text mode's menus and its painting on the page view.
#include "editor/txmode.h"
#include "editor/txhost.h"
#include "editor/txmodestate.h"
#include "editor/txredraw.h"
#include "foundation/mnu.h"
#include "graphics/fldframe.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "richtext/txtext.h"

namespace {
// Of the Field popup's eleven items only "&Align..." and "&Border
// Style..." act on the edited object.
const int16_t kFieldItems[11] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// GetMenuItemID gives -1 for an empty popup and for a first item that opens a submenu; txmInitMenu
// has no case for it and leaves such a popup alone.
int firstCommand(HMENU popup)
{
    const UINT id = GetMenuItemID(popup, 0);
    return id == static_cast<UINT>(-1) ? -1 : static_cast<int>(id);
}
}  // namespace

// A popup is known only by the command of its first item, so a menu whose first item changes needs
// its case here changed too.
void txmInitMenu(HWND view, HMENU popup)
{
    if (!popup) return;
    switch (firstCommand(popup)) {
    case 100: txHostFillMenu(view, popup, kTxMenuFile); return;
    case 200: txHostFillMenu(view, popup, kTxMenuEdit); return;
    case 403:
    case 501:
    case 631: mnuEnableByPos(popup, nullptr, 0); return;
    case 460: txHostFillMenu(view, popup, kTxMenuText); return;
    case 464: txHostFillMenu(view, popup, kTxMenuPara); return;
    case 522: mnuEnableByPos(popup, kFieldItems, 11); return;
    case 608: txHostFillMenu(view, popup, kTxMenuPreference); return;
    default: return;
    }
}

void txmPaint(HWND view, HDC dc, const RECT* update)
{
    GmHandle simple = txmState().simple;
    if (!dc || !simple) return;
    ObDrawState saved;
    {
        GmLock<ObjRec> r(simple);
        TxSimpleBlock* b = r ? txSimpleOf(r.get()) : nullptr;
        // Leaves before obBeginDraw, so there is no saved drawing state to restore.
        if (!b) return;
        obBeginDraw(dc, r.get(), &saved);
        PageRect o;
        obGetRectLocked(r.get(), &o);
        const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
        // Painted from back to front: shadow, solid background, frame and, after the lock is
        // released, the text. Another order would cover what was drawn before.
        if (r->flags & kObfShadow) fldFillFrame(dc, &o, b->frameStyle, b->frameCorner);
        if (r->fillKind == kFillSolid)
            fldDrawFrameBk(dc, &o, b->frameStyle, b->frameCorner, static_cast<COLORREF>(r->backColor));
        fldDrawFrame(dc, &o, b->frameStyle, b->frameCorner, colours);
    }
    txPaintEdit(view, dc, update);
    // Restores the state only after the text, which is therefore painted under the settings of
    // obBeginDraw.
    obEndDraw(dc, &saved);
}
