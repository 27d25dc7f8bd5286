// The layer state of the page being drawn or edited: which layers exist,
// which is the work layer, which may be edited and which are hidden. Each
// page keeps its own; installing one makes the page's own list blocks
// current (no copies), so additions change the page's lists in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct LayerState {
    GmHandle used;          // 4-byte entries: int16 layer, 2 reserved; ascending
    GmHandle editable;      // int16 layers, ascending
    GmHandle hidden;        // int16 layers, ascending
    int16_t current;
    int16_t usedCount;
    int16_t editableCount;
    int16_t hiddenCount;
};
#pragma pack(pop)
static_assert(sizeof(LayerState) == 20, "layer state is 20 bytes");
static_assert(offsetof(LayerState, editable) == 4, "editable list");
static_assert(offsetof(LayerState, hidden) == 8, "hidden list");
static_assert(offsetof(LayerState, current) == 12, "current layer");
static_assert(offsetof(LayerState, usedCount) == 14, "used count");
static_assert(offsetof(LayerState, editableCount) == 16, "editable count");
static_assert(offsetof(LayerState, hiddenCount) == 18, "hidden count");

// Installs `in` (or, when its used list is none, the reset state) and writes
// the state that was current to `out`; swapping `out` back restores it.
void lyrSwapState(LayerState* out, const LayerState* in);
// Layer 1 used, current and editable, nothing hidden. The lists of the reset
// state belong to this module and live for the program's run.
void lyrResetState();
LayerState* lyrInitState(LayerState* out);   // a new page's state, or none
void lyrSaveState(LayerState* out);
void lyrFreeState(LayerState* st);
void lyrMergeState(const LayerState* st);

int16_t lyrGetCurrent();
int16_t lyrSetCurrent(int16_t layer);
bool lyrIsHidden(int16_t layer);
bool lyrIsEditable(int16_t layer);
int16_t lyrFindUsed(int16_t layer);
bool lyrInList(GmHandle list, int16_t count, int16_t layer);
int16_t lyrAddUsed(int16_t layer);
int16_t lyrAddEditable(int16_t layer);
int16_t lyrAddHidden(int16_t layer);
void lyrPutUsed(int16_t index, int16_t layer);

void lyrGetUsed(GmHandle* list, int16_t* count, int16_t* current);
void lyrSetUsed(GmHandle list, int16_t count, int16_t current);
void lyrGetEditable(GmHandle* list, int16_t* count, bool* allEditable);
void lyrSetEditable(GmHandle list, int16_t count);
void lyrGetHidden(GmHandle* list, int16_t* count, bool* allHidden);
void lyrSetHidden(GmHandle list, int16_t count);
