// The state of the one open text edit: every field of the edit that the
// editor, its hosts and the menus read, kept in one record of module memory
// and copied whole when the edit window loses the focus (parked in the
// page view's state) and when it regains it.
//
// An edit is open exactly while txGetEditObj answers a handle.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txstate.h"

enum { kTxEditStateVersion = 1023 };

// Shows (show 1) or hides (show 0, text null) a validation message beside
// the edited field.
typedef void (*TxMsgCallback)(HWND window, int show, int unused, const char* text);
// Asked before an edit on another window closes: (rebuilt object, window,
// 0, null, rebuilt object); 0 refuses the end.
typedef int (*TxEndCallback)(GmHandle obj, HWND window, int unused, void* none, GmHandle same);

#pragma pack(push, 1)
// How typed characters are checked in a numeric field.
struct TxNumFilter {
    int32_t on;
    int32_t decimalPoint;
    int32_t separator;
    int32_t radix;        // always 10
    int16_t decimals;
    int16_t dataType;
    char leading;
    char trailing;
};

// The input-method composition.
struct TxImeState {
    GmHandle compStr;
    GmHandle runs;        // 8-byte attribute runs
    int32_t runCount;
    int32_t composing;
    int32_t windowOpen;
    int32_t cursor;
    int32_t flag;
};

// The one undo step: kind (0 none), snapshot, hold word and the selection
// ends and caret as offsets from the start of the text (-1: none).
struct TxUndoRec {
    int16_t kind;
    GmHandle data;
    int32_t hold;
    int32_t selStart;
    int32_t selEnd;
    int32_t caret;
};

struct TxEditState {
    int32_t size;
    int16_t version;            // 1023
    HWND window;
    HDC dc;
    int32_t prevProc;
    TxMsgCallback msgCallback;
    TxEndCallback endCallback;
    int16_t selShowMode;
    int16_t endNotify;
    TxFmtState base;
    TxFmtState caretFmt;
    int32_t modified;
    GmHandle obj;
    HBRUSH bkBrush;
    int32_t maxChars;           // 0 or less: no limit
    int32_t maxExtent;          // 0 or less: no limit
    int32_t fmtFlags;           // the object's format flags at the start
    TxNumFilter num;
    TxImeState ime;
    int32_t endRedraw;
    int32_t insertMode;
    int32_t fieldKeys;
    int32_t outsideToWnd;
    int32_t caretExists;
    int32_t frame[4];           // left, top, right, bottom (page units)
    int32_t caretLineTop;
    int32_t caretX;
    int32_t caretLineLeft;
    int32_t caretY;
    int32_t lineExtent;
    int32_t caretWidth;
    int32_t caretHeight;
    GmHandle firstLine;
    GmHandle lastLine;
    GmHandle tabs;
    int32_t tabCount;
    int32_t tabSpacing;
    int32_t tabRulerOn;
    GmHandle savedTabs;
    int32_t savedTabCount;
    int32_t savedTabSpacing;
    int32_t savedFrame[4];
    GmHandle caretLine;
    int32_t caretOffset;
    uint8_t parkingOff;
    TxUndoRec undo;
    int32_t editFlags;          // kTxEditDblClkEnds, kTxEditSpellEnds, kTxEditSpellCancelled
    GmHandle columnSave;        // 40-byte column layout of a text made one column
    int32_t keepEmpty;
};
#pragma pack(pop)
static_assert(sizeof(TxNumFilter) == 22, "numeric filter is 22 bytes");
static_assert(sizeof(TxImeState) == 28, "composition state is 28 bytes");
static_assert(sizeof(TxUndoRec) == 22, "undo record is 22 bytes");
static_assert(offsetof(TxEditState, base) == 30, "base format after the callbacks and mode words");
static_assert(offsetof(TxEditState, caretFmt) == 187, "caret format after the base format");

enum : int32_t { kTxEditDblClkEnds = 0x1, kTxEditSpellEnds = 0x4, kTxEditSpellCancelled = 0x8 };

// Format flags of the edited text (TxFormat flags) as the editor reads them.
enum : int32_t {
    kTxEfMultiLine = 0x1, kTxEfNoGrow = 0x2, kTxEfFixedWidth = 0x8, kTxEfCell = 0x10, kTxEfSelectAll = 0x40,
    kTxEfVertical = 0x80, kTxEfRtl = 0x800, kTxEfStartAnchoredV = 0x1000, kTxEfClip = 0x2000,
    kTxEfNoGrow2 = 0x4000, kTxEfPlain = 0x40000000,
};

// ---- the whole state ----
// Zeroes the record, writes size and version, sets the undo offsets to -1
// and records the window.
void txResetEditState(HWND window);
// New block with a copy of the state; none without memory.
GmHandle txSaveEditState();
// Takes the previous procedure and both callbacks from a saved copy and
// frees the copy.
void txRestoreEditHooks(GmHandle saved);
// Copies a saved state over the module state (the block stays the caller's);
// false for a block of another size or version.
bool txLoadEditState(GmHandle saved);
// The record itself, for the few that read it whole (tests, tracing).
const TxEditState& txEditStateRec();

// ---- fields ----
HWND txGetEditWnd();
void txSetEditWnd(HWND window);
HDC txGetEditDCField();
void txSetEditDCField(HDC dc);
void txSetPrevProc(HWND window, WNDPROC proc);
WNDPROC txGetPrevProc(HWND window);
void txSetMsgCallback(HWND window, TxMsgCallback cb);
TxMsgCallback txGetMsgCallback();
void txSetEndCallback(HWND window, TxEndCallback cb);
TxEndCallback txGetEndCallback();
int16_t txSetSelShowMode(int16_t mode);
int16_t txGetSelShowMode();
void txSetEndNotify(int16_t id);
int16_t txGetEndNotify();
enum { kTxFmtBase = 0, kTxFmtCaret = 2 };
void txSetFmtState(const TxFmtState* st, int which);
// False (and a zeroed state) when no edit is open.
bool txGetFmtState(TxFmtState* out, int which = kTxFmtCaret);
void txMarkModified(HWND window);
void txClearModified();
bool txIsModified();
void txSetEditObj(GmHandle obj);
GmHandle txGetEditObj();
int32_t txGetEditFlags();
// Replaces the format flags the editor reads (the object's stay as they are).
void txSetEditFlags(int32_t flags);
bool txIsMultiLineEdit();
bool txIsFixedFrameEdit();
bool txEditFrameGrows();
bool txIsCellEdit();
bool txIsVerticalEdit();
bool txIsRtlEdit();
bool txIsStartAnchoredV();
bool txIsClipEdit();
bool txIsPlainEdit();
void txSetBkBrush(HBRUSH brush);
HBRUSH txGetBkBrush();
void txSetMaxChars(int32_t n);
int32_t txGetMaxChars();
void txSetMaxExtent(int32_t n);
int32_t txGetMaxExtent();
void txSetNumFilter(HWND window, int32_t on, int32_t decimalPoint, int32_t separator, int32_t radix,
                    int16_t decimals, int16_t dataType, char leading, char trailing);
void txGetNumFilter(TxNumFilter* out);
bool txIsNumFilterOn();
void txSetEndRedraw(int32_t flag);
int32_t txGetEndRedraw();
void txSetInsertMode(int32_t flag);
bool txIsInsertMode();
void txSetFieldKeys(int32_t flag);
int32_t txGetFieldKeys();
void txSetOutsideToWnd(int32_t flag);
bool txIsOutsideToWnd();
void txSetCaretExists(bool on);
bool txGetCaretExists();
void txSetFrameRect(const RECT* r);
void txGetFrameRect(RECT* out);
int32_t txGetFrameTop();
// Frame width for horizontal text, height for vertical text.
int32_t txGetFrameExtent();
// The caret's geometry (page units): line top and x, line left and y, its
// width and height.
enum { kTxGeomLineTop, kTxGeomX, kTxGeomLineLeft, kTxGeomY, kTxGeomWidth, kTxGeomHeight };
void txSetCaretGeom(int which, int32_t v);
int32_t txGetCaretGeom(int which);
void txSetLineExtent(int32_t n);
int32_t txGetLineExtent();
void txSetFirstLine(GmHandle line);
void txSetLastLine(GmHandle line);
GmHandle txGetFirstLine();
GmHandle txGetLastLine();
void txSetTabTable(GmHandle table);
void txSetTabCount(int32_t n);
void txSetTabSpacing(int32_t n);
void txSetTabRulerOn(int32_t on);
// Frees the table, clears count and spacing and takes the stops off the
// rulers.
void txFreeTabs(HWND window);
GmHandle txGetTabTable();
// The tab stops saved for undo (kinds 14 and 15): the table (the state owns
// it), its count and spacing, and the frame at saving.
void txSetSavedTabs(GmHandle table, int32_t count, int32_t spacing);
GmHandle txGetSavedTabs(int32_t* count, int32_t* spacing);
void txSetSavedFrame(const RECT* r);
void txGetSavedFrame(RECT* out);
int32_t txGetTabCount();
int32_t txGetTabSpacing();
bool txIsTabRulerOn();
// The tab table locked (null when there is none); pair with txUnlockTabs.
int32_t* txLockTabs();
void txUnlockTabs();
GmHandle txGetCaretLine();
int32_t txGetCaretOffset();
// Stores the caret's line and offset as they are (txSetCaret in
// editor/txedit.h is the editor's way to move it).
void txSetCaretField(GmHandle line, int32_t offset);
void txSetStateSave(HWND window, bool allow);
bool txIsParkingOff();
void txSetUndoData(GmHandle block);
GmHandle txGetUndoData();
void txSetUndoKind(int16_t kind);
int16_t txGetUndoKind();
void txStoreUndoOffsets(int32_t start, int32_t end, int32_t caret);
void txLoadUndoOffsets(int32_t* start, int32_t* end, int32_t* caret);
void txSetUndoHold(bool on);
bool txIsUndoHeld();
void txDropUndoData(HWND window);
void txSetDblClkEnds(bool on);
void txSetSpellEnds(bool on);
void txSetSpellCancelled(bool on);
bool txDblClkEnds();
bool txSpellEnds();
bool txSpellCancelled();
void txSetColumnSave(GmHandle block);
GmHandle txGetColumnSave();
void txSetKeepEmpty();
bool txIsKeepEmpty();

// ---- composition ----
void txImeBegin();
void txImeClear();
void txImeEnd();
void txImeSetOpen(int32_t v);
void txImeSetCursor(int32_t v);
void txImeSetFlag(int32_t v);
// Appends a run; false without memory (nothing then added).
bool txImeAddAttr(int32_t a, int32_t b);
// Replaces the string only when it differs (the block becomes the state's;
// one that was not taken is freed); answers whether it changed.
bool txImeSetCompStr(GmHandle block);
bool txImeIsComposing();
int32_t txImeIsOpen();
int32_t txImeGetCursor();
int32_t txImeGetFlag();
GmHandle txImeGetCompStr();
int32_t txImeGetRunCount();

// ---- module values outside the state ----
bool txGetTraceFlag();
void txSetTraceFlag(bool on);
// Always on: a lead byte and its trail byte are one character to the caret,
// typing and line breaking.
bool txIsDbcsAware();
