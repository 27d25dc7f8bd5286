// The page view's text mode (edit mode 19): a label, or another object that
// keeps its text in a simple-text block, edited through a temporary rich
// text object; at the end the text goes back into the simple block. While
// the mode runs the view's menus, the alignment and border commands and the
// painting of the object's field frame belong to it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTxLabelMode = 19 };
// Commands the text mode keeps for itself.
enum { kTxmCmdAlignFirst = 420, kTxmCmdAlignLast = 426, kTxmCmdBorder = 467, kTxmCmdAlignDlg = 522,
       kTxmCmdGrow = 702 };
// The attribute undo's kinds.
enum { kTxmAttrNone = 0, kTxmAttrAlign = 1 };

// Opens the text mode on the object; the view sends the end notification
// (when not 0) when the mode ends. 0 when the object could not be converted
// (the view keeps its mode).
int txBeginEdit(HWND view, GmHandle obj, int ignored, int16_t endNotify);
int txBeginEditSimple(HWND view, GmHandle obj, int ignored);
LRESULT CALLBACK txmProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// 0 when handled, otherwise the view's base procedure handles it.
int txmCommand(HWND view, int id, LPARAM lp);
// WM_INITMENUPOPUP while the mode runs, by the popup's first command.
void txmInitMenu(HWND view, HMENU popup);
// The object's field frame and the edited text; the update rectangle in
// page units (none: everything).
void txmPaint(HWND view, HDC dc, const RECT* update);
// Writes the edited text back; answers the (possibly new) simple object.
GmHandle txmCommit(HWND view);
void txmEndEdit(HWND view);
// The simple object of the running mode (none outside it).
GmHandle txmGetSimpleObj();

// Alignment, border and height of the simple object while it is edited.
int txmAlign(HWND view, int command);
int txmAlignDlg(HWND view);
int txmBorderDlg(HWND view);
int txmGrowObj(HWND view, const RECT* rect);
int txmHeightFor(GmHandle obj, int32_t textHeight);
// The edited text takes the alignment of its format block; 1.
int txmSyncAlign(HWND view);
// The edited text's format block, base format and paragraphs take the
// alignment, and it is redrawn.
void txEditSetAlign(HWND view, uint16_t align);

// The one-step attribute undo.
void txmSaveAttr(HWND view, int kind);
int txmUndoAttr(HWND view);
void txmDropAttr();
int txmHasAttr();
