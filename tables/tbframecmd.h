// The table frame and the tab sequence: the Table Frame dialog's values read
// from and written to a table object, and the Frame and Tab Sequence
// commands of table edit mode on the working header.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "tables/tbframedlg.h"

// The alternate colour the dialog offers for a table that has none.
const COLORREF kTbDefaultAltColour = RGB(0xE0, 0xE0, 0xE0);

// The frame values of a table object: frame style and corner, the object's
// three colours, the header row and column dividers and the alternate rows
// (first row 1 without an entry). False for an object that is no table.
bool tbFrameValuesOf(GmHandle obj, TbFrameValues* out);
// Writes the values into the object: the header's frame and dividers, the
// frame colour as the object's first colour, and the alternate-row entry
// stored or removed. False, with the object as it was, when the entry could
// not be stored.
bool tbApplyFrameValues(HWND view, GmHandle obj, const TbFrameValues* v);

// Edit mode (631): the frame dialog of the table being edited ("tbf", or
// the report table's own) on the working header and the object's frame
// colour; OK replaces the working header, marks the form modified and
// repaints the table. False on Cancel or without an edit table.
bool tbEditFrameCmd(HWND view);
// Edit mode (665 with 1, 666 with 0): the working header's tab-sequence
// byte; the form is marked modified when it changes. False without an edit
// table.
bool tbSetTabSequence(HWND view, int value);
