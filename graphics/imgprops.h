// The picture objects' small dialogs: "Properties" (how a picture is stored
// and how large it is) and "Bitmap Mapping Target" (the screen's or the
// printer's resolution).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Size modes of a picture: 1 screen resolution, 2 printer resolution,
// 0 neither (stretched).
enum : int16_t { kImgModeStretched = 0, kImgModeScreen = 1, kImgModePrinter = 2 };

// What the Properties dialog shows of an object.
struct ImgPropsInfo {
    const char* storage;   // null: the template's text stays
    int32_t pixWidth, pixHeight;
    double inchWidth, inchHeight;
};
// Fills the record for any object; false without one.
bool imgGetPropsInfo(HWND ws, GmHandle obj, ImgPropsInfo* out);
// The modal Properties dialog placed by the page view; nothing without an
// object.
void imgShowProperties(HWND ws, GmHandle obj);

// Asks for the mode; non-zero on OK with the chosen mode written back.
int bmpMapTargetDlg(HWND owner, int16_t* sizeMode);
// Asks for the bitmap object's mode and on OK gives it its natural size for
// the chosen mode around its centre; non-zero when the object was resized.
int bmpCmdMapTarget(HWND owner, GmHandle obj);
