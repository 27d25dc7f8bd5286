// Report-table boxes of the runtime's page window.
#include "rtdatabase/rptbbox.h"
#include <cstdio>
#include <cstring>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/fiserror.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibvalue.h"
#include "formlogic/tagrec.h"
#include "formlogic/tkn.h"
#include "foundation/msg.h"
#include "model/objtypes.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbdraw.h"
#include "rtdatabase/rptbfill.h"
#include "rtdatabase/rptbgraph.h"
#include "rtdatabase/rptblabel.h"
#include "rtdatabase/rptbsearch.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"
#include "workspace/wsview.h"

namespace {
// Runs the report-table boxes of a page window: sets up a box and its database path, makes its
// child view or draws its data directly, and carries out the popup commands. rptbMenuCommand
// handles counting, labels, sorting and graphing itself and sends searches to
// rptbRunOnCurrentWith, which puts the data found into the box through rptbSetBoxData. Boxes sit
// in a list locked by ibLockBox and released by ibUnlockList, so code that may show a dialog notes
// the handles it needs, unlocks, and finds the box again by its index.
struct PopupItem {
    int16_t id;
    const char* text;
    bool needsData;
};
// In menu order; an entry without text becomes a separator.
const PopupItem kPopup[] = {
    {kRptbCmdNewSearch, "New Search", false}, {kRptbCmdRefine, "Refine Search", true},
    {kRptbCmdGetAll, "Get All", false},       {kRptbCmdSort, "Sort", true},
    {0, nullptr, false},                      {kRptbCmdCount, "Number of Records", true},
    {0, nullptr, false},                      {kRptbCmdGraph, "Graphing", true},
    {kRptbCmdLabels, "Print Label", true},
};

// The path text of a box (none: empty).
void boxPathOf(const InputBoxRec* box, char* out, size_t room)
{
    out[0] = 0;
    GmLock<char> p(box->linkedDbPath);
    const uint32_t held = gmSize(box->linkedDbPath);
    // The precision keeps the copy within the block even when its text has no NUL, and snprintf
    // cuts it to the room given.
    if (p && held) snprintf(out, room, "%.*s", static_cast<int>(strnlen(p.get(), held)), p.get());
}

bool holdsData(const InputBoxRec* box) { return box && box->kind == kObtReport && rptbIsData(box->value); }
}  // namespace

// Without reset only the kind, type and position fields are set, and value and path stay. With
// reset both are freed, so they must already be null or handles the box owns, and the path is
// taken anew from the table's database link. It stays null when there is no link or the name is
// empty. Answers 0 only for a null box.
int rptbInitBox(HWND page, InputBoxRec* box, int16_t n, GmHandle table, bool reset)
{
    if (!box) return 0;
    box->kind = kObtReport;
    box->dataType = 200;
    box->index = n;
    box->column = box->row = 254;
    if (!reset) return 1;
    ibFreeValue(box);
    gmFree(box->linkedDbPath);
    box->linkedDbPath = nullptr;
    GmHandle link = tbGetDbLink(table);
    GmHandle name = link ? tagRecGetDup(link, kTbDbPath) : nullptr;
    gmFree(link);
    if (name) {
        char text[MAX_PATH] = "";
        {
            GmLock<char> p(name);
            snprintf(text, sizeof text, "%.*s", static_cast<int>(strnlen(p.get(), gmSize(name))), p.get());
        }
        gmFree(name);
        if (text[0]) box->linkedDbPath = dbuGetDbPath(page, text);
    }
    return 1;
}

void rptbDrawBoxData(HWND, HDC dc, InputBoxRec* box)
{
    if (!dc || !box || box->kind != kObtReport || !box->value || ibIsHidden(box)) return;
    // A box with a live child window is not drawn here.
    if (box->childWindow && IsWindow(box->childWindow)) return;
    GmLock<ObjRec> t(box->object);
    if (!t || t->attached) return;
    rptbDrawData(dc, t.get(), box->value);
}

// Does nothing while the box has a live window, so repeated calls do not pile up views.
void rptbAttachScroller(HWND page, GmHandle, InputBoxRec* box)
{
    if (!box || box->kind != kObtReport || (box->childWindow && IsWindow(box->childWindow))) return;
    box->childWindow = fisHooks().rptbNewView(page, box->index);
}

void rptbRebuildViews(HWND page)
{
    if (!page || !IsWindow(page)) return;
    const int16_t count = ibCount(page);
    for (int16_t i = 0; i < count; ++i) {
        InputBoxRec* b = ibLockBox(page, i);
        if (b && b->kind == kObtReport) {
            if (b->childWindow && IsWindow(b->childWindow)) DestroyWindow(b->childWindow);
            // Cleared before the new view is made, so the box never names a destroyed window
            // meanwhile.
            b->childWindow = nullptr;
            // The list is not held locked while the hook makes a window. The old pointer is not
            // used after this; the box is locked again by index to store the view.
            ibUnlockList(page);
            HWND view = fisHooks().rptbNewView(page, i);
            b = ibLockBox(page, i);
            if (b) b->childWindow = view;
        }
        if (b) ibUnlockList(page);
    }
    InvalidateRect(page, nullptr, FALSE);
}

// The caller gives up data in either case: it is freed here when there is no box, otherwise handed
// to ibPutValue.
bool rptbSetBoxData(HWND page, InputBoxRec* box, GmHandle data)
{
    if (!box) {
        gmFree(data);
        return false;
    }
    return ibPutValue(page, box, data, true) == 1;
}

// Bound means a report box with a path of at least one character; the searches that read the
// database need this.
bool rptbIsBound(const InputBoxRec* box)
{
    if (!box || box->kind != kObtReport || !box->linkedDbPath) return false;
    GmLock<char> p(box->linkedDbPath);
    return p && gmSize(box->linkedDbPath) > 0 && p.get()[0];
}

HMENU rptbBuildPopup(bool hasData)
{
    HMENU m = CreatePopupMenu();
    if (!m) return nullptr;
    for (const PopupItem& it : kPopup) {
        if (!it.text) {
            AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // With no data in the box, New Search and Get All stay usable, while refine, sort, count,
        // graph and labels are grayed.
        const UINT state = it.needsData && !hasData ? MF_GRAYED : MF_ENABLED;
        AppendMenuA(m, MF_STRING | state, static_cast<UINT_PTR>(it.id), it.text);
    }
    return m;
}

void rptbPopupMenu(HWND page, HWND view, POINT at, int16_t n)
{
    if (!page) return;
    // The move to box n must succeed first, because the chosen command acts on the box fisCurBox
    // names, not on n.
    if (view && !ibGoTo(page, n)) return;
    bool hasData = false;
    if (InputBoxRec* b = ibLockBox(page, n)) {
        hasData = holdsData(b);
        ibUnlockList(page);
    }
    HMENU m = rptbBuildPopup(hasData);
    if (!m) return;
    POINT screen = at;
    ClientToScreen(view ? view : page, &screen);
    // Without TPM_RETURNCMD the choice is sent to the page as WM_COMMAND instead of being returned
    // here.
    TrackPopupMenu(m, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, page, nullptr);
    DestroyMenu(m);
}

bool rptbRunOnCurrent(HWND page, RptbAction action) { return rptbRunOnCurrentWith(page, action, nullptr); }

bool rptbRunOnCurrentWith(HWND page, RptbAction action, const RptbArgs* args)
{
    static const RptbArgs kNone = {};
    const RptbArgs& a = args ? *args : kNone;
    const int16_t n = fisCurBox(page);
    InputBoxRec* b = n >= 0 ? ibLockBox(page, n) : nullptr;
    if (!b) return false;
    // These actions read the database and need a bound path; the two refine actions work on the
    // rows already in the box. A bound box that is still empty can thus run Get All but not
    // Refine.
    const bool reads = action == kRptbGetAll || action == kRptbKeyBlank || action == kRptbKeyFilled ||
                       action == kRptbNewSearch || action == kRptbTextSearch || action == kRptbDateSearch ||
                       action == kRptbTextFor || action == kRptbTextFor2 || action == kRptbDateRange ||
                       action == kRptbNumberRange;
    if ((reads && !rptbIsBound(b)) || (!reads && !holdsData(b))) {
        ibUnlockList(page);
        return false;
    }
    // Path, table and value are taken while the box is locked, since the pointer must not be used
    // after the unlock.
    char path[MAX_PATH];
    boxPathOf(b, path, sizeof path);
    GmHandle table = b->object;
    GmHandle current = b->value;
    ibUnlockList(page);
    // The operation may show messages: the box is looked up again after it.
    bool ran = false;
    GmHandle result = nullptr;
    switch (action) {
    case kRptbGetAll: result = rptbGetAll(page, table, path, &ran); break;
    case kRptbKeyBlank: result = rptbGetByKeyBlank(page, table, path, 0, &ran); break;
    case kRptbKeyFilled: result = rptbGetByKeyBlank(page, table, path, 1, &ran); break;
    case kRptbNewSearch: ran = rptbKeySearch(page, table, path, &result); break;
    case kRptbTextSearch: ran = rptbTextSearch(page, table, path, &result); break;
    case kRptbDateSearch: ran = rptbDateSearch(page, table, path, &result); break;
    case kRptbRefine: ran = rptbRefineSearch(page, current, &result); break;
    case kRptbTextFor: ran = rptbTextSearchFor(page, table, path, a.text, &result); break;
    case kRptbTextFor2: ran = rptbTextSearchFor2(page, table, path, a.text, a.second, &result); break;
    case kRptbDateRange: ran = rptbDateRangeSearch(page, table, path, &a.from, &a.to, a.style, &result); break;
    case kRptbNumberRange:
        ran = rptbNumberRangeSearch(page, table, path, a.minimum, a.maximum, &result);
        break;
    case kRptbRefineText: ran = rptbRefineText(page, current, a.text, a.second, &result); break;
    }
    // A cancelled or failed operation leaves the box's value as it was; whatever it did produce is
    // freed.
    if (!ran) {
        gmFree(result);
        return false;
    }
    b = ibLockBox(page, n);
    // The box may be gone by now, and then nobody else would free the result.
    if (!b) {
        gmFree(result);
        return false;
    }
    const bool changed = rptbSetBoxData(page, b, result);
    ibUnlockList(page);
    // kRptbRefine only redraws the box; for the other actions the page is marked modified, and
    // only if the new value was accepted.
    if (action == kRptbRefine) {
        if (InputBoxRec* x = ibLockBox(page, n)) {
            ibInvalidateRec(page, x);
            ibUnlockList(page);
        }
    } else if (changed) {
        wsSetModified(page);
    }
    // Tells that the operation ran, even when the box did not accept the result.
    return true;
}

bool rptbMenuCommand(HWND page, int16_t id)
{
    if (!page) return false;
    // Handled before the current box is looked up, so it works without one. An open text edit must
    // end first; if it cannot, the error is shown and the focus stays.
    if (id == kRptbCmdCreateReport) {
        if (!ibEndTextEdit(page, 0)) {
            fisShowLastError(page);
            return false;
        }
        return ibClearFocus(page);
    }
    const int16_t n = fisCurBox(page);
    if (n < 0) return false;
    switch (id) {
    // These three go out before the lock below, because rptbRunOnCurrentWith locks and checks the
    // box itself.
    case kRptbCmdNewSearch: return rptbRunOnCurrent(page, kRptbNewSearch);
    case kRptbCmdRefine: return rptbRunOnCurrent(page, kRptbRefine);
    case kRptbCmdGetAll: return rptbRunOnCurrent(page, kRptbGetAll);
    default: break;
    }
    InputBoxRec* b = ibLockBox(page, n);
    if (!b || b->kind != kObtReport) {
        if (b) ibUnlockList(page);
        return false;
    }
    GmHandle table = b->object;
    GmHandle data = b->value;
    // Tested under the lock and kept, so that each command below can refuse or report zero rows
    // without the box.
    const bool sound = rptbIsData(data);
    ibUnlockList(page);
    switch (id) {
    case kRptbCmdCount: {
        char text[64];
        snprintf(text, sizeof text, "The report table has %d rows", sound ? rptbGetDataCount(data) : 0);
        msgMessage(page, text, MB_ICONINFORMATION);
        return true;
    }
    case kRptbCmdLabels:
        if (!sound || rptbGetDataCount(data) == 0) {
            msgMessage(page, "Nothing in the report table", MB_ICONINFORMATION);
            return true;
        }
        return rptbPrintLabels(page, table, data);
    case kRptbCmdSort:
        // The sort is given the handle the box already holds, so no new value is put in; the box
        // is locked again only to be redrawn.
        if (!sound || !rptbAskSort(page, data)) return false;
        if (InputBoxRec* x = ibLockBox(page, n)) {
            ibInvalidateRec(page, x);
            ibUnlockList(page);
        }
        return true;
    case kRptbCmdGraph: return sound && rptbGraph(page, data);
    default: return false;
    }
}
