// Text set in up to 16 equal columns inside a text object's frame, and the
// tab-array code through which rich text carries its own tab stops.
//
// The text is laid out once for one column's width; its lines are shared
// out so the columns come out about equally tall, with a column-break code
// (kind 63, payload the column pitch) between consecutive columns.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kTxMaxColumns = 16, kTxColBreakLen = 9 };

#pragma pack(push, 1)
struct ColumnSettings {
    int32_t size;          // sizeof(ColumnSettings)
    int16_t fixed;         // 180
    int32_t left, top, right, bottom;
    int16_t count;         // 1 or less: one column
    int32_t hBorder;       // page units
    int32_t vBorder;
    int16_t frameStyle;
    int32_t frameCorner;
    int16_t columnRule;
};
#pragma pack(pop)
static_assert(sizeof(ColumnSettings) == 40, "column settings are 40 bytes");
static_assert(offsetof(ColumnSettings, left) == 6, "rectangle at 6");
static_assert(offsetof(ColumnSettings, count) == 22, "count at 22");
static_assert(offsetof(ColumnSettings, hBorder) == 24, "borders at 24");
static_assert(offsetof(ColumnSettings, frameStyle) == 32, "frame style at 32");
static_assert(offsetof(ColumnSettings, columnRule) == 38, "column rule at 38");

// The text rectangle of column `index`; false for an index outside the
// columns or an empty rectangle. A count of 1 or less is one column.
bool txColumnRect(const PageRect* rect, int count, int32_t hBorder, int32_t vBorder, int index, PageRect* out);
void txGetColumns(GmHandle h, ColumnSettings* cs);
// The object laid out in the settings' columns (its handle), none on failure
// with the object unchanged.
GmHandle txSetColumns(GmHandle h, ColumnSettings* cs);
// Fills `target` (a block large enough: the source's size plus 9 bytes per
// column break) from a one-column object; false when the source has no text.
bool txBalanceColumns(GmHandle target, GmHandle source, ColumnSettings* cs);
// The object re-balanced for a new frame height; none without text, with
// fewer than two columns or without memory (the object then unchanged).
GmHandle txRefitColumns(GmHandle h, int32_t newHeight);
GmHandle txSingleColumn(GmHandle h);

// Writes the tab-array code of n stops (low 16 bits each) into buf, which
// has room for 2n + 7 bytes; answers its length, 0 for no stops.
int32_t txPutTabArray(char* buf, const int32_t* stops, int n);
// New block of the stops of a tab-array code at the very start of the text
// (read unsigned), none and 0 otherwise.
GmHandle txReadTabArray(const char* text, int* count);
