// Groups (80) and chains (84): records of header and name whose members
// are their children. Composites (500, and the older 85): one base object,
// held in the attached slot, drawn many times, each copy moved, scaled,
// turned and recoloured a step further than the one before.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obgroup.h"

// Groups and chains (their rectangle: model/obgroup.h).
// A group of exactly two members trades their top-left corners; 0 and
// nothing changed for any other group.
int grpSwapPair(GmHandle group);
int32_t grpCalcSize(ObjRec* r);

#pragma pack(push, 1)
struct CmpData {
    int32_t size;          // bytes of type data; record = 86 + name + size
    int16_t kind;          // repeat kind 0 ... 8
    int16_t count;         // positions along the first direction
    int16_t rotateStep;    // tenths of a degree per further copy
    int32_t pivotX;        // rotation pivot from the base's centre (kind 8: left)
    int32_t pivotY;        // (kind 8: top)
    int32_t stepX;         // kind 5 radial step, 6 mirror distance (kind 8: right)
    int32_t stepY;         // kind 7 mirror distance (kind 8: bottom)
    float scaleX;          // per further copy; 0 or 1 with scaleY 1: none
    float scaleY;
    int32_t lineInc;       // 0x00BBGGRR, added channel by channel
    int32_t fillInc;
    int32_t backInc;
    int16_t rows;          // kind 2 rows, kind 3 second direction
    int16_t flags;         // bit 0: steps grow with the scale factors
};
#pragma pack(pop)
static_assert(sizeof(CmpData) == 50, "composite data read here is 50 bytes");
static_assert(offsetof(CmpData, kind) == 4, "repeat kind at 4");
static_assert(offsetof(CmpData, count) == 6, "count at 6");
static_assert(offsetof(CmpData, rotateStep) == 8, "rotation step at 8");
static_assert(offsetof(CmpData, pivotX) == 10, "pivot x at 10");
static_assert(offsetof(CmpData, pivotY) == 14, "pivot y at 14");
static_assert(offsetof(CmpData, stepX) == 18, "step x at 18");
static_assert(offsetof(CmpData, stepY) == 22, "step y at 22");
static_assert(offsetof(CmpData, scaleX) == 26, "x scale at 26");
static_assert(offsetof(CmpData, scaleY) == 30, "y scale at 30");
static_assert(offsetof(CmpData, lineInc) == 34, "line increment at 34");
static_assert(offsetof(CmpData, fillInc) == 38, "fill increment at 38");
static_assert(offsetof(CmpData, backInc) == 42, "back increment at 42");
static_assert(offsetof(CmpData, rows) == 46, "rows at 46");
static_assert(offsetof(CmpData, flags) == 48, "flags at 48");

// Composites made by the editing commands hold 58 bytes of type data.
const int32_t kCmpDataMade = 58;
// A damaged record could ask for billions of copies; drawing and measuring
// stop after this many.
const int32_t kCmpMaxCopies = 4096;

// The composite's data when its size word fits the record; false otherwise.
bool cmpReadData(const ObjRec* r, CmpData* out);
int32_t cmpCalcSize(ObjRec* r);
int32_t cmpUpdateSize(GmHandle h);
// Moves the working copy from position k - 1 to k; 0 when there is no
// copy k (the sequence ends).
int cmpPlaceCopy(GmHandle base, GmHandle work, const CmpData* d, int32_t k);
void cmpDraw(HDC dc, ObjRec* r);
PageRect* cmpCalcRect(PageRect* out, GmHandle h);
void cmpScale(GmHandle h, const PageRect* rect);
void cmpRotate(GmHandle h, PagePoint pivot, int16_t angle);
void cmpFlipH(GmHandle h);
void cmpFlipV(GmHandle h);
void cmpDrawShadow(HDC dc, ObjRec* r, int32_t color, int32_t dx, int32_t dy);
