// Find in form pages: a text searched through the text objects, entry
// fields, buttons, tables and type-51 objects of a form, page by page,
// remembering the last hit so the next search goes on from there.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 2)
struct FindState {
    int32_t length;       // 48
    int32_t caseFlag;     // 1: case counts
    int16_t kinds;        // 1 text, 2 entry fields, 4 type 51, 8 buttons, 16 tables; -1 all
    int16_t mode;         // 1 from the start, 2 find next
    int16_t reset;        // 1 after reset
    int16_t pageIndex;    // -1 none
    GmHandle page;
    GmHandle objects;     // handles of the page's objects, members included
    int16_t objectCount;
    int16_t objectIndex;  // of the last hit, -1 none
    GmHandle object;      // of the last hit
    int16_t tableColumn;  // start cell of a table search, -1 none
    int16_t tableRow;
    int32_t start;        // match offsets in the object's text
    int32_t end;
    GmHandle extra;
};
#pragma pack(pop)
static_assert(sizeof(void*) == 4, "the find state holds 32-bit handles");
static_assert(sizeof(FindState) == 48, "find state is 48 bytes");
static_assert(offsetof(FindState, kinds) == 8, "kinds");
static_assert(offsetof(FindState, pageIndex) == 14, "page index");
static_assert(offsetof(FindState, page) == 16, "page");
static_assert(offsetof(FindState, objects) == 20, "objects");
static_assert(offsetof(FindState, objectCount) == 24, "object count");
static_assert(offsetof(FindState, objectIndex) == 26, "object index");
static_assert(offsetof(FindState, object) == 28, "object");
static_assert(offsetof(FindState, tableColumn) == 32, "table column");
static_assert(offsetof(FindState, tableRow) == 34, "table row");
static_assert(offsetof(FindState, start) == 36, "start");
static_assert(offsetof(FindState, end) == 40, "end");
static_assert(offsetof(FindState, extra) == 44, "extra");

enum { kFindKindText = 1, kFindKindEntry = 2, kFindKind51 = 4, kFindKindButton = 8, kFindKindTable = 16 };

void findResetState();
// Frees what the state holds, resets it and closes the modeless window.
void findFreeState();
// Chooses the object kinds the next searches look at (-1 all).
void findSetKinds(int16_t kinds);
// Searches the document (a workspace state block): mode 2 goes on from the
// last hit, any other mode starts at page 0. True on a hit; an empty text
// is true at once. A failed search leaves the state reset.
bool findInDoc(GmHandle ws, const char* text, int32_t caseFlag, int16_t mode);
void findGetState(FindState* out);
// Non-zero when found; start and end are offsets in the text.
int findInRichText(const char* rich, const char* text, int32_t caseFlag, int32_t* start, int32_t* end);
int findInObject(GmHandle obj, int16_t column, int16_t row, int32_t offset, const char* text,
                 int32_t caseFlag, int32_t* start, int32_t* end);
// Cells row by row from the start cell (both not negative) or the first;
// *column and *row receive the cell of the hit.
int findInTable(GmHandle table, int16_t* column, int16_t* row, int32_t offset, const char* text,
                int32_t caseFlag, int32_t* start, int32_t* end);
