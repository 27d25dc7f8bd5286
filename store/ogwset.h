// The settings block of a library view's object grid (OgwSettings) and the
// window-free arithmetic of the grid: insets, cells, scrolling, keys.
//
// OgwSettings, 60 bytes, little-endian; the library log keeps it byte for
// byte with the three handle fields written as 0:
//   0 size (60)   4 columns   8 rows   12 cell width   16 cell height
//   20 inset      24 unused   28 int16 unused   30 object count
//   34 selected ordinal (-1 none)   38 first visible ordinal
//   42 int16 double-click command   44 descriptor   48 directory block
//   52 modified   53 delete protection   54 named only   55 unused
//   56 opened path (text block)
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct OgwSettings {
    int32_t size;
    int32_t cols;
    int32_t rows;
    int32_t cellW;
    int32_t cellH;
    int32_t inset;
    int32_t unused24;
    int16_t unused28;
    int32_t count;
    int32_t sel;
    int32_t first;
    int16_t dblCmd;
    GmHandle lib;
    GmHandle hdr;
    uint8_t modified;
    uint8_t protect;
    uint8_t namedOnly;
    uint8_t unused55;
    GmHandle opened;
};
#pragma pack(pop)
static_assert(sizeof(GmHandle) == 4, "handles are 32-bit");
static_assert(sizeof(OgwSettings) == 60, "grid settings are 60 bytes");
static_assert(offsetof(OgwSettings, cols) == 4, "columns at 4");
static_assert(offsetof(OgwSettings, rows) == 8, "rows at 8");
static_assert(offsetof(OgwSettings, cellW) == 12, "cell width at 12");
static_assert(offsetof(OgwSettings, cellH) == 16, "cell height at 16");
static_assert(offsetof(OgwSettings, inset) == 20, "inset at 20");
static_assert(offsetof(OgwSettings, unused28) == 28, "short at 28");
static_assert(offsetof(OgwSettings, count) == 30, "count at 30");
static_assert(offsetof(OgwSettings, sel) == 34, "selection at 34");
static_assert(offsetof(OgwSettings, first) == 38, "first visible at 38");
static_assert(offsetof(OgwSettings, dblCmd) == 42, "double-click command at 42");
static_assert(offsetof(OgwSettings, lib) == 44, "descriptor at 44");
static_assert(offsetof(OgwSettings, hdr) == 48, "directory at 48");
static_assert(offsetof(OgwSettings, modified) == 52, "modified at 52");
static_assert(offsetof(OgwSettings, protect) == 53, "protection at 53");
static_assert(offsetof(OgwSettings, namedOnly) == 54, "named only at 54");
static_assert(offsetof(OgwSettings, opened) == 56, "opened path at 56");

enum { kOgwSettingsSize = 60, kOgwDblCmd = 117, kOgwCellMin = 16, kOgwCellMax = 255,
       kOgwGridMax = 64 };

// -(width / 10), -3 when the quotient is below 4.
int32_t ogwInsetFor(int32_t cellWidth);
// A fresh block's fields for a geometry: size 60, the geometry, its inset,
// selection -1, everything else 0.
void ogwInitSettings(OgwSettings* s, int32_t cell, int32_t cols, int32_t rows);
// Cell rectangle of an ordinal; false before the first visible object or
// when its row (from the first visible one) is greater than the rows.
bool ogwCellRectOf(const OgwSettings* s, int32_t ordinal, RECT* out);
// Ordinal under a client point; -1 right of the last column.
int32_t ogwCellAtOf(const OgwSettings* s, POINT p);
// Rows of the whole library, the highest top row, the top row shown.
int32_t ogwTotalRows(const OgwSettings* s);
int32_t ogwMaxTopRow(const OgwSettings* s);
int32_t ogwTopRow(const OgwSettings* s);
// The top row after a scroll-bar code (SB_*; thumb rows in pos); the current
// top row for a code that does nothing.
int32_t ogwScrollRow(const OgwSettings* s, int code, int32_t pos);
// First visible object that shows the ordinal.
int32_t ogwFirstShowing(const OgwSettings* s, int32_t ordinal);
// The selection a key moves to (VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_UP,
// VK_DOWN); -1 when that object does not exist or the key selects nothing.
int32_t ogwKeyTarget(const OgwSettings* s, int vk);
// Target ordinal of a reorder drop whose outline's top-left is at (left,
// top) in client pixels; -1 when it lies outside the objects.
int32_t ogwDropTarget(const OgwSettings* s, int32_t left, int32_t top);
