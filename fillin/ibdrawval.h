// Drawing the value of each kind of box, and turning a value into an
// ordinary object where it must stand on the page as one.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The value of an entry, list or equation field by its data type; 1.
int ibDrawValue(HWND w, HDC dc, const InputBoxRec* box);
// The text colour of a number: red for a negative number whose format is of
// kind 11, else the field's own.
int32_t ibNumberColour(GmHandle value, int32_t format, int32_t own);
void ibDrawCounter(HWND w, HDC dc, const InputBoxRec* box);
GmHandle ibCounterObject(const InputBoxRec* box);
// The frame inset of a rating: 40 halved while the box is lower than twice it.
int32_t ibRatingInset(int32_t height);
void ibDrawRating(HDC dc, const InputBoxRec* box);
GmHandle ibRatingObject(const InputBoxRec* box);
GmHandle ibValueAsObject(HWND w, const InputBoxRec* box);
// Only the state mark of a visible check box or radio button.
void ibDrawCheckState(HDC dc, const InputBoxRec* box);
void ibDrawRadioState(HDC dc, const InputBoxRec* box);
// The cells of the table whose head box is head (box index head within
// boxes), except box skip, hidden cells and cells outside the clip: numbers
// and texts as the cell's text, object values, pictures, image files, rich
// text, text files and ratings drawn inside the cell.
void ibDrawTableValues(HWND w, HDC dc, const InputBoxRec* boxes, int16_t count, int16_t head, int16_t skip,
                       const PageRect* clip);
