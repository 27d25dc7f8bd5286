// Notes (type 297): the author's sticky notes on a page. Making one, its
// text, alignment, font and border, and the note editing mode (25), which
// edits the text in place through a temporary text object.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kNoteMode = 25, kNoteCmdAlignDlg = 522 };
// The record of a new note: header and type data up to the text.
const int32_t kNoteNewSize = 224;
// Its square side, 3 inches in page units, and its font height (12 points).
const int32_t kNoteSide = 4320;
const int32_t kNoteFontHeight = -240;
const uint32_t kNoteHdrFlags = 0x1800;
const int32_t kNoteColour = 0xFFC3FF;

// ---- the record ----
// A new note with its top-left corner at (x, y), not yet on a page; none
// when memory fails. The header follows the view's current page.
GmHandle noteCreate(HWND ws, int32_t x, int32_t y);
// Stores the rich text (null or "" for none; room: the bytes held from
// text) and lays the note out again; answers the possibly moved note, the
// note unchanged when it cannot grow or the text is not sound. A moved note
// on the view's page is re-linked there.
GmHandle noteSetText(HWND ws, GmHandle note, const char* text, int32_t room = INT32_MAX);
bool noteHasText(GmHandle note);
uint16_t noteGetAlign(GmHandle note);
// Also removes every alignment code from the note's text.
GmHandle noteSetAlign(HWND ws, GmHandle note, uint16_t align);
// Stores the font, removes the font codes from the text and lays it out
// again for the note's text width; answers the possibly moved note.
GmHandle noteSetFont(HWND ws, GmHandle note, const LOGFONTA* lf);
int16_t noteGetBorder(GmHandle note);
void noteSetBorder(GmHandle note, int16_t style);

// ---- the editing mode ----
// Opens the note's text for typing and enters mode 25; 0 when the temporary
// text object cannot be made (nothing then changes).
int noteEdit(HWND ws, GmHandle note);
LRESULT CALLBACK noteEditProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// The note commands in mode 25: 1 when handled, 0 for the base procedure.
int noteCommand(HWND ws, int id, LPARAM lp);
// The edited note's box and the edited text (the page view's painting).
void notePaintEdit(HWND ws, HDC dc, const RECT* update);
// Writes the edited text into the note; answers the note.
GmHandle noteCommit(HWND ws);
// Commits and ends the mode; a note left without text is removed.
void noteEndEdit(HWND ws);
// The note being edited, none outside the mode.
GmHandle noteEdited();
// Alignment dialog ("Note It Align") on the edited note and the Undo of it.
int noteAlignDlg(HWND ws);
int noteUndoAlign(HWND ws);
bool noteHasPendingAlign();
// The menu-state filler of mode 25 for the Modify, Attribute, Table and
// Field popups (first ids 403, 501, 631, 522): true when it took the
// popup; the others are left to the program's fillers.
bool noteMenuState(HWND ws, HMENU popup);
