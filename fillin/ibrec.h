// The records of the fill-in engine's input boxes: one InputBoxRec per place
// on a page where a value lives or an action happens, in the page's box
// order (the order of its values in a page record and of its field map), and
// the per-page table (PageBoxTable) that the fill-in state owns.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct InputBoxRec {
    GmHandle object;          // the page object behind the box (reference; none while unloaded)
    char name[32];            // the object's name
    int16_t kind;             // object type: 41, 42, 43, 44, 45, 54, 57, 58, 96, 124
    int16_t index;            // position in the page's array
    int16_t column;           // table cells: column; 255 a table's head box; 254 not in a table
    int16_t row;              // the same for the row
    int32_t rect[4];          // left, top, right, bottom in page units
    int16_t dataType;
    int16_t maxChars;         // -1 for a table head
    int16_t inputMode;
    int16_t alignment;
    int16_t frameStyle;
    int32_t format;           // packed number-format code
    uint16_t flags;           // kIbf* below
    uint8_t enterable;
    uint8_t mark;
    int32_t propMask;
    uint8_t changed;
    int16_t group;            // group box holding this box; -1 none
    GmHandle members;         // group boxes: member indexes; fields: their own list source
    GmHandle listItems;
    GmHandle errorText;
    GmHandle value;           // the box's value block; none when empty
    GmHandle clickCommands;
    GmHandle entryCommands;
    GmHandle exitCommands;
    GmHandle linkedDbPath;
    GmHandle keyValues;
    GmHandle keyList;
    int32_t keyCount;
    GmHandle cellDbList;
    HWND childWindow;         // report tables: destroyed with the box
};

struct PageBoxEntry {
    GmHandle fieldMap;        // the page's field map (kind 307)
    GmHandle boxes;           // the page's InputBoxRec array
    int16_t boxCount;
    GmHandle refs;            // the page's entry-reference list
    int16_t refCount;
};
#pragma pack(pop)

static_assert(sizeof(InputBoxRec) == 137, "input box is 137 bytes");
static_assert(offsetof(InputBoxRec, name) == 4, "name");
static_assert(offsetof(InputBoxRec, kind) == 36, "kind");
static_assert(offsetof(InputBoxRec, column) == 40, "column");
static_assert(offsetof(InputBoxRec, rect) == 44, "rectangle");
static_assert(offsetof(InputBoxRec, dataType) == 60, "data type");
static_assert(offsetof(InputBoxRec, format) == 70, "number format");
static_assert(offsetof(InputBoxRec, flags) == 74, "flags");
static_assert(offsetof(InputBoxRec, propMask) == 78, "property mask");
static_assert(offsetof(InputBoxRec, group) == 83, "group");
static_assert(offsetof(InputBoxRec, value) == 97, "value");
static_assert(offsetof(InputBoxRec, keyCount) == 125, "key count");
static_assert(offsetof(InputBoxRec, childWindow) == 133, "child window");
static_assert(sizeof(PageBoxEntry) == 16, "page table entry is 16 bytes");
static_assert(offsetof(PageBoxEntry, boxCount) == 8, "box count");
static_assert(offsetof(PageBoxEntry, refCount) == 14, "reference count");

// Box flags.
enum : uint16_t {
    kIbfTabStop = 0x0001,
    kIbfHidden = 0x0002,
    kIbfRequired = 0x0004,
    kIbfSingleLine = 0x0008,
    kIbfNoPrint = 0x0010,
    kIbfShownByRefs = 0x0020,
    kIbfHighlighted = 0x0040,
    kIbfInputFrame = 0x4000,
    kIbfVisible = 0x8000,
};
// Columns and rows of boxes outside tables and of a table's head box.
enum : int16_t { kIbNotInTable = 254, kIbTableHead = 255 };
