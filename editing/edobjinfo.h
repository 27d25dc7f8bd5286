// The object information dialogs: "objdata_a" ("Basic Object Property",
// command 190), which walks from object to object, and "objdata_base"
// ("Base Property", command 1972), the same fields on the selection alone.
// Both show the name, type, layer, centre and size in the display units,
// the angle, and the display flags as check boxes; Apply and OK write the
// flags back without an undo step.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kOiName = 100, kOiType = 101, kOiLayer = 102, kOiCenter = 103, kOiSize = 104, kOiAngle = 105,
    kOiShadow = 110, kOiTransparent = 111, kOiLock = 112, kOiHide = 113, kOiPrint = 114,
    kOiPrev = 120, kOiNext = 121, kOiParent = 122, kOiChild = 123, kOiSibling = 124, kOiFirst = 125,
    kOiLast = 126, kOiApply = 130,
};

// The check boxes' states for a flag word and back: Shadow 0x8,
// Transparent 0x10, Lock 0x80, Hide 0x20, and "Enable Print " on when 0x4
// is clear. Bits without a box are kept.
struct EdInfoChecks {
    bool shadow, transparent, lock, hide, print;
};
EdInfoChecks edInfoChecksOf(uint32_t flags);
uint32_t edInfoApplyChecks(uint32_t flags, const EdInfoChecks& checks);
// "(%6.3lf, %6.3lf)" and "%6.1lf" (degrees from tenths).
void edInfoPairText(double a, double b, char* out, size_t size);
void edInfoAngleText(int16_t tenths, char* out, size_t size);
// The object a navigation button leads to from obj: Previous and Next along
// the page list, Parent, Child (first member), Sibling (next member), Go
// First and Go Last (the ends of the list obj is in); none when there is
// no such link.
GmHandle edInfoTarget(HWND ws, GmHandle obj, int button);

// Runs the dialog (base: "objdata_base") on the selection, or on the page's
// last object; the object it ended on becomes the selection. 1 on OK.
int edObjInfo(HWND ws, GmHandle sel, bool base);
