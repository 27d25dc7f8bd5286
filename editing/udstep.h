// The one undo step of a page view (UndoStep in its state, workspace/
// wsstate.h). Recording a step replaces the one before, undoing consumes
// it, and there is no redo. Almost every command discards the step first;
// closing the page view discards it too.
//
// Kinds, what the step keeps and how it is undone ("current" is the page
// view's current object when Undo runs; the answer of udUndo becomes
// current):
//   1  any change of one object: a packed copy, the object slot its
//      predecessor; the copy replaces the current object
//   2  one-step order commands: the opposite command, sent to the page view
//   3  one part of an object, by argument: 101 the name (restored here), 120
//      arc angles, 121 corner rounding, 122 arrangement offsets, 130 table
//      data (restored by their owners); only when the current object is the
//      step's object, which stays current
//   4  Delete and Cut: a packed copy, the object slot its predecessor; put
//      back after the predecessor while it is still on the page, at the head
//      without one, else at the end
//   5  a move: the centre (8 bytes); the current object's centre goes back
//   7, 8  a new object: removed and freed, nothing current
//   9  Clone: the first copy and everything after it removed and freed
//   10, 22  imported objects: as 9 without marking the form modified
//   11, 31  a replaced object: a packed copy (of the object, or given for
//      31) replaces the current object when it is on the page
//   12-14  layer commands; 17 order snapshot; 18 shape-handle edit; 20
//      merged texts; 25 multiple selection: restored by their owners
//   21  margin drag: the old margins (16 bytes)
//   23  guide commands: the old guide block; 24 a guide dragged with the
//      objects on it (editing/guide.h)
//   30  text property dialog: a packed copy given, as kind 1
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct UndoStep;

enum : int16_t {
    kUdChange = 1, kUdOrderStep = 2, kUdPart = 3, kUdDelete = 4, kUdMove = 5, kUdNewObj = 7,
    kUdDrawn = 8, kUdClone = 9, kUdImport = 10, kUdReplace = 11, kUdLayer = 12, kUdEditable = 13,
    kUdHidden = 14, kUdOrder = 17, kUdShapeEdit = 18, kUdMergeText = 20, kUdMargins = 21,
    kUdImportMore = 22, kUdGuides = 23, kUdGuideMove = 24, kUdMultiSel = 25, kUdTextProps = 30,
    kUdObjMenu = 31,
};
// Arguments of kind 3.
enum : int16_t { kUdPartName = 101, kUdPartAngles = 120, kUdPartCorner = 121, kUdPartArrange = 122,
                 kUdPartTable = 130 };
// The Undo command (the standard tool bar's button).
enum { kUdCmdUndo = 200 };

// Discards the stored step (with its clean-up) and records a new one of the
// kind for obj. related by kind: for 3 (but 101), 17, 20, 23, 24, 25, 30 and
// 31 the saved block the caller gives, which the step then owns; for 12 to
// 14 the array of member handles, owned likewise; for 18 a length-prefixed
// block the step copies (the caller keeps its own); unused otherwise. For
// kind 2 the command to send is arg. The step makes its own data for 1, 4
// and 11 (a packed copy of obj), 3/101 (the name), 5 (the centre) and 21 (the
// margins of the current page). False, with no step stored and the Undo
// button greyed, when that data cannot be made (a block the step would own
// is then freed); true enables the button.
bool udRecord(HWND ws, GmHandle obj, GmHandle related, int16_t kind, int16_t arg);
bool udRecordDelete(HWND ws, GmHandle obj);   // kind 1 for obj
// Discards the step: the clean-up of its kind, then its saved block and
// member array are freed. The Undo button keeps its state.
void udClear(HWND ws);
// udClear, and with greyButton the Undo button is greyed.
void udDiscard(HWND ws, bool greyButton);
// True when a step is stored; otherwise udDiscard(ws, true) and false.
bool udCheck(HWND ws);
// The stored step's saved block (the step keeps it); none without a step.
GmHandle udGetSaved(HWND ws);
// Undoes the stored step by its kind, then udDiscard(ws, true). Without a
// step answers current and does nothing. The caller makes the answer
// current.
GmHandle udUndo(HWND ws, GmHandle current);
// Puts the unpacked copy of a packed block in place for kinds 1, 4, 11, 30
// and 31 (see above); slot is the predecessor kept by kinds 1, 4 and 30.
// The block stays the caller's. Answers the copy, or none with the page
// unchanged when the block cannot be unpacked or the object it replaces is
// not on the page.
GmHandle udRestorePacked(HWND ws, GmHandle current, GmHandle slot, GmHandle saved, int16_t kind);

// The restorers the owners of the other kinds install. Each gets the page
// view, the current object and the step (which still owns its blocks) and
// answers the object to make current. An empty entry leaves the page as it
// is; the step is discarded all the same.
typedef GmHandle (*UdRestoreFn)(HWND ws, GmHandle current, const UndoStep* step);
struct UdRestorers {
    UdRestoreFn angles;        // 3/120
    UdRestoreFn corner;        // 3/121
    UdRestoreFn cube;          // 18
    UdRestoreFn arrangement;   // 3/122
    UdRestoreFn mergedText;    // 20
    UdRestoreFn multiSel;      // 25
    UdRestoreFn layers;        // 12 to 14
    UdRestoreFn order;         // 17
    UdRestoreFn tableData;     // 3/130
    // The clean-up of a kind-20 step discarded without being undone: frees
    // what the merge kept out of the page for it.
    void (*mergedTextCleanup)(const UndoStep* step);
    // The table paste step a pasted table or report table goes through;
    // answers the object (may be another record). Empty: the object as is.
    GmHandle (*tbPasteFixup)(HWND ws, GmHandle obj);
};
// Keeps a copy of the table; null empties it.
void udSetRestorers(const UdRestorers* table);
const UdRestorers& udGetRestorers();
// The table paste step through the table.
GmHandle udTbPasteFixup(HWND ws, GmHandle obj);
// The clean-up of a discarded step's kind (installed as the page view's).
void udStepCleanup(const UndoStep* step);
// udRecordDelete for the page view's selected object (the brush-line edit
// records its segment changes this way); false without a selection.
bool udRecordSel(HWND ws);
