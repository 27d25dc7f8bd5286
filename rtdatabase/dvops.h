// The DataView's record operations: saving the working directory, undo,
// deleting and undeleting records, sorting and finding. Each works on the
// view's working directory (a copy of the file's LibHdr) and row list; the
// file changes only at Save, Save As and the tools.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

// ---- save (dvsave.cpp) ----
// 1 when the working directory was written and the file rewritten without
// the deleted records; 0 otherwise (the working directory and the unsaved
// mark stay). A file another writer changed since the view loaded it is
// not overwritten: the user is asked to reload first.
int dvSaveDb(HWND view);
// A compacted copy holding the working directory's entries at the path,
// which the view then shows. 1 on success.
int dvSaveDbAs(HWND view, const char* path);
int dvSaveAsDialog(HWND view);
int dvOpenDialog(HWND view);
// True when the file at the view's path changed since the view loaded it.
bool dvFileChangedSinceLoad(HWND view);

// ---- undo (dvundo.cpp): one level, kind 1 = a copy of the directory ----
bool dvSaveUndo(HWND view, GmHandle data, int16_t kind);   // takes the block over
void dvClearUndo(HWND view);
bool dvCanUndo(HWND view);
int dvUndo(HWND view);

// ---- delete (dvdelete.cpp) ----
int dvDeleteRecord(HWND view);
int dvUndelete(HWND view);

// ---- sort (dvsort.cpp) ----
enum { kDvKeyNone = 0, kDvKeyText = 1, kDvKeyInt = 2, kDvKeyFloat = 3, kDvKeyTime = 4, kDvKeyDate = 5 };
// The kind of sort key of a data type.
int dvSortKeyKind(int16_t dataType);
// The key of a value's text for a time or date column (minutes after
// midnight or -1; a date's ordinal or 0).
double dvTimeKey(const char* text, int16_t dataType, int32_t format);
double dvDateKey(const char* text, int16_t dataType, int32_t format);
int dvSort(HWND view);
void dvSetAscending(HWND view, bool descending);
bool dvIsAscending(HWND view);
// Rewrites the working directory: the rows' slots in row order, then the
// valid slots not shown (in their old order), then the deleted slots, then
// the free ones; the rows become 0, 1, 2, ...
bool dvApplyOrder(HWND view, const std::vector<int32_t>& rowSlots);
// Pure form of the same on a directory block; false when a slot is bad.
bool dvReorderDir(GmHandle dir, const std::vector<int32_t>& rowSlots);

// ---- find (dvfind.cpp) ----
int dvFindDialog(HWND view);
int dvFind(HWND view, bool first);
int dvFindReset(HWND view);
// The program's find state (one find dialog for every view).
struct DvFindState {
    int mode = 0;          // 0 not chosen, 1 column, 2 row, 3 all cells, 4 names
    int32_t lastRow = -1;
    int32_t lastColumn = -1;
    int32_t rowCountSeen = 0;
};
DvFindState& dvFindStateRef();
// Searches with an explicit text (the dialog's text otherwise); 1 found.
int dvFindText(HWND view, bool first, const char* text, bool matchCase);

// ---- dialogs (dvvaldlg.cpp, dvsumdlg.cpp) ----
int dvColumnWidthDlg(HWND view);
int dvSortLengthDlg(HWND view);
int dvColumnSum(HWND view);
// The column sum's range check (pure): 0 good, 1 From bad, 2 To bad, 3 To
// below From.
int dvSumCheckRange(const char* from, const char* to, int32_t high, int32_t* low, int32_t* top);

// ---- field renaming (dvrename.cpp) ----
int dvChangeFieldName(HWND view);
// The column's field renamed in the file's FormID after the question; the
// view then opens the file again. 1 when renamed.
int dvRenameFieldTo(HWND view, int32_t column, const char* name);

// ---- column properties and environment (dvenvdlg.cpp) ----
int dvColumnProps(HWND view, int32_t column);
int dvColumnPropsDlg(HWND view);   // the selected column
int dvEnvironment(HWND view);
int dvEnvironmentDlg(HWND view);

// ---- splitting (dvsplit.cpp) ----
int dvSplitByTime(HWND view);
int dvSplitByRows(HWND view);

// ---- hand-over and tools (dvtools.cpp) ----
// The form window's Save Record while the view shows the form's database:
// the view's unsaved changes settled first, the image stored under the name
// and the view reloaded. 0 while a hand-over runs already or when nothing
// was stored. The image stays the caller's.
int dvSaveRecord(HWND view, GmHandle image, const char* name);
// Save Record As the same way, the entry name asked for in "Save Record As"
// starting from name (32 bytes, the name chosen on return).
int dvSaveRecordAs(HWND view, GmHandle image, char* name);
int dvMerge(HWND view);
// Repair Database: with a database shown, asks to close it first (Cancel
// stops), then the repair dialog.
int dvRepair(HWND view);
int dvShowProperties(HWND view);
int dvPasswordCommand(HWND view);
