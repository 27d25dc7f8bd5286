// Drawing the open edit's lines and redrawing what an edit changed.
//
// Editing operations report what they change instead of repainting: the
// geometry of the lines before the change, the range of lines changed and
// a dirty rectangle (page units). The redraw paths draw or invalidate that
// much and reset the bookkeeping.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Dirty range scopes: 1 the caret line, 2 the caret line to the end of its
// paragraph, 3 the caret's paragraph, 4 the caret line to the last line,
// 5 the caret's paragraph to the last line, 10 every line and the frame.
enum {
    kTxScopeCaretLine = 1, kTxScopeToParaEnd = 2, kTxScopePara = 3, kTxScopeToEnd = 4,
    kTxScopeParaToEnd = 5, kTxScopeAll = 10,
};

// ---- bookkeeping ----
void txResetRedraw();
// Before a change: the geometry of the lines from the line on.
void txNoteLineGeom(GmHandle line);
// Before a change at the selection (or the caret).
void txBeginChange();
// Widens the dirty rectangle (none: the frame).
void txAddDirtyRect(const RECT* r);
// Widens the dirty line range; answers its first index.
int32_t txAddDirtyLines(GmHandle from, GmHandle to);
void txAddDirtyScope(int scope);
// Adds the rectangle of the lines from the line on to the dirty rectangle.
void txAddLinesRect(GmHandle line);
// The bookkeeping as it stands (tests and tracing): -1 for none.
void txGetDirty(int32_t* first, int32_t* last, RECT* rect);

// ---- redraw ----
void txInvalidateLines(HWND window, GmHandle from, GmHandle to);
// The frame together with the selection's bounds.
void txGetEditRect(HWND window, RECT* out);
void txInvalidateEdit(HWND window, bool erase);
// After a change: a changed extent marks the lines from the noted one as
// dirty; text that outgrew the frame grows it.
void txCheckGrowth(HWND window);
// Invalidates what is dirty, then resets.
void txFlushDirty(HWND window);
// After typing: draws the dirty lines and the caret line in place.
void txRedrawChanged(HWND window);
// On key-up: draws the dirty lines with the caret hidden.
void txRedrawLines(HWND window);
// After a command: erases and draws what is dirty.
void txRepaintChanged(HWND window);

// ---- drawing ----
// The lines from one to another (none: to the last) on a DC in page units.
void txDrawLines(HDC dc, GmHandle from, GmHandle to);
void txDrawCaretLine(HDC dc);
// Fills with the background brush, the bottom one screen pixel lower.
void txEraseRect(HDC dc, const RECT* r);
// The paint entry of the windows that show an edit: the text, its
// selection and, with the focus, the caret. The update rectangle is in page
// units (none: everything).
void txPaintEdit(HWND window, HDC dc, const RECT* update);
