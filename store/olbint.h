// Shared inner helpers of the library container modules.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "model/qzfhdr.h"
#include "store/olb.h"

// "Error reading (olb): %s" with the path.
void olbReportRead(HWND owner, const char* path);
// A text with one %s filled by the path, in an error box.
void olbReportPath(HWND owner, const char* format, const char* path);
// Moves the counts of a "1.0" head into the 32-bit fields.
void olbFixOldCounts(LibHdr* head);
// Size rule on a head alone (the entries' room is checked with the block).
bool olbHeadIsSound(const LibHdr* head);
// True for a header whose version text is "1.0".
bool olbHdrIsOld(const FileHeader* h);
// Opens the descriptor's file, checks the header (descriptor's type word,
// any version), reads and checks the identification block of a "2.0" file.
// On success the file is left after the block; *idBlock gets the block read
// (null for "1.0") when asked for. Reports "Error reading (olb): %s" on a
// bad file; a missing path or file answers false quietly.
bool olbOpenChecked(HWND owner, GmHandle lib, OlbFile& file, int32_t* size, int32_t* left,
                    FileHeader* hdr, GmHandle* idBlock, bool reportOpen);
// Copies a text into a fixed field, NUL-padded, cut to leave one NUL.
void olbPutText(char* field, size_t width, const char* text);
// Pointers into a locked directory block.
inline LibHdr* olbHead(void* p) { return static_cast<LibHdr*>(p); }
inline LibEntry* olbEntries(void* p) { return reinterpret_cast<LibEntry*>(static_cast<unsigned char*>(p) + kOlbHeadSize); }
// Case-blind comparison of entry names (within the 32-byte field).
bool olbNameIs(const LibEntry* e, const char* name);
// Writes all bytes or answers false.
bool olbWriteAll(HANDLE file, const void* p, uint32_t n);
bool olbWriteBlockAll(HANDLE file, GmHandle block);
// Free space on the path's drive is at least n bytes; else the message.
bool olbEnoughSpace(HWND owner, const char* path, uint32_t n);
// The same question without the message, and the message alone.
bool olbHasSpace(const char* path, uint32_t n);
void olbReportNoSpace(HWND owner);
// The safe save: the new file was written beside the library (temp, open
// in out); its size must be `expected` (0: not checked). It is flushed,
// closed and put in the library's place with one rename (replace, write
// through), so the path always holds a whole old or a whole new file. On
// any failure the file beside is deleted and false answered.
bool olbFinishBeside(OlbFile& out, const char* temp, const char* path, uint32_t expected);
// Creates the file beside the path for a safe save (temp holds kFlPathMax).
bool olbCreateBeside(OlbFile& out, char* temp, const char* path);
