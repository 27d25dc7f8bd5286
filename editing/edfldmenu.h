// The Field menu's commands without a dialog of their own, and the number
// format: Set Focus (523), Number (520), the conversions between entry and
// list fields (817, 818), the default single-line height (819) and the
// fitted size (825); and the alignment of a selected note.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum {
    kEdCmdFldNumber = 520, kEdCmdFldFocus = 523, kEdCmdFldToList = 817, kEdCmdFldToEntry = 818,
    kEdCmdFldDefHeight = 819, kEdCmdFldFitSize = 825, kEdCmdFldBorder = 467,
};

// A field's focus option toggles (2 becomes 1, anything else 2); without a
// field, or one whose option cannot be read, the page's default does; an
// equation field does nothing. 1 when something changed.
int edFieldFocus(HWND ws, GmHandle sel);
// "Fmt" on the field's number format (entry, list, equation fields and
// trees holding one), else on the page's default.
int edFieldNumber(HWND ws, GmHandle sel);
int edEntryToList(HWND ws, GmHandle sel);
int edListToEntry(HWND ws, GmHandle sel);
// Every single-line field of the tree gets the height of its font, the
// group refitted; anything else is refused with a message.
int edFieldDefaultHeight(HWND ws, GmHandle sel);
int edFieldFitSize(HWND ws, GmHandle sel);
// "Note It Align" on a selected note.
int edNoteAlign(HWND ws, GmHandle note);
// "Border Style" on a field's, label's, entry reference's or note's
// border, or on every field of a group or chain holding an entry, list or
// equation field; anything else edits the page's default
// ("Label/Field Border Style"). Cancel keeps no undo step.
int edFieldBorder(HWND ws, GmHandle sel);
