// The runtime's page window (class "vxkz_ws"): its window procedures, the
// input handlers that turn mouse and keys into fill-in actions, the command
// dispatcher with its recorded results, and the painting.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Page modes of a runtime page window.
enum { kRwsModeEntry = 0, kRwsModeNoPrint = 7, kRwsModeTextEdit = 20, kRwsModePrinting = 52,
       kRwsModeSearch = 54, kRwsModeView = 55, kRwsModeSetup = 1001, kRwsModeQuiet = 1003 };
// Box-relative command ids start here (20000 + box index).
enum { kRwsBoxCmdBase = 20000 };
// Presses the button object in lParam without tracking the mouse.
enum { kRwsCmdPressButton = 9714 };

LRESULT CALLBACK rwsWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK rwsQuietWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// Input handlers; points are client pixels.
void rwsOnLButtonDown(HWND w, WPARAM keys, POINT p);
void rwsOnMouseMove(HWND w, WPARAM keys, POINT p);
void rwsOnRButtonUp(HWND w, WPARAM keys, POINT p);
// 0 handled, 1 not.
int rwsOnKeyDown(HWND w, UINT key, bool wasDown);
void rwsOnKeyUp(HWND w, UINT key, bool wasDown);
int rwsOnChar(HWND w, UINT ch);
void rwsArrowKey(HWND w, UINT key);
void rwsOnDropFiles(HWND w, HDROP drop);
void rwsOnClose(HWND w);
void rwsSetHandCursor(HWND w, bool on);
void rwsPopupSelectFile(HWND w, POINT p);
void rwsPopupViewFull(HWND w, POINT p);
void rwsPopupEditList(HWND w, POINT p, int16_t box);

// Dispatcher: 1 for a box-relative or unhandled id, else 0.
LRESULT rwsCommand(HWND w, WPARAM wp, LPARAM lp);
bool rwsIsBoxCommand(HWND w, int id);
// Whether the data-entry undo snapshot survives the command.
bool rwsKeepsUndo(int id);
// Whether the command's argument carries a pointer or a handle.
bool rwsArgIsPointer(int id);
void rwsNextFieldCmd(HWND w, LPARAM arg);
void rwsPrevFieldCmd(HWND w);
// Presses the first button of the current page's object list that is the
// default button: posts kRwsCmdPressButton with its handle to the window;
// whether there was one.
bool rwsPressDefaultButton(HWND w);
// Every id of the dispatch table in order (count into *n).
const int* rwsCommandIds(int* n);

// Painting.
void rwsPaint(HWND w);
// The page drawing of rwsPaint on any device context (the update rectangle
// in device pixels of the window).
void rwsPaintOn(HWND w, HDC dc, const RECT* update);
int rwsRepaint(HWND w);
// The required-field mark of a box (page units): a red bullet of kind 12 in
// the 180 x 180 square left of the box's top-left corner; nothing when the
// square misses the update rectangle (none: draw). Answers whether drawn.
bool rwsDrawRequiredMark(HDC dc, const PageRect* box, const PageRect* update);
// Box decorations: the input frames of the visible, enterable boxes when
// fields are highlighted.
void rwsPaintBoxMarks(HWND w, HDC dc, const PageRect* update, bool highlight, bool listButtons);
// The entered values of a page: the current page's boxes, or another page's
// bound to the given page record for the time of the call.
void rwsDrawPageValues(HWND w, HDC dc, GmHandle page, int index, const PageRect* clip);
// The form's identity block: size, the 66 bytes of the database definition's
// head, then every page's field map.
GmHandle rcdBuildImage(HWND w);

// Creates a bordered combo box over the page rectangle; none on failure.
HWND ctlTestCombo(HWND w, const PageRect* page);
// The "fnipath" directory picker: IDOK when a path was chosen (copied into
// path, at least 261 bytes), 0 on Cancel (path kept).
int dirPickDialog(HWND owner, char* path);
