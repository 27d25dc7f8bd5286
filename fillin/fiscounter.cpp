// The form's record counter: its number, the counter boxes that show it, and
// advancing it after a record was saved.
#include <cmath>
#include "fillin/fisaccess.h"
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "model/objtypes.h"
#include "store/olb.h"
#include "workspace/wspage.h"

namespace {
// Works out the form's next record number and shows it in the counter boxes. The number is a base
// plus the step, kept as a value in the fill state, from which fisRefreshCounters copies it to the
// boxes of each page. After a save, fisAdvanceCounter moves the source on, recomputes the number
// and marks the boxes stale; fisRefreshCountersIfStale then brings them up to date.
struct Counter {
    bool found = false;
    int16_t source = 0;
    int32_t start = 0;
    int32_t step = 0;
};

// A copy taken under the lock, so callers hold no lock while they work with it. Without a fill
// state the defaults remain, with found false.
Counter counterOf(HWND w)
{
    Counter c;
    if (FillStateRec* s = fisLock(w)) {
        c.found = s->counterFound != 0;
        c.source = s->counterSource;
        c.start = s->counterStart;
        c.step = s->counterStep;
        fisUnlock(w);
    }
    return c;
}

// The handle still belongs to the fill state. fisComputeCounter frees it when storing a new
// number, so do not keep it across that call.
GmHandle counterValue(HWND w)
{
    GmHandle v = nullptr;
    if (FillStateRec* s = fisLock(w)) {
        v = s->counterValue;
        fisUnlock(w);
    }
    return v;
}

void setStale(HWND w, int32_t stale)
{
    if (FillStateRec* s = fisLock(w)) {
        s->countersStale = stale;
        fisUnlock(w);
    }
}
}  // namespace

void fisComputeCounter(HWND w)
{
    const Counter c = counterOf(w);
    if (!c.found) return;
    int64_t base = c.start;
    GmHandle db = fisGetDatabase(w);
    GmHandle log = fisGetFormLog(w);
    if (c.source == 1 && db) base = olbGetCounter(w, db);
    else if (c.source == 0 && flogHeadOk(log)) base = flogGetCount(log);
    // Without a usable database or log the base is the start value: start 100 and step 1 give 101.
    GmHandle v = valNewLong(nullptr, static_cast<int32_t>(base + c.step));
    if (FillStateRec* s = fisLock(w)) {
        GmHandle old = s->counterValue;
        s->counterValue = v;
        fisUnlock(w);
        gmFree(old);
    } else {
        // No fill state took the value over, so it is freed here.
        gmFree(v);
    }
}

void fisRefreshCounters(HWND w)
{
    GmHandle value = counterValue(w);
    GmHandle table = fisGetPageTable(w);
    const int16_t pages = fisTableCount(table);
    const int16_t current = wsGetCurPageIndex(w);
    const int32_t now = value ? valGetLong(value) : 0;
    for (int16_t p = 0; value && p < pages; ++p) {
        int16_t count = 0;
        GmHandle boxes = fisGetBoxList(table, p, &count);
        const int16_t held = ibHeldCount(boxes, count);
        for (int16_t n = 0; n < held; ++n) {
            InputBoxRec* b = ibLockPageBox(w, p, n);
            if (!b) break;
            bool repaint = false;
            if (b->kind == kObtCounter) {
                // An empty box counts as one below the number, so it differs and is repainted.
                const int32_t before = b->value ? valGetLong(b->value) : now - 1;
                repaint = p == current && !ibIsHidden(b) && before != now;
                // Each counter box gets its own duplicate; the original stays with the fill state.
                ibReplaceValue(b, gmDup(value));
            }
            ibUnlockPageBoxes(w, p);
            if (repaint) ibInvalidate(w, n);
        }
    }
    setStale(w, 0);
}

bool fisAdvanceCounter(HWND w)
{
    if (!counterValue(w)) return false;
    const Counter c = counterOf(w);
    GmHandle db = fisGetDatabase(w);
    GmHandle log = fisGetFormLog(w);
    if (c.source == 1 && db) {
        olbAdvanceCounter(w, db);
    } else if (c.source == 0 && flogHeadOk(log)) {
        // Both are read before the advance, so that a failed write can put them back.
        const int32_t count = flogGetCount(log), step = flogGetStep(log);
        flogAdvanceCounter(log);
        // A number that could not be written is not used up: the log keeps
        // the old one, so the next start does not skip or repeat a number.
        // A form without a file has no log file and counts in memory.
        char path[261];
        if (fisLogPath(w, path) && !fisSaveFormLog(w)) flogPutCounter(log, count, step);
    }
    // The new number is ready now, but the boxes keep the old one until they are refreshed.
    fisComputeCounter(w);
    setStale(w, 1);
    return true;
}

void fisRefreshCountersIfStale(HWND w)
{
    bool stale = false;
    if (FillStateRec* s = fisLock(w)) {
        stale = s->countersStale != 0;
        fisUnlock(w);
    }
    if (stale) fisRefreshCounters(w);
}

bool fisGetDbCounter(HWND w, int32_t* start, int32_t* step)
{
    const Counter c = counterOf(w);
    if (!c.found || c.source != 1) return false;
    if (start) *start = c.start;
    if (step) *step = c.step;
    return true;
}

bool fisGetLogCounter(HWND w, int32_t* start, int32_t* step)
{
    const Counter c = counterOf(w);
    if (!c.found || c.source != 0) return false;
    if (start) *start = c.start;
    if (step) *step = c.step;
    return true;
}
