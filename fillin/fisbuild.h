// Making a form ready for data entry: the input boxes of every page in the
// per-page table (PageBoxTable), the event-script file applied, values the
// form carries loaded, the entry references bound, the counter found and
// numbered, and (in the runtime) the form's record database opened. Only the
// current page keeps its objects loaded: the others are loaded, read and
// unloaded again while the table is built.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Builds the whole form for fill-in: the tables (none for a display-only
// form), the identity block, the default database (openDb, not in full
// screen or a report) and the counter boxes. current -1 is the window's
// current page. Answers 1.
int fisBuildPage(HWND w, int16_t current = -1, bool openDb = false);
// The new table (the caller's), or none when a page cannot be loaded or
// memory fails; *total the boxes of all pages (0 on failure).
GmHandle fisBuildTables(HWND w, int16_t current, int32_t* total);
// After a page change: rebinds the current page's boxes to its objects, then
// the button list, the tab-stop count and the report-table views. True when
// the boxes were rebound.
bool fisEnterPage(HWND w);
// Clears the object handles of page n's boxes (before the page is unloaded).
void fisClearPageObjects(HWND w, int16_t n);
// After a page was inserted at a: a new table entry at a with that page's
// boxes, map and references; false for a one-page form, a missing page or
// when memory fails (the table unchanged).
bool fisInsertPageEntry(HWND w, int16_t a);

// ---- the counter ----
void fisComputeCounter(HWND w);
void fisRefreshCounters(HWND w);
// After a record was saved: advances the number at its source (the form log
// is written; a failed write keeps the old number) and marks the counter
// boxes stale. False when the form has no counter value.
bool fisAdvanceCounter(HWND w);
void fisRefreshCountersIfStale(HWND w);
// The counter's start and step when its source is the database, resp. the
// form log; false otherwise.
bool fisGetDbCounter(HWND w, int32_t* start, int32_t* step);
bool fisGetLogCounter(HWND w, int32_t* start, int32_t* step);

// ---- the database and the window ----
// Opens the form's default or last-used record database; 1 when it ran to
// the end, 0 when skipped.
int fisOpenDefaultDb(HWND w);
// Fits the view and the document window to the form's display options.
void fisFitWindow(HWND w);
