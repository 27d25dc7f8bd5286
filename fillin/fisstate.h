// The fill-in state of a page window (FillStateRec): everything the fill-in
// engine and the runtime's command handlers keep for one window that shows a
// form for data entry, from the per-page box tables and the current box to
// the open record database, the record's name, the counter, the form log,
// the undo snapshot and the small states of the runtime's commands.
//
// The page window keeps the state's handle in window long 22; window long
// 26 holds the runtime's page-history list and the 16-bit word at byte 30
// its position in it. Every operation takes the page window, accepts a null
// window or one without a state and then does nothing and answers the
// field's none value (0, none or -1). Getters answer handles without copying
// them; setters of handle fields free the block they replace unless said
// otherwise. Each accessor locks the record around its one access.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kFisLongState = 22, kFisLongHistory = 26, kFisWordHistoryPos = 30 };
// The edit mode of view mode; the window flag that keeps the file behind it.
enum : int16_t { kFisViewMode = 55 };
enum : int16_t { kFisKeepFile = 0x0002 };

#pragma pack(push, 1)
// Data handed over to a window that a command opened: kind 1 the handle is a
// temporary file's name (the file is deleted when it is freed), kind 2 a
// plain block.
struct FisHandOver {
    GmHandle data;
    int32_t first;
    int32_t second;
    int16_t kind;
};
// One entry of the button list: every box of the current page, buttons too.
struct FisButtonEntry {
    GmHandle object;
    int16_t box;
    int16_t column;
    int16_t row;
};

struct FillStateRec {
    int32_t size;             // the record's own byte size
    uint8_t counterFound;     // a counter object was met while building the boxes
    int16_t counterSource;    // 1 the record database's header, 0 the form-log block
    int32_t counterStart;
    int32_t counterStep;
    GmHandle counterValue;    // kind-92 value every counter box shows
    int32_t countersStale;    // 1 after a save: counter boxes refreshed on the next leave
    int16_t cmdResult;        // the page window's dispatcher: done flag of its last command
    int32_t boxTotal;         // input boxes over all pages
    int16_t tabStopCount;     // tab-stop boxes of the current page
    GmHandle pageTable;       // PageBoxTable
    GmHandle formId;          // the form's identity block (runtime)
    GmHandle database;        // library descriptor of the open record database
    GmHandle recordName;      // text
    GmHandle formLog;         // form-log block (kind 311)
    GmHandle buttonList;      // FisButtonEntry array
    int16_t buttonCount;
    int16_t buttonFocus;      // entry of buttonList with the keyboard focus; -1 none
    GmHandle boxRange;        // the selected range of boxes
    GmHandle listButtons;     // {int16 box, four int32 rectangle} entries
    int16_t listButtonCount;
    GmHandle userDll;         // instance of the form's formula library
    HWND opener;              // the page window that opened this one
    GmHandle cmdWork;         // work block of the runtime's command handlers
    GmHandle cmdBuffer;       // the command-buffer value of the script commands
    GmHandle cmdBuffer2;
    GmHandle batchFile;       // text
    GmHandle strangerDb;      // text: path of the stranger database
    int32_t viewKind;         // 1 while browsing the stranger database in view mode
    int32_t strangerDbTemp;   // 1: the stranger database is a temporary copy
    int32_t viewFlag;
    GmHandle cart;            // the window's shopping cart (released through a hook)
    GmHandle externalCart;
    int16_t dialogAnswer;
    GmHandle undoData;        // the data-entry undo snapshot
    int16_t undoKind;
    int16_t editBox;          // box of the open in-place edit; -1 none
    int16_t currentBox;       // the current box of the current page; -1 none
    int16_t tableBox;         // head box of the table whose cell equations run; -1 none
    int16_t sortFlags;        // bit 0: records listed in descending order
    int16_t computeFlags;     // bit 1 while computed values are being updated
    uint8_t recalcPending;
    uint8_t keyDown;          // between a key-down and its key-up
    int16_t errorBox;         // box whose error was recorded last; -1 none
    GmHandle lastError;       // text
    GmHandle errorList;       // boxes in error or missing data
    int32_t viewList;
    int32_t viewIndex;        // -1 none
    int16_t savedMode;        // the edit mode a print run replaced
    uint8_t requiredMarks;    // 0 follow the option, 1 on, 255 off
    int16_t windowFlags;      // kFisKeepFile
    uint8_t inputBlocked;     // a question raised on getting the focus is pending
    uint8_t rulersShown;
    GmHandle mergeConfig;
    GmHandle fileFolder;      // text: folder of relative file names of values
    FisHandOver handOver;
    uint8_t paintBusy;
    uint8_t pickState;
    int32_t pickValue;
    GmHandle mapper;          // field-mapper entries
    int32_t mapperCount;
    // What the runtime's page window keeps besides.
    GmHandle curObj;          // current button object that is not a box (reference)
    GmHandle hotObj;          // the object under the mouse (reference)
    uint8_t waiting;          // a question about the changed form file is pending
    uint8_t noFirstField;     // showing a record leaves the focus where it is
    uint8_t noTransition;
    uint8_t listStep;         // the Up and Down keys move through the current box's list
    int32_t listStepPos;
    int16_t cellSelCount;     // selected cells of a table
    GmHandle cellSelBoxes;    // their box indexes (int16)
    PageRect cellSelRect;
};
#pragma pack(pop)

static_assert(sizeof(FisHandOver) == 14, "hand-over record is 14 bytes");
static_assert(sizeof(FisButtonEntry) == 10, "button entry is 10 bytes");
static_assert(sizeof(FillStateRec) == 236, "fill-in state is 236 bytes");
static_assert(offsetof(FillStateRec, counterValue) == 15, "counter value");
static_assert(offsetof(FillStateRec, pageTable) == 31, "page table");
static_assert(offsetof(FillStateRec, buttonFocus) == 57, "button focus");
static_assert(offsetof(FillStateRec, undoData) == 119, "undo data");
static_assert(offsetof(FillStateRec, currentBox) == 127, "current box");
static_assert(offsetof(FillStateRec, errorBox) == 137, "error box");
static_assert(offsetof(FillStateRec, requiredMarks) == 157, "required marks");
static_assert(offsetof(FillStateRec, handOver) == 170, "hand-over");
static_assert(offsetof(FillStateRec, mapperCount) == 194, "mapper count");
static_assert(offsetof(FillStateRec, curObj) == 198, "current object");

// ---- the record ----
void fisAttach(HWND w, GmHandle state);
GmHandle fisGetHandle(HWND w);
// The locked record (null without one) / unlocked again.
FillStateRec* fisLock(HWND w);
void fisUnlock(HWND w);
// Creates the state when the window has none (a zero-filled record; edit,
// current, table and error box -1); true when it exists.
bool fisCreate(HWND w);
// Frees the state and everything it owns; clears window long 22.
void fisFree(HWND w);

// ---- page history (window long 26, word 30) ----
void fisFreeHistory(HWND w);
GmHandle fisGetHistory(HWND w);
void fisSetHistory(HWND w, GmHandle list);
int16_t fisGetHistoryPos(HWND w);
void fisSetHistoryPos(HWND w, int16_t pos);

// ---- box tables, identity block, database, record name, form log ----
// Stores a new table and answers the old one (not freed).
GmHandle fisSwapPageTable(HWND w, GmHandle table);
GmHandle fisGetPageTable(HWND w);
void fisFreeTables(HWND w);
GmHandle fisGetFieldMap(HWND w);
void fisSetFormId(HWND w, GmHandle formId);
void fisFreeFormId(HWND w);
GmHandle fisDupFormId(HWND w);   // new block, none without one
GmHandle fisGetDatabase(HWND w);
// Stores the descriptor; the one it replaces is not freed.
void fisSetDatabase(HWND w, GmHandle lib);
void fisCloseDatabase(HWND w);
// The database's path into out (260 bytes); false when none is open or its
// file no longer holds a database that passes the library check.
bool fisGetDatabasePath(HWND w, char* out);
GmHandle fisDupDatabasePath(HWND w);   // new text, none without a database
void fisShowDatabaseName(HWND w);
// A copy of the text (cut to 31 characters; empty or none clears it); the
// document window is retitled.
void fisSetRecordName(HWND w, const char* name);
// At most 31 characters into out (32 bytes); false when none.
bool fisGetRecordName(HWND w, char* out);
bool fisHasRecordName(HWND w);
// Stores the block and answers the old one (not freed).
GmHandle fisSwapFormLog(HWND w, GmHandle block);
GmHandle fisGetFormLog(HWND w);
// Frees the form-log block with its strings block.
void fisDropFormLog(HWND w);
// The runtime's form log for the window: read from the form's log file, or
// a new block when there is none; a counter kept in the log is seeded so
// that the first number shown is the counter's start. The block becomes the
// window's (an older one is freed). True when a block is held.
bool fisLoadFormLog(HWND w);
// Outside reports, when boxes and a log block exist: writes the form log
// with the open database as the last used. True when written.
bool fisSaveFormLog(HWND w);
// True when the window has no form-log block or the block's print option is
// 0: page drawing then prints the base page under the values.
bool fisLogShowsBase(HWND w);
// The strings block of the form-log block (its second block).
void fisSetLogStrings(HWND w, GmHandle strings);
GmHandle fisGetLogStrings(HWND w);

// ---- undo ----
// The snapshot and its kind; none (kind 0) without one.
GmHandle fisGetUndo(HWND w, int16_t* kind);
// Stores the snapshot; the previous one is released through the runtime's
// undo-release hook.
void fisSetUndo(HWND w, GmHandle data, int16_t kind);

// ---- current, edit and table box ----
// currentBox n when 0 <= n < the current page's box count (buttonFocus then
// -1), else -1; answers the previous current box.
int16_t ibSetCurrent(HWND w, int16_t n);
int16_t fisCurBox(HWND w);
void fisSetEditBox(HWND w, int16_t n);
int16_t fisGetEditBox(HWND w);
int16_t fisSetTableBox(HWND w, int16_t n);   // answers the previous one
int16_t fisGetTableBox(HWND w);
void fisClearCurrent(HWND w);
int16_t ibCurColumn(HWND w);
int16_t ibCurTableHead(HWND w);

// ---- buttons, list buttons, ranges ----
void fisSetButtonList(HWND w, GmHandle list, int16_t count);
GmHandle fisGetButtonList(HWND w, int16_t* count);
FisButtonEntry* fisLockButtonList(HWND w, int16_t* count);
void fisUnlockButtonList(HWND w);
// A value of 0 or more also clears currentBox and tableBox.
void fisSetButtonFocus(HWND w, int16_t entry);
// buttonFocus when a button list exists, else -1.
int16_t fisGetButtonFocus(HWND w);
GmHandle fisGetFocusedButtonObj(HWND w);
void fisSetListButtons(HWND w, GmHandle list, int16_t count);
GmHandle fisGetListButtons(HWND w, int16_t* count);
// Also sets tabStopCount to 0.
void fisClearListButtons(HWND w);
void fisSetBoxRange(HWND w, GmHandle range);
GmHandle fisGetBoxRange(HWND w);
void fisClearBoxRange(HWND w);
void fisSetBoxTotal(HWND w, int32_t total);
int32_t fisGetBoxTotal(HWND w);
void fisSetTabStopCount(HWND w, int16_t count);
int16_t fisGetTabStopCount(HWND w);

// ---- command handlers' fields ----
void fisSetUserDll(HWND w, GmHandle dll);
GmHandle fisGetUserDll(HWND w);
void fisSetOpener(HWND w, HWND opener);
HWND fisGetOpener(HWND w);
// Enables and shows the opener's document window when the opener still exists.
void fisShowOpener(HWND w);
void fisSetCmdWork(HWND w, GmHandle work);
GmHandle fisGetCmdWork(HWND w);
void fisSetCmdBuffer(HWND w, GmHandle buffer, GmHandle second);
GmHandle fisGetCmdBuffer(HWND w, GmHandle* second);
void fisClearCmdBuffer(HWND w);
// A copy of the text; none or empty clears it.
void fisSetBatchFile(HWND w, const char* path);
// The text into out (size bytes); false when none.
bool fisGetBatchFile(HWND w, char* out, size_t size);
void fisSetStrangerDb(HWND w, GmHandle path);
GmHandle fisGetStrangerDb(HWND w);
void fisSetStrangerDbTemp(HWND w, bool temp);
bool fisStrangerDbTemp(HWND w);
// A temporary stranger database held by path: its file is deleted when its
// extension is "TMP" (any case) and the path dropped. Always clears the
// temporary mark.
void fisFreeStrangerDb(HWND w);
void fisSetViewKind(HWND w, int32_t kind);
int32_t fisGetViewKind(HWND w);
void fisSetViewFlag(HWND w, int32_t flag);
int32_t fisGetViewFlag(HWND w);
void fisSetViewList(HWND w, int32_t list);
int32_t fisGetViewList(HWND w);
void fisSetViewIndex(HWND w, int32_t index);
int32_t fisGetViewIndex(HWND w);   // -1 without a state
// View Mode's names of the same words: the record count (view list), the
// view-of-stranger flag (view kind) and the stranger-set-for-view flag
// (view flag).
void fisSetViewCount(HWND w, int32_t count);
int32_t fisGetViewCount(HWND w);
void fisSetViewStranger(HWND w, int32_t on);
int32_t fisGetViewStranger(HWND w);
void fisSetStrangerForView(HWND w, int32_t on);
int32_t fisGetStrangerForView(HWND w);
// The setters do not free.
void fisSetCart(HWND w, GmHandle cart);
GmHandle fisGetCart(HWND w);
void fisSetExtCart(HWND w, GmHandle cart);
GmHandle fisGetExtCart(HWND w);
void fisSetDialogAnswer(HWND w, int16_t answer);
int16_t fisGetDialogAnswer(HWND w);
void fisClearDialogAnswer(HWND w);
// Flag 0 sets the descending bit, any other clears it.
void fisSetSortDescending(HWND w, int flag);
bool fisIsSortAscending(HWND w);   // true without a state
void fisSetComputeFlags(HWND w, int16_t flags);
int16_t fisGetComputeFlags(HWND w);
void fisSetRecalcPending(HWND w, bool on);
bool fisGetRecalcPending(HWND w);
void fisSetKeyDown(HWND w, bool down);
bool fisGetKeyDown(HWND w);
void fisSetCmdResult(HWND w, int16_t result);
int16_t fisGetCmdResult(HWND w);   // -1 without a state

// ---- errors ----
void fisSetErrorCode(HWND w, int16_t box);
int16_t fisGetErrorCode(HWND w);
// Appends a non-empty text to the last error, making it when none.
void fisAddLastError(HWND w, const char* text);
// The text into out (size bytes); false when none.
bool fisGetLastError(HWND w, char* out, size_t size);
void fisDropLastError(HWND w);
// The setter does not free the list it replaces.
void fisSetErrorList(HWND w, GmHandle list);
GmHandle fisGetErrorList(HWND w);

// ---- modes and options ----
int16_t fisSetSavedMode(HWND w, int16_t mode);   // answers the previous one
int16_t fisGetSavedMode(HWND w);
bool fisIsViewMode(HWND w);
// Data entry with records: not view mode, not full screen, not a report,
// not a display-only form.
bool fisIsDataPage(HWND w);
// The form's data-options flag 0x800 (display-only copy).
bool fisIsDisplayOnly(HWND w);
void fisSetRequiredMarks(HWND w, uint8_t value);
// 0 follows the runtime option "Highlight the required fields"; 1 on; else off.
bool fisRequiredMarks(HWND w);
void fisSetKeepFile(HWND w, bool keep);
bool fisKeepFile(HWND w);
void fisSetInputBlocked(HWND w, bool on);
bool fisInputBlocked(HWND w);
// The page window shows its rulers: the runtime keeps the page view's ruler
// setting here, so switching them leaves the form as it was designed.
void fisSetRulers(HWND w, bool on);
bool fisGetRulers(HWND w);
// 2 when the form's data options or, failing them, the runtime's option
// word ask for a sized window; else 0.
int16_t fisFrameStyle(HWND w);
// The text in the message line's status part; an empty text, or a form
// whose data options hide the status (flag 0x4000), empties the part.
void fisSetStatusText(HWND w, const char* text);
// Merge configuration: the first setter does not free, the second does.
void fisSetMergeConfig(HWND w, GmHandle config);
void fisReplaceMergeConfig(HWND w, GmHandle config);
GmHandle fisGetMergeConfig(HWND w);
// A copy of the text without leading and trailing blanks.
void fisSetFileFolder(HWND w, const char* folder);
GmHandle fisGetFileFolder(HWND w);
// The hand-over record copied in and out; clear zeroes it, free releases
// it by its kind and zeroes it.
void fisSetHandOver(HWND w, const FisHandOver* data);
bool fisGetHandOver(HWND w, FisHandOver* out);
void fisClearHandOver(HWND w);
void fisFreeHandOver(HWND w);
void fisSetPaintBusy(HWND w, bool on);
bool fisPaintBusy(HWND w);
void fisSetPickState(HWND w, uint8_t state);
uint8_t fisGetPickState(HWND w);
void fisSetPickValue(HWND w, int32_t value);
int32_t fisGetPickValue(HWND w);
void fisSetMapper(HWND w, GmHandle entries, int32_t count);
GmHandle fisGetMapper(HWND w, int32_t* count);
// Releases the entries through the runtime's mapper hook.
void fisFreeMapper(HWND w);

// ---- what the runtime's page window keeps besides ----
GmHandle fisGetCurObj(HWND w);
void fisSetCurObj(HWND w, GmHandle obj);
void fisClearHotObj(HWND w);
void fisSetHotObj(HWND w, GmHandle obj);
GmHandle fisGetHotObj(HWND w);
// Set while the question about a form file changed outside is pending.
void fisSetWaiting(HWND w, bool on);
bool fisIsWaiting(HWND w);
// Mouse clicks on the page are ignored while either is set.
bool fisIsMouseBlocked(HWND w);
void fisSetNoFirstField(HWND w, bool on);
bool fisGetNoFirstField(HWND w);
void fisSetNoTransition(HWND w, bool on);
bool fisGetNoTransition(HWND w);   // true without a state
void fisSetListStep(HWND w, bool on, int32_t position);
bool fisGetListStep(HWND w, int32_t* position);
// The selected cells: count, their box indexes (the block is the state's)
// and rectangle; clearing frees the indexes.
void fisSetCellSel(HWND w, int16_t count, GmHandle boxes, const PageRect* rect);
int16_t fisGetCellSel(HWND w, GmHandle* boxes);
bool fisCellSelRect(HWND w, PageRect* out);
void fisClearCellSel(HWND w);

// Commits the open in-place edit into its box, the edit staying open: 3 no
// edit is open, 2 the text was not changed, else 1 stored or -1 refused.
int ibCommitEdit(HWND w);
