// Slide-show effects: the 70-byte effects record a page keeps (page
// resource 128) and the "Slide Show Special Effects" dialog ("bdse").
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct EfxSettings {
    int32_t length;             // 70
    unsigned char reserved4[18];
    int32_t effect;             // code of kEfxEffects
    int32_t grain;
    int32_t delay;
    int32_t passes;
    int32_t param38;            // read by the runtime
    unsigned char reserved42[8];
    int32_t param50;            // read by the runtime
    unsigned char reserved54[4];
    uint32_t rop;               // SRCCOPY
    unsigned char reserved62[8];
};
#pragma pack(pop)
enum { kEfxRecSize = 70, kEfxCodeOffset = 22 };
static_assert(sizeof(EfxSettings) == kEfxRecSize, "effects record is 70 bytes");
static_assert(offsetof(EfxSettings, effect) == 22, "effect code");
static_assert(offsetof(EfxSettings, grain) == 26, "grain size");
static_assert(offsetof(EfxSettings, delay) == 30, "delay");
static_assert(offsetof(EfxSettings, passes) == 34, "passes");
static_assert(offsetof(EfxSettings, param38) == 38, "runtime parameter");
static_assert(offsetof(EfxSettings, param50) == 50, "runtime parameter");
static_assert(offsetof(EfxSettings, rop) == 58, "raster operation");

// Dialog items.
enum { kEfxCombo = 100, kEfxGrain = 101, kEfxDelay = 102, kEfxPasses = 103, kEfxGrainSpin = 1010,
       kEfxDelaySpin = 1020, kEfxPassSpin = 1030 };

struct EfxEffect {
    int32_t code;
    const char* text;
};
// The sixteen effects in list order.
extern const EfxEffect kEfxEffects[16];

// Fills a record with the defaults (length 70, grain 1, passes 1, the two
// runtime parameters 1, SRCCOPY; all else 0).
void efxInit(EfxSettings* rec);
// A new block holding the default record; none when memory runs out.
GmHandle efxDefaults();
// The record's effect code; 0 for none or a short record.
int32_t efxGetCode(GmHandle effect);
// The checks of OK in order: grain a positive integer, delay an integer of 0
// or more, passes a positive integer. "" when all pass (rec then takes the
// values), else the text of the first failure.
const char* efxCheck(const char* grain, const char* delay, const char* passes, EfxSettings* rec);
// The dialog on a copy of the record (a block of at least 70 bytes); OK
// copies it back and answers non-zero.
int efxDialog(HWND owner, GmHandle effect);
