// Hit lists: the records of a database that satisfy a condition on one
// field, built by walking the database (no index), narrowed by a further
// text condition, sorted, and read back one by one through a cursor.
//
// HitList (held by the caller): the data type of the field it was built on
// (0 for all records), the hit count and a block of hit items, or none.
// Hit item, 16 bytes: LibHdr slot index, record file offset, sort value (the
// number or day number that matched, 0 otherwise). Built in slot order.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/dt.h"
#include "foundation/gm.h"

struct HitItem {
    int32_t slot;
    int32_t offset;
    double value;
};
static_assert(sizeof(HitItem) == 16, "hit item is 16 bytes");
static_assert(offsetof(HitItem, offset) == 4, "file offset at 4");
static_assert(offsetof(HitItem, value) == 8, "sort value at 8");

struct HitList {
    int16_t type;
    int32_t count;
    GmHandle items;
};

// The hit lists' own error word; no caller shows it, a failed condition
// simply leaves an empty list.
enum {
    kDbhOk = 0,
    kDbhErrHdr = 6054,        // LibHdr unreadable
    kDbhErrNotText = 6060,    // field not a text type
    kDbhErrNoField = 6061,    // no such field
    kDbhErrNotNumber = 6064,  // field not numeric
    kDbhErrNotDate = 6065,    // field not a date
};
int16_t dbhGetError();
void dbhClearError();

// Building. Each replaces the list by its hits and answers their count; an
// empty path or field name answers 0 and leaves the list as it was. Records
// that cannot be read are passed over (reported once per call).
int32_t dbhAllRecords(const char* path, HitList* list);
// Records whose field is filled (block kind not 0: an empty text is filled)
// or empty (kind 0).
int32_t dbhByEmpty(const char* path, const char* field, bool filled, HitList* list);
// Text data types only; modes 0 whole word, 1 word beginning, 2 anywhere.
int32_t dbhByText(const char* path, const char* field, const char* text, bool matchCase, int16_t mode, HitList* list);
// low <= value <= high for numeric fields (value blocks 91 to 94).
int32_t dbhByNumber(const char* path, const char* field, double low, double high, HitList* list);
// Dates between low and high, both included: date data types read with the
// style of their type, the text types 3 and 31 with the given style.
int32_t dbhByDate(const char* path, const char* field, int16_t style, const DateRec* low, const DateRec* high,
                  HitList* list);
// A text field holding mm/dd/yyyy (month first, style 25) or dd/mm/yyyy
// (style 26) dates; both also read 8-character texts with a 2-digit year.
int32_t dbhByDateText(const char* path, const char* field, bool monthFirst, const DateRec* low, const DateRec* high,
                      HitList* list);
// Keeps the hits whose field matches; an empty field name keeps the list,
// an empty list answers 0. The new count.
int32_t dbhRefineText(const char* path, const char* field, const char* text, bool matchCase, int16_t mode,
                      HitList* list);

// A field description: the field's name and data type; the variants check
// the type first (6060, 6064, 6065 and an empty list when it does not suit)
// and take the path as a text block.
struct DbhField {
    char name[32];
    int16_t dataType;
};
int32_t dbhByTextFld(GmHandle path, const DbhField* field, const char* text, bool matchCase, int16_t mode,
                     HitList* list);
int32_t dbhByNumberFld(GmHandle path, const DbhField* field, double low, double high, HitList* list);
int32_t dbhByDateFld(GmHandle path, const DbhField* field, int16_t style, const DateRec* low, const DateRec* high,
                     HitList* list);

// Numeric lists and the date types 15, 16, 18, 19, 60, 61 by sort value;
// every other list keeps the order it was found in.
void dbhSortHits(HitList* list, bool ascending);
bool dbhSortsByValue(int16_t dataType);
void dbhFreeHits(HitList* list);
// Takes new items (a block of count items) into the list, freeing the old.
void dbhSetHits(HitList* list, GmHandle items, int32_t count);

// One hit cursor at a time. dbhOpenCursor answers the file's FormID (owned
// by the cursor until dbhCloseCursor), none when a cursor is open already,
// the list is empty or the file cannot be opened. dbhCursorRead answers the
// record image of hit n (a new block), none after its message when the
// record cannot be read.
GmHandle dbhOpenCursor(HWND owner, const char* path, const HitList* list);
GmHandle dbhCursorRead(HWND owner, int32_t hit);
void dbhCloseCursor(HWND owner);
bool dbhCursorIsOpen();
