// Counters of automatic object names, kept per form as a resource.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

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
