// The page store: a form's page directory and the temporary page files.
//
// The directory (form record +68) holds one 40-byte PageEntry per page, in
// page order. An entry says where the page's bytes are: only in memory
// (state 0), in the form's own file (1) or in the entry's temporary page
// file in the temporary folder (2); and holds the page record while it is
// loaded. A changed page is written to its temporary file before it is
// unloaded, so that the form file itself is touched only by a save.
//
// Temporary page file: the common file header ("FORM"), the form part of a
// one-page form (form packet and view settings of an empty 80-byte form
// record), then the page block; the entry's offset is the byte count in
// front of the page block.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct PageEntry {
    int32_t size;          // bytes the page takes in a page file
    int16_t state;         // kPgdInMemory, kPgdInForm, kPgdInTemp
    GmHandle page;         // loaded page record, none while not loaded
    int32_t offset;        // of the page block in its file
    uint8_t dropMark;      // marks used while pages are deleted
    uint8_t curMark;
    char tempName[24];     // temporary file name without folder, "" for none
};
#pragma pack(pop)
static_assert(sizeof(PageEntry) == 40, "page entry is 40 bytes");
static_assert(offsetof(PageEntry, state) == 4, "state");
static_assert(offsetof(PageEntry, page) == 6, "page handle");
static_assert(offsetof(PageEntry, offset) == 10, "offset");
static_assert(offsetof(PageEntry, dropMark) == 14, "mark 14");
static_assert(offsetof(PageEntry, curMark) == 15, "mark 15");
static_assert(offsetof(PageEntry, tempName) == 16, "temporary name");

enum { kPgdInMemory = 0, kPgdInForm = 1, kPgdInTemp = 2 };
// Bytes of a temporary page file in front of the page beyond its page size.
enum { kPgdTempOverhead = 120 };

// Directory access. The lock forms answer the entries (null without a
// directory); every successful lock is paired with its unlock.
GmHandle frmGetPgd(GmHandle form);
PageEntry* frmLockPgd(GmHandle form);
void frmUnlockPgd(GmHandle form);
PageEntry* wsLockPgd(GmHandle ws);
void wsUnlockPgd(GmHandle ws);
int32_t pgdGetOffset(GmHandle dir, int i);                   // -1 for a negative index
GmHandle pgdGetPage(GmHandle dir, int i);                    // none for a negative index
GmHandle pgdGetPageChecked(GmHandle dir, int n, int i);
GmHandle pgdSetLoaded(GmHandle dir, GmHandle page, int i);   // answers the directory
int32_t pgdSizeArrayBytes(int n);
int32_t pgdTotalSize(GmHandle dir, int n);
// Brings the page's size fields and block flags up to date and answers the
// bytes its page block takes in a page file.
int32_t pgStoredSize(GmHandle page);
int32_t wsUpdateEntrySize(GmHandle ws, int i);

// Adding and removing pages. Index answers are -1 on failure.
int frmAddPage(GmHandle form, GmHandle page);
int frmInsertPage(GmHandle form, GmHandle page, int index, bool after);
int wsAppendEntry(GmHandle ws, GmHandle entry);
bool wsAppendPageStored(GmHandle ws, GmHandle page);
// New 40-byte entry block (the caller frees it) whose page is a copy of page
// i kept in a temporary file of its own; none on failure.
GmHandle wsCopyPageOut(GmHandle ws, int i);
int wsDeletePage(GmHandle ws, int i);
void pgdForgetPage(GmHandle form, int i);

// Loading, storing and unloading.
GmHandle wsGetPageOf(GmHandle ws, GmHandle dir, int i);
// New page read from the entry's file (the caller owns it), none after
// "Read error".
GmHandle pgdLoad(GmHandle ws, const PageEntry* entry);
GmHandle pgdReadRecordOnly(GmHandle ws, const PageEntry* entry);
// Loads the pages first .. first + count - 1 that are not loaded yet, through
// the shared read handle; false (after "Read error") when one could not be
// read, the pages before it staying loaded.
bool wsLoadPages(GmHandle ws, int first, int count);
// Page loads from a form's own file share one read handle for the time of
// a user action, instead of opening the file once per page: the first load
// opens it (reporting as flOpenRead does), later loads of the same form and
// file reuse it. pgdEndReads closes it; the programs' message loops call it
// before they take the next message, and a save, freeing the form, a failed
// read and the runtime's file watch call it too, so that the handle never
// outlives the action that opened it. Temporary page files are opened per
// load as before (a store replaces them). The answered handle belongs to
// the share: callers never close it.
HANDLE pgdSharedRead(GmHandle form, const char* path, uint32_t* size);
void pgdEndReads();
void pgdEndReadsOf(GmHandle form);   // only when the share is that form's
bool pgdReading();                   // whether a handle is shared now
// Writes the page to the entry's temporary file. On any failure the entry
// is as it was before the call and 0 is answered.
int pgdStore(GmHandle ws, GmHandle page, PageEntry* entry);
bool frmStorePage(GmHandle ws, GmHandle page, int i);
int frmSaveCurPage(GmHandle ws);
// Frees the loaded page of entry i. A page whose only copy is the one in
// memory (state 0) is kept and 0 answered: unloading it would lose it.
int frmUnloadPage(GmHandle ws, int i);
void frmUnloadAll(GmHandle dir, int n);
void pgdDeleteTempFile(PageEntry* entry);
void pgdDeleteAllTemp(GmHandle dir, int n);
int pgdFileMissing(GmHandle ws, const PageEntry* entry);
int wsFindPageByTitle(GmHandle ws, const char* title);
// Opens the entry's file for reading, or creates it (truncated); -1 when
// there is no file name or the file layer refused (it has reported).
HANDLE pgdOpenFile(GmHandle ws, const PageEntry* entry, bool create);

// Temporary files. Buffers hold kFlPathMax bytes.
void tmpGetFolder(char* out);
bool tmpNewName(char* out);
bool tmpPath(char* out, const char* name);
bool tmpNewPath(char* out);
