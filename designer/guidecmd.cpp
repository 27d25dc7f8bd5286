// Guide commands of the design page view.
#include "designer/guidecmd.h"
#include <cstdlib>
#include "editing/guide.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
int trackMenu(HMENU menu, HWND owner, POINT screen)
{
    // TPM_RETURNCMD makes the call answer the chosen command id instead of sending WM_COMMAND, so
    // guidePopupMenu can run the choice itself; 0 means the menu was dismissed.
    return TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, owner,
                          nullptr);
}
// Null means trackMenu runs the popup; guideSetMenuRunner swaps it.
GuideMenuRunFn g_menuRun = nullptr;

void popupOnGuide(HWND view, POINT at, int dir, int index)
{
    // The guide hit goes in under its own kind and the other index is -1, which is how
    // guidePopupMenu tells the two kinds apart.
    guidePopupMenu(view, at, dir == kGuideVert ? index : -1, dir == kGuideVert ? -1 : index);
}

// The band of the window two pixels either side of a guide, across it.
void repaintBand(HWND view, int32_t pos, int kind)
{
    // Both coordinates hold pos, so one conversion serves either kind; only the edge across the
    // guide is read from the result.
    PageRect line = {pos, pos, pos, pos};
    RECT dev;
    wsPageRectToDev(view, nullptr, &line, &dev);
    RECT band;
    GetClientRect(view, &band);
    if (kind == kGuideVert) {
        // The right and bottom edges of a RECT are exclusive, hence +3: a guide at device x 100
        // gives 98 to 103, which covers pixels 98 to 102.
        band.left = dev.left - 2;
        band.right = dev.left + 3;
    } else {
        band.top = dev.top - 2;
        band.bottom = dev.top + 3;
    }
    InvalidateRect(view, &band, TRUE);
}

// Records kind 23 with a copy of the page's guides (none: an empty block,
// so that Undo takes the guides away again).
bool recordGuides(HWND view, GmHandle page)
{
    GmHandle old = pgGetGuidesOf(page);
    if (!old) old = guideNew();
    // False, when no block could be made or the step was not recorded, stops the callers before
    // they change the page.
    return old && udRecord(view, nullptr, old, kUdGuides, 0);
}

void showGuides(HWND view)
{
    // Switches the display of guides on, so that a guide just added does not stay hidden.
    if (GmLock<FormRec> f{wsGetForm(view)}) f->viewOptions |= kFrmViewGuides;
}

// The end of a guide step: a change marks the form and repaints the guide's
// band (1); none drops the step recorded for it (0).
int endStep(HWND view, bool changed, int32_t pos, int kind)
{
    if (!changed) {
        // The step was recorded before the outcome was known; left in place, it would give the
        // user an Undo that changes nothing.
        udDiscard(view, true);
        return 0;
    }
    wsSetModified(view);
    repaintBand(view, pos, kind);
    return 1;
}
}  // namespace

// Records first, then works on the block from pgGetGuidesOf and writes it back with pgSetGuides. A
// position outside the page or a guide already there ends in endStep with no change, which drops
// the step.
int guideCmdAdd(HWND view, int32_t pos, int kind)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !recordGuides(view, page)) return 0;
    PageRect r;
    pgGetPageRect(page, &r);
    // Both limits are inclusive: on a page from 0 to 12240, positions 1 to 12239 pass.
    const bool inside = kind == kGuideVert ? (pos >= r.left + 1 && pos <= r.right - 1)
                                           : (pos >= r.top + 1 && pos <= r.bottom - 1);
    GmHandle guides = inside ? pgGetGuidesOf(page) : nullptr;
    int added = 0;
    GmHandle grown = inside ? guideAdd(guides, pos, kind, &added) : nullptr;
    if (!grown || !added) {
        // One block is left to free: the one guideAdd answered, or the one passed in when it
        // answered null.
        gmFree(grown ? grown : guides);
        return endStep(view, false, pos, kind);
    }
    pgSetGuides(page, grown);
    gmFree(grown);
    showGuides(view);
    return endStep(view, true, pos, kind);
}

int guideCmdDelete(HWND view, int32_t pos, int kind)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !recordGuides(view, page)) return 0;
    GmHandle guides = pgGetGuidesOf(page);
    const bool gone = guides && guideDelete(guides, pos, kind);
    // The deletion was made in the block held here, so the page changes only through this call.
    if (gone) pgSetGuides(page, guides);
    gmFree(guides);
    return endStep(view, gone, pos, kind);
}

int guideCmdDeleteIndex(HWND view, int i, int kind)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !recordGuides(view, page)) return 0;
    GmHandle guides = pgGetGuidesOf(page);
    int32_t pos = 0;
    bool gone = false;
    if (GmLock<GuideBlock> b{guides}) {
        // The position is read before the deletion, because afterwards index i names another guide
        // or none, and endStep needs it to repaint the right band.
        pos = guideAt(b.get(), i, kind);
        gone = guideDeleteAt(b.get(), i, kind);
    }
    if (gone) pgSetGuides(page, guides);
    gmFree(guides);
    return endStep(view, gone, pos, kind);
}

int guideDeleteAll(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return 0;
    if (msgMessage(view, "Are you sure you want to delete all the design guides?", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return 0;
    // Recorded only after the user agreed, so a cancel leaves no step to drop.
    if (!recordGuides(view, page)) return 0;
    pgSetGuides(page, nullptr);
    // The guides may have been anywhere on the page, so the whole view is repainted rather than
    // one band.
    InvalidateRect(view, nullptr, TRUE);
    wsSetModified(view);
    return 1;
}

int32_t guideSnapOffset(int32_t lo, int32_t hi, int32_t g)
{
    // With edges 100 and 300, a guide at 280 gives -20 (right edge moves); one at 200 is equally
    // far from both, and the tie goes to lo, giving 100.
    return std::abs(g - hi) < std::abs(g - lo) ? g - hi : g - lo;
}

int guideSnapObject(HWND view, GmHandle obj, int i, int kind)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !obj) return 0;
    GmHandle guides = pgGetGuidesOf(page);
    int32_t g = 0;
    int count = 0;
    if (GmLock<GuideBlock> b{guides}) {
        count = guideCount(b.get(), kind);
        g = guideAt(b.get(), i, kind);
    }
    gmFree(guides);
    // Checked before g is used, so a negative or too large index moves nothing.
    if (i < 0 || i >= count) return 0;
    PageRect r;
    obGetRect(obj, &r);
    const int32_t d = kind == kGuideVert ? guideSnapOffset(r.left, r.right, g) : guideSnapOffset(r.top, r.bottom, g);
    // An edge already on the guide returns before anything is recorded, so this command needs no
    // udDiscard.
    if (d == 0) return 0;
    // Must come before the move, so that the step holds the object at its old place.
    udRecordDelete(view, obj);
    // Invalidated before and after the offset: the first call covers the place the object leaves,
    // the second the place it reaches.
    obInvalidate(view, obj);
    if (kind == kGuideVert) obOffset(obj, d, 0);
    else obOffset(obj, 0, d);
    obInvalidate(view, obj);
    wsSetModified(view);
    return 1;
}

int guideRunPopupChoice(HWND view, int command, int vi, int hi)
{
    switch (command) {
    case kGuideCmdDelVert: return guideCmdDeleteIndex(view, vi, kGuideVert);
    case kGuideCmdDelHorz: return guideCmdDeleteIndex(view, hi, kGuideHorz);
    case kGuideCmdDelAll: return guideDeleteAll(view);
    case kGuideCmdSnap:
        // The vertical guide wins when both indexes are set. With neither set, or no selected
        // object, guideSnapObject answers 0.
        if (vi >= 0) return guideSnapObject(view, wsGetSelObj(view), vi, kGuideVert);
        return guideSnapObject(view, wsGetSelObj(view), hi, kGuideHorz);
    default: return 0;
    }
}

int guidePopupMenu(HWND view, POINT at, int vi, int hi)
{
    if (vi < 0 && hi < 0) return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    // The command id carries the guide's kind, so guideRunPopupChoice knows which of the two
    // indexes to delete.
    AppendMenuA(menu, MF_STRING, vi >= 0 ? kGuideCmdDelVert : kGuideCmdDelHorz, "&Delete Guide");
    AppendMenuA(menu, MF_STRING, kGuideCmdDelAll, "Delete &All Guides");
    AppendMenuA(menu, MF_STRING | (wsGetSelObj(view) ? 0 : MF_GRAYED), kGuideCmdSnap, "&Snap Object to Guide");
    // The point comes in client coordinates, but the menu runner expects screen ones.
    ClientToScreen(view, &at);
    const int chosen = g_menuRun ? g_menuRun(menu, view, at) : trackMenu(menu, view, at);
    DestroyMenu(menu);
    if (chosen) guideRunPopupChoice(view, chosen, vi, hi);
    // Answers the command even when running it changed nothing, such as a cancelled Delete All.
    return chosen;
}

GuideMenuRunFn guideSetMenuRunner(GuideMenuRunFn run)
{
    // The previous runner is handed back so that the caller can put it back afterwards.
    GuideMenuRunFn old = g_menuRun;
    g_menuRun = run;
    return old;
}

void guideInstallPopup() { guideSetPopup(popupOnGuide); }
