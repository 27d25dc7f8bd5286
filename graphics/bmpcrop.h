// Cutting a bitmap object (type 60) down to a part of its picture: the
// pixels under a page rectangle, a crop to that rectangle or to the ellipse
// inscribed in it, a crop to a typed pixel range, and a copy of a part as a
// new object. The pixel work is our own, on the packed DIB the imaging
// layer's descriptor holds (graphics/dibpart.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Pixels of the picture counted from its top-left corner; right and bottom
// inclusive.
struct BmpPixRect {
    int32_t left, top, right, bottom;
};
static_assert(sizeof(BmpPixRect) == 16, "pixel rectangle is four int32");

// The pixels under the part of rect that meets the object, and the centre
// of that part in page units. 0 when rect does not meet the object, the
// object is no readable bitmap, or it has no width or height.
int bmpGetPixelRect(GmHandle h, const PageRect* rect, BmpPixRect* out, PagePoint* centre);
// Crops the object to the pixels under rect; its centre becomes the centre
// of the part of rect on the object and its size shrinks with its pixels.
// Answers the object (the same handle) in every case: when rect does not
// meet it, and unchanged when the crop cannot be made.
GmHandle bmpCropToRect(GmHandle h, const PageRect* rect);
// bmpCropToRect, then the picture outside the ellipse inscribed in the
// cropped picture made white, or black with the flag. When only the second
// step fails the rectangular crop stands.
GmHandle bmpCropToEllipse(GmHandle h, const PageRect* rect, bool black);
// Asks for a pixel range (the "Crop Image" dialog, owner ws) and crops the
// object in *h to it: 1 when cropped (*h then the object, which may be
// another handle), 0 for Cancel, an unchanged range or a failure.
int bmpCropByPixels(HWND ws, GmHandle* h);
// A new unlinked bitmap object holding the pixels under rect (outside the
// inscribed ellipse white with the flag), at rect's top-left corner and
// fitted onto rect unless it shows at its natural screen size; the caller
// owns it. The handle itself when rect does not meet the object; none when
// the copy cannot be made.
GmHandle bmpCopyPart(GmHandle h, const PageRect* rect, bool ellipse);

// The "Crop Image" dialog ("cropbypix"): left and top start at 0, width and
// height at the picture's size, which the caller passes in. 1 with the four
// values written when OK closed it on a range other than the whole picture;
// 0 for Cancel or the whole picture. Width and height are cut to what lies
// right of and below the corner; a corner outside the picture or an empty
// range is refused and the dialog stays.
int cropByPixelsDlg(HWND owner, int32_t* left, int32_t* top, int32_t* width, int32_t* height);
