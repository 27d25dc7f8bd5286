// The selection handles of one object at a time: their points, drawing
// (NOT-XOR, so drawing twice erases), hit tests and cursors, the rotation
// handle at the top-right corner, and the handle helpers node editing shares.
//
// Handle points of a box, in index order: 0 (left, top), 1 (right, top),
// 2 (right, bottom), 3 (left, bottom), 4 (left, middle), 5 (middle, top),
// 6 (right, middle), 7 (middle, bottom). Two-point objects (lines 2, 4, 5
// and arrows 402) have their two end points. A handle is a square of the
// handle size (3 pixels plus 1 page unit, foundation/map.h) around its point.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// A context of the page view prepared for page units, released when it
// goes; or the caller's context, prepared within a saved state given back
// when it goes. get() is none when the view has no context.
class EdPageDc {
public:
    EdPageDc(HWND ws, HDC given);
    ~EdPageDc();
    EdPageDc(const EdPageDc&) = delete;
    EdPageDc& operator=(const EdPageDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND ws_;
    HDC dc_;
    bool own_ = false;
    int saved_ = 0;
};

// Handle styles.
enum : int16_t { kHsAll = 0, kHsTwoPoint = 1, kHsCorners = 2, kHsNone = 3 };
// The hover code of the rotation handle.
enum { kHandleRotate = 8 };

#pragma pack(push, 1)
struct HandleSet {
    PagePoint pts[8];
    int16_t count;       // 8 for boxes, 2 for two-point objects, 0 for none
    int16_t style;       // kHs...
    int32_t rotatable;   // may rotate, neither locked nor of a fixed frame
};
#pragma pack(pop)
static_assert(sizeof(HandleSet) == 72, "handle set is 72 bytes");
static_assert(offsetof(HandleSet, count) == 64, "count after the points");

// True for the two-point kinds: lines 2, 4, 5 and arrows 402.
bool edIsTwoPointType(int16_t type);

// Fills the module's handle set for the object (empty for none) and answers it.
const HandleSet& edCalcHandles(GmHandle obj);
// The module's handle set as last computed.
const HandleSet& edGetHandles();
// The handle set of an object without touching the module's (for tests and
// for the marks of other objects).
HandleSet edHandlesOf(GmHandle obj);

// Handle index under the page point or -1, from the module's set and the
// current mapping's handle size: style 3 never, style 2 only 0 to 3; the
// first handle (in index order) whose point lies within one handle size.
int edHitHandle(PagePoint pt);
int edHitHandleIn(const HandleSet& set, PagePoint pt, int32_t hw, int32_t hh);
// The cursor of a handle (loaded, not owned): style 1 the cross; 0 and 2
// NW-SE, 1 and 3 NE-SW, 4 and 6 W-E, 5 and 7 N-S.
HCURSOR edHandleCursorOf(int16_t style, int index);
// Shows the cursor of the handle in the page view's module set; answers it.
HCURSOR edHandleCursor(HWND ws, int index);
// The program's "rotate" cursor (the arrow when the program has none).
HCURSOR edRotateCursor(HWND ws);
// The program's "move" cursor (the arrow when the program has none).
HCURSOR edMoveCursor();

// The rotation handle's square: the handle square at the top-right corner
// of the object's rectangle, one more handle size to the left and
// downward. False for objects without one (not rotatable, locked, of a
// fixed frame, or of types 2, 4, 5 and 402).
bool edRotateHandleRect(GmHandle obj, int32_t hw, int32_t hh, PageRect* out);
// Whether the point is on the rotation handle (current mapping).
bool edHitRotateHandle(GmHandle obj, PagePoint pt);
// For an object at most 3 handle sizes wide and high: whether the point is
// inside its rectangle (edges included); false for larger objects.
bool edHitSmallObj(GmHandle obj, PagePoint pt);
bool edIsSmallIn(const PageRect& r, int32_t hw, int32_t hh);

// Draws the object's handles on the context (none: a context of the view
// is taken) in NOT-XOR; with the set-up's "highlight members" option a
// group or chain first gets hollow handles on every member.
void edDrawHandles(HWND ws, HDC dc, GmHandle obj);

// The handle colour: the set-up's "HLBlockColor", read once and kept.
// Setting -1 makes the next use read the set-up again. Answers the colour
// now in use.
COLORREF edSetHiliteColor(COLORREF colour);
COLORREF edGetHiliteColor();

// ---- Helpers shared with node editing (page units, prepared context) ----

// Handle squares at the points in NOT-XOR of the handle colour, filled or
// hollow; skip is an index left out (-1 none).
void edDrawHandleSquares(HDC dc, const PagePoint* pts, int count, bool filled, int skip);
// Index of the first point whose handle square holds the point, or -1.
int edHitPointHandles(const PagePoint* pts, int count, PagePoint pt);
// The cross cursor over a handle (shown; answered).
HCURSOR edCrossCursor();
// A dotted blue one-pixel line from a to b in the raster operation.
void edDottedLine(HDC dc, PagePoint a, PagePoint b, int rop);
// Index of the first point within tol (each axis) of pt, or -1.
int edNearPoint(const PagePoint* pts, int count, PagePoint pt, int32_t tol);
