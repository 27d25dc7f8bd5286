// Text-merge configurations (*.mcf): which form, which data file, how its
// records are separated, the target area and the font of the merged text.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct MtxConf {
    int32_t size;            // 128 + the string list's bytes
    int32_t left, top;       // target text area, page units
    int32_t width;           // 0 or less: 12240
    int32_t height;          // 0 or less: 15840
    LOGFONTA font;           // height in page units
    uint8_t zero80[10];
    int32_t one;             // 1 in a new configuration; unused
    uint8_t zero94[4];
    int16_t breakOption;     // kMtxBreak*
    int32_t separatorTest;   // always 0: a value read from a file is cleared
    int16_t state;           // bit 0: the last merge failed
    uint8_t zero106[14];
    uint32_t mask;           // string list head
    int16_t count;
    int16_t bytes;
};
#pragma pack(pop)
static_assert(sizeof(MtxConf) == 128, "text-merge configuration head is 128 bytes");
static_assert(offsetof(MtxConf, font) == 20, "font at 20");
static_assert(offsetof(MtxConf, one) == 90, "unused word at 90");
static_assert(offsetof(MtxConf, breakOption) == 98, "page-break option at 98");
static_assert(offsetof(MtxConf, separatorTest) == 100, "separator test at 100");
static_assert(offsetof(MtxConf, state) == 104, "state at 104");
static_assert(offsetof(MtxConf, mask) == 120, "string mask at 120");

enum : uint32_t { kMtxSourceFolder = 1, kMtxBreakText = 2, kMtxFormFile = 4, kMtxDataFile = 8 };
enum : int16_t { kMtxBreakFormFeed = 0, kMtxBreakLineMatch = 1, kMtxBreakLineStart = 2 };
enum : int16_t { kMtxStateFailed = 1 };
enum : int32_t { kMtxDefaultWidth = 12240, kMtxDefaultHeight = 15840 };

// Batch result codes.
enum : int16_t {
    kMtxOk = 0, kMtxNoConf = -2, kMtxUnknown = -3, kMtxNoData = -4, kMtxNoFormName = -5,
    kMtxNoDataName = -6, kMtxNoForm = -7, kMtxNoMemory = -8, kMtxNotDone = -9,
};

// A new configuration: Courier New 10 pt, the word at 90 set to 1.
GmHandle mtxNewConf();
// The string of the tag; false (out empty) when absent.
bool mtxGetStr(GmHandle conf, uint32_t tag, std::string* out);
// Sets the string (length = characters + 1; 0 removes it); answers the
// block to keep (it may move).
GmHandle mtxSetStr(GmHandle conf, uint32_t tag, const char* text, int32_t length);
GmHandle mtxSetText(GmHandle conf, uint32_t tag, const char* text);   // length from the text
// Reads a *.mcf file; none after "Failed reading the configuration file:\r\n %s".
GmHandle mtxReadConf(HWND owner, const char* path);
// Writes it beside the path and renames it in; 0 with the old file kept.
int mtxWriteConf(const char* path, GmHandle conf);
bool mtxFileBytes(GmHandle conf, std::string* out);
// The text a result code shows in the batch debug window ("" for none).
void mtxErrorText(int16_t code, char* buffer);
bool mtxIsFatal(int16_t code);
