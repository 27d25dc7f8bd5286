// The "Color Gradient" dialog ("cgsel"): the kind, density and colour
// change of a gradient fill, with a preview of the object filled with it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obfill.h"

enum {
    kCgIdDensity = 210, kCgIdDensitySpin = 211, kCgIdKind = 212, kCgIdGradual = 220, kCgIdAlternate = 221,
    kCgIdPreview = 300, kCgIdRedraw = 301, kCgIdInstant = 302, kCgIdForeground = 400, kCgIdBackground = 401,
    kCgIdOk = 999, kCgIdCancel = 998,
};
// Kinds that exist only in the dialog: stored as Linear (1) with one
// direction component 0.
enum { kCgHorizontal = 11, kCgVertical = 12 };

// 1 on OK with the record read from the controls (left as it was when the
// density is no number), 0 on Cancel (the preview object's colours put
// back). The preview object and the object rectangle may be none.
int cgDialog(HWND view, GmHandle preview, FillGradient* record, const PageRect* objRect);

// ---- Without a window ----
// The kind the dialog shows for a record: Linear at 0 or 180 degrees is
// Horizontal, at 90 or 270 Vertical.
int16_t cgShownKind(const FillGradient* g);
// The record after the controls: density (false, record unchanged, when it
// is no unsigned number up to 32767), Alternate and the chosen kind with
// the geometry reset when the kind changed.
bool cgApply(FillGradient* g, const char* density, bool alternate, int16_t kind, const PageRect* objRect);
