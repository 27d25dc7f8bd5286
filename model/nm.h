// Counters of automatic object names, kept per form as a resource.
#pragma once
#include <cstddef>
#include <cstdint>
#include <windows.h>
#include "foundation/gm.h"
#include "model/objtree.h"

#pragma pack(push, 1)
// Each counter holds the last number handed out for its kind.
struct NameCounters {
    int32_t length;      // 42
    int16_t type;        // 315
    int16_t limit;       // 9999: the counter wraps to 1 above it
    int16_t field;       // entry, list and equation fields: "F%03d"
    int16_t button;      // "Button%03d"
    int16_t checkBox;    // "CheckBox%03d"
    int16_t groupBox;    // "GroupBox%03d"
    int16_t table;       // "Table%03d"
    int16_t zero18;
    int16_t zero20;
    int16_t radioBtn;    // "RadioBtn%03d"
    int16_t counter;     // "Counter%03d"
    int16_t rptb;        // report tables: "rptb%03d"
    int16_t imgf;        // image-file objects: "Imgf%03d"
    unsigned char zero30[12];
};
#pragma pack(pop)

enum { kNmCountersSize = 42, kNmCountersType = 315, kNmCounterLimit = 9999 };
static_assert(sizeof(NameCounters) == kNmCountersSize, "name counters are 42 bytes");
static_assert(offsetof(NameCounters, type) == 4, "block type");
static_assert(offsetof(NameCounters, limit) == 6, "limit");
static_assert(offsetof(NameCounters, field) == 8, "field counter");
static_assert(offsetof(NameCounters, button) == 10, "button counter");
static_assert(offsetof(NameCounters, checkBox) == 12, "check box counter");
static_assert(offsetof(NameCounters, groupBox) == 14, "group box counter");
static_assert(offsetof(NameCounters, table) == 16, "table counter");
static_assert(offsetof(NameCounters, radioBtn) == 22, "radio button counter");
static_assert(offsetof(NameCounters, counter) == 24, "counter counter");
static_assert(offsetof(NameCounters, rptb) == 26, "report table counter");
static_assert(offsetof(NameCounters, imgf) == 28, "image-file counter");
static_assert(offsetof(NameCounters, zero30) == 30, "tail");

// Stores a fresh block (all counters 0) in the form; answers the form, none
// when memory ran out (the form is then unchanged).
GmHandle nmNewCounters(GmHandle form);

// Kinds of automatic names, each with its counter.
enum {
    kNmField, kNmButton, kNmCheckBox, kNmGroupBox, kNmTable, kNmRadioBtn, kNmCounter, kNmRptb,
    kNmImgf, kNmKindCount
};
const int kNmNameMax = 32;   // room of a name
const int kNmShowNamesRefreshCmd = 121;

// True when the form holds a sound counter block (42 bytes, type 315).
bool nmHasCounters(GmHandle form);
// Answers the form with a sound block: an absent or damaged one is replaced
// by a fresh block; none when memory ran out.
GmHandle nmCheckCounters(GmHandle form);
// A stored limit below 1 counts as 9999.
int16_t nmLimitOf(int16_t stored);
// The kind's name for the number ("F003"; "F10000" above 9999); out holds
// kNmNameMax.
bool nmFormatName(char* out, int kind, int32_t number);
// The next name of the kind that no object of the list (top-level objects
// and group members) carries; the counter keeps the number. False with an
// empty buffer when the form has no sound block or every number is taken.
bool nmNextName(GmHandle form, GmHandle firstObj, int kind, char* buffer);
int16_t nmGetCounter(GmHandle form, int kind);   // -1 without a sound block
// Counters go back by one (not below 0) when a tool is cancelled after its
// name was drawn, or restart at 1.
void nmGiveBackTable(GmHandle form);
void nmGiveBackRptb(GmHandle form);
void nmGiveBackField(GmHandle form);
void nmGiveBackImgf(GmHandle form);
void nmResetField(GmHandle form);
void nmResetTable(GmHandle form);
void nmResetRptb(GmHandle form);
void nmResetImgf(GmHandle form);

// The open "List Object Names" window, kept here so that renaming an object
// can ask it to refill without reaching the design program's dialogs.
void nmSetShowNamesWindow(HWND w);
HWND nmGetShowNamesWindow();
// Posts the open window its refresh command (121); nothing when closed.
void nmShowNamesRefresh();

// Display name of an object type into out (32 bytes): string-table entry
// 1000 + type of the program, with the aliases of derived kinds, "Vertical
// Text" for -40; false (empty) when the type has none.
const int kNmTypeNameBase = 1000;
bool obGetTypeName(int16_t type, char* out);

// Visits every object of a page list in list order, each followed by its
// group members; the visitor answers true to stop. True when stopped.
template <class Visit>
bool obWalkPageObjects(GmHandle first, Visit&& visit)
{
    for (GmHandle h = first; h; h = obGetNext(h)) {
        if (visit(h)) return true;
        GmHandle child = obGetFirstChild(h);
        if (child && obWalkTree(child, false, visit, 1)) return true;
    }
    return false;
}
