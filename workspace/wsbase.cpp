// Base-page commands and the base-page menu.
#include "workspace/wsbase.h"
#include <cstdio>
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgbk.h"
#include "model/pgs.h"
#include "workspace/ws.h"
#include "workspace/wsstate.h"

namespace {
bool changed(GmHandle ws)
{
    wsSetModified(ws);
    return true;
}

// Changes the bit on this object alone; members of a group are not visited.
void setFlag(GmHandle obj, bool on)
{
    GmLock<ObjRec> r(obj);
    if (!r) return;
    if (on) r->flags |= kObMirrorOnAlternate;
    else r->flags &= ~kObMirrorOnAlternate;
}
}  // namespace

int16_t wsGetReturnPageOf(GmHandle ws)
{
    GmLock<WsState> s(ws);
    return s ? s->returnPage : -1;
}

void wsSetReturnPageOf(GmHandle ws, int16_t index)
{
    GmLock<WsState> s(ws);
    if (s) s->returnPage = index;
}

GmHandle wsGetSelObjOf(GmHandle ws)
{
    GmLock<WsState> s(ws);
    return s ? s->selObj : nullptr;
}

bool wsBaseCreate(GmHandle ws)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return false;
    int16_t cur = wsGetCurPageIndex(ws);
    // While the base page is already shown cur is -1, and the page remembered earlier is kept;
    // storing -1 would leave wsBaseReturn without a target.
    if (cur >= 0) wsSetReturnPageOf(ws, cur);
    bool made = false;
    if (!frmGetBasePage(form)) {
        GmHandle base = pgNewRecord(nullptr);
        if (!base) return false;
        // Must run before the index is switched to kWsBasePage, after which wsGetCurPage would
        // return the base page itself. Without a current page the new record keeps the geometry it
        // was created with.
        if (GmHandle page = wsGetCurPage(ws)) base = pgCopyGeometry(base, page);
        frmSetBasePage(form, base);
        made = true;
    }
    wsSetCurPageIndex(ws, kWsBasePage);
    // Showing an existing base page does not change the form, so only a newly made one marks it
    // modified.
    if (made) wsSetModified(ws);
    return true;
}

bool wsBaseReturn(GmHandle ws)
{
    int16_t back = wsGetReturnPageOf(ws);
    // Pages may have been removed since the index was stored, so it is checked against the present
    // count: with 3 pages, only 0 to 2 are accepted.
    if (back < 0 || back >= wsGetPageCount(ws)) return false;
    wsSetCurPageIndex(ws, back);
    // The target is used up, so a second return fails and wsBaseMenuState greys the menu item
    // until a page is remembered again.
    wsSetReturnPageOf(ws, -1);
    return true;
}

bool wsBaseRemove(HWND owner, GmHandle ws)
{
    GmHandle form = wsGetForm(ws);
    if (!frmGetBasePage(form)) return false;
    if (msgMessage(owner, "Are you sure that you want to remove the base page?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // The record may have gone while the question was open.
    form = wsGetForm(ws);
    if (!frmGetBasePage(form)) return false;
    if (wsGetCurPageIndex(ws) == kWsBasePage) {
        // Falls back to the first page when no valid page is remembered. The switch comes before
        // the removal so that the current index does not stay on a base page that is gone.
        if (!wsBaseReturn(ws)) wsSetCurPageIndex(ws, 0);
    }
    frmRemoveBasePage(form);
    return changed(ws);
}

bool wsBaseSetCurrent(GmHandle ws, bool on)
{
    GmHandle page = wsGetCurPage(ws);
    if (!page || wsGetCurPageIndex(ws) == kWsBasePage) return false;
    // A page already in the wanted state answers false, so the form is not marked modified for
    // nothing.
    if (pgUsesBasePage(page) == on) return false;
    pgSetUseBasePage(page, on);
    return changed(ws);
}

bool wsBaseToggleCurrent(GmHandle ws)
{
    GmHandle page = wsGetCurPage(ws);
    if (!page) return false;
    // While the base page is shown, page is the base page itself; wsBaseSetCurrent refuses that
    // case, so nothing is toggled.
    return wsBaseSetCurrent(ws, !pgUsesBasePage(page));
}

// Example: of pages 0 to 3, page 0 is current and only 0 and 2 lack the base page. Page 0 is
// changed in memory, page 2 is changed, stored and unloaded, and pages 1 and 3 are unloaded only
// if this loop loaded them.
bool wsBaseDrawInAll(GmHandle ws)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return false;
    int16_t cur = wsGetCurPageIndex(ws), n = frmGetPageCount(form);
    int changes = 0;
    for (int16_t i = 0; i < n; ++i) {
        // Has to be asked before wsGetPage, which loads the page; afterwards there is no telling
        // whether it was in memory already.
        bool wasLoaded = pgdGetPage(frmGetPgd(form), i) != nullptr;
        GmHandle page = wsGetPage(ws, i);
        if (!page) continue;
        if (pgUsesBasePage(page)) {
            if (!wasLoaded && i != cur) frmUnloadPage(ws, i);
            continue;
        }
        pgSetUseBasePage(page, true);
        ++changes;
        // The current page stays loaded with its change, because the view is still showing it.
        if (i == cur) continue;
        // The unload depends on a successful store, since the changed flag would otherwise be lost
        // with the page in memory.
        if (frmStorePage(ws, page, i)) {
            frmUnloadPage(ws, i);
        } else {
            // The page stays loaded with its change and is saved with the form.
            char text[96];
            snprintf(text, sizeof text, "Page %d could not be stored; it stays in memory.", i + 1);
            msgError(nullptr, text);
        }
    }
    return changes ? changed(ws) : false;
}

bool wsBaseMirrorAll(GmHandle ws, bool on)
{
    GmHandle base = frmGetBasePage(wsGetForm(ws));
    if (!base) return false;
    for (GmHandle h = pgGetFirstObj(base); h; h = obGetNext(h)) setFlag(h, on);
    // The form is marked modified even when the flags already had this value or the base page has
    // no objects.
    return changed(ws);
}

bool wsBaseMirrorSel(GmHandle ws, bool on)
{
    GmHandle sel = wsGetSelObjOf(ws);
    if (!sel) return false;
    setFlag(sel, on);
    return changed(ws);
}

bool wsBaseCommand(HWND owner, GmHandle ws, int command)
{
    switch (command) {
    case kCmdBaseCreate: return wsBaseCreate(ws);
    case kCmdBaseReturn: return wsBaseReturn(ws);
    case kCmdBaseRemove: return wsBaseRemove(owner, ws);
    case kCmdBaseToggleCurrent: return wsBaseToggleCurrent(ws);
    case kCmdBaseDrawInAll:
        if (wsBaseDrawInAll(ws)) return true;
        // Every page already draws the base page: nothing changes, and the
        // author is told so rather than left wondering.
        if (wsGetForm(ws)) msgMessage(owner, "Every page already draws the base page.", MB_OK | MB_ICONINFORMATION);
        return false;
    case kCmdBaseCurrentOff: return wsBaseSetCurrent(ws, false);
    case kCmdBaseCurrentOn: return wsBaseSetCurrent(ws, true);
    case kCmdBaseMirrorAllOn: return wsBaseMirrorAll(ws, true);
    case kCmdBaseMirrorAllOff: return wsBaseMirrorAll(ws, false);
    case kCmdBaseMirrorSelOn: return wsBaseMirrorSel(ws, true);
    case kCmdBaseMirrorSelOff: return wsBaseMirrorSel(ws, false);
    default: return false;
    }
}

namespace {
const UINT kBaseCurPageCmd = 1193;   // "Check to Draw in Current Page"
const UINT kBaseRemoveCmd = 1198;    // "Remove..."
const UINT kBaseReturnCmd = 1199;    // "Return to Main Page"
}  // namespace

void wsBaseMenuState(GmHandle ws, HMENU popup)
{
    if (!popup) return;
    GmHandle form = wsGetForm(ws);
    bool hasBase = frmGetBasePage(form) != nullptr;
    GmHandle page = wsGetCurPage(ws);
    // While the base page itself is shown the check mark stays off, whatever its own record says.
    bool uses = page && wsGetCurPageIndex(ws) != kWsBasePage && pgUsesBasePage(page);
    // ModifyMenuA sets the item's id along with its text, so the present id is read first and
    // handed back to keep the command.
    UINT first = GetMenuItemID(popup, 0);
    ModifyMenuA(popup, 0, MF_BYPOSITION | MF_STRING, first, hasBase ? "&Edit" : "&Create");
    EnableMenuItem(popup, 0, MF_BYPOSITION | MF_ENABLED);
    // Remove and the current page's check need a base page; the popup lists
    // them after the template and all-pages items, so they go by command.
    EnableMenuItem(popup, kBaseRemoveCmd, MF_BYCOMMAND | (hasBase ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, kBaseCurPageCmd, MF_BYCOMMAND | (hasBase ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(popup, kBaseCurPageCmd, MF_BYCOMMAND | (uses ? MF_CHECKED : MF_UNCHECKED));
    // Return goes back to the page the base page was opened from: with none
    // remembered there is nowhere to go.
    EnableMenuItem(popup, kBaseReturnCmd, MF_BYCOMMAND | (wsGetReturnPageOf(ws) >= 0 ? MF_ENABLED : MF_GRAYED));
}

GmHandle wsFindObjByNameOf(GmHandle ws, const char* name) { return pgFindObjByName(wsGetCurPage(ws), name); }
