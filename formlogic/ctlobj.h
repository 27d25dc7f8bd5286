// Check boxes (44), radio buttons (57) and group boxes (58): one type data
// record, its geometry and the drawing of each kind, the same in the design
// program and the runtime.
//
// The record is the 86-byte object header, the name, this 80-byte fixed
// part, the label with its NUL and the tagged property list; its size is
// 166 + name + label + property bytes.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

#pragma pack(push, 1)
struct CtlFieldData {
    int16_t flags;          // kCtl* below
    uint16_t labelLen;      // with the NUL; 0 no label
    LOGFONTA font;          // |lfHeight| sets the mark size
    int16_t labelWidth;     // page units, 0 not measured yet
    uint32_t propMask;
    int16_t propCount;
    int16_t propBytes;
    int16_t checkStyle;     // 1 cross, 2 check sign, 3 circle; 0 counts as 1
    uint8_t reserved[4];
};
#pragma pack(pop)
static_assert(sizeof(CtlFieldData) == 80, "control fixed part is 80 bytes");
static_assert(offsetof(CtlFieldData, font) == 4, "label font");
static_assert(offsetof(CtlFieldData, labelWidth) == 64, "label width");
static_assert(offsetof(CtlFieldData, propMask) == 66, "property mask");
static_assert(offsetof(CtlFieldData, propCount) == 70, "property count");
static_assert(offsetof(CtlFieldData, propBytes) == 72, "property bytes");
static_assert(offsetof(CtlFieldData, checkStyle) == 74, "check style");

const int32_t kCtlFixedSize = 80;
// Header and fixed part, before the name is counted: the bytes a new
// control is made with.
const int32_t ctlFixedSize = 166;
enum : int16_t { kCtlLeftText = 0x1, kCtlChecked = 0x2, kCtl3D = 0x4, kCtlNoBorder = 0x1000 };
enum : uint32_t { kCtlCommandsTag = 512 };

// The fixed part of a locked control when it lies within the record.
CtlFieldData* ctlDataOf(ObjRec* r);

int32_t ctlCalcSize(ObjRec* r);
int32_t ctlCalcSizeOf(GmHandle h);
bool ctlIsChecked(GmHandle h);
void ctlSetChecked(GmHandle h, bool on);
bool ctlHasLabel(GmHandle h);
GmHandle ctlGetLabelDup(GmHandle h);                 // new block, the caller frees it
// Stores the label (length with its NUL; none or empty: no label) and
// adjusts the record size; false, the record unchanged, without memory.
bool ctlSetLabel(GmHandle h, const char* label);
const unsigned char* ctlPropList(const CtlFieldData* d);
GmHandle ctlGetPropDup(GmHandle h, uint32_t tag);    // new block, the caller frees it
GmHandle ctlSetProp(GmHandle h, uint32_t tag, const void* data, int32_t length);
GmHandle ctlGetCommands(GmHandle h);                 // new block, the caller frees it
GmHandle ctlSetCommands(GmHandle h, GmHandle block);

// Geometry; a is the pen width (20 when drawing).
int32_t ctlMarkSize(int32_t lfHeight);
void ctlMarkRect(const CtlFieldData* d, PageRect* rect, int32_t a);
void ctlLabelRect(const CtlFieldData* d, PageRect* rect, int32_t a);
void ctlGetMarkRect(GmHandle h, PageRect* rect);
void ctlGetLabelRect(GmHandle h, PageRect* rect);
// Measures the label (reference DC, else the screen) and stores its width.
void ctlNaturalRect(GmHandle h, PageRect* rect);
void ctlSetNaturalRect(GmHandle h);
void ctlSetRectMin(GmHandle h, const PageRect* rect);
void ctlFitRect(GmHandle h);

// Drawing (locked records through the draw dispatch, or handles).
void ckbDraw(HDC dc, ObjRec* r);
void radDraw(HDC dc, ObjRec* r);
void gbxDraw(HDC dc, ObjRec* r);
void ckbDrawHandle(HDC dc, GmHandle h);
void radDrawHandle(HDC dc, GmHandle h);
void gbxDrawHandle(HDC dc, GmHandle h);
// rect null: the mark rectangle of the object's own rectangle.
void ckbDrawBox(HDC dc, ObjRec* r, const PageRect* rect, bool withMark);
void ckbDrawMark(HDC dc, ObjRec* r, const CtlFieldData* d, const PageRect* rect);
void radDrawCircle(HDC dc, ObjRec* r, const PageRect* rect, bool withDot);
void radDrawDot(HDC dc, const PageRect* rect, COLORREF colour, bool threeD);
void ctlDrawLabel(HDC dc, const PageRect* rect, const CtlFieldData* d, const int32_t colours[3]);
// A state change shown without a full repaint (the fill-in engine's toggle).
void ckbDrawState(HDC dc, GmHandle h, const PageRect* rect, bool state);
void radDrawState(HDC dc, GmHandle h, const PageRect* rect, bool state);
// The rectangle of a group box's title: from one font height in from the
// left edge, the label's width (one font height when not measured yet)
// wide and one font height tall, at the object's top; the object's own
// rectangle for an object that is no control.
void ctlGroupTitleRect(GmHandle h, PageRect* rect);
// Top of a group box's frame: |lfHeight| x 2 / 5 below the object's top.
int32_t gbxFrameTop(const CtlFieldData* d, const PageRect* rect);
