// Objects turned into pictures (a device-dependent bitmap, a packed DIB, a
// Windows metafile picture, an enhanced metafile) and DIBs turned into
// bitmap objects (type 60), with two placement helpers. The object
// clipboard uses them for the picture forms of Copy and for pasting
// bitmaps; both programs link them.
//
// A bitmap object as made here: the object header (no name), the 16-byte
// bitmap block (int16 1: a DIB follows; int16 offset of the pixel bits from
// the DIB's start; int32 the header's image size; 8 zero bytes), then the
// packed DIB (graphics/bmpmake.h).
//
// Every routine answers none when a context, bitmap, block or metafile
// cannot be made; nothing it made is left behind then.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Corners of obPlaceCorner.
enum { kObCornerTopLeft = 1, kObCornerTopRight = 2, kObCornerBottomLeft = 3, kObCornerBottomRight = 4 };
// Alignment flags of obAlignIn: horizontal 1 centre, 2 right, else left;
// vertical 8 middle, 16 bottom, else top.
enum { kObAlignCentre = 1, kObAlignRight = 2, kObAlignMiddle = 8, kObAlignBottom = 16 };

// Moves obj with its tree so that the corner of its rectangle lands on pt;
// other corner values do nothing.
void obPlaceCorner(GmHandle obj, PagePoint pt, int corner);
// Moves obj with its tree so that its rectangle sits in rect as the flags
// say; obAlignInView does it in the page view's client area (page units).
void obAlignIn(GmHandle obj, const PageRect* rect, int flags);
void obAlignInView(HWND ws, GmHandle obj, int flags);

// Bitmap objects from DIBs. mode 2 sizes the picture at the image
// resolution (imgPixToPage), any other at the screen's. The object's
// rectangle starts at pt; the caller owns it. Block form: a record that
// holds the DIB 102 bytes in, completed in place (freed when it fails).
GmHandle bmpObjFromDibBlock(HWND ws, GmHandle record, PagePoint pt, int16_t mode);
// From a DIB with room bytes readable behind its start (the header's sizes
// are checked against them), and from a block holding one.
GmHandle bmpObjFromDib(const void* dib, uint32_t room, PagePoint pt, int16_t mode);
GmHandle bmpObjFromDibHandle(GmHandle dib, PagePoint pt, int16_t mode);

// The object drawn at 100 % into a new device-dependent bitmap filled with
// the colour: the frame is the object's painted extents grown by dx and dy
// on each side, the bitmap its size in pixels plus one each way. The caller
// deletes it. White: on white; Plain: on white without a margin.
HBITMAP objToBitmap(HWND ws, GmHandle obj, int32_t dx, int32_t dy, COLORREF colour);
HBITMAP objToBitmapWhite(HWND ws, GmHandle obj, int32_t dx, int32_t dy);
HBITMAP objToBitmapPlain(HWND ws, GmHandle obj);
// A new packed DIB of the object: a bitmap object's own DIB (only when its
// bitmap block holds one), an image-file object's image, otherwise
// objToBitmap converted with the default palette. The caller frees it.
GmHandle objToDib(HWND ws, GmHandle obj, int32_t dx, int32_t dy, COLORREF colour);
GmHandle objToDibWhite(HWND ws, GmHandle obj, int32_t dx, int32_t dy);
GmHandle objToDibPlain(HWND ws, GmHandle obj);
// A new bitmap object of the object drawn on white, at its top-left corner,
// sized at the screen resolution.
GmHandle objToBitmapObj(HWND ws, GmHandle obj, int32_t dx, int32_t dy);
GmHandle objToBitmapObjPlain(HWND ws, GmHandle obj);
// A new block holding a METAFILEPICT (mapping mode, extents in HIMETRIC,
// metafile): a metafile object's own picture, otherwise the object drawn
// into a new metafile with its painted extents as the picture's frame. The
// caller deletes the metafile and frees the block.
GmHandle objToMetafilePict(GmHandle obj);
// A new enhanced metafile of the object (an enhanced-metafile object's own,
// copied); the caller deletes it.
HENHMETAFILE objToEnhMetafile(GmHandle obj);
// A bitmap object from the open clipboard's CF_DIB or CF_BITMAP (with the
// clipboard's palette), whichever format names; 0 takes the DIB, or the
// bitmap when there is none. Clipboard
// data comes from any process: a DIB's header, colour count and image size
// are checked against the block's size first. Without a picture the error
// box "Can not copy bitmap from clipboard" and none.
GmHandle bmpFromClipboard(HWND ws, PagePoint pt, UINT format, int16_t mode);

// A memory context holding a new bitmap compatible with the window (none:
// the screen), cx by cy pixels, filled with the colour. dcTakeFilledBitmap
// deletes the context and answers the bitmap, which the caller deletes.
HDC dcMakeFilledBitmap(HWND wnd, int cx, int cy, COLORREF colour);
HBITMAP dcTakeFilledBitmap(HDC dc);
