// The value of an input box: the box owns at most one value block. Storing
// takes over the block handed in (stored or freed); readers named "get"
// answer the box's own handle, readers named "copy" a new block. Setters
// answer 1 (stored and different), 2 (nothing changed; the given block
// freed) or -1 (refused; the reason kept as the window's pending error).
//
// Text is cut to a box's maximum length only in entry fields, list fields,
// equation fields and table cells, and only for a maximum of 1 or more: a
// maximum of 0 or -1 sets no limit.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

struct TxFormat;

// ---- storing (locked boxes) ----
// Frees the value; a report-table box loses its child window with it.
void ibFreeValue(InputBoxRec* box);
// Stores the block without comparing (text cut to the maximum).
void ibReplaceValue(InputBoxRec* box, GmHandle block);
// Stores the block unless its bytes equal the value's: 1 or 2. A text
// object value gets a transparent background.
int16_t ibStoreValue(InputBoxRec* box, GmHandle block);
// Stores the block uncut: with compare 1 when it differs, else 2; without
// compare always 2. A report-table box then gets a new view through the
// runtime's hook.
int16_t ibPutValue(HWND w, InputBoxRec* box, GmHandle block, bool compare);
// Fits an object list (taken over) into an object box, packs it and stores
// it as an undo step of the runtime: 1 repaints and marks the form
// modified. The store result.
int16_t ibStoreObject(HWND w, InputBoxRec* box, GmHandle objects);
// Frees the values of every box of page p.
void ibFreePageValues(HWND w, int16_t p);

// ---- formats and fitting ----
// The field's three colours and its text format (entry, list and equation
// fields); false for other boxes.
bool ibEntryFormat(const InputBoxRec* box, TxFormat* format, int32_t colours[3]);
// The same for table cells too.
bool ibBoxFormat(const InputBoxRec* box, TxFormat* format, int32_t colours[3]);
// Fits the object (with its members) into the rectangle by the fit option
// and alignment, unless its left, top and width are the rectangle's or it
// lies inside it already.
void ibFitObject(GmHandle obj, const PageRect* rect, uint16_t fit, int16_t align);
// The value fitted to its box (the possibly new handle, which the caller
// stores back): wrapped text for text boxes of several lines, objects and
// pictures fitted into the box, rich text laid out in it.
GmHandle ibFitValue(InputBoxRec* box);
// Cuts a text value to the box's maximum length in place.
void ibCutText(const InputBoxRec* box, GmHandle value);

// ---- reading ----
// The rectangle the value is laid out in: the box less 80 on each side for a
// box without a field object and for table cells, else the field's text
// rectangle.
bool ibTextRect(const InputBoxRec* box, PageRect* out);
// Box n of the current page; none for an invalid n.
GmHandle ibGetValue(HWND w, int16_t n);
// The box of field number n counted over the form's pages.
GmHandle ibGetFieldValue(HWND w, int16_t n);
GmHandle ibGetFieldValueType(HWND w, int16_t n, int16_t* dataType);
GmHandle ibCopyFieldValue(HWND w, int16_t n);
// Empties field n: 1 when it had a value, else 2.
int16_t ibClearFieldValue(HWND w, int16_t n);
// The box a field reference names, resolved by the runtime.
GmHandle ibGetRefValue(HWND w, const char* ref);
// A copy of the named box's value: the current page first, then, on a form
// of several pages, the other pages through their field maps.
GmHandle ibGetValueByName(HWND w, const char* name);
// A copy of the current box's value after its open edit is committed;
// *error -1 when the commit was refused (the pending error is shown).
GmHandle ibGetCurValue(HWND w, int* error);
// The text value of box n evaluated as an equation; false for a box without
// a text value or an evaluation that failed.
bool ibEvalTextValue(HWND w, int16_t n, double* number);
// The area the value covers when drawn, placed in the text rectangle by the
// box's alignment; false (empty) when there is nothing to measure.
bool ibValueExtent(HWND w, HDC dc, const InputBoxRec* box, PageRect* out);

// ---- setting ----
// Sets the box from typed text of length bytes (the text and its NUL).
int16_t ibSetValueText(HWND w, InputBoxRec* box, const char* text, int32_t length);
int16_t ibSetValueTextAt(HWND w, int16_t n, const char* text, int32_t length);
// The block ibSetValueText would store, not stored (the caller's).
GmHandle ibValueFromText(HWND w, const InputBoxRec* box, const char* text, int32_t length);
// Stores a copy of the block (the caller keeps it) into box n.
int16_t ibSetValueBlock(HWND w, int16_t n, GmHandle block);
// Appends typed text to the value: 1 or 2.
int16_t ibAppendText(HWND w, InputBoxRec* box, const char* text, int32_t length);

// ---- initial values ----
// A new block: a field's stored value, a check box's or radio button's
// state, the counter's number; none for others.
GmHandle ibInitialValue(HWND w, const InputBoxRec* box);
// Stores each box's initial value; true when any box had one.
bool ibLoadInitialValues(HWND w, GmHandle boxes, int16_t count);
bool ibResetPageValues(HWND w);
