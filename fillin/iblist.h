// The list button of a box and the lists behind it: the box's choice list,
// a linked database's records, the rating and file choosers, and the list
// files of list sources.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The user pressed box n's list button: the open edit ends and the current
// box is left with their checks first; then the box's chooser runs. True
// when the press went through.
bool ibListButton(HWND w, int16_t n);
// The rating chooser of box n (data type 110): a chosen number is stored,
// repainted and marks the form modified.
bool ibPickRating(HWND w, int16_t n);
// The chooser of object, picture, picture-file and text-file boxes.
bool ibPickFile(HWND w, int16_t n);
// The Return key in box n by its data type: an object box offers the
// object library, picture, picture-file and text-file boxes choose their
// file, a rating box its rating. False for other boxes and when nothing was
// chosen.
bool ibEnterKey(HWND w, int16_t n);
// The list file of a list source (a new text, the caller frees it; a name
// without folder is taken beside the form) and in *second its section (a
// new text without blanks and brackets, or none).
GmHandle ibGetListSource(HWND w, const char* source, GmHandle* second);
// The list dialog on the source's file and section: sorted or not, edit
// allowed by the first option, the text as the list's password and the
// second option for items that pair a text with a command. The chosen text
// (new block) or none.
GmHandle ibListDialog(HWND w, const char* caption, const char* source, bool sorted, int option,
                      const char* text, int secondOption);
// Lets the user choose an item of the source's list; a command part after
// "::" is posted to the page window to run for box n. True when posted.
bool ibSelectFromList(HWND w, const char* source, int16_t n);
