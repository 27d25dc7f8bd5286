// The button list control (class "qz_btnlist"): a row, a column, a
// two-column strip or a popup grid of bitmap buttons described by a table of
// ToolEntry records. It reports presses to its parent as WM_COMMAND with the
// item's command, keeps one item (the current tool) highlighted, greys
// disabled items, shows a tip after the pointer rests on a button, repeats
// auto-repeat commands while held, lets object tools be dragged onto the
// page and sends an alternate command on a right click.
//
// Window extra data: +0 the font for text faces and tips (the creator's),
// +4 the BlState block.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ToolEntry {
    int16_t command;
    int16_t altCommand;
    int16_t objType;
    uint16_t flags;          // kBl... item flags; 0 = empty slot
    int16_t enabled;
    int32_t colour;
    char face[16];
    char tip[32];
    int32_t reserved;
};

struct BlState {
    GmHandle items;          // owned: ToolEntry records
    int16_t count;
    int16_t selected;        // -1 none
    int32_t itemWidth;
    int32_t itemHeight;
    uint16_t style;          // kBlStyle...
    int16_t ownerArea;
    int16_t repeatInterval;  // ms
};
#pragma pack(pop)
static_assert(sizeof(ToolEntry) == 66, "tool entry is 66 bytes");
static_assert(offsetof(ToolEntry, flags) == 6, "flags");
static_assert(offsetof(ToolEntry, colour) == 10, "colour");
static_assert(offsetof(ToolEntry, face) == 14, "face");
static_assert(offsetof(ToolEntry, tip) == 30, "tip");
static_assert(offsetof(ToolEntry, reserved) == 62, "reserved");
static_assert(offsetof(BlState, style) == 16, "style");

enum : uint16_t { kBlSticky = 0x1, kBlCommand = 0x2, kBlAtPress = 0x8, kBlRepeat = 0x10,
                  kBlScreenPos = 0x20, kBlDropMark = 0x40, kBlColour = 0x80, kBlText = 0x100,
                  kBlObjectTool = 0x200 };
enum : uint16_t { kBlStyleHorz = 0x1, kBlStylePopup = 0x8, kBlStyleTwoCol = 0x10,
                  kBlStyleFlat = 0xC000, kBlStyleBlackFrame = 0x4000, kBlStyleNoFrame = 0x8000 };
enum { kBlExtraBytes = 8, kBlLongFont = 0, kBlLongState = 4 };
enum { kBlCmdDestroying = 970, kBlCmdDestroyed = 914, kBlCmdPassOn = 10, kBlCmdClose = 501 };
extern const char kBlClass[];   // "qz_btnlist"

// ---- Without a window ----

// Columns in the low word, rows in the high word.
void blGridSize(uint16_t style, int count, int* columns, int* rows);
// An item's rectangle in a client area; empty for a negative index.
void blItemRectIn(uint16_t style, int32_t itemW, int32_t itemH, const RECT& client, int index,
                  RECT* out);
int blHitTestIn(uint16_t style, int32_t itemW, int32_t itemH, const RECT& client,
                const ToolEntry* items, int count, POINT p);
ToolEntry blItemBuild(int16_t command, int16_t objType, uint16_t flags, int16_t enabled,
                      const char* face, const char* tip, int32_t reserved);

// ---- The control ----

ATOM blRegisterClass(HINSTANCE inst);
LRESULT CALLBACK blWndProc(HWND list, UINT msg, WPARAM wp, LPARAM lp);
// Reports "Can not create button list window" and answers none when the
// window cannot be made.
HWND blCreate(HWND parent, HFONT font, int16_t ownerArea, const RECT* rect, uint16_t style,
              const ToolEntry* items, int count, int32_t itemWidth, int32_t itemHeight, bool show);
HWND blCreateShown(HWND parent, HFONT font, int16_t ownerArea, const RECT* rect, uint16_t style,
                   const ToolEntry* items, int count, int32_t itemWidth, int32_t itemHeight);

// State fields; a list without state reads 0 (the selection -1).
GmHandle blGetItems(HWND list);
int16_t blGetCount(HWND list);
int16_t blGetSel(HWND list);
void blSetSel(HWND list, int16_t index);
int32_t blGetItemWidth(HWND list);
int32_t blGetItemHeight(HWND list);
void blSetItemSize(HWND list, int32_t w, int32_t h);
uint16_t blGetStyle(HWND list);
void blSetStyle(HWND list, uint16_t style);
int16_t blGetOwnerArea(HWND list);
void blSetOwnerArea(HWND list, int16_t area);
int16_t blGetRepeatInterval(HWND list);
void blSetRepeatInterval(HWND list, int16_t ms);
bool blIsTwoColumn(HWND list);

void blSelectCmd(HWND list, int16_t command);
void blClearSel(HWND list);
int blEnableCmd(HWND list, int16_t command, bool enable);
// The commands end with -1.
void blEnableCmds(HWND list, bool enable, ...);
void blEnableAll(HWND list, bool enable);
void blSetItemColor(HWND list, int16_t command, COLORREF colour);
int blFindCmd(HWND list, int16_t command);
int blGetItemRect(HWND list, int16_t command, RECT* out);
void blItemRect(HWND list, int index, RECT* out);
int blHitTest(HWND list, int x, int y);
int blCopyItem(HWND list, int index, ToolEntry* out);
void blInvalidateCmd(HWND list, int16_t command);
void blInvalidateItem(HWND list, int index);
void blInvalidateFrom(HWND list, int index);

// Item edits; 0 when memory runs out (the list is then as it was).
int blAddItem(HWND list, const ToolEntry* item);
int blAddItemParts(HWND list, int16_t command, int16_t objType, uint16_t flags, int16_t enabled,
                   const char* face, const char* tip, int32_t reserved);
int blAppendItems(HWND list, const ToolEntry* items, int n);
int blRemoveItem(HWND list, int16_t command);
int blTruncate(HWND list, int n);

// Draws one item (face, colour strip, drop mark, frame) into any context.
void blDrawItem(HWND list, HDC dc, const ToolEntry& item, const RECT& r, uint16_t style);
