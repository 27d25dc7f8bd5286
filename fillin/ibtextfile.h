// Text files in boxes: the first 64000 bytes of a plain text file shown in a
// Text (File Name) box, and a text file spread over the pages of a form,
// one section a page, as the runtime's text merge uses it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

struct TxFormat;

enum : int32_t { kIbTextFileMax = 64000 };

// The file read as text: with a format a new text object laid out in rect
// with the colours, without one a new text value. None when the file is
// missing, cannot be opened, is empty, reads short or is not plain text
// (control bytes other than tab, line feed, form feed and carriage return; a
// final Ctrl-Z is allowed). Only the first 64000 bytes are read.
GmHandle ibReadTextFile(HWND w, const char* path, const PageRect* rect, const TxFormat* format,
                        const int32_t colours[3]);
// The text object of a type-23 box's value (its format, a transparent
// background, the box's text rectangle); none when there is nothing to show.
GmHandle ibTextFileObject(HWND w, const InputBoxRec* box);
void ibDrawTextFile(HWND w, HDC dc, const InputBoxRec* box);

// Separator kinds of ibSpreadTextFile.
enum : int16_t { kIbSepFormFeed = 0, kIbSepLineEquals = 1, kIbSepLineStarts = 2, kIbSepTest = 3 };
// The program's own separator test for kind 3: true when the line (its
// line feed included) separates sections.
typedef bool (*IbSeparatorTest)(const char* separatorText, const char* line);
// Spreads the file over the pages of the window's form from the first page
// on: each section (separated by the separator kind) becomes a text object
// in the rectangle (x, y, x + width, y + height) of its page, in the font.
// A form of one page grows by copies of its first page as read from the
// form file; a longer form takes no more sections than it has pages.
// 0 done, -1 out of memory, -2 the file cannot be opened.
// After each section placed (its index from 0) the step is told; when it
// answers false the spreading stops there, keeping what was placed.
typedef bool (*IbSpreadStep)(void* context, int section);
int ibSpreadTextFile(HWND w, const char* path, int32_t x, int32_t y, int32_t width, int32_t height,
                     const LOGFONTA* font, int16_t separatorKind, const char* separatorText,
                     IbSeparatorTest separatorTest, IbSpreadStep step = nullptr, void* context = nullptr);
// The number of sections the file holds for that separator (at least 1);
// -2 when the file cannot be opened.
int ibCountTextSections(const char* path, int16_t separatorKind, const char* separatorText,
                        IbSeparatorTest separatorTest);
