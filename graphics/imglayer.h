// The imaging layer: every pixel picture loaded from a file or from memory,
// saved, converted or scanned passes through here. Decoding and JPEG/TIFF
// encoding go through the system's Windows Imaging Component, BMP through
// the foundation's writer, PCX through a small codec of our own. Pictures
// travel as packed DIBs (24-bit rows, bottom row first, alpha laid over
// white); a descriptor (foundation/img.h) holds one for one operation.
//
// Results: 1 success, -90 cancelled, anything else an error code of the
// table below (shown by imgShowLdError).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/geo.h"
#include "foundation/img.h"

enum ImgResult {
    kImgOk = 1,
    kImgMissing = 2,
    kImgNoMemory = -1,
    kImgWriteFailed = -5,
    kImgDamaged = -7,
    kImgBadName = -8,
    kImgUnknownContent = -9,
    kImgBadSize = -11,
    kImgSubtype = -12,
    kImgBadParameter = -13,
    kImgCannotOpen = -14,
    kImgGeneralScan = -84,
    kImgCancelled = -90,
    kImgNotSupported = 50,
};

// A side above this, or more pixels than kImgMaxPixels, is refused before
// any pixel buffer is made.
const int32_t kImgMaxSide = 65535;
const int64_t kImgMaxPixels = 64 * 1024 * 1024;
// Picture file names of this length or longer are refused (-8).
const size_t kImgMaxPath = 260;

// Save format codes and export types.
enum {
    kImgFmtPcx = 1,
    kImgFmtTif = 3,
    kImgFmtBmp = 6,
    kImgFmtJpeg444 = 10,
    kImgFmtJpeg411 = 21,
    kImgFmtJpeg422 = 23,
    kImgFmtPng = 36,   // written for the program's own tools and samples
};
enum { kImgExportBmp = 1, kImgExportJpg = 2, kImgExportPcx = 3, kImgExportTif = 4 };

// Image kinds stored with image objects.
enum { kImgKindBmp = 32, kImgKindPcx = 33, kImgKindJpg = 35, kImgKindPng = 36 };

// --- descriptor operations -------------------------------------------------
// Loads a picture file into the zeroed descriptor; the code.
int imgLoadFile(const char* path, ImgBitmapDesc* desc);
// Loads a picture held in memory; the code.
int imgLoadMemory(const void* bytes, uint32_t count, ImgBitmapDesc* desc);
// The DIB block goes to the descriptor (which owns it from then on) when the
// answer is 1; otherwise the block is still the caller's.
int imgDibToDesc(ImgBitmapDesc* desc, GmHandle dib);
// The descriptor's picture as a new block the caller frees: consuming empties
// the descriptor; copying leaves it. None on failure (the descriptor then
// still to be freed).
GmHandle imgDescToDibConsume(ImgBitmapDesc* desc);
GmHandle imgDescToDibCopy(const ImgBitmapDesc* desc);
void imgDescFree(ImgBitmapDesc* desc);
// Writes the descriptor's picture beside the file and renames it into place;
// quality factor 0..255 (JPEG only). The code; no partial file on failure.
int imgSaveFile(const char* path, const ImgBitmapDesc* desc, int16_t format, int32_t factor);
// The file bytes of a picture in the format (memory form of imgSaveFile):
// a new block the caller frees in *out.
int imgEncode(const ImgBitmapDesc* desc, int16_t format, int32_t factor, GmHandle* out);

// PCX (our own codec): 8-bit with palette and 24-bit in three planes.
int pcxDecode(const unsigned char* p, uint32_t n, GmHandle* dib);
int pcxEncode(GmHandle dib, GmHandle* out);
// Image kind of file bytes by content (32, 33, 35, 36 or 0).
int32_t imgKindOfBytes(const void* bytes, uint32_t count);

// --- errors and messages ----------------------------------------------------
// The string-table id of a code (as a signed 16-bit value).
int imgErrorTextId(int32_t code);
void imgShowLdError(HWND owner, int32_t code, const char* context, const char* fileName);
// "first line" + "\n" + the formatted text, shown with msgMessage and the icon.
int16_t imgMessageF(HWND owner, const char* firstLine, unsigned icon, const char* format, ...);

// --- files ------------------------------------------------------------------
GmHandle imgLoadFileDib(HWND owner, const char* path);
// A new, unlinked bitmap object at the page origin, or none.
GmHandle imgImportFile(HWND owner, const char* path, int16_t sizeMode, bool setTransparent,
                       COLORREF transparent);
int imgGetFileSize(HWND owner, const char* path, int32_t* width, int32_t* height);
int imgGetMemorySize(const void* bytes, uint32_t count, int32_t* width, int32_t* height);
GmHandle imgMemoryToDib(GmHandle imageObj);

// --- saving -----------------------------------------------------------------
// 0 only when the JPEG options were cancelled.
int imgSaveFormat(HWND owner, int16_t exportType, int16_t* format, int16_t* quality);
// 1 written, 0 failed, -90 when the JPEG options were cancelled (nothing
// written). The block is the caller's in every case.
int imgSaveDibFile(HWND owner, GmHandle dib, const char* path, int16_t exportType);
// The "Save to JPEG" dialog on a copy of the block (the caller keeps it);
// fileName (260 bytes) or none as in jpgSaveDlg. 0 when the block holds no
// picture, else the dialog's answer.
int imgSaveJpegDlg(HWND owner, GmHandle dib, char* fileName);
// The quality factor handed to the encoder: percent x 255 / 100, truncated.
int32_t imgQualityFactor(int16_t percent);
// The program-wide last format code and quality percent.
void imgGetLastFormat(int16_t* format, int16_t* quality);
void imgResetLastFormat();

// --- painting (rectangles in page units on a context prepared for them) -----
int imgPaintDescEx(HDC dc, ImgBitmapDesc* desc, const PageRect* rect, DWORD rop, uint16_t fit,
                   int16_t align, bool transparent, COLORREF colour, bool consume);
int imgPaintDesc(HDC dc, ImgBitmapDesc* desc, const PageRect* rect, DWORD rop, uint16_t fit,
                 int16_t align, bool consume);
int imgPaintFile(HDC dc, const char* ref, const PageRect* rect, DWORD rop, uint16_t fit,
                 int16_t align, bool transparent, COLORREF colour);
int imgPaintFileEx(HDC dc, const char* ref, const PageRect* rect, DWORD rop, uint16_t fit,
                   int16_t align, bool transparent, COLORREF colour, bool report);
int imgPaintFileCrop(HDC dc, const char* path, const PageRect* rect, const PageRect* crop,
                     DWORD rop);
int imgPaintFilePart(HDC dc, const char* path, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     int32_t dx, int32_t dy, DWORD rop, bool report);
int imgPaintMemory(HDC dc, const void* bytes, uint32_t count, int32_t left, int32_t top,
                   int32_t width, int32_t height);
// imgPaintMemory with the raster operation and transparency of image objects.
int imgPaintMemoryEx(HDC dc, const void* bytes, uint32_t count, const PageRect* rect, DWORD rop,
                     bool transparent, COLORREF colour);
// Library entries ("path\nentry" with a library file): read by the store
// floor, which installs its reader at start (olbInstallImgLibHooks). With
// none installed a library reference is painted as any other file, through
// the imaging layer (which reports it unreadable).
struct ImgLibHooks {
    // True for an object-library extension (without its dot).
    bool (*isLibExt)(const char* ext);
    // The named entry of the library file as a new object (the caller's);
    // none when it cannot be read.
    GmHandle (*readEntry)(const char* path, const char* entry);
};
// Copies the record; none removes the hooks.
void imgSetLibHooks(const ImgLibHooks* hooks);
// Splits "path\nentry" at the line feed: the path into out (kImgMaxPath + 1
// bytes), the entry's start answered (or null).
const char* imgSplitRef(const char* ref, char* path, size_t room);
// An unreadable file is reported once per path; a later success forgets it.
bool imgFirstFailureOf(const char* path);
void imgForgetFailure(const char* path);
void imgForgetAllFailures();

// --- scanning ---------------------------------------------------------------
// The scanner seam: real calls go to the system's twain_32.dll.
struct ImgScanner {
    int (*available)(HWND window);
    int (*selectSource)(HWND window);
    int (*acquire)(HWND window, ImgBitmapDesc* desc);
};
void imgSetScanner(const ImgScanner* scanner);   // null restores the real one
int imgScanAvailable(HWND window);
int imgScanSelectSource(HWND window);
GmHandle imgScanAcquire(HWND window, int16_t sizeMode);

// Picture effects of bitmap objects: graphics/imgeffect.h.
