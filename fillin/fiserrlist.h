// The list of boxes in error or missing data, filled by the runtime's check
// of required fields and walked with F4 (each box's message in a tip window
// under it), and the error report window that copies every fill-in error
// when the runtime option "Show Debug Window" is on.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

#pragma pack(push, 1)
struct FisErrorList {
    HWND tip;
    GmHandle entries;    // FisErrorEntry array
    int32_t count;
    int16_t position;    // the entry the F4 walk reached; -1 before the first
    int16_t highestBox;
};
struct FisErrorEntry {
    int16_t box;
    GmHandle text;
};
#pragma pack(pop)
static_assert(sizeof(FisErrorList) == 16, "error list record is 16 bytes");
static_assert(sizeof(FisErrorEntry) == 6, "error entry is 6 bytes");

bool fisAddErrorEntry(HWND w, int16_t n, const char* text);
void fisFreeErrorList(HWND w);
int32_t fisErrorCount(HWND w);
// Starts the F4 walk (announcing the count when asked) and moves to the
// first entry; true when it did.
bool fisStartErrorWalk(HWND w, bool announce);
// F4: 0 moved to the next entry, 1 past the last (with its message), 2 no
// list, -1 a box that cannot be activated, -2 the current box will not leave.
int fisNextError(HWND w);
bool fisGetErrorText(HWND w, int16_t n, char* out, size_t size);
void fisShowErrorTip(HWND w, int16_t n);
HWND fisShowTip(HWND w, int16_t n, const PageRect* rect, const char* text);
void fisCloseErrorTip(HWND w);
void fisDrawErrorMarks(HWND w, HDC dc, const PageRect* clip);

// The report window "ZOLT Error Report: %s".
HWND errReportOpen(HWND w);
HWND errReportAdd(HWND w, int16_t n, int messageId, const char* text1, const char* text2);
void errReportClose(HWND w);
