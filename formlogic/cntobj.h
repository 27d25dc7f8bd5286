// Counters (96) and entry references (116): framed boxes whose numbers and
// referenced values the runtime paints; in design the entry reference also
// shows ">> " and the referenced field name.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

#pragma pack(push, 1)
struct CounterData {
    int32_t ownLength;      // 104 + trailing bytes
    int16_t counterType;    // 0 one counter for all databases, 1 per database
    int16_t reserved1;
    int16_t align;
    int16_t frameStyle;
    uint32_t corner;
    int32_t base;
    int32_t reserved2;
    int32_t increment;
    int32_t reserved3;
    LOGFONTA font;
    int32_t reserved4;
    int32_t reserved5;
    int32_t trailing;       // bytes of the trailing block that follows
};
struct EntryRefData {
    int32_t ownLength;      // the type data, name included
    int16_t reserved1;
    int16_t align;
    int16_t frameStyle;
    uint32_t corner;
    int32_t reserved2;
    LOGFONTA font;
    // the referenced field name with its NUL follows
};
#pragma pack(pop)
static_assert(sizeof(CounterData) == 104, "counter fixed part is 104 bytes");
static_assert(offsetof(CounterData, align) == 8, "counter alignment");
static_assert(offsetof(CounterData, frameStyle) == 10, "counter frame");
static_assert(offsetof(CounterData, corner) == 12, "counter corner");
static_assert(offsetof(CounterData, base) == 16, "base number");
static_assert(offsetof(CounterData, increment) == 24, "increment");
static_assert(offsetof(CounterData, font) == 32, "counter font");
static_assert(offsetof(CounterData, trailing) == 100, "trailing bytes");
static_assert(sizeof(EntryRefData) == 78, "entry reference fixed part is 78 bytes");
static_assert(offsetof(EntryRefData, align) == 6, "reference alignment");
static_assert(offsetof(EntryRefData, frameStyle) == 8, "reference frame");
static_assert(offsetof(EntryRefData, corner) == 10, "reference corner");
static_assert(offsetof(EntryRefData, font) == 18, "reference font");

const int32_t kCntFixedSize = 104;
const int32_t kErfFixedSize = 78;

// The fixed parts of locked records when they lie within the record.
CounterData* cntDataOf(ObjRec* r);
EntryRefData* erfDataOf(ObjRec* r);

int32_t cntCalcSize(ObjRec* r);
void cntDraw(HDC dc, ObjRec* r);
void cntDrawHandle(HDC dc, GmHandle h);
void cntSetRect(GmHandle h, const PageRect* rect);
bool cntGetFont(GmHandle h, LOGFONTA* out);
void cntSetFont(HWND ws, GmHandle h, const LOGFONTA* lf);
int16_t cntGetAlign(GmHandle h);
int16_t cntGetFrame(GmHandle h);
bool cntCopyData(GmHandle h, void* buffer104);

int32_t erfCalcSize(ObjRec* r);
void erfDraw(HDC dc, ObjRec* r);
void erfDrawHandle(HDC dc, GmHandle h);
void erfSetRect(GmHandle h, const PageRect* rect);
bool erfGetFont(GmHandle h, LOGFONTA* out);
void erfSetFont(HWND ws, GmHandle h, const LOGFONTA* lf);
int16_t erfGetAlign(GmHandle h);
int16_t erfGetFrame(GmHandle h);
// ">> name" into out (256 bytes); empty when nothing is referenced. data is
// the type data of a record whose name ends inside it.
void erfLabelText(const void* data, char* out);
