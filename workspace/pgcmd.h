// The Page menu's operations on a page view: turning pages, new pages,
// reverting, deleting and reordering pages, choosing a page by its title,
// and finding and listing objects by name across pages.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Names. Lists are delimited texts with a trailing delimiter.
enum { kPgFilterEntry = 1, kPgFilterNumeric = 2, kPgFilterPlain = 3, kPgFilterEntryTable = 4,
       kPgFilterNumericTable = 5, kPgFilterEntryCounter = 6 };
// The first object of the list (next links only, no group members) named
// so, case ignored; none when absent.
GmHandle obFindByName(GmHandle first, const char* name);
// New list of the names of the page's top-level objects that pass the
// filter; none when no name qualifies.
GmHandle obCollectNames(GmHandle page, char delim, int filter);
bool pgNameFilterPasses(GmHandle obj, int filter);
GmHandle wsCollectNames(HWND view, char delim, int filter);
GmHandle wsCollectNamesUpTo(HWND view, int lastPage, char delim, int filter);

// Navigation.
int pgNextPage(HWND view);
int pgPrevPage(HWND view);
int pgSelectPage(HWND view);
// The "selpagebyname" dialog over a page list (delimiter 27): non-zero with
// the chosen index in *index.
int dlgSelectPage(HWND owner, const char* caption, const char* pageList, int* index);

// New pages; 1 when a new page became current. With copy the page takes
// the current page's settings, else the page layout sheet lays it out (its
// Cancel makes none, the selection tool then chosen again).
int pgAppendNew(HWND view, bool copy = false);
int pgInsertNew(HWND view, bool after, bool copy = false);
int pgRevertPage(HWND view);

// Deleting pages.
int pgDeleteSelected(HWND view);
int pgDeleteCurrent(HWND view);
// Deletes the listed entries and answers the new count (the old one when
// nothing could be deleted); *cur goes in as the current index and comes
// out as the new one.
int pgDeleteEntries(HWND view, const int32_t* list, int n, int16_t* cur, bool* curDeleted);

// Reordering.
int pgShuffle(HWND view);
int pgShuffleApply(HWND view, GmHandle titles);
int pgReorder(HWND view, const int16_t* order, int n);
