// The Edit and Modify menu commands of the design page view, the display
// flag commands, the object information dialogs and the edit-object
// command. Each takes the page view and its current object (may be none);
// the dispatcher (editing/edcmd.h) reaches them by command id, and the typed
// command window calls several of them directly.
//
// Every command discards the stored undo step first, records at most one
// new step and marks the form modified when it changed anything. Refusals
// are a beep (msgBeep: wrong type, no selection) or a message box; the page
// then stays as it was.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "graphics/grgroup.h"

enum {
    kEdCmdCut = 201, kEdCmdCopy = 202, kEdCmdDelete = 205, kEdCmdCopySpecial = 194,
    kEdCmdPasteSpecial = 195, kEdCmdSelectAll = 215, kEdCmdClone = 212, kEdCmdGroup = 403,
    kEdCmdComposite = 404, kEdCmdUngroup = 405, kEdCmdSwap = 821, kEdCmdFlipH = 256, kEdCmdFlipV = 257,
    kEdCmdShadow = 416, kEdCmdTransparent = 417, kEdCmdNoPrint = 418, kEdCmdLock = 419, kEdCmdHide = 740,
    kEdCmdFlag200 = 742, kEdCmdFlag100 = 743, kEdCmdFlag400 = 840, kEdCmdToBack = 406,
    kEdCmdToFront = 407, kEdCmdBackward = 427, kEdCmdForward = 428, kEdCmdByPosition = 414,
    kEdCmdGoFirst = 560, kEdCmdGoLast = 561, kEdCmdGoPrev = 408, kEdCmdGoNext = 409,
    kEdCmdDefineName = 514, kEdCmdListNames = 515, kEdCmdObjInfo = 190, kEdCmdBaseProperty = 1972,
    kEdCmdSearchObj = 732, kEdCmdPassword = 611, kEdCmdEditObj = 401, kEdCmdAllProps = 527, kEdCmdEditObjKey = 197,
    kEdCmdTextProperty = 1971, kEdCmdUserObjRemove = 1211, kEdCmdShapeOffer = 1980,
    kEdCmdEditText = 700, kEdCmdEndTextEdit = 701,
};
// The largest number of copies Clone makes; the form password's length.
const int kEdMaxClones = 100;
const int kEdMaxPasswordLen = 64;
// The page attribute holding the display flags of new objects.
const int kEdPageDefaultFlags = 45;

// Delete, Cut, Copy, Copy Special, Paste Special and Select All.
bool edDelete(HWND ws, GmHandle sel);
bool edCut(HWND ws, GmHandle sel);
bool edCopy(HWND ws, GmHandle sel);
bool edCopySpecial(HWND ws, GmHandle sel);
bool edPasteSpecial(HWND ws);
GmHandle edSelectAll(HWND ws);

// Display flags: with a selection the object's own bit decides whether the
// bit is set on, or cleared from, its whole tree (members, their siblings
// and attached objects); without one the page's default flags for new
// objects toggle.
bool edToggleDisplayFlag(HWND ws, GmHandle sel, uint32_t bit);
// The flag bit of commands 416-419, 740, 742, 743 and 840; 0 for others.
uint32_t edDisplayFlagOf(int id);
// Whether a type may be flipped.
bool edIsFlippable(int16_t type);
bool edFlipH(HWND ws, GmHandle sel);
bool edFlipV(HWND ws, GmHandle sel);
bool edGroup(HWND ws, GmHandle sel);
bool edUngroup(HWND ws, GmHandle sel);
bool edSwapPair(HWND ws, GmHandle sel);

// Drawing order: the page list, first = backmost.
bool edSendToBack(HWND ws, GmHandle sel);
bool edBringToFront(HWND ws, GmHandle sel);
bool edSendBackward(HWND ws, GmHandle sel);
bool edBringForward(HWND ws, GmHandle sel);
bool edOrderByPosition(HWND ws);
// The undo of an order snapshot: the page list rebuilt in the saved order.
GmHandle edRestoreOrder(HWND ws, GmHandle current, GmHandle snapshot);
// Installs that undo into the undo step's table (start-up).
void edInstallOrderUndo();
// Go to: only in selection mode; previous and next wrap.
GmHandle edGoFirst(HWND ws);
GmHandle edGoLast(HWND ws);
GmHandle edGoPrev(HWND ws, GmHandle sel);
GmHandle edGoNext(HWND ws, GmHandle sel);

// Composite (make 1: from command 404; 0: editing a composite) and Clone.
int edComposite(HWND ws, GmHandle sel, int make);
bool edClone(HWND ws, GmHandle sel);
// The clone loop with its placement setup given: copies of the selection
// placed one after the other until the placement declines; answers the
// number of copies added. More than kEdMaxClones copies are refused (921).
int edCloneWith(HWND ws, GmHandle sel, const CmpData& setup);

// Names, object search and the form's password.
bool edDefineName(HWND ws, GmHandle sel);
bool edListNames(HWND ws);
bool edSearchObj(HWND ws);
bool edFormPassword(HWND ws);

// The edit-object command by the selection's type (commands 401, 197).
int edEditObj(HWND ws, GmHandle sel, LPARAM lp);
// "All Properties" (527): the field property dialog of a field or counter,
// the control editors of check boxes, radios and group boxes; without a
// selection the page's defaults for new entry fields; a beep for anything
// else.
int edAllProperties(HWND ws, GmHandle sel);
// Text: the in-place edit of the selected text object, ending with 701;
// the end of it (lParam: the end record, freed here).
bool edEditText(HWND ws, GmHandle sel);
bool edEndTextEdit(HWND ws, LPARAM lp);
bool edTextProperty(HWND ws, GmHandle sel);
bool edUserObjRemove(HWND ws, GmHandle sel);
// The multiple-selection tool (402).
void edMultiSelectTool(HWND ws, WPARAM command);
