// Typing into a box: the temporary text object that shows the box's value
// in its text rectangle, the in-place edit opened on it with the settings a
// data-entry box needs (length limit, number entry, the keys that end it),
// the check each time the editor wants to end, the commit of the edited
// text back into the box's value, and ending the edit on request. One edit
// is open at a time in the whole program; the fill-in state remembers the
// box it belongs to (fisGetEditBox).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

struct TxFormat;

// The command the editor sends when the edit ends (its notice in lParam),
// and the one it sends when the edited text grew below the box.
enum : int16_t { kIbCmdEditEnded = 701, kIbCmdEditGrown = 2220 };
// Format flags of the temporary object.
enum : int32_t {
    kIbEfMultiLine = 0x1, kIbEfNoGrow = 0x2, kIbEfFixedWidth = 0x8, kIbEfCell = 0x10, kIbEfPlainKeys = 0x20,
    kIbEfPlain = 0x40000000,
};
// Tool-box commands the edit switches.
enum : int16_t { kIbToolClear = 9150, kIbToolFont = 460, kIbToolSize = 455, kIbToolStyle = 735 };

// Text, numbers, dates, times, rich text and decimals are typed in place.
bool ibIsEditType(int16_t dataType);
// The length limit of box n's edit: entry and list fields their maximum (0
// and below: -1, no limit); -1 for every other kind.
int32_t ibEditLimit(HWND w, int16_t n);
// The temporary object's format and colours by the box's kind and data type,
// and its rectangle (the box's text rectangle).
void ibEditFormat(const InputBoxRec* box, TxFormat* format, int32_t colours[3], PageRect* rect);
// A new temporary text object (the caller frees it) showing the box's value:
// text as it is, numbers formatted by the box's format, a copy of a rich
// text; an empty one for a box without a value; none for any other data type
// with a value.
GmHandle ibMakeEditObj(const InputBoxRec* box);
GmHandle ibMakeEditObjAt(HWND w, int16_t n);

// Opens the edit on box n, the caret at the page point of the click (0, 0:
// none); true when it opened.
bool ibStartEdit(HWND w, int16_t n, PagePoint click);
// Ends the window's open edit and commits it, with the check unless
// skipCheck; false when the check refused and the edit stays open (true when
// no edit is open or it belongs to another window).
bool ibEndTextEdit(HWND w, int skipCheck);
// The editor's check before the edit ends: refuses (0) a numeric text the
// entry check does not accept, selecting the text and showing the error.
int ibCheckEditText(GmHandle obj, HWND w, int unused, void* none, GmHandle same);
// The editor's hint callback: the number-entry hint in a flash note at the
// current box (show 0 or an empty text only takes the last note away).
void ibShowEntryHint(HWND w, int show, int unused, const char* text);
// Commits the edited object into box n: 1 stored and different, 2 nothing
// changed (also for an invalid n), -1 refused (the value kept). *reformatted
// is 1 when the box shows the stored number otherwise than typed.
int ibCommitEditObj(HWND w, int16_t n, GmHandle obj, int* reformatted);
// A new temporary object from the box's current value put into the open
// edit in place of the edited text; false when no edit of a box is open.
bool ibReloadEdit(HWND w);
// WM_COMMAND 701: commits the edit's notice (freed here, with the edited
// object) into the edit box and posts the command the edit ended with; 1
// (0 without a notice).
int ibOnEditEnded(HWND w, GmHandle notice);
// WM_COMMAND 2220: the edited text grew below the current box: the grown
// area is repainted; 1 then, else 0.
int ibOnEditGrown(HWND w, const PageRect* grown);
// The editor's number entry for the data type and number format: none for
// format kinds 2 and 4.
void ibSetNumberEntry(HWND w, int16_t dataType, int32_t format);
// The page window is being destroyed: the temporary object of a box edit
// that closed with it (without its end notice) is freed.
void ibDropEditObj(HWND w);
// True when the window's mode is the text edit and an edit is open on it.
bool fisIsTextEditing(HWND w);
// The edit flags of box n, which the in-place edit opened on it takes up: a
// field's text flags, a table cell's edit options; 0 for any other box.
// Bit 0x40 selects the whole text as the edit opens.
enum : int32_t { kIbEditSelectAll = 0x40 };
int32_t ibGetEditFlags(HWND w, int16_t n);
// Replaces them (nothing for any other box).
void ibSetEditFlags(HWND w, int16_t n, int32_t flags);
