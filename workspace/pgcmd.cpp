// Page menu operations of the page view.
#include "workspace/pgcmd.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fldrec.h"
#include "formlogic/fldquery.h"
#include "foundation/dlist.h"
#include "foundation/msg.h"
#include "foundation/wndchild.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgnewlayout.h"
#include "model/pgs.h"
#include "model/pgsel.h"
#include "workspace/pgplan.h"
#include "workspace/wsedithooks.h"
#include "workspace/shuf.h"
#include "workspace/ws.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Object type codes that the name filters let through beside the entry types.
enum { kTypeTable = 45, kTypeCounter = 96 };

// Every operation that leaves a page writes it back first.
void leavePage(HWND view)
{
    wsEndMode(view, 1);
    wsEditSetCurrent(view, nullptr);
    wsPackFormHeader(view);
}

// The length is bounded by the block size, so a list without a closing NUL is not read past its
// end. No list gives an empty string, which pgSelectPage takes as nothing to choose from.
std::string titlesOf(HWND view)
{
    GmHandle list = qzfPageTitles(wsGetState(view));
    std::string out;
    if (GmLock<char> p{list}) out.assign(p.get(), strnlen(p.get(), gmSize(list)));
    gmFree(list);
    return out;
}
}  // namespace

// Compares without regard to case and answers the first match in chain order. Unnamed objects
// never match, and an empty or null name finds nothing. The walk follows the next links and does
// not descend into children.
GmHandle obFindByName(GmHandle first, const char* name)
{
    if (!name || !name[0]) return nullptr;
    for (GmHandle h = first; h; h = obGetNext(h)) {
        char have[32];
        obGetName(h, have);
        if (have[0] && _stricmp(have, name) == 0) return h;
    }
    return nullptr;
}

// The table and counter filters accept those types by type code alone: under kPgFilterNumericTable
// a type 45 object passes without the numeric test that an entry field must meet. An unknown
// filter value lets everything through.
bool pgNameFilterPasses(GmHandle obj, int filter)
{
    const int16_t type = obGetType(obj);
    switch (filter) {
    case kPgFilterEntry: return fldIsEntryType(type);
    case kPgFilterNumeric: return fldIsEntryType(type) && fldHasNumericType(obj);
    case kPgFilterPlain: return obTreeIsPlainGraphic(obj);
    case kPgFilterEntryTable: return fldIsEntryType(type) || type == kTypeTable;
    case kPgFilterNumericTable: return (fldIsEntryType(type) && fldHasNumericType(obj)) || type == kTypeTable;
    case kPgFilterEntryCounter: return fldIsEntryType(type) || type == kTypeCounter;
    default: return true;
    }
}

// Builds the list in chain order, skipping unnamed objects, and answers null when nothing passed.
// The caller frees the list.
GmHandle obCollectNames(GmHandle page, char delim, int filter)
{
    GmHandle list = nullptr;
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char name[32];
        obGetName(h, name);
        if (!name[0] || !pgNameFilterPasses(h, filter)) continue;
        GmHandle grown = dlAppend(list, delim, name);
        // When the list cannot grow, the names gathered so far are still returned.
        if (!grown) break;
        list = grown;
    }
    return list;
}

// lastPage is inclusive and is cut to the last existing page; with no pages the loop does not run
// and the answer is null. Pages that were not in memory are brought in just for their names and
// let go again, so a long form does not stay loaded.
GmHandle wsCollectNamesUpTo(HWND view, int lastPage, char delim, int filter)
{
    GmHandle ws = wsGetState(view);
    const int count = wsGetPageCount(ws);
    if (lastPage > count - 1) lastPage = count - 1;
    const int cur = wsGetCurPageIndex(ws);
    GmHandle all = nullptr;
    for (int i = 0; i <= lastPage; ++i) {
        GmHandle dir = frmGetPgd(wsGetForm(ws));
        // Must be asked before wsGetPage, since afterwards a page loaded for this walk could not
        // be told from one that was already there.
        const bool wasLoaded = pgdGetPage(dir, i) != nullptr;
        GmHandle page = wsGetPage(ws, static_cast<int16_t>(i));
        GmHandle names = obCollectNames(page, delim, filter);
        if (names) {
            // The first list found becomes the result itself and must not be freed here; later
            // ones are joined on and then freed.
            GmHandle joined = all ? dlJoin(all, names, delim) : names;
            if (all) gmFree(names);
            if (joined) all = joined;
        }
        if (!wasLoaded && i != cur) frmUnloadPage(ws, i);
    }
    return all;
}

// 0x7FFF is the largest 16-bit page index, so the clamp turns it into the last page.
GmHandle wsCollectNames(HWND view, char delim, int filter)
{
    return wsCollectNamesUpTo(view, 0x7FFF, delim, filter);
}

// Wraps round at the end: with 4 pages, index 3 goes to 0. With no current page (-1) it also opens
// 0.
int pgNextPage(HWND view)
{
    const int count = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    if (count <= 0) return 0;
    return wsSwitchPage(view, static_cast<int16_t>(cur + 1 < count ? cur + 1 : 0));
}

// Wraps round at the start: with 4 pages, index 0 goes to 3, and so does -1.
int pgPrevPage(HWND view)
{
    const int count = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    if (count <= 0) return 0;
    return wsSwitchPage(view, static_cast<int16_t>(cur > 0 ? cur - 1 : count - 1));
}

// Answers 0 when there are no titles or the choice is cancelled. Picking the page already shown
// counts as success but does not reload it.
int pgSelectPage(HWND view)
{
    std::string titles = titlesOf(view);
    if (titles.empty()) return 0;
    int index = wsGetCurPageIndex(view);
    if (!dlgSelectPage(view, "Select Page", titles.c_str(), &index)) return 0;
    if (index == wsGetCurPageIndex(view)) return 1;
    return wsSwitchPage(view, static_cast<int16_t>(index));
}

namespace {
// where: 0 before, 1 after, 2 at the end. With copy the new page takes the
// current page's settings; without, the author lays it out in the sheet.
int makeNew(HWND view, int where, bool copy)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(ws);
    if (!form) return 0;
    leavePage(view);
    const int16_t cur = wsGetCurPageIndex(ws);
    if (cur >= 0 && !frmSaveCurPage(ws)) return 0;
    // The new page is made while the current one is still loaded, because both ways read from it.
    // It also means that giving up here leaves the current page open.
    GmHandle page = copy ? pgNewRecord(wsGetCurPage(ws)) : pgNewWithLayout(view, wsGetCurPage(ws));
    if (!page) {
        wsEditSelectTool(view);
        return 0;
    }
    if (cur >= 0) wsUnloadCurPage(view);
    form = wsGetForm(ws);
    // With no current page there is nothing to insert beside, so the new page goes to the end
    // whatever was asked.
    const int at = where == 2 || cur < 0 ? frmAddPage(form, page) : frmInsertPage(form, page, cur, where == 1);
    if (at < 0 || !wsOpenPage(view, static_cast<int16_t>(at))) {
        // A negative index means the form did not take the page, so it is still ours to free. Once
        // it has an index the form holds it and it must not be freed here.
        if (at < 0) pgFree(page);
        if (cur >= 0) wsOpenPage(view, cur);
        wsEditSelectTool(view);
        InvalidateRect(view, nullptr, TRUE);
        return 0;
    }
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}
}  // namespace

int pgAppendNew(HWND view, bool copy) { return makeNew(view, 2, copy); }
int pgInsertNew(HWND view, bool after, bool copy) { return makeNew(view, after ? 1 : 0, copy); }

// Throws away the page in memory and reads its stored form again. A page with no stored form is
// emptied instead: its objects go, but the page itself stays.
int pgRevertPage(HWND view)
{
    GmHandle ws = wsGetState(view);
    const int16_t cur = wsGetCurPageIndex(ws);
    if (!ws || cur < 0) return 0;
    leavePage(view);
    GmHandle form = wsGetForm(ws);
    GmHandle dir = frmGetPgd(form);
    // A copy of the entry, so the directory need not stay locked while pages are freed and loaded.
    PageEntry e = {};
    if (PageEntry* d = frmLockPgd(form)) {
        e = d[cur];
        frmUnlockPgd(form);
    }
    if (e.state == kPgdInMemory || pgdFileMissing(ws, &e)) {
        // Never stored anywhere: the only way back is the empty page.
        GmHandle page = e.page;
        // The child windows go while the objects still exist, before the tree behind them is
        // freed.
        wndDestroyChildren(view);
        obFreeTree(pgGetFirstObj(page));
        pgSetFirstObj(page, nullptr);
        wsPackFormHeader(view);
    } else {
        wndDestroyChildren(view);
        pgFree(e.page);
        // Clears the directory's pointer to the page just freed, so that a failed load does not
        // leave it dangling.
        pgdSetLoaded(dir, nullptr, cur);
        e.page = nullptr;
        GmHandle page = pgdLoad(ws, &e);
        if (!page) {
            msgErrorId(view, 602);
        } else {
            pgdSetLoaded(dir, page, cur);
            wsApplyPageSettings(view, page);
        }
    }
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

// Removes the listed pages and closes the gaps. Answers the pages left, or the old count when
// nothing was deleted, which is how deleteAndOpen tells the two apart. *cur goes in as the current
// index and comes out as the index to show next; a null cur means no page counts as current. The
// caller must open that page itself.
int pgDeleteEntries(HWND view, const int32_t* list, int n, int16_t* cur, bool* curDeleted)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(ws);
    const int count = frmGetPageCount(form);
    bool curDel = false;
    if (curDeleted) *curDeleted = false;
    std::vector<uint8_t> del;
    int newCur = 0;
    // Planning touches no page: it yields one delete flag for each old index, the new current
    // index and whether the current page is among the deleted.
    const int remaining = pgPlanDeletion(count, cur ? *cur : -1, list, n, &del, &newCur, &curDel);
    if (!form || remaining == count) return count;
    if (curDel) {
        // The current page is written back before any entry is touched, so
        // a failure leaves every page where it was.
        leavePage(view);
        if (!frmSaveCurPage(ws)) return count;
        wsUnloadCurPage(view);
    }
    PageEntry* d = frmLockPgd(form);
    if (!d) return count;
    int j = 0;
    // Compacts in place: j is the next slot to fill and never runs ahead of i, so no entry is
    // overwritten before it is read. Deleting 1 and 3 of five pages moves entry 2 to slot 1 and
    // entry 4 to slot 2, and leaves j at 3.
    for (int i = 0; i < count; ++i) {
        d[i].dropMark = d[i].curMark = 0;
        if (del[i]) {
            pgdDeleteTempFile(&d[i]);
            pgFree(d[i].page);
            d[i].page = nullptr;
            continue;
        }
        if (j != i) d[j] = d[i];
        ++j;
    }
    // The slots past the kept entries still hold copies of moved ones. Zeroing them keeps two
    // entries from pointing to the same page.
    for (int i = j; i < count; ++i) memset(&d[i], 0, sizeof(PageEntry));
    frmUnlockPgd(form);
    if (GmLock<FormRec> f{form}) {
        f->pageCount = static_cast<int16_t>(remaining);
        // When the current page survives, it stays loaded and just its index shifts: deleting page
        // 0 while page 2 is shown makes it 1. When it was deleted, the index is left to the
        // reopening.
        if (!curDel) f->curPage = static_cast<int16_t>(newCur);
    }
    if (cur) *cur = static_cast<int16_t>(newCur);
    if (curDeleted) *curDeleted = curDel;
    return remaining;
}

namespace {
// cur is passed by address, so the page opened below is the one the deletion chose, not the old
// index.
int deleteAndOpen(HWND view, const int32_t* list, int n)
{
    const int count = wsGetPageCount(view);
    int16_t cur = wsGetCurPageIndex(view);
    bool curDel = false;
    const int left = pgDeleteEntries(view, list, n, &cur, &curDel);
    if (left == count) return 0;
    // Reopening also tells the bars the new count.
    (void)curDel;
    wsOpenPage(view, cur);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}
}  // namespace

int pgDeleteCurrent(HWND view)
{
    // A form must keep at least one page, so the last one is refused before any question is asked.
    if (wsGetPageCount(view) <= 1) return 0;
    if (msgMessage(view, "Quillvane is ready to delete the current page. Once deleted, it can not be undone.",
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    const int32_t one = wsGetCurPageIndex(view);
    return deleteAndOpen(view, &one, 1);
}

// Loops until the choice leaves at least one page or the user gives up. The titles are read once,
// since nothing changes between rounds.
int pgDeleteSelected(HWND view)
{
    const int count = wsGetPageCount(view);
    if (count <= 1) return 0;
    std::string titles = titlesOf(view);
    for (;;) {
        GmHandle sel = nullptr;
        int16_t chosen = 0;
        frmSelPagesDlg(view, "Select Pages To Delete", titles.c_str(), &sel, &chosen);
        std::vector<int32_t> list;
        if (GmLock<int32_t> p{sel})
            for (int i = 0; i < chosen && static_cast<uint32_t>(i) < gmSize(sel) / 4; ++i) list.push_back(p.get()[i]);
        gmFree(sel);
        // Cancelling and choosing nothing both end here.
        if (list.empty()) return 0;
        std::vector<uint8_t> del;
        int newCur = 0;
        bool cd = false;
        // A trial run of the same planning that the deletion uses; just the number of pages left
        // matters, so 0 can stand in for the current index.
        if (pgPlanDeletion(count, 0, list.data(), static_cast<int>(list.size()), &del, &newCur, &cd) == 0) {
            if (msgMessage(view,
                           "You have selected to delete all the pages, which is not allowed.You must leave at least "
                           "one page in file.  Want to reselect pages to delete?",
                           MB_YESNO | MB_ICONSTOP) == IDYES)
                continue;
            return 0;
        }
        if (msgMessage(view, "Quillvane is ready to delete the selected pages. Once deleted, it can not be undone.",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return 0;
        return deleteAndOpen(view, list.data(), static_cast<int>(list.size()));
    }
}

// order[i] is the old index of the page that goes to slot i. With pages A, B, C the order 2, 0, 1
// gives C, A, B. Entries are moved whole, so loaded pages stay loaded.
int pgReorder(HWND view, const int16_t* order, int n)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(ws);
    const int count = frmGetPageCount(form);
    // A list that is not a whole new order would lose or double pages.
    if (!pgIsPermutation(order, n, count)) {
        msgError(view, "Shuffle page error");
        return 0;
    }
    const int cur = wsGetCurPageIndex(ws);
    PageEntry* d = frmLockPgd(form);
    if (!d) return 0;
    // The old order is copied first, because writing into the directory in place would overwrite
    // entries still to be read.
    std::vector<PageEntry> old(d, d + count);
    for (int i = 0; i < n; ++i) d[i] = old[order[i]];
    frmUnlockPgd(form);
    // The page shown does not change, only its number: in the example above, A as current page
    // goes from 0 to 1.
    if (cur >= 0) wsSetCurPageIndex(ws, static_cast<int16_t>(pgNewIndexOf(order, n, cur)));
    return 1;
}

// Turns the list of titles, separated by character 27, back into page indices and passes them to
// pgReorder. An unknown title stops it before anything has moved. Empty items are skipped; a
// missing or repeated page is caught by the permutation test there.
int pgShuffleApply(HWND view, GmHandle titles)
{
    std::vector<int16_t> order;
    {
        GmLock<char> p(titles);
        if (!p) return 0;
        const char* s = p.get();
        const char* end = s + strnlen(s, gmSize(titles));
        while (s < end) {
            const char* e = static_cast<const char*>(memchr(s, 27, end - s));
            if (!e) e = end;
            if (e > s) {
                std::string item(s, e);
                const int idx = wsPageIndexOfTitle(item.c_str());
                if (idx < 0) {
                    msgError(view, "Shuffle page error");
                    return 0;
                }
                order.push_back(static_cast<int16_t>(idx));
            }
            // For the last item e is the end of the text, so this steps beyond it and ends the
            // loop.
            s = e + 1;
        }
    }
    return pgReorder(view, order.data(), static_cast<int>(order.size()));
}

// The dialog rearranges the title list in place, and the result is then matched back to pages. The
// list is freed whether or not the shuffle went through.
int pgShuffle(HWND view)
{
    GmHandle titles = qzfPageTitles(wsGetState(view));
    if (!titles) return 0;
    int done = 0;
    if (shufShowDialog(view, "Shuffle Pages", titles, 27)) done = pgShuffleApply(view, titles);
    gmFree(titles);
    if (done) InvalidateRect(view, nullptr, TRUE);
    return done;
}
