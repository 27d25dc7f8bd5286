// The Bitmap menu's picture commands of the design page view: gray scale,
// half tone and invert change the selected bitmap object at once; the
// colour, effects, soften-edges, noise and oil-paint commands open their
// dialogs; the crop commands enter the crop mode or crop by a pixel range.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kImgCmdGray = 574, kImgCmdHalftone = 575, kImgCmdInvert = 577, kImgCmdColor = 585,
    kImgCmdEffects = 587, kImgCmdSoften = 589, kImgCmdCropRect = 590, kImgCmdCropEllipse = 591,
    kImgCmdCropShape2 = 592, kImgCmdCropShape3 = 593, kImgCmdNoise = 745, kImgCmdOilPaint = 746,
    kImgCmdCropPixels = 747,
};

// 1 when id is one of the commands above (whatever came of it), else 0.
int imgMenuCommand(HWND ws, int id, GmHandle sel);
// The effect code on the object as one undoable change: 1 when the picture
// changed; 0, with no undo step left, for anything but an unlocked bitmap
// object or an effect that changed nothing.
int imgFxMenuCommand(HWND ws, GmHandle obj, int16_t code);
