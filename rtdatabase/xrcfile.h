// Record exchange files: one filled-in record of a form outside any
// database. All integers little-endian.
//
// Current layout (file type "KZXRC031199", kind 10):
//   0            40   common file header (model/qzfhdr.h)
//   40           L1   block 1: the form's header record packed as in a page
//                     file (u32 L1, i16 1002, +6 update time, +10 file title
//                     of at most 13 characters, +36 page count)
//   40+L1        L2   block 2: the form's FormID
//   40+L1+L2     L3   block 3: the record image (kind 310)
//   ...          L4   block 4: the record name {u32 7 + n, i16 300, name, NUL}
// Old layout (file type "KZRCD", kind 9, version "3.0"): the header, block
// 1 and the record image; no FormID, no name.
//
// Every block is read by its own length word against what is left of the
// file; a cut or damaged file reports the reading layer's message and loads
// nothing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

extern const char kXrcType[];      // "KZXRC031199"
extern const char kXrcOldType[];   // "KZRCD"
// Result codes of the readers (compatibility codes of rtdatabase/rcdformid.h
// besides).
enum { kXrcOk = 0, kXrcChanged = 6000, kXrcMismatchText = 6031, kXrcNoSpaceText = 609, kXrcReadErrorText = 602 };

// Writes the record (image and name, cut to 31 characters) of the page
// window's form; 1 when written. Too little free space shows string 609 and
// creates nothing; the file is written beside the target and renamed in.
int xrcWriteFile(HWND page, const char* path, GmHandle image, const char* name);
// The image of a current-layout file (new block); with a FormID given, code
// 6000 and no image when the definitions are not compatible. name holds 32
// bytes.
GmHandle xrcReadFile(const char* path, GmHandle formId, char* name, int* code);
// The image without any check; the file's FormID handed over when asked for.
GmHandle xrcReadFileRaw(const char* path, GmHandle* formId, char* name, int* code);
bool xrcIsOldFormat(const char* path);
// The image of an old-layout file that fits the form, else none after the
// message.
GmHandle xrcReadOldFile(HWND page, const char* path);
// The image of a file of either layout that fits the form, errors reported;
// name (32 bytes, may be null) receives the record name.
GmHandle xrcLoadFile(HWND page, const char* path, char* name = nullptr);
// Like xrcLoadFile; a current-layout file of a changed form is taken after
// "Form had been changed and not all fields will match.  OK to continue?"
// when formId is asked for, which then receives the file's FormID. *exact
// is 1 when the file's definition fitted.
GmHandle xrcImportFile(HWND page, const char* path, GmHandle* formId, int* exact, char* name = nullptr);
// Shows the code's message (nothing for 0).
void xrcReportErr(HWND page, int code);
