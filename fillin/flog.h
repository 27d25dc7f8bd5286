// The form log: a small companion file beside each form used for data entry
// (the form's path with the extension "xlg") that remembers the default and
// the last-used record database, the databases used with the form, the print
// option and the record counter. In memory it is the form-log block (kind
// 311) of the fill-in state:
//   +0 u32 total length (68 + the tag entries), +4 u16 311, +6 u16 10,
//   +8 print option (0 all, 1 record data only), +10 u32 flags (0xF0000000
//   while a second block follows in the file), +20 u32 tag mask, +24 u16 tag
//   count, +28 i32 count, +32 i32 increment, +36 1 when the counter is set,
//   +38 in memory the handle of the second block, +68 the tag entries
//   {u32 tag, u16 n, n bytes}.
// Setters may move the block: callers keep the handle they answer.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

enum : int32_t { kFlogHead = 68, kFlogKind = 311, kFlogVersion = 10 };
enum : int32_t { kFlogPrintAt = 8, kFlogFlagsAt = 10, kFlogMaskAt = 20, kFlogCountAt = 24, kFlogCounterAt = 28,
                 kFlogStepAt = 32, kFlogCounterSetAt = 36, kFlogSecondAt = 38 };
enum : uint32_t { kFlogTagDefaultDb = 1, kFlogTagRecentDbs = 2, kFlogTagLastDb = 4, kFlogTagTitle = 16 };
enum : uint32_t { kFlogSecondFollows = 0xF0000000u };

// ---- the block ----
// A new 68-byte block {68, 311, 10, zeros}; the form's file title under tag
// 16 when the window's form has a file name.
GmHandle flogNew(HWND w);
// Frees the second block and the block.
void flogFree(GmHandle block);
// True for a block whose head is sound: kind 311, a length of at least 68
// that the block backs.
bool flogHeadOk(GmHandle block);
// Replaces the second block (the old one freed) / reads it.
void flogSetSecond(GmHandle block, GmHandle second);
GmHandle flogGetSecond(GmHandle block);
// Text tags 1, 4 and 16: the text into out (size bytes); true when it is
// not empty. Setting an empty or null text removes the tag.
bool flogGetText(GmHandle block, uint32_t tag, char* out, size_t size);
GmHandle flogSetText(GmHandle block, const char* text, uint32_t tag);
// Tag 2: a copy of the length-prefixed list block / set (null removes it).
GmHandle flogGetBlock(GmHandle block);
GmHandle flogSetBlock(GmHandle block, GmHandle list);
// Stores count and increment and marks them set, only when not set yet.
void flogSetCounter(GmHandle block, int32_t count, int32_t increment);
bool flogCounterSet(GmHandle block);
int32_t flogGetCount(GmHandle block);
int32_t flogGetStep(GmHandle block);
// count += increment.
void flogAdvanceCounter(GmHandle block);
// Puts count and increment back as they were (a failed write).
void flogPutCounter(GmHandle block, int32_t count, int32_t increment);
uint8_t flogGetPrint(GmHandle block);
void flogSetPrint(GmHandle block, uint8_t option);
uint32_t flogGetFlags(GmHandle block);
// True when there is no block or the print option is 0.
bool flogShowsBase(GmHandle block);
// True when there is no block or no tag 16, or tag 16 equals the title
// ignoring case.
bool flogTitleMatches(GmHandle block, const char* title);
// True when the total length is 68 plus, over the tag entries, 6 plus each
// entry's length (every entry lying inside the block).
bool flogCheck(GmHandle block);

// ---- the file ----
// The form's path with the extension "xlg" into out (261 bytes); false when
// the form has no file name.
bool fisLogPath(HWND w, char* out);
// Writes header "KZFORMLOG" "1.0", the block and its second block beside the
// file and renames it into place. False for a read-only file, a file of
// another kind the user will not overwrite, or a failed write (the old file
// stays).
bool fisWriteLog(HWND w, const char* path, GmHandle block);
bool fisSaveLog(HWND w, GmHandle block);
// Reads a log file into *out (a new block, none when nothing sound was read);
// a missing or empty file gives none without a message, a wrong header
// "Failed in reading the log file:\r\n %s", a damaged block "Log file error.
// Corrected by the program.". True when a block was read.
bool fisReadLog(HWND w, const char* path, GmHandle* out);
// The window's form log from its file; a log of another form is dropped.
GmHandle fisReadFormLog(HWND w);
