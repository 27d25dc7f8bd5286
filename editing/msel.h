// Multiple selection: objects gathered in one program-wide list while they
// are collected (mode 4, "Multiple Select", or Ctrl+click and the rubber
// band of selection mode), marked on the screen, and finished as one chain
// (a temporary group of type 84) that is the current selection until
// another object becomes current. In mode 4 the listed objects can be
// aligned against each other and text objects merged into one.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

struct UndoStep;

enum { kMsMode = 4, kMsToolCmd = 402, kMsCmdTakeList = 1970, kMsCmdMergeText = 499 };

// The saved data of a merge (undo kind 20).
#pragma pack(push, 1)
struct MsMergeRec {
    int32_t length;      // 26
    int16_t zero;
    GmHandle merged;     // the merged text object
    GmHandle order;      // the page's top-level objects before the merge
    int32_t orderCount;
    GmHandle texts;      // the merged text objects, out of the page
    int32_t textCount;
};
#pragma pack(pop)
static_assert(sizeof(MsMergeRec) == 26, "merge record is 26 bytes");
static_assert(offsetof(MsMergeRec, merged) == 6, "merged object");
static_assert(offsetof(MsMergeRec, textCount) == 22, "text count");

// The list: toggling, clearing, counting and reading.
int16_t msToggle(GmHandle obj);
void msClear();
int16_t msCount();
GmHandle msAt(int16_t i);
bool msHas(GmHandle obj);
// Clears the list, then lists every editable object from first on whose
// visible extents lie wholly in rect (edges included).
int16_t msSelectInRect(GmHandle first, const PageRect* rect);
// Clears the list, then lists every object from first on whose layer is one
// of the n layers.
int16_t msSelectByLayers(GmHandle first, const int16_t* layers, int16_t n);
// All top-level objects of the current page: none, the one, or a chain.
GmHandle msSelectAll(HWND ws);
// The list as one object: none when empty, the object itself when alone,
// otherwise a new chain holding them in page order, appended on top. The
// list is freed in every case.
GmHandle msMakeChain(HWND ws);
// A chain goes back into its members in the page list. The form is marked
// modified only when the page's order is not the one the chain was made
// from.
void msDissolveChain(HWND ws, GmHandle chain);
// A chain becomes a lasting group on the current layer.
void msChainToGroup(GmHandle chain);
// The page's top-level objects in order, then a none entry (a new block).
GmHandle msSnapshotOrder(HWND ws);
// Undo of kind 25: a current chain is dissolved and the page relinked in
// the snapshot's order (objects not in it follow); nothing is current then.
void msRestoreOrder(HWND ws, GmHandle snapshot, GmHandle chain);

// Mode 4.
LRESULT CALLBACK edMultiSelProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Discards the undo step, ends the current mode and enters mode 4.
void msEnterMode(HWND ws);
// In mode 4: the list becomes the current selection of selection mode,
// with undo kind 25 when there is one.
void msFinish(HWND ws);
// Command 1970: in mode 4 the handles of the none-terminated array are
// toggled into the list; the array is freed in any mode.
void msTakeList(HWND ws, GmHandle handles);
// The marks of every listed object, NOT-XOR.
void msDrawMarks(HWND ws, HDC dc);
void msDrawMarksOf(HWND ws, HDC dc, GmHandle obj);

// Alignment of the listed objects in mode 4 (420 left, 421 right, 422 top,
// 423 bottom, 424 horizontal centre, 425 vertical centre, 426 centre):
// offsets against the bounding rectangle of their extents, undo kind 3/122.
PagePoint msAlignOffset(const PageRect& bounds, const PageRect& obj, int cmd);
bool msAlign(HWND ws, int cmd);
void msUndoAlign(HWND ws, GmHandle offsets);
// Merge Text Objects (499).
bool msMergeText(HWND ws);
GmHandle msMergeUndo(HWND ws, GmHandle record);
void msMergeDiscard(HWND ws, GmHandle record);

// The undo restorers of kinds 25 and 20 and the clean-up of 20 (3/122 is
// edRestoreMemberPos's, which calls msUndoAlign in mode 4).
void msInstallUndo();
