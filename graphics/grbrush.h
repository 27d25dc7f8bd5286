// Brush lines (type 26): freehand strokes, each a chain of cubic Bezier
// control points drawn with its own colour, nominal width and width
// profile. The record is the header, the name, then the type data below;
// page files hold the same bytes.
//
// Type data (offsets from its start):
//   +0  int32  size of the type data: 12 + the sizes of all segments
//   +4  int32  segment count
//   +8  int32  current segment while the brush tool edits the object, else -1
//   +12        the segments, back to back
// Segment (58-byte head, then the inline profile, then the points):
//   +0  int32  size of the segment: 58 + profile bytes + 8 x point count
//   +4  2 bytes reserved
//   +6  int32  flags; bit 0 also draws a one-unit centre line
//   +10 int32  stroke colour      +14 int32 centre-line colour
//   +18 int32  reserved           +22 int32 nominal width, twips
//   +26 int32  reserved           +30 int32 profile kind (100 inline)
//   +34 int32  profile samples    +38 int32 inline profile bytes
//   +42 int32  point count        +46 12 bytes reserved
//   +58        inline profile, then int32 x, y pairs relative to the centre
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "model/obj.h"
#include "model/objgeom.h"

#pragma pack(push, 1)
struct BrushLineData {
    int32_t size;
    int32_t count;
    int32_t current;
};
struct BrushLineSegment {
    int32_t size;
    int16_t reserved0;
    int32_t flags;
    int32_t colour;
    int32_t centreColour;
    int32_t reserved1;
    int32_t width;
    int32_t reserved2;
    int32_t profileKind;
    int32_t samples;
    int32_t profileBytes;
    int32_t pointCount;
    unsigned char reserved3[12];
};
#pragma pack(pop)
static_assert(sizeof(BrushLineData) == 12, "brush line type data head is 12 bytes");
static_assert(sizeof(BrushLineSegment) == 58, "segment head is 58 bytes");
static_assert(offsetof(BrushLineSegment, flags) == 6, "flags");
static_assert(offsetof(BrushLineSegment, colour) == 10, "colour");
static_assert(offsetof(BrushLineSegment, centreColour) == 14, "centre-line colour");
static_assert(offsetof(BrushLineSegment, width) == 22, "width");
static_assert(offsetof(BrushLineSegment, profileKind) == 30, "profile kind");
static_assert(offsetof(BrushLineSegment, samples) == 34, "samples");
static_assert(offsetof(BrushLineSegment, profileBytes) == 38, "profile bytes");
static_assert(offsetof(BrushLineSegment, pointCount) == 42, "point count");

const int32_t kBlnSegHead = 58;
const int32_t kBlnNewRecSize = 98;
const int32_t kBlnInlineProfile = 100;
const int32_t kBlnFlagCentreLine = 1;

// Whether the type data of data bytes is sound: the size field equal to the
// data, every segment at least its head, profile and points, the segments'
// sizes adding up to the size field minus 12, an inline profile exactly 20
// bytes a sample. Records failing this are refused when a file is read.
bool blnDataFits(const unsigned char* d, int64_t data);

// Record access. All answer null when the record does not hold what is
// asked for, so a damaged record stops a walk instead of looping on it.
BrushLineData* blnData(ObjRec* r);
BrushLineSegment* blnFirstSeg(ObjRec* r);
BrushLineSegment* blnSegAt(ObjRec* r, int32_t i);
int32_t blnSegCount(GmHandle h);
BrushLineSegment* blnSkipSegments(BrushLineSegment* s, int32_t k);
PagePoint* blnSegPoints(BrushLineSegment* s);
// Locks the record and answers segment i; unlocks and answers null when i
// is out of range. The caller unlocks after use.
BrushLineSegment* blnLockSegment(GmHandle h, int32_t i);

// Per-type handlers.
void blnDraw(HDC dc, ObjRec* r);
void blnDrawH(HDC dc, GmHandle h);
int32_t blnCalcSize(ObjRec* r);
void blnRotate(GmHandle h, PagePoint pivot, int16_t angle);
void blnScale(GmHandle h, const PageRect* rect);
PageRect* blnCalcRect(PageRect* out, GmHandle h);
void blnMirrorX(GmHandle h);
void blnMirrorY(GmHandle h);
void blnDrawSkeleton(HDC dc, ObjRec* r);

// One stroke: the control points drawn with the segment's width profile.
// step is one screen pixel in page units (1 flattens by length).
void blnDrawSegment(HDC dc, const PagePoint* pts, int32_t count, int32_t width, COLORREF colour,
                    const BrushLineSegment* seg, int32_t step);
void blnDrawPolyline(HDC dc, const PagePoint* pts, int16_t count, int32_t width, COLORREF colour);
// The stroke rectangle of a segment relative to the centre; false for none.
bool blnSegmentRect(const BrushLineSegment* seg, PageRect* out);
// The same moved by the object centre; false when i is out of range.
bool blnSegmentPageRect(GmHandle h, int32_t i, PageRect* out);

// Segment blocks and segment operations. blnNewSegment and the copies
// answer new blocks the caller frees.
GmHandle blnNewSegment(COLORREF colour, int32_t width, int32_t profileKind, int32_t samples);
GmHandle blnSetSegPoints(GmHandle seg, const PagePoint* pts, int32_t n);
GmHandle blnAppendSegment(GmHandle h, GmHandle seg);
GmHandle blnDeleteSegment(GmHandle h, int32_t i);
void blnSetColour(GmHandle h, COLORREF colour);
bool blnSetSegColour(GmHandle h, int32_t i, COLORREF colour);
int32_t blnGetCurSeg(GmHandle h);
void blnSetCurSeg(GmHandle h, int32_t i);
GmHandle blnCopySegment(GmHandle h, int32_t i);
GmHandle blnCopyCurSeg(GmHandle h);
void blnMoveCurSeg(GmHandle h, int32_t dx, int32_t dy);
void blnGrowCurSeg(GmHandle h, int32_t dx, int32_t dy);

// Bezier control points fitted to a digitised path; a new block of
// *outCount points the caller frees, or null when n < 2. tolerance is a
// squared distance in page units.
GmHandle blnFitCurve(const PagePoint* pts, int32_t n, int32_t* outCount, double tolerance);
