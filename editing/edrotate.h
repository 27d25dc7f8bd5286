// Rotation of the selected object: by the "Rotate" dialog ("selang"), by 90
// degrees, by dragging its rotation handle, and in the rotate mode (mode 32,
// nested on selection mode) whose pivot can be dragged.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kEdModeRotate = 32, kEdCmdRotateMouse = 213, kEdCmdRotateDialog = 214, kEdCmdRotate90 = 219,
       kEdToolRotate = 217 };

#pragma pack(push, 1)
struct RotCtl {
    PagePoint anchor;       // the object's centre
    PagePoint pivot;        // the rotation centre
    int32_t radius;         // half the diagonal of the object's rectangle, rounded
    int32_t handleRadius;   // 8 screen pixels in page units
};
#pragma pack(pop)
static_assert(sizeof(RotCtl) == 24, "rotate control is 24 bytes");
static_assert(offsetof(RotCtl, radius) == 16, "radius after the points");

// Whether the object may rotate: a composite whose steps are not the same
// in x and y asks 922 (Cancel refuses); a tree holding a table, report
// table, field, button, group box, counter or label refuses with 923; a
// group or chain holding a bitmap with 987.
bool edCanRotate(HWND ws, GmHandle obj);
// Rotates by delta tenths of a degree about the object's centre (undo kind
// 1); a bitmap goes through the imaging effect 16 and may come back as
// another record, which takes its place. Answers the object.
GmHandle edRotateObj(HWND ws, GmHandle obj, int16_t delta);
// 219: by 900 in selection mode.
bool edRotate90(HWND ws, GmHandle obj);
// 214: the "selang" dialog. The field's text for a rotation (minus the
// angle in degrees, one decimal), and the delta a field's text asks for
// (false when it is no number).
void edRotateFieldText(int16_t rotation, char* out, size_t size);
bool edRotateDeltaOf(const char* text, int16_t* delta);
bool edRotateByDialog(HWND ws, GmHandle obj);
// The "selang" dialog alone: the turn (tenths, less the object's own
// rotation) asked for; false on Cancel.
bool edAskRotation(HWND ws, GmHandle obj, int16_t* delta);
// The angle (tenths of a degree, counter-clockwise on the page) that turns
// the press vector into the current one about the pivot.
int16_t edTurnAngle(PagePoint pivot, PagePoint from, PagePoint to);
// The rotation drag from the press about the control's pivot (the centre of
// the object's rectangle without one). Answers the object (another record
// when a bitmap was rotated); *angle gets the tenths applied (0: none).
GmHandle edRotateDrag(HWND ws, GmHandle obj, LPARAM press, RotCtl* ctl, int16_t* angle);
// 213: the rotate mode on the current object.
bool edRotateMode(HWND ws, GmHandle obj);
LRESULT CALLBACK edRotateModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// The rotate mode's control (valid while the mode runs).
const RotCtl& edGetRotCtl();
void edInitRotCtl(GmHandle obj, RotCtl* ctl);
// The pivot marker in NOT-XOR (paint and drags).
void edDrawPivotMarker(HWND ws, HDC dc, const RotCtl& ctl);
// The same figure on a context already prepared for page units (a drag
// loop's).
void edDrawPivotFigure(HDC dc, const RotCtl& ctl);
