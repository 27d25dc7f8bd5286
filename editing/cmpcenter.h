// The centre mode of a composite (mode 34, nested on selection mode): the
// author drags the handle that marks the centre of the repetition; the
// composite's centre offset is the handle less the centre of its object.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kCmpModeCenter = 34 };
// The undo step of a handle drag: kind 3 with this argument, holding a byte
// copy of the composite record; only the mode itself puts it back.
enum : int16_t { kUdPartCmpCenter = 132 };

struct CmpCenterState {
    GmHandle composite;
    PagePoint centre;     // centre of the attached object
    PagePoint handle;     // centre plus the centre offset
    int32_t handleSize;   // 10 points in page units
};

// Enters the mode on the composite; false when it is none or no composite.
bool cmpCenterMode(HWND ws, GmHandle composite);
LRESULT CALLBACK cmpCenterModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// The mode's state (valid while the mode runs).
const CmpCenterState& cmpGetCenterState();
// The figure (NOT-XOR: drawing twice erases) on the given context of the
// page view, or on one of its own.
void cmpDrawCenterFigure(HWND ws, HDC dc);
