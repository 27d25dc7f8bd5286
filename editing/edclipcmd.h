// The Edit commands built on the undo step and the object clipboard: Undo
// (200), Paste (203) and the click that ends Paste (204).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdUndo = 200, kEdCmdPaste = 203, kEdCmdPasteAt = 204, kEdModePaste = 6 };

// Undo: the selection is repainted, the step undone, and the object the undo
// answers becomes the selection and is repainted.
void edUndoCmd(HWND ws, GmHandle sel);
// Paste: with something to paste on the clipboard (else a beep), the undo
// step is discarded, the current mode ended, the selection dropped and paste
// mode 6 entered with the page view's own procedure, whose click sends 204.
// Nothing happens in mode 6 already.
void edPasteMode(HWND ws);
// The click of paste mode at the packed client point: back to the mode
// before, the point snapped, the format kept by Paste Special (or else the
// clipboard's best) pasted with its top-left corner there and added as a new
// object; a pasted text is checked against the margins; then the selection
// tool. A beep when nothing could be pasted.
void edPasteAt(HWND ws, LPARAM packed);
