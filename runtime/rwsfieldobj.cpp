// Objects in fields: packed objects into object fields, dropped library
// objects, full-size views, the noted list box, object commands at a point,
// the tool-mode test.
#include "runtime/rwsfieldobj.h"
#include "fillin/fispoint.h"
#include "fillin/fisstate.h"
#include "fillin/flogdlg.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbutton.h"
#include "fillin/ibdrawval.h"
#include "fillin/ibenter.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "formlogic/calobj.h"
#include "foundation/map.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "graphics/imgobj.h"
#include "model/obj.h"
#include "model/obpack.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "runtime/rws.h"
#include "workspace/ovw.h"
#include "workspace/wsview.h"

namespace {
// Carries object trees into and out of the boxes of a page window. Two commands store a tree, one
// in the current box after unpacking a block, the other in the box found under the tree's centre;
// both own what they are handed, so their early exits free it. Showing a value goes the other way:
// the current box's value becomes a new object, is sized by its type and passes to a viewer. The
// noted list box is kept in two file-level variables, set for the popup and used up by its
// command.
enum : int16_t { kNaturalScreenSize = 1 };

// The page window the list box was noted for and the box; one popup is
// open at a time.
HWND gListPage = nullptr;
int16_t gListBox = -1;

// The conversion depends on the selected mapping, so the page's own is selected just for this call
// and the caller's is restored by the pop.
PagePoint pagePointOf(HWND page, POINT p)
{
    PagePoint out = {0, 0};
    dcPushMapping();
    wsSelectMapping(page);
    dcDevToPagePt(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), &out);
    dcPopMapping();
    return out;
}

// The value of the current box as a new object; none.
GmHandle currentValueObject(HWND page)
{
    const int16_t box = fisCurBox(page);
    // The range test comes first, so the type is queried only for an index that exists.
    if (box < 0 || box >= ibCount(page) || !rwsShowsFullSize(ibGetTypeFormat(page, box, nullptr))) return nullptr;
    InputBoxRec* b = ibLockList(page);
    if (!b) return nullptr;
    // The record pointer is good only under the lock, so the object is made before the list is
    // unlocked.
    GmHandle obj = ibValueAsObject(page, &b[box]);
    ibUnlockList(page);
    return obj;
}

// Resizes the object in place; types without a case keep the size they have.
void fullSize(HWND page, GmHandle obj)
{
    switch (obGetType(obj)) {
    case kObtBitmap: bmpSetNaturalSize(obj, kNaturalScreenSize); break;
    case kObtImageFile: imgRefit(page, obj, kNaturalScreenSize); break;
    case kObtImage: imgObjSetNaturalSize(obj, kNaturalScreenSize); break;
    default: break;
    }
}
}  // namespace

int rwsSetFieldObject(HWND page, LPARAM arg)
{
    GmHandle block = reinterpret_cast<GmHandle>(arg);
    const int16_t box = page ? fisCurBox(page) : -1;
    if (box < 0 || box >= ibCount(page) || ibGetTypeFormat(page, box, nullptr) != kRwsDtObject) {
        gmFree(block);
        return 0;
    }
    // The tree does not depend on the block, which can go at once whether or not unpacking worked.
    GmHandle tree = obUnpackTree(block);
    gmFree(block);
    if (!tree) return 0;
    InputBoxRec* b = ibLockList(page);
    if (!b) {
        obFreeTree(tree);
        return 0;
    }
    const int16_t stored = ibStoreObject(page, &b[box], tree);
    ibUnlockList(page);
    return stored == 1 ? 1 : 0;
}

int rwsDropLibraryObject(HWND page, LPARAM arg)
{
    GmHandle tree = reinterpret_cast<GmHandle>(arg);
    if (!tree) return 0;
    PageRect at;
    obGetRect(tree, &at);
    const int32_t cx = (at.left + at.right) / 2, cy = (at.top + at.bottom) / 2;
    const int16_t n = page ? ibCount(page) : 0;
    int16_t box = -1;
    InputBoxRec* b = n > 0 ? ibLockList(page) : nullptr;
    // A failed lock skips the loop and leaves box at -1, which ends in the freeing branch below.
    // With overlapping fields the lowest index wins, and edges count as inside: a tree from 100 to
    // 300 has its centre at 200 and fits a field starting at 200.
    for (int16_t i = 0; b && i < n && box < 0; ++i) {
        const InputBoxRec& x = b[i];
        if (x.dataType == kRwsDtObject && cx >= x.rect[0] && cx <= x.rect[2] && cy >= x.rect[1] && cy <= x.rect[3])
            box = i;
    }
    if (box < 0) {
        if (b) ibUnlockList(page);
        obFreeTree(tree);
        return 0;
    }
    // The box takes the tree over (it is packed into the value and freed).
    const int16_t stored = ibStoreObject(page, &b[box], tree);
    // Unlocked before the focus moves, so that activation does not run with the list held.
    ibUnlockList(page);
    SetFocus(page);
    ibActivate(page, box, PagePoint{0, 0});
    return stored == 1 ? 1 : 0;
}

bool rwsShowsFullSize(int16_t dataType)
{
    return dataType == kRwsDtObject || dataType == 11 || dataType == 12 || dataType == 23;
}

// The new object is freed here only when no viewer came up; otherwise it stays with the viewer.
HWND rwsViewFullSizeWnd(HWND page)
{
    GmHandle obj = currentValueObject(page);
    if (!obj) return nullptr;
    fullSize(page, obj);
    // The viewer measures the object and is then centred on the work area.
    HWND viewer = ovwCreate(page, kOvwOverlapped, 0, 0, true, obj, 0, 0, 0, 0, false);
    if (!viewer) {
        obFreeTree(obj);
        return nullptr;
    }
    RECT work, r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(viewer, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Half the spare room goes on each side: 800 wide in a work area from 0 to 1920 starts at 560.
    // A wider viewer gets a negative offset and hangs over equally on both sides.
    SetWindowPos(viewer, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(viewer, SW_SHOW);
    UpdateWindow(viewer);
    return viewer;
}

int rwsViewFullSize(HWND page, LPARAM) { return rwsViewFullSizeWnd(page) ? 1 : 0; }

void rwsNoteListBox(HWND page, int16_t box)
{
    gListPage = box >= 0 ? page : nullptr;
    gListBox = box >= 0 ? box : -1;
}

// The note counts only for the window it was made for; another page, or none, gets -1.
int16_t rwsNotedListBox(HWND page) { return page && page == gListPage ? gListBox : -1; }

int rwsEditSelectionList(HWND page, LPARAM)
{
    const int16_t box = rwsNotedListBox(page);
    // Forgotten before the checks and the dialog, so a repeated command without a new note does
    // nothing.
    rwsNoteListBox(nullptr, -1);
    if (box < 0 || box >= ibCount(page)) return 0;
    return ibEditList(page, box) > 0 ? 1 : 0;
}

GmHandle rwsObjectCommandAt(HWND page, POINT client)
{
    const PagePoint pt = pagePointOf(page, client);
    GmHandle obj = fisObjectAtPoint(page, pt);
    if (!obj) return nullptr;
    switch (obGetType(obj)) {
    case kObtText:
    case kObtTable:
    case kObtLabel: return fisLinkAtPoint(page, obj, pt);
    case kObtButton: return ibButtonText(page, obj);
    case kObtCalendar: calClick(page, obj, pt); return nullptr;
    default: return nullptr;
    }
}

bool rwsInToolMode(HWND page)
{
    // No window counts as mode 0, which lies outside the tool modes.
    const int16_t mode = page ? wsGetMode(page) : 0;
    return mode >= kRwsModeSetup && mode <= kRwsModeQuiet;
}
