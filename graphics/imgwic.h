// Inside the imaging layer: the WIC factory and the byte-level codecs.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

struct IWICImagingFactory;
// The program's one imaging factory (COM started on first use); null when
// the system has none.
IWICImagingFactory* imgWicFactory();
// A new zeroed 24-bit bottom-up DIB; none for a refused size or no memory.
GmHandle imgNewDib24(int32_t width, int32_t height);
// Decodes file bytes by content into a new DIB (*out); the code.
int imgDecodeBytes(const void* bytes, uint32_t count, GmHandle* out);
// Encodes a DIB as JPEG (factor 0..255, format code for subsampling) or
// TIFF into a new block of file bytes (*out); the code.
int imgWicEncode(GmHandle dib, int16_t format, int32_t factor, GmHandle* out);
// Reads a whole picture file into a new block; the code (2, -8, -14, -7, -1).
int imgReadFileBytes(const char* path, GmHandle* out);
// The DIB's pixels as top-down 24-bit BGR rows (4-byte padded) in a new
// block; none with the code in *rc.
GmHandle imgTopDownRows24(GmHandle dib, int32_t* width, int32_t* height, int* rc);
