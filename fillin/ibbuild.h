// Building a page's input boxes from its objects: which objects make boxes
// and in which order, each box set up by its kind, groups and tab order
// applied; rebinding boxes to reloaded objects; the button list; and the
// values and table cells of any page's boxes.
//
// Objects that make boxes: types 41, 42, 44, 54, 57, 58, 96 and 124; a
// table (45) with at least one entry cell; a button (43) only when buttons
// are boxes (forms made before form option 0x40). The walk visits, for each
// object of the page's list, its members (the last of a sibling chain first)
// and then the object itself; members lie at most 64 levels deep.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// Fills one box: name from the object, no print from the object, and for
// entry and list fields the data-required flag of the field.
void ibInit(InputBoxRec* box, GmHandle obj, int16_t kind, int16_t dataType, int16_t inputMode, int16_t alignment,
            int16_t frameStyle, int32_t format, int32_t propMask, int16_t index, int16_t column, int16_t row,
            int16_t group, bool hidden, bool enterable, bool tabStop, bool singleLine, const PageRect* rect);
// Whether the object makes boxes, and how many.
int16_t ibBoxesOf(GmHandle obj, bool withButtons);
// Counts the objects of the page that make boxes and the boxes they make;
// false when there are none.
bool ibCountObjects(bool withButtons, GmHandle page, int16_t* objects, int16_t* boxes);
// The number of boxes the page makes (buttons too in a legacy form), as
// pages are stamped with it when saved.
int16_t ibCountPageBoxes(GmHandle page, bool legacy);
// A new block (the caller frees it) of those objects' handles in walk
// order; none when there are none.
GmHandle ibCollectObjects(bool withButtons, GmHandle page, int16_t* count);
// Reorders the object handles by a tab-order text: items separated by line
// feeds (an item of more than 32 characters is ignored); each item moves the
// objects of that name (case ignored), in their order, behind those moved
// already; an object is moved once; the others follow in their order.
void ibApplyTabOrder(GmHandle objects, int16_t count, const char* text, int32_t length);
// A new box array (the caller frees it with ibFreeList) for the page, its
// count into *count: objects in reading order and tab order, each box set
// up by its kind (with its value when building), groups formed, tab stops
// dropped on a display-only form, group members after their group. None
// when the page makes no boxes or memory fails.
GmHandle ibBuildList(HWND w, bool withButtons, bool building, GmHandle page, int16_t* count);
// ibBuildList with buttons as boxes only in old-format forms, building on.
GmHandle ibBuildPageList(HWND w, GmHandle page, int16_t* count);
// Binds the boxes to the page's reloaded objects when the page makes as
// many boxes as they are, of the same kinds, columns and rows, box by box;
// values, flags and texts stay. False (the boxes unchanged) otherwise or when
// memory fails; true for no boxes.
bool ibRebindObjects(HWND w, GmHandle page, GmHandle boxes, int16_t count);
// The button list of the current page for forms whose boxes leave buttons
// out: every box and button in box order with the box index (-1 for a
// button). True when a list exists.
bool fisBuildButtonList(HWND w);
// The value of box n of page p (not a copy).
GmHandle ibGetPageValue(HWND w, int16_t p, int16_t n);
// Stores the value (taken over) into box n of page p: 1 or 2; 2 when there
// is no such box.
int16_t ibSetPageValue(HWND w, int16_t p, int16_t n, GmHandle value);
// The field number (box index plus fieldBase) of the cell at the column and
// row of the table whose head box is field firstField on page p; -1 none.
int16_t ibFindCellField(HWND w, int16_t p, int16_t fieldBase, int16_t firstField, int16_t column, int16_t row);
// True when box n is a table box; *cells the table boxes after it up to the
// next head box or the end.
bool ibTableCellCount(int16_t count, GmHandle boxes, int16_t n, int16_t* cells);
// The entry-reference list of page n and its count.
GmHandle fisGetPageRefs(HWND w, int16_t n, int16_t* count);
// The printable object of a box made from its value (the caller owns it;
// none when the box shows nothing of its own): text and numbers as text
// objects in the field's format, object and picture values as objects; a
// check box or radio button sets its object's state instead. *used is 1, or
// the table's box count (its cells' values made from the current page's
// boxes); *changed 1 when an object's own state changed. Made
// objects take the No Print and Hide flags of the box's object.
GmHandle ibToObject(HWND w, const InputBoxRec* box, int16_t* used, int16_t* changed);
// The objects showing the values of the table whose head box is boxes[head]
// (the caller owns the list): per cell that is not hidden and has a value,
// by its data type an object value unpacked, the picture, the image file's
// picture, a copy of the rich text, the text file's text, the rating's stars,
// else a text object of the formatted value in the cell's font and colours.
// Each takes the No Print and Hide flags of the table. *used is the number
// of cells visited plus one (the head).
GmHandle ibTableRowObjects(HWND w, const InputBoxRec* boxes, int16_t count, int16_t head, int16_t* used);
// ibToObject for every box in turn (a table's head box with the cells after
// it in the array), the made objects linked into one list; its first object.
GmHandle ibMakeObjects(HWND w, GmHandle boxes, int16_t count, int16_t* changed);
