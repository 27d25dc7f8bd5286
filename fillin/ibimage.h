// Boxes tied to files: pictures loaded into Image boxes (data type 11),
// picture files named by Image (File Name) boxes (12), text files named by
// Text (File Name) boxes (23) and the other name types that take dropped
// files (13, 20, 21). Stored names are relative to the form's folder.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

enum : int16_t { kIbDtImage = 11, kIbDtImageFile = 12, kIbDtTextFile = 23 };
enum { kIbImageNameSize = 520 };

// The last picture name (520 bytes), kept so that the picture dialog opens
// where the user chose last; made when the runtime's frame is created and
// freed when it closes. Without it no picture dialog is offered.
void ibInitImageName();
void ibFreeImageName();
bool ibHasImageName();

// A new block holding the stored name resolved: an absolute name unchanged,
// else against the fill-in state's file folder, else the form's folder.
GmHandle ibResolveFileName(HWND w, const char* name);
// The stored name of box n resolved (none without a text value).
GmHandle ibResolvedValueName(HWND w, const InputBoxRec* box);
// The box rectangle less its frame; false when empty.
bool ibContentRect(const InputBoxRec* box, PageRect* out);

// "Select Image File": a chosen picture goes to ibLoadImage. True when stored.
bool ibChooseImage(HWND w, int16_t n);
// The picture file loaded as a bitmap object fitted into the box and
// stored; the box repainted and the form marked modified on a change. True
// when stored; a picture that cannot be read keeps the old value.
bool ibLoadImage(HWND w, int16_t n, const char* path);
// A bitmap object (taken over) fitted into box n and stored the same way;
// any other object is freed and refused.
bool ibStoreImageObject(HWND w, int16_t n, GmHandle obj);
// "Image File Link" for data type 12; a taken name goes to ibStoreFileName.
bool ibChooseImageFile(HWND w, int16_t n);
// "Open Text File" for data type 23; a chosen name goes to ibStoreFileName.
bool ibChooseTextFile(HWND w, int16_t n);
// The path made relative to the form's folder and stored as text (nothing
// for a form without a file). True when stored.
bool ibStoreFileName(HWND w, int16_t n, const char* path);

// A picture value (type 11) drawn inside the content rectangle; true when drawn.
bool ibDrawImage(HDC dc, const InputBoxRec* box);
// A type-12 value: the named picture painted with the box's fit and
// alignment, a drawing file through its own drawing, a missing file as the
// missing-picture placeholder; an empty value draws nothing.
void ibDrawImageFile(HWND w, HDC dc, const InputBoxRec* box);
// Display objects of the values: a copy of a type-11 picture (a bitmap
// cropped to the box); a type-12 file as an image-file object (drawing
// files) or a loaded bitmap fitted and cropped to the box. None when there
// is nothing to show.
GmHandle ibImageObject(const InputBoxRec* box);
GmHandle ibImageFileObject(HWND w, const InputBoxRec* box);
// A picture value on the clipboard: a bitmap object as CF_BITMAP, an image
// object as CF_DIB. False for other values or a clipboard that cannot be
// opened.
bool ibCopyImage(HWND w, GmHandle value);
