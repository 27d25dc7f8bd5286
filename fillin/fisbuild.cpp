// Building the per-page box table of a form, entering a page, inserting one.
#include "fillin/fisbuild.h"
#include "fillin/fispoint.h"
#include <cstring>
#include "fillin/fiserrlist.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibquery.h"
#include "fillin/ibref.h"
#include "fillin/prec.h"
#include "formlogic/btnobj.h"
#include "formlogic/cmdfile.h"
#include "formlogic/fdo.h"
#include "foundation/wnd.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obj.h"
#include "model/pg.h"
#include "model/pgbk.h"
#include "model/pgdata.h"
#include "model/pgs.h"
#include "workspace/cmdfilews.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
enum : int16_t { kSecField = 41, kSecButton = 43, kSecPage = 1000, kSecForm = 1001 };

// The sections of the form's event-script file, freed with the guard.
// The count is walked only as far as the block holds sections.
struct Sections {
    GmHandle block = nullptr;
    int16_t count = 0;
    ~Sections() { cmdFileFreeSections(block, count); }
    void clamp()
    {
        const uint32_t held = block ? gmSize(block) / sizeof(CmdFileSection) : 0;
        if (count < 0 || static_cast<uint32_t>(count) > held) count = static_cast<int16_t>(held > 0x7FFF ? 0x7FFF : held);
    }
    CmdFileSection* lock() { return count > 0 ? static_cast<CmdFileSection*>(gmLock(block)) : nullptr; }
    void unlock() { gmUnlock(block); }
};

// The texts end where their block does.
const char* heldCText(GmHandle h)
{
    const uint32_t n = h ? gmSize(h) : 0;
    const char* t = n ? static_cast<const char*>(gmLock(h)) : nullptr;
    if (!t) return nullptr;
    gmUnlock(h);
    return memchr(t, 0, n) ? t : nullptr;
}

bool sameName(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

// Whether a section of this kind fills a box of that kind: the same kind,
// or a field section on an entry, list or equation field.
bool kindFits(int16_t section, int16_t box)
{
    if (section == box) return true;
    return section == kSecField && (box == kObtEntry || box == kObtListField || box == kObtEquationField);
}

void moveText(GmHandle& slot, GmHandle& into)
{
    if (!slot) return;
    gmFree(into);
    into = slot;
    slot = nullptr;
}

// The form sections' record commands replace those of the data options.
void applyFormSections(HWND w, Sections& s)
{
    CmdFileSection* sec = s.lock();
    GmHandle form = wsGetForm(w);
    for (int16_t i = 0; sec && form && i < s.count; ++i) {
        if (sec[i].kind != kSecForm) continue;
        if (const char* t = heldCText(sec[i].afterNew)) fdoSetAfterNewRcdCmds(form, t);
        if (const char* t = heldCText(sec[i].beforeSave)) fdoSetBeforeSaveRcdCmds(form, t);
    }
    if (sec) s.unlock();
}

// Page, field, check-box and button sections applied to page i's boxes;
// a section no box took is tried on a same-named button of the page shown.
void applyPageSections(HWND w, Sections& s, GmHandle page, int16_t i, GmHandle boxes, int16_t count)
{
    CmdFileSection* sec = s.lock();
    if (!sec) return;
    char title[256] = "";
    pgGetTitleBuf(page, title, sizeof title - 1);
    for (int16_t k = 0; k < s.count; ++k) {
        CmdFileSection& c = sec[k];
        if (c.kind != kSecPage || c.page != i || !heldCText(c.entry)) continue;
        if (!title[0] || !c.name[0] || sameName(title, c.name)) {
            const char* t = heldCText(c.entry);
            pgSetRes(page, kPgResEntryCmds, t, static_cast<int32_t>(strlen(t)) + 1);
        }
    }
    const int16_t held = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    GmHandle shown = wsGetCurPage(w);
    for (int16_t k = 0; k < s.count; ++k) {
        CmdFileSection& c = sec[k];
        if (c.kind == kSecPage || c.kind == kSecForm || !c.name[0]) continue;
        if (!c.main && !c.entry && !c.exit) continue;   // used up, or nothing to give
        bool used = false;
        for (int16_t n = 0; b && n < held && !used; ++n) {
            InputBoxRec& box = b.get()[n];
            char name[33];
            memcpy(name, box.name, 32);
            name[32] = 0;
            if (!sameName(name, c.name) || !kindFits(c.kind, box.kind)) continue;
            // A check box's commands for checking go with its entry slot,
            // those for unchecking with its exit slot.
            moveText(c.main, box.kind == kObtCheckbox ? box.entryCommands : box.clickCommands);
            moveText(c.entry, box.entryCommands);
            moveText(c.exit, box.exitCommands);
            used = true;
        }
        if (used || c.kind != kSecButton || !shown) continue;
        GmHandle obj = pgFindObjByName(shown, c.name);
        const char* t = heldCText(c.main);
        if (obj && obGetType(obj) == kObtButton && t) {
            btnSetProp(obj, kBtnCommandTag, t, static_cast<int32_t>(strlen(t)) + 1);
            gmFree(c.main);
            gmFree(c.entry);
            gmFree(c.exit);
            c.main = c.entry = c.exit = nullptr;
        }
    }
    s.unlock();
}

// Values saved with the form in the page record: loaded into the boxes,
// then dropped from the page.
void loadStoredRecord(GmHandle page, GmHandle boxes, int16_t count)
{
    GmHandle extra = nullptr;
    {
        PgLock p(page);
        if (!p || !(p.data()->blockFlags & kPgStoresExtra)) return;
        extra = p.data()->extraBlock;
        p.data()->extraBlock = nullptr;
        p.data()->blockFlags &= ~kPgStoresExtra;
    }
    if (!extra) return;
    {
        GmLock<unsigned char> r(extra);
        if (r) precLoad(boxes, count, r.get(), static_cast<int32_t>(gmSize(extra)));
    }
    gmFree(extra);
}

// Builds page i into entry e of the table; false when the page cannot be had.
bool buildPageEntry(HWND w, GmHandle table, int16_t i, int16_t current, Sections& s, int32_t* total)
{
    GmHandle page = wsGetPage(w, i);
    if (!page) return false;
    int16_t count = 0;
    GmHandle boxes = ibBuildPageList(w, page, &count);
    if (!boxes) count = 0;
    if (s.count > 0) applyPageSections(w, s, page, i, boxes, count);
    GmHandle map = fmapBuild(boxes, count);
    {
        GmLock<PageBoxEntry> e(table);
        PageBoxEntry& x = e.get()[i];
        x.boxes = boxes;
        x.boxCount = count;
        x.fieldMap = map;
    }
    int16_t refCount = 0;
    GmHandle refs = refBuildList(w, table, page, i, &refCount);
    {
        GmLock<PageBoxEntry> e(table);
        e.get()[i].refs = refs;
        e.get()[i].refCount = refs ? refCount : 0;
    }
    *total += count;
    loadStoredRecord(page, boxes, count);
    if (i != current) {
        ibClearObjects(boxes, count);
        frmUnloadPage(wsGetState(w), i);
    }
    return true;
}
}  // namespace

GmHandle fisBuildTables(HWND w, int16_t current, int32_t* total)
{
    if (total) *total = 0;
    const int16_t pages = w && wsGetState(w) ? wsGetPageCount(w) : 0;
    if (pages <= 0) return nullptr;
    Sections s;
    s.block = cmdFileReadForm(w, &s.count);
    s.clamp();
    if (s.count > 0) applyFormSections(w, s);
    GmHandle table = gmReAlloc(nullptr, pages * static_cast<int32_t>(sizeof(PageBoxEntry)));
    if (!table) return nullptr;
    WndWaitCursor wait;
    int32_t sum = 0;
    for (int16_t i = 0; i < pages; ++i) {
        if (!buildPageEntry(w, table, i, current, s, &sum)) {
            fisFreePageTable(table);
            return nullptr;
        }
    }
    if (total) *total = sum;
    return table;
}

int fisBuildPage(HWND w, int16_t current, bool openDb)
{
    if (!w || !wsGetState(w) || !fisGetHandle(w)) return 1;
    const bool full = wsIsFullScreen(w);
    fisFreeTables(w);
    fisSetBoxTotal(w, 0);
    if (fisIsDisplayOnly(w)) return 1;
    if (current < 0) current = wsGetCurPageIndex(w);
    int32_t total = 0;
    GmHandle table = fisBuildTables(w, current, &total);
    if (!table) return 1;
    gmFree(fisSwapPageTable(w, table));
    fisSetBoxTotal(w, total);
    if (total <= 0) return 1;
    fisSetFormId(w, fisHooks().rcdBuildImage(w));
    // The form log comes after the boxes: a counter kept in it is seeded
    // from the counter object the build found.
    if (!full && !wsIsReport(w)) fisLoadFormLog(w);
    if (!full && openDb && !wsIsReport(w)) fisOpenDefaultDb(w);
    if (!full) {
        fisComputeCounter(w);
        fisRefreshCounters(w);
    }
    if (fisHooks().optShowDebugWindow() && !wsIsReport(w)) errReportOpen(w);
    return 1;
}

bool fisEnterPage(HWND w)
{
    ibTablesChanged();
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const bool rebound = boxes && ibRebindObjects(w, wsGetCurPage(w), boxes, count);
    fisBuildButtonList(w);
    fisBuildListButtons(w);
    fisSetButtonFocus(w, -1);
    int16_t stops = 0;
    const int16_t n = ibCount(w);
    for (int16_t i = 0; i < n; ++i)
        if (ibIsTabStop(w, i)) ++stops;
    fisSetTabStopCount(w, stops);
    fisHooks().rptbRebuildViews(w);
    return rebound;
}

void fisClearPageObjects(HWND w, int16_t n)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, n, &count);
    if (boxes) ibClearObjects(boxes, count);
}

bool fisInsertPageEntry(HWND w, int16_t a)
{
    GmHandle table = fisGetPageTable(w);
    const int16_t entries = fisTableCount(table);
    const int16_t pages = w && wsGetState(w) ? wsGetPageCount(w) : 0;
    if (!table || pages <= 1 || a < 0 || a > entries || entries + 1 != pages) return false;
    GmHandle page = wsGetPage(w, a);
    if (!page) return false;
    GmHandle grown = gmReAlloc(nullptr, (entries + 1) * static_cast<int32_t>(sizeof(PageBoxEntry)));
    if (!grown) return false;
    {
        GmLock<PageBoxEntry> from(table);
        GmLock<PageBoxEntry> to(grown);
        memcpy(to.get(), from.get(), a * sizeof(PageBoxEntry));
        memcpy(to.get() + a + 1, from.get() + a, (entries - a) * sizeof(PageBoxEntry));
        memset(to.get() + a, 0, sizeof(PageBoxEntry));
    }
    int16_t count = 0;
    GmHandle boxes = ibBuildPageList(w, page, &count);
    if (!boxes) count = 0;
    {
        GmLock<PageBoxEntry> e(grown);
        e.get()[a].boxes = boxes;
        e.get()[a].boxCount = count;
        e.get()[a].fieldMap = fmapBuild(boxes, count);
    }
    int16_t refCount = 0;
    GmHandle refs = refBuildList(w, grown, page, a, &refCount);
    {
        GmLock<PageBoxEntry> e(grown);
        e.get()[a].refs = refs;
        e.get()[a].refCount = refs ? refCount : 0;
    }
    if (a != wsGetCurPageIndex(w)) ibClearObjects(boxes, count);
    // The old table's entries now live in the new one.
    gmFree(fisSwapPageTable(w, grown));
    fisSetBoxTotal(w, fisGetBoxTotal(w) + count);
    return true;
}
