// The system's TWAIN source manager (twain_32.dll) behind the scanner seam:
// whether a source is installed, the source choice and one native transfer
// with the source's own user interface.
#pragma once
#include <windows.h>
#include <cstddef>
#include "foundation/gm.h"
#include "foundation/img.h"

int twnAvailable(HWND window);
// 1 chosen, -90 cancelled, else an error code of the imaging layer.
int twnSelectSource(HWND window);
// 1 with the picture in the zeroed descriptor, -90 cancelled, else an
// error code.
int twnAcquire(HWND window, ImgBitmapDesc* desc);
// The packed DIB a source handed over, checked and copied into a new block
// (the caller frees it): a 40-byte header, uncompressed, 1 to 32 bits, a
// colour table and pixel rows that lie inside the n bytes. None (with the
// code in *code) for anything else.
GmHandle twnDibFromBytes(const void* bytes, size_t n, int* code);
