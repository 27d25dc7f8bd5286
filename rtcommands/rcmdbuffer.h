// The command buffer of a page window (the one value that get fills and
// put, copytocb and execbuffer read), numbers taken from an argument or the
// buffer, and the argument errors the commands report.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// Stores the value block (taken over) with no companion text; the old
// buffer is freed.
void rcmdSetBufferValue(HWND w, GmHandle value);
// Integer values; the companion text is the number written with "%d".
void rcmdSetBufferShort(HWND w, int16_t v);
void rcmdSetBufferLong(HWND w, int32_t v);
// A text value (a copy); an empty or null text empties the buffer.
void rcmdSetBufferText(HWND w, const char* text);
// The buffer's text (the value when it is text, else its companion) into
// out (size bytes, cut); answers its length, 0 when there is none.
int32_t rcmdGetBufferText(HWND w, char* out, size_t size);
// A copy of that text in a new block (the caller's); none when empty.
GmHandle rcmdBufferTextCopy(HWND w);
// The argument (blanks trimmed) read as a number when it is not empty,
// else the buffer's number or the number its text reads as; 0 when none.
int rcmdNumberArg(HWND w, const char* arg, double* number);

// An entry for the current box with the two texts in the fill-in error report.
void rcmdReportError(HWND w, const char* text, const char* commandText);
// Reports an argument error by code (rcmdargs.h) naming the command.
void rcmdArgError(HWND w, int code, const char* command);
// Reports the missing file and shows the warning box.
void rcmdFileNotFound(HWND w, const char* path);
