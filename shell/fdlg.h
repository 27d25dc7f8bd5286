// The programs' standard file dialogs, their filters, the picture save
// formats and the fitting of a picture file into a rectangle.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

extern const char kFdlgPictureFilter[];       // pictures, forms and text
extern const char kFdlgPictureOnlyFilter[];
extern const char kFdlgSavePictureFilter[];
extern const char kFdlgFormFilter[];           // "Quillvane Files (*.qz)|*.qz|All(*.*)|*.*|"

const char* fdlgPictureFilter();
const char* fdlgPictureOnlyFilter();
const char* fdlgSavePictureFilter();
const char* fdlgFormFilter();

// Paths hold kFlPathMax bytes; indexes are 1-based.
bool fdlgOpenPicture(HWND owner, const char* title, char* path, int* filterIndex, bool picturesOnly);
bool fdlgOpenAny(HWND owner, const char* title, char* path, int* filterIndex);
bool fdlgOpenAnyBlock(HWND owner, const char* title, GmHandle* path, int* filterIndex);
bool fdlgOpenForm(HWND owner, const char* title, char* path);
// The extension of the index-th pattern ("qz", or its first 3 characters);
// out holds 4 bytes.
bool fdlgExtOfFilterIndex(const char* filter, int index, char* out);
// The index of the first pattern "|*." + ext; 0 when none. The copy is cut.
int fdlgFilterIndexOfExt(char* filterCopy, const char* ext);

enum { kImgFormatBmp = 32, kImgFormatPcx = 33, kImgFormatJpg = 35, kImgFormatPng = 36 };
int imgFormatOfExt(const char* pathOrExt);
bool imgExtOfFormat(int code, char* out);   // ".bmp"; out holds 8 bytes
// The file's picture fitted into the rectangle (fit flags as rcFitInto).
// Metafiles fit by their frame; "library.olb\nentry" names an object
// stored in an object library.
bool imgGetFitRect(const char* file, PageRect* rect, uint16_t fit);
// The size (from 0, 0, page units) an enhanced metafile's header frame
// (0.01 mm) or a placeable metafile header's box gives; false for other,
// short, empty or inconsistent bytes.
//   EMF:  0 type 1, 4 header size, 24 frame (4 x int32), 40 " EMF",
//         48 bytes of the whole metafile
//   WMF:  0 0x9AC6CDD7, 6 box (4 x int16), 14 units per inch
const uint32_t kEmfHeaderMin = 88, kWmfPlaceableSize = 22;
bool imgMetafileFrame(const void* bytes, uint32_t count, PageRect* out);
