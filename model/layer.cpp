/*
 * Keeps one current layer state in g_state and answers queries and additions from it. Installing a
 * page's state through lyrSwapState copies handles and counts, not blocks, so later additions work
 * on the lists that were installed. The additions share addTo, which keeps a list sorted and free
 * of duplicates, and the lookups share findIn. The setters depend on order: lyrSetUsed comes
 * first, because lyrSetEditable and lyrSetHidden derive their "all" flags by comparing with its
 * count.
 */
#include "model/layer.h"
#include <cstdlib>
#include <cstring>

namespace {
const int32_t kUsedEntry = 4;
const int32_t kLayerEntry = 2;

// The two flags have no place in LayerState; the setters work them out again from the counts when
// a saved state is installed.
struct Current {
    GmHandle used = nullptr;
    GmHandle editable = nullptr;
    GmHandle hidden = nullptr;
    int16_t current = 1;
    int16_t usedCount = 0;
    int16_t editableCount = 0;
    int16_t hiddenCount = 0;
    bool allEditable = true;
    bool allHidden = false;
};
Current g_state;

// The lists the reset state installs: owned here and reused by every reset,
// so that a reset never leaves blocks nobody frees.
GmHandle g_resetUsed = nullptr;
GmHandle g_resetEditable = nullptr;

// Entries of a list that its block really holds.
int32_t entriesHeld(GmHandle list, int32_t count, int32_t entrySize)
{
    if (!list || count <= 0) return 0;
    // The stored count may claim more than the block holds: a count of 5 over an 8-byte block of
    // 4-byte entries gives 2.
    int32_t room = static_cast<int32_t>(gmSize(list) / entrySize);
    return count < room ? count : room;
}

int16_t entryLayer(const unsigned char* base, int32_t i, int32_t entrySize)
{
    int16_t v;
    memcpy(&v, base + i * entrySize, 2);
    return v;
}

// Compares just the leading int16, so it sorts both the 4-byte used entries and the 2-byte layer
// entries.
int cmpUsed(const void* a, const void* b)
{
    int16_t x, y;
    memcpy(&x, a, 2);
    memcpy(&y, b, 2);
    return x < y ? -1 : x > y ? 1 : 0;
}

// A linear search, so it finds a layer even where lyrPutUsed has left the list out of order.
// Answers the index, or -1.
int32_t findIn(GmHandle list, int32_t count, int32_t entrySize, int16_t layer)
{
    int32_t n = entriesHeld(list, count, entrySize);
    if (n == 0) return -1;
    GmLock<unsigned char> p(list);
    for (int32_t i = 0; i < n; ++i)
        if (entryLayer(p.get(), i, entrySize) == layer) return i;
    return -1;
}

// Adds the layer to a list unless it is there; the count rises only with the
// stored entry, so a list that cannot grow is left as it was.
int16_t addTo(GmHandle* list, int16_t* count, int32_t entrySize, int16_t layer)
{
    // A layer already present counts as success, so 0 means only that the list could not take it.
    if (findIn(*list, *count, entrySize, layer) >= 0) return 1;
    // The count is an int16, and one more than 0x7FFF would turn it negative.
    if (*count < 0 || *count == 0x7FFF) return 0;
    int32_t n = *count;
    GmHandle grown = gmReAlloc(*list, (n + 1) * entrySize);
    if (!grown) return 0;
    *list = grown;
    GmLock<unsigned char> p(grown);
    // Clears the whole entry first, so the two reserved bytes of a used entry are zero.
    memset(p.get() + n * entrySize, 0, entrySize);
    memcpy(p.get() + n * entrySize, &layer, 2);
    *count = static_cast<int16_t>(n + 1);
    if (*count >= 2) qsort(p.get(), *count, entrySize, cmpUsed);
    return 1;
}

GmHandle newList(int32_t entrySize, int16_t layer)
{
    GmHandle h = gmReAlloc(nullptr, entrySize);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    memcpy(p.get(), &layer, 2);
    return h;
}

// None is never a reset list, even while the reset lists have not been made yet.
bool isResetList(GmHandle h) { return h && (h == g_resetUsed || h == g_resetEditable); }
}  // namespace

void lyrResetState()
{
    if (!g_resetUsed) g_resetUsed = newList(kUsedEntry, 1);
    if (!g_resetEditable) g_resetEditable = newList(kLayerEntry, 1);
    // The blocks are reused, and lyrPutUsed may have overwritten the first entry, so layer 1 is
    // written again each time.
    int16_t one = 1;
    if (g_resetUsed) gmWriteBytes(g_resetUsed, 0, &one, 2);
    if (g_resetEditable) gmWriteBytes(g_resetEditable, 0, &one, 2);
    g_state.used = g_resetUsed;
    // A list that could not be allocated is installed as none with count 0, keeping handle and
    // count in step.
    g_state.usedCount = g_resetUsed ? 1 : 0;
    g_state.editable = g_resetEditable;
    g_state.editableCount = g_resetEditable ? 1 : 0;
    g_state.hidden = nullptr;
    g_state.hiddenCount = 0;
    g_state.current = 1;
    g_state.allEditable = true;
    g_state.allHidden = false;
}

void lyrSwapState(LayerState* out, const LayerState* in)
{
    // The old state is held in a local and written last, so out and in may be the same object.
    LayerState old;
    lyrSaveState(&old);
    if (in && in->used) {
        // The used count must be in place before the next two calls, which compare their own
        // counts with it.
        lyrSetUsed(in->used, in->usedCount, in->current);
        lyrSetEditable(in->editable, in->editableCount);
        lyrSetHidden(in->hidden, in->hiddenCount);
    } else {
        lyrResetState();
    }
    if (out) *out = old;
}

LayerState* lyrInitState(LayerState* out)
{
    if (!out) return nullptr;
    memset(out, 0, sizeof *out);
    GmHandle used = newList(kUsedEntry, 1);
    GmHandle editable = used ? newList(kLayerEntry, 1) : nullptr;
    // Both lists or neither: on failure the first one is freed and out stays zeroed. The hidden
    // list starts as none.
    if (!editable) {
        gmFree(used);
        return nullptr;
    }
    out->used = used;
    out->editable = editable;
    out->usedCount = 1;
    out->editableCount = 1;
    out->current = 1;
    return out;
}

// Copies handles, not blocks: out and the current state then name the same lists.
void lyrSaveState(LayerState* out)
{
    if (!out) return;
    out->used = g_state.used;
    out->editable = g_state.editable;
    out->hidden = g_state.hidden;
    out->current = g_state.current;
    out->usedCount = g_state.usedCount;
    out->editableCount = g_state.editableCount;
    out->hiddenCount = g_state.hiddenCount;
}

void lyrFreeState(LayerState* st)
{
    if (!st) return;
    // The reset state's lists are this module's; a state saved while the
    // reset state was current names them and must not free them.
    if (!isResetList(st->used)) gmFree(st->used);
    if (!isResetList(st->editable)) gmFree(st->editable);
    gmFree(st->hidden);
    // Clearing the handles keeps a second call from freeing the same lists again.
    memset(st, 0, sizeof *st);
}

void lyrMergeState(const LayerState* st)
{
    if (!st) return;
    // Each layer is read before it is added: the add may grow the very list
    // being read when a state is merged into itself.
    struct Part { GmHandle list; int16_t count; int32_t entrySize; int16_t (*add)(int16_t); };
    const Part parts[] = {
        {st->used, st->usedCount, kUsedEntry, lyrAddUsed},
        {st->editable, st->editableCount, kLayerEntry, lyrAddEditable},
        {st->hidden, st->hiddenCount, kLayerEntry, lyrAddHidden},
    };
    for (const Part& part : parts) {
        // The number of entries is fixed before the loop, so additions made on the way do not
        // lengthen it.
        int32_t n = entriesHeld(part.list, part.count, part.entrySize);
        for (int32_t i = 0; i < n; ++i) {
            int16_t layer;
            {
                // The inner block ends the lock before the add, which may reallocate this same
                // list.
                GmLock<unsigned char> p(part.list);
                layer = entryLayer(p.get(), i, part.entrySize);
            }
            part.add(layer);
        }
    }
}

int16_t lyrGetCurrent() { return g_state.current; }

// A layer new to the used list becomes editable as well; one already used keeps its editable
// setting. The answer is 1 even when an addition fails.
int16_t lyrSetCurrent(int16_t layer)
{
    g_state.current = layer;
    if (lyrFindUsed(layer) < 0) {
        lyrAddUsed(layer);
        lyrAddEditable(layer);
    }
    return 1;
}

bool lyrIsHidden(int16_t layer)
{
    // The flag decides before the list is looked at, so with allHidden set even an unlisted layer
    // is hidden.
    return g_state.allHidden || lyrInList(g_state.hidden, g_state.hiddenCount, layer);
}

bool lyrIsEditable(int16_t layer)
{
    return g_state.allEditable || lyrInList(g_state.editable, g_state.editableCount, layer);
}

int16_t lyrFindUsed(int16_t layer)
{
    return static_cast<int16_t>(findIn(g_state.used, g_state.usedCount, kUsedEntry, layer));
}

// Reads 2-byte entries, so it suits editable and hidden lists but not the used list.
bool lyrInList(GmHandle list, int16_t count, int16_t layer)
{
    return findIn(list, count, kLayerEntry, layer) >= 0;
}

int16_t lyrAddUsed(int16_t layer)
{
    return addTo(&g_state.used, &g_state.usedCount, kUsedEntry, layer);
}

// Additions change the list and its count only; allEditable and allHidden keep their values until
// a setter or a reset.
int16_t lyrAddEditable(int16_t layer)
{
    return addTo(&g_state.editable, &g_state.editableCount, kLayerEntry, layer);
}

int16_t lyrAddHidden(int16_t layer)
{
    return addTo(&g_state.hidden, &g_state.hiddenCount, kLayerEntry, layer);
}

// Overwrites the layer number in place without sorting or looking for duplicates; keeping the list
// ascending is up to the caller. An index outside the held entries is ignored.
void lyrPutUsed(int16_t index, int16_t layer)
{
    if (index < 0 || index >= entriesHeld(g_state.used, g_state.usedCount, kUsedEntry)) return;
    gmWriteBytes(g_state.used, index * kUsedEntry, &layer, 2);
}

void lyrGetUsed(GmHandle* list, int16_t* count, int16_t* current)
{
    if (list) *list = g_state.used;
    if (count) *count = g_state.usedCount;
    if (current) *current = g_state.current;
}

// Leaves both "all" flags alone, so the editable and hidden lists have to be set after it.
void lyrSetUsed(GmHandle list, int16_t count, int16_t current)
{
    g_state.used = list;
    g_state.usedCount = count;
    g_state.current = current;
}

void lyrGetEditable(GmHandle* list, int16_t* count, bool* allEditable)
{
    if (list) *list = g_state.editable;
    if (count) *count = g_state.editableCount;
    if (allEditable) *allEditable = g_state.allEditable;
}

void lyrSetEditable(GmHandle list, int16_t count)
{
    g_state.editable = list;
    g_state.editableCount = count;
    // Compares counts, not contents: 3 editable of 3 used layers sets the flag, 2 of 3 clears it.
    g_state.allEditable = count == g_state.usedCount;
}

void lyrGetHidden(GmHandle* list, int16_t* count, bool* allHidden)
{
    if (list) *list = g_state.hidden;
    if (count) *count = g_state.hiddenCount;
    if (allHidden) *allHidden = g_state.allHidden;
}

void lyrSetHidden(GmHandle list, int16_t count)
{
    g_state.hidden = list;
    g_state.hiddenCount = count;
    // The same comparison as for the editable list, against the used count installed at this
    // moment.
    g_state.allHidden = count == g_state.usedCount;
}
