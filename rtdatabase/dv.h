// The DataView: the runtime's record grid. One top-level popup per view
// shows one record database (a library container of record images) as a
// table, one row per valid directory slot and one column per form field.
// Four window classes share one window procedure and one instance record:
// "kz_dataview" (the DataView proper), "kz_dvs" (the shopping cart), and
// "kz_queryview" / "kz_qvchild" (the query view).
//
// The instance (DvInstance, rtdatabase/dvinst.h) is a movable block whose
// handle sits in window long 4. Every operation takes the view window and
// does nothing (answers 0 or none) for a window without an instance.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

extern const char kDvClass[];        // "kz_dataview"
extern const char kDvCartClass[];    // "kz_dvs"
extern const char kDvQueryClass[];   // "kz_queryview"
extern const char kDvQvChildClass[]; // "kz_qvchild"

// The command the runtime's views post to their owner with a record.
enum { kDvXferCommand = 9211 };
// Flag bits of the instance.
enum : uint16_t {
    kDvNameColumn = 0x0002,
    kDvTimeColumn = 0x0004,
    kDvFieldSubset = 0x0010,
    kDvRowSubset = 0x0020,
    kDvTemporary = 0x8000,
};
// Selected-column codes besides the data-column indexes.
enum { kDvNoSel = -1, kDvNameSel = -2, kDvTimeSel = -3 };

// ---- classes and creation (each answers the new window or none) ----
// 0 when "kz_dataview" or "kz_dvs" cannot be registered; 1 otherwise (also
// when a later class's icon is missing and registering stopped there).
int dvRegisterClasses(HINSTANCE instance);
HWND dvCreate(HWND owner, const char* className, const char* title, DWORD style, const RECT* rect,
              int16_t xferCommand);
HWND dvCreateDataView(HWND owner, const char* title, DWORD style, const RECT* rect, int16_t xferCommand);
// The shopping cart's view: no cascading; extended styles client edge and
// tool window.
HWND dvCreateCart(HWND owner, const char* title, const RECT* rect, int16_t xferCommand);
// Moves the rectangle off every open view's top-left corner (at most 17
// steps of one scroll-bar width).
void dvCascadeRect(RECT* rect);

// The view of the database at the path, or of the page window's database
// without one: the view that already shows it, else a new "DataView" owned
// by the page window (the parent without one), 500 x 260 pixels at the
// bottom right of the work area, sending records by 9211, the database
// opened when its file exists. None when no window can be made.
HWND dvShowDb(HWND parent, HWND page, const char* path);

// ---- the open-view list ----
void dvListAdd(HWND view);
void dvListRemove(HWND view);
int16_t dvListCount();
HWND dvListAt(int16_t i);
// The first view whose database path equals the path (case ignored).
HWND dvFindByDbPath(const char* path);

// ---- instance access ----
GmHandle dvGetData(HWND view);
struct DvInstance;
DvInstance* dvLock(HWND view);
void dvUnlock(HWND view);
GmHandle dvGetDb(HWND view);
void dvSetDb(HWND view, GmHandle db);   // takes it over, frees the old one
GmHandle dvGetLibHdr(HWND view);
GmHandle dvGetFormId(HWND view);
bool dvGetDbPath(HWND view, char* out);   // 260 bytes; empty when none
GmHandle dvGetRowOrder(HWND view, int32_t* count);
void dvResetRows(HWND view);
uint16_t dvGetFlags(HWND view);
int32_t dvGetSelRow(HWND view);
int32_t dvGetSelColumn(HWND view);
bool dvIsModified(HWND view);
void dvSetModified(HWND view);
void dvClearModified(HWND view);
bool dvIsTemporary(HWND view);
void dvSetTemporary(HWND view, bool on);
void dvShowNameColumn(HWND view, bool on);
void dvShowTimeColumn(HWND view, bool on);
bool dvIsCart(HWND view);
bool dvIsDataView(HWND view);
bool dvIsQueryView(HWND view);
void dvSetOwner(HWND view, HWND owner);
HWND dvGetOwner(HWND view);
void dvSetXferCommand(HWND view, int16_t command);
int16_t dvGetXferCommand(HWND view);
void dvSetBusy(HWND view, bool on);
bool dvGetBusy(HWND view);

// ---- the database ----
// Opens the database at the path in the view (the file checked first:
// "Incorrect file type.  Please re-select." and 0 for a foreign one).
int dvOpenDbFile(HWND view, const char* path);
void dvAttachDb(HWND view, GmHandle db);   // takes the descriptor over
// With ask, the unsaved changes are offered first; 0 when cancelled.
int dvCloseDb(HWND view, bool ask);
// 0 loaded; -1 the directory, -2 the identification block failed.
int dvLoad(HWND view, bool reread);
void dvReload(HWND view);
// "Save changes?" over unsaved changes: 0 after Cancel, and after Yes when
// the save was refused and the changes are still held.
int dvQuerySave(HWND view);
// The file-time check every message of the view runs once: reloads (or,
// with unsaved changes, asks once for each change of the file) when the
// file changed since loading. Answered No, the view keeps its directory and
// its load time, so Save refuses to write over the file.
void dvCheckFileTime(HWND view);
void dvUpdateTitle(HWND view);
void dvSetCustomTitle(HWND view, const char* text);

// ---- layout file beside the database (extension "DVE") ----
bool dvSaveLayout(HWND view);
bool dvLoadLayout(HWND view);

// ---- rows ----
// The rows become the entry index list's slots (int32, taken over).
void dvSetRows(HWND view, GmHandle entries, int32_t count);

// ---- records ----
int dvSelectRecord(HWND view);
GmHandle dvReadRowImage(HWND view, int32_t row);
GmHandle dvReadSelImage(HWND view, char* name);   // name: 32 bytes
bool dvRowName(HWND view, int32_t row, char* name);  // name: 32 bytes

// ---- the cart's helpers ----
int dvSetColumnWidths(HWND view, const int32_t* widths, int32_t n);
void dvSetAllColumnWidths(HWND view, int32_t chars);
void dvSetFont(HWND view, const char* face, int32_t height);
// Replaces the column list by a packed column block when it fits the
// database's fields; 1 replaced.
int dvApplyColumns(HWND view, GmHandle block);
// The column list as a packed column block (new), none without one.
GmHandle dvPackColumnsOf(HWND view);

// ---- the window ----
LRESULT CALLBACK dvWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT dvCommand(HWND view, int id, LPARAM lp);

