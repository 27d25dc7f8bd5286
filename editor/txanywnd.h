// An edit opened on a text object inside any window that follows the
// edit-mode protocol: the edit takes the window over as mode 20, hands on
// what it does not handle to the window's previous procedure, and when it
// ends rebuilds the object, tells the owner with a command and a small
// record, and gives the window back.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "editor/txeditstate.h"
#include "foundation/gm.h"

enum { kTxEditMode = 20, kTxMsgEndEdit = 1025, kTxMsgModeEntered = 1026, kTxMsgCommit = 1027 };
enum { kTxCmdEditGrown = 2220 };

// What an edit on a window reports when it ends: sent as the lParam of
// WM_COMMAND with the end command id; the receiver frees it.
#pragma pack(push, 1)
struct TxEditEndRec {
    int32_t size;          // 30
    GmHandle obj;          // the rebuilt object; none when it was deleted
    int16_t command;       // wParam of the message that ended the edit
    int32_t lParam;        // its lParam
    uint8_t refused;       // the owner refused the text
    int32_t modified;      // the text was changed
    uint8_t reserved[11];
};
#pragma pack(pop)
static_assert(sizeof(TxEditEndRec) == 30, "end record is 30 bytes");
static_assert(offsetof(TxEditEndRec, obj) == 4, "object after the size");
static_assert(offsetof(TxEditEndRec, command) == 8, "command after the object");
static_assert(offsetof(TxEditEndRec, lParam) == 10, "lParam after the command");
static_assert(offsetof(TxEditEndRec, refused) == 14, "refused after the lParam");
static_assert(offsetof(TxEditEndRec, modified) == 15, "modified after refused");

// Reads an end record sent as lParam and frees it; false (the record freed
// all the same) when it is none, too short or of another size.
bool txTakeEditEndRec(GmHandle rec, TxEditEndRec* out);
// Builds the record and sends WM_COMMAND (end id) with it; false when no
// memory was left for it (nothing sent).
bool txNotifyEditEnd(HWND window, int16_t endId, GmHandle obj, int16_t command, int32_t lp, bool refused,
                     bool modified);

// The mode procedure of an edit on a window.
LRESULT CALLBACK txAnyWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// A message the edit does not take, to the procedure installed before it.
LRESULT txForwardProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// Ends an open edit, then opens one on the object with the character limit
// and end command; with a packed point the caret goes to the character
// there. The callback is asked before the edit ends. 0 without an object or
// when it cannot open.
int txEditField(HWND window, GmHandle obj, int32_t limit, int16_t endId, LPARAM point, int repaint,
                TxEndCallback done);
// Ends an open edit, then opens one on the object with no text limit and
// repaint at the end; with redraw the object's area is repainted first.
int txEditObject(HWND window, GmHandle obj, int16_t endId, LPARAM point, int redraw);
int txAttachEdit(HWND window, GmHandle obj, int32_t limit, int16_t endId, int repaint);
// Rebuilds the object, closes the edit, leaves the mode and sends the end
// command; 0 when the owner refused and the edit stays open.
int txDetachEdit(HWND window, int16_t wp, int32_t lp);

// ---- services on the open edit ----
// Links in the text answer clicks (off for edits on a window).
void txSetLinksActive(int on);
int txLinksActive();
// 1 when an edit is open and has a selection.
bool txEditHasSelection();
// The edit frame (page units) is replaced and the edit redrawn.
void txSetEditFrame(HWND window, const RECT* frame);
// The edited object's colours become the base format's.
void txSyncObjColors(HWND window);
// The edit is one on another window's text (the Text menu is then greyed).
bool txIsForeignEdit();
