// Thin version: an edit opened on any window through the edit-mode protocol
// (mode 20), until editing on any window lands: the mode procedure passes
// focus changes to the editor and ends the edit on message 1025, and
// everything else goes to the window's own procedure. Composition, find and
// the hit test at a point are not there yet.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTxEditMode = 20, kTxMsgEndEdit = 1025 };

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

LRESULT CALLBACK txAnyWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT txForwardProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Ends an open edit, then opens one on the object in mode 20 with no text
// limit and repaint at the end; 0 without an object or when it cannot open.
int txEditObject(HWND window, GmHandle obj, int16_t endId, LPARAM point, int redraw);
int txAttachEdit(HWND window, GmHandle obj, int32_t limit, int16_t endId, int repaint);
// Rebuilds the object, closes the edit, leaves the mode and sends the end
// command; 0 when the owner refused and the edit stays open.
int txDetachEdit(HWND window, int16_t wp, int32_t lp);
void txImeComplete(HWND window);
void txFindClose();
// The edit is one on another window's text (the Text menu is then greyed).
bool txIsForeignEdit();
bool txEditHasSelection();
