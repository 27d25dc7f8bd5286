// The line-end dialogs: "linesymsel" ("Line End Style") chooses a line's
// start and end decorations and their sizes, "singlesymsel" ("End Style")
// the one end style of a dimension span. Sizes are in the display unit.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kLsIdPreview = 101, kLsIdLeftList = 102, kLsIdRightList = 103, kLsIdLeftSize = 104, kLsIdLeftSpin = 105,
    kLsIdRightSize = 106, kLsIdRightSpin = 107, kLsIdUnit = 108, kLsIdOk = 999, kLsIdCancel = 998,
    kLsIdSingleOk = 1,
};

// 1 on OK with the new kinds and sizes, 0 on Cancel. A given kind that is
// not offered keeps the list place of the previous use.
int lnEndsDialog(HWND view, int16_t* leftKind, double* leftSize, int16_t* rightKind, double* rightSize,
                 int16_t unit);
// The same for one end style.
int lnEndStyleDialog(HWND view, int16_t* kind, double* size, int16_t unit);
// The end style of a dimension span (type 31) through "End Style"; on OK
// records an undo step, stores kind and size (in page units) and redraws
// the span. 1 when changed.
int dimEndStyleCmd(HWND view, GmHandle span, int16_t unit);
