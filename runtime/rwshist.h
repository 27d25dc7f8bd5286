// The page history of a runtime page window: every page shown is one entry
// of a list, like a browser's, walked by Back and Forward and listed by the
// History dialog. An entry can keep a record (in a temporary record file),
// so that going back shows the page with the values it had.
//
// PageHistory (one movable block per page window, window long 26), all
// integers little-endian:
//   0   i32  total length, this head included
//   4   i16  0
//   6   i16  count of entries (at most kRwsHistMax)
//   8   i16  current entry
//   10  ...  the entries, one after the other:
//         0   i32  entry length: 14 + target length + 1
//         4   i16  0
//         6   i16  kind (1: a page of a file, the only kind made)
//         8   i16  record kind (1: record names a temporary record file)
//         10  u32  record: text block of the file's path, or a record image
//                  held in memory (record kind 0), or none
//         14  ...  target "path,page" (1-based page), NUL-terminated
// No length is trusted when walking: an entry shorter than 15 bytes, one
// that runs past the list's total, or a target without its NUL ends the
// walk there (entries from it on count as missing).
//
// The navigating mark (1 while a page is being opened from the history, so
// that opening it adds no entry) is the fill-in state's history word
// (fisGetHistoryPos/fisSetHistoryPos).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct PageHistory {
    int32_t length;
    int16_t reserved;
    int16_t count;
    int16_t current;
};
struct PageHistoryEntry {
    int32_t length;
    int16_t reserved;
    int16_t kind;
    int16_t recordKind;
    GmHandle record;
};
#pragma pack(pop)
static_assert(sizeof(PageHistory) == 10, "history head is 10 bytes");
static_assert(offsetof(PageHistory, count) == 6, "entry count at 6");
static_assert(offsetof(PageHistory, current) == 8, "current entry at 8");
static_assert(sizeof(PageHistoryEntry) == 14, "entry head is 14 bytes");
static_assert(offsetof(PageHistoryEntry, kind) == 6, "entry kind at 6");
static_assert(offsetof(PageHistoryEntry, recordKind) == 8, "record kind at 8");
static_assert(offsetof(PageHistoryEntry, record) == 10, "record at 10");

enum : int16_t { kRwsHistPage = 1, kRwsHistNoRecord = 0, kRwsHistRecordFile = 1 };
// The count is a 16-bit word: past this many entries the oldest goes.
enum : int16_t { kRwsHistMax = 32000 };
// Commands of the page window.
enum { kRwsCmdOpenTarget = 111, kRwsCmdBack = 9191, kRwsCmdForward = 9192, kRwsCmdHistory = 9194,
       kRwsCmdStartPage = 9195, kRwsCmdRestoreRecord = 9197 };

// ---- the list block (no window) ----
// Drops the entries after the current one (releasing their records), then
// appends an entry of the target and kind and makes it current; at
// kRwsHistMax entries the oldest is dropped first. Without a list a new
// one is made. Answers the (possibly new) list; when memory fails, the list
// given without the new entry.
GmHandle rwsHistAdd(GmHandle list, const char* target, int16_t kind);
// Deletes the temporary file of every entry of record kind 1, frees every
// record handle and the list.
void rwsHistFree(GmHandle list);
// Entries that can be walked (0 for none or a damaged head).
int16_t rwsHistCount(GmHandle list);
// The current entry, -1 for none.
int16_t rwsHistCurrent(GmHandle list);
// Ignored (false) for an index outside 0 .. count - 1.
bool rwsHistSetCurrent(GmHandle list, int16_t index);
// Entry i's target into out (size bytes, cut); false for no such entry.
bool rwsHistTarget(GmHandle list, int16_t index, char* out, size_t size);
// Entry i's head (its record handle is the list's); false for none.
bool rwsHistEntry(GmHandle list, int16_t index, PageHistoryEntry* out);
// Releases the record entry i keeps (deleting its temporary file) and keeps
// the one given instead (taken over); false for no such entry (the record
// is then released).
bool rwsHistKeep(GmHandle list, int16_t index, int16_t recordKind, GmHandle record);
// Hands the record of entry i to the caller, the entry keeping none; none
// when it keeps none.
GmHandle rwsHistTake(GmHandle list, int16_t index, int16_t* recordKind);
// Releases a record as an entry keeps it: a temporary file's block deletes
// the file; the block is freed.
void rwsHistRelease(int16_t recordKind, GmHandle record);
// The targets of all entries joined with line feeds (new block); none for
// an empty list.
GmHandle rwsHistJoinTargets(GmHandle list);

// ---- a page window's history ----
// After a page was opened: adds "path,page" of the form (nothing for a form
// without a file name), or only clears the navigating mark; then the tools.
void rwsHistPush(HWND page);
// Commands 9191 and 9192: "No page to go backward." / "No page to go
// forward." when there is none; 1 when a page was asked for.
int rwsHistBack(HWND page, LPARAM arg = 0);
int rwsHistForward(HWND page, LPARAM arg = 0);
// Opens entry i in the page window (command 111, the navigating mark set);
// false for an entry of another kind.
bool rwsHistOpenEntry(HWND page, GmHandle list, int16_t index);
// Command 9194: the "History" list; the chosen target is opened as a new
// page. 1 when one was chosen.
int rwsHistShow(HWND page, LPARAM arg = 0);
// Keeps the current record with the current entry, in a temporary record
// file; 1 (also when the file could not be written: the entry keeps none).
int rwsHistSaveRecord(HWND page, LPARAM arg = 0);
// Command 9197: shows the record the current entry keeps; the entry then
// keeps none. 1.
int rwsHistRestoreRecord(HWND page, LPARAM arg = 0);
bool rwsHistCanBack(HWND page);
bool rwsHistCanForward(HWND page);
// The record kept with the entry before the current one, read without
// releasing it: a new image (the caller frees it) and the file's FormID
// (new block); none for an entry without a temporary file.
GmHandle rwsHistPrevRecord(HWND page, GmHandle* formId);
// The same for the entry whose target equals the text (case ignored), the
// text resolved against the form's folder first.
GmHandle rwsHistRecordOf(HWND page, const char* target, GmHandle* formId);
// Back (9191) and Forward (9192) tools of the frame.
void rwsHistUpdateTools(HWND page);
// The Go menu's items: Back, Forward, History, Start Page, the page items.
void rwsInitGoMenu(HWND page, HMENU menu);

// ---- record text and imports ----
// The text of all field values of the form, page by page and box by box,
// one "name=value\r\n" line each (tables a line per filled row of quoted
// values); a new block the caller frees, none without boxes.
GmHandle rwsPageDataText(HWND page);
// Imports the named record of another database into the form; the import's
// result, 0 when the record or the database's FormID is missing.
int rcdImportFromDb(HWND page, const char* dbPath, const char* recordName);
// The same with the first record whose named field equals the value.
int rcdImportByField(HWND page, const char* dbPath, const char* fieldName, GmHandle value);
