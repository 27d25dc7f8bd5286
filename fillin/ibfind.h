// Finding input boxes by name: on the current page through its boxes, on
// any page through the field maps of the per-page table (one map per page,
// one entry per box in box order). Names are compared ignoring case; an
// empty name never matches.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

#pragma pack(push, 1)
// The head of a field-map entry: data type and number format.
struct FmapEntryHead {
    int16_t dataType;
    int32_t format;
};
#pragma pack(pop)
static_assert(sizeof(FmapEntryHead) == 6, "map entry head is 6 bytes");

// The first box of the current page with that name; -1.
int16_t ibFindByName(HWND w, const char* name);
// Forgets the names ibFindByName indexed (the box tables were replaced).
void ibDropNameIndex();
// Its field object (none when not found) and index (-1).
GmHandle ibFindObjByName(HWND w, const char* name, int16_t* index);
// The index of the named box of the current page, its record copied into
// *copy (cleared first, index -1; the handles in it stay the box's). For a
// table and a column of 0 or more, the cell at column and row instead; -1
// when it does not exist.
int16_t ibFindBoxRec(HWND w, const char* name, int16_t column, int16_t row, InputBoxRec* copy);
// The page of the named field over the whole form (-1), its box (or cell)
// copied as above.
int16_t fisFindBoxRec(HWND w, const char* name, int16_t column, int16_t row, InputBoxRec* copy);
// The field number of the named field counted over the pages, its page and
// its map entry head; -1.
int16_t fisFindField(HWND w, const char* name, int16_t* page, FmapEntryHead* entry);
// The same, or for a column of 0 or more the field number of that cell of
// the named table (a negative row is answered as it is); -1.
int16_t fisFindFieldBox(HWND w, const char* name, int16_t column, int16_t row, int16_t* page, FmapEntryHead* entry);
// The number of box n of page p counted over the form: n on a one-page
// form, else n plus the boxes of the earlier pages; -1 outside the form.
int16_t fisRunningBoxNo(HWND w, int16_t p, int16_t n);
// The page and box of field number n; false when the form has none.
bool fisFieldToBox(HWND w, int16_t n, int16_t* page, int16_t* box);
