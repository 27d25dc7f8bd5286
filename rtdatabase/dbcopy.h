// Moving records between record databases as whole files: merging one
// database into another, copying or moving listed records into a new
// output database, and writing the names of listed records to a text file.
// Every output is written beside its path and renamed in, so a failure or
// a Cancel leaves the old file (or no file) at the path.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Result codes of dbMergeDb.
enum {
    kDbMergeOk = 0, kDbMergeCancelled = 1, kDbMergeIncompatible = -1, kDbMergeNoPath = -3,
    kDbMergeBadTarget = -4, kDbMergeBadSource = -5, kDbMergeNoLibHdr = -6, kDbMergeCannotCreate = -7,
    kDbMergeBadRecord = -9, kDbMergeDbWriteFailed = -10,
};

// Merges the source's valid records into the target: the target's valid
// records first in slot order, then the added ones, then 64 spare slots.
// mode 1 asks about duplicate names (Yes overwrites, No keeps them out,
// Cancel answers 1); mode 2 overwrites; other modes keep them out. With
// dupSlots, the source slots kept out go to the caller (a new int32 list).
int dbMergeDb(HWND owner, GmHandle target, GmHandle source, int (*compare)(GmHandle, GmHandle),
              GmHandle* dupSlots, int32_t* dupCount, int mode);
// The listed slots' records into a new database at the output path. 1 when
// written.
int dbCopySelected(HWND owner, GmHandle source, const int32_t* slots, int32_t count, const char* output);
// Copy (copy 1) or move (copy 0): a move marks the copied entries deleted
// in the source and rewrites it without them. The entries are taken by
// their names and offsets as the caller saw them, so a source rewritten
// since then cannot give other records. 1 on success.
int dbCopyRecordsTo(HWND owner, GmHandle source, const int32_t* slots, int32_t count, const char* output,
                    bool copy);
// The valid records stored on or before (before) or on or after the date
// (year, month 1-12, day), copied or moved; with ask the user confirms the
// count and an existing output. 1 on success.
int dbCopyByDate(HWND owner, GmHandle source, const char* output, const int16_t* date, bool before, bool copy,
                 bool ask);
// The non-empty names of the listed slots, one a line; 1 when written.
int dbSaveNameList(HWND owner, GmHandle lib, const int32_t* slots, int32_t count, const char* path);
// Adds the non-empty names of the listed slots to a list box.
void dbAddNamesToList(HWND list, GmHandle lib, const int32_t* slots, int32_t count);
// True when the output may be written for this source: not the source
// itself, not a database attached to a form window and not one a view
// shows (full paths compared); the refusal is shown.
bool dbOutputAllowed(HWND owner, const char* source, const char* output);
