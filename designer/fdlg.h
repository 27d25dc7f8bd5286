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
bool imgGetFitRect(const char* file, PageRect* rect, uint16_t fit);
