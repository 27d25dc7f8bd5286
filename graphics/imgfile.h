// Image-file objects (type 78): a reference to a picture file, drawn from
// the file at every paint.
//
// Type data (ImgFileData), offsets from the start of the type data:
//    0  int32   length of the type data: 34 + characters of the file name
//    4  int16   reserved          6  int16  frame style (0 none)
//    8  6 bytes reserved         14  int16  size mode last fitted with
//   16  int16   flags: 1 crop rectangle given, 2 transparent colour
//   18  int16 x 4  crop rectangle left, right, top, bottom (picture pixels)
//   26  uint16  horizontal inset  28  uint16 vertical inset (page units)
//   30  int32   transparent colour, 0 when flag 2 is clear
//   34          file name (absolute, or relative to the form's folder)
// In memory a zero byte follows the name; the length never counts it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

enum {
    kImfFixedSize = 34,
    kImfOffFrame = 6, kImfOffSizeMode = 14, kImfOffFlags = 16, kImfOffCrop = 18,
    kImfOffInsetX = 26, kImfOffInsetY = 28, kImfOffTransparent = 30,
    kImfFlagCrop = 1, kImfFlagTransparent = 2,
};

int32_t imgFileCalcSize(ObjRec* r);
void imgFileDraw(HDC dc, ObjRec* r);
// Both insets (with the frame width) packed: horizontal low, vertical high.
uint32_t imgFileInsets(const ObjRec* r);
bool imgIsDwgFile(const char* name);
bool imgIsDwgObj(GmHandle h);
bool imgIsDwgObjLocked(const ObjRec* r);
int imgGetFileExt(GmHandle h, char* ext);   // ext holds 4 bytes
int imgDrawDwgFile(HWND window, HDC dc, const ObjRec* r, const char* name, const PageRect* rect);
GmHandle imgSetFileName(GmHandle h, const char* name);
int imgGetFileNameLocked(const ObjRec* r, char* out);   // out holds kFlPathMax bytes
int imgGetFileName(GmHandle h, char* out);
int imgGetFilePath(HWND window, GmHandle h, char* out);
GmHandle imgNewFileObj(const PageRect* rect, const char* name);
GmHandle imgNewFileObjFit(HWND window, const PageRect* rect, const char* name, int16_t sizeMode);
GmHandle imgNewFileObjAt(HWND window, const char* name, double minInches);
int imgFitToFile(HWND window, GmHandle h, int16_t sizeMode);
int imgGetFileSizeMode(HWND window, GmHandle h);
int imgRefit(HWND window, GmHandle h, int16_t sizeMode);
int imgGetObjPixelSize(HWND window, GmHandle h, int32_t* width, int32_t* height);
GmHandle imgFileToDib(HWND window, GmHandle h);
bool imgFileSetTransparent(GmHandle h, COLORREF colour, bool on);
void imgSetRect(GmHandle h, const PageRect* rect);
int imgMakeRelative(HWND window, GmHandle h);
int imgReplacePathPrefix(HWND window, GmHandle h, const char* oldPrefix, const char* newPrefix,
                         bool makeRelative);
// For a form written to another folder: every relative file name of the
// image-file objects of a page's list (their members and attached objects
// too) is resolved against the old folder and stored relative to
// the new one (absolute when no relative name reaches it); absolute names
// stay. Both folders end with a backslash. The number of names changed.
int imgRebaseNames(GmHandle first, const char* from, const char* to);
