// The open edit's state record and its accessors.
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "editor/txtabs.h"
#include "model/obj.h"
#include "richtext/txtext.h"
#include <cstring>

namespace {
// One record holds the state of the single open edit, and the accessors below read and write it
// directly. Because it is one flat block, it can be saved and loaded as bytes; size and version
// let a load reject a block of another layout. Handles in it are plain values, so who frees a
// block depends on the setter.
TxEditState g_state = {sizeof(TxEditState), kTxEditStateVersion};
// Kept outside the record, so resetting, saving or loading the edit state leaves it unchanged.
bool g_trace;

// Without an object the stored flags are masked to 0, so leftovers from txSetEditFlags can't reach
// the queries built on this.
int32_t flags() { return g_state.obj ? g_state.fmtFlags : 0; }

// Zeroing after the frees drops the stale handles, so a second call can't free them again. It also
// clears the composing mark, the run count, the cursor and the open flag.
void freeIme(TxImeState* ime)
{
    gmFree(ime->compStr);
    gmFree(ime->runs);
    memset(ime, 0, sizeof *ime);
}
}  // namespace

// Handles in the old record are overwritten, not freed, so their blocks must be released or saved
// beforehand. The undo offsets start at -1 because 0 is a real text position.
void txResetEditState(HWND window)
{
    memset(&g_state, 0, sizeof g_state);
    g_state.size = sizeof(TxEditState);
    g_state.version = kTxEditStateVersion;
    g_state.undo.selStart = g_state.undo.selEnd = g_state.undo.caret = -1;
    g_state.window = window;
}

// A byte copy: the handles are duplicated but not the blocks behind them, so the snapshot and the
// live record refer to the same tabs, undo data and lines.
GmHandle txSaveEditState() { return gmFromBytes(&g_state, sizeof g_state); }

// The live record is replaced only when block size, recorded size and version fit; otherwise it
// stays as it was. The handles it held are not freed, and the saved block remains the caller's.
bool txLoadEditState(GmHandle saved)
{
    GmLock<TxEditState> s(saved);
    if (!s || gmSize(saved) < sizeof(TxEditState) || s->size != static_cast<int32_t>(sizeof(TxEditState)) ||
        s->version != kTxEditStateVersion)
        return false;
    g_state = *s.get();
    return true;
}

// Takes over just the window procedure and the two callbacks, leaving the rest of the current
// state alone. Unlike txLoadEditState it consumes the saved block, even when that is too small to
// be used.
void txRestoreEditHooks(GmHandle saved)
{
    {
        // The inner scope ends the lock before the block is freed below.
        GmLock<TxEditState> s(saved);
        if (s && gmSize(saved) >= sizeof(TxEditState)) {
            g_state.prevProc = s->prevProc;
            g_state.msgCallback = s->msgCallback;
            g_state.endCallback = s->endCallback;
        }
    }
    gmFree(saved);
}

const TxEditState& txEditStateRec() { return g_state; }

HWND txGetEditWnd() { return g_state.window; }
void txSetEditWnd(HWND window) { g_state.window = window; }
HDC txGetEditDCField() { return g_state.dc; }
void txSetEditDCField(HDC dc) { g_state.dc = dc; }

void txSetPrevProc(HWND window, WNDPROC proc)
{
    g_state.window = window;
    g_state.prevProc = static_cast<int32_t>(reinterpret_cast<intptr_t>(proc));
}

WNDPROC txGetPrevProc(HWND window)
{
    // The stored procedure belongs to one window only; asking for another, or for null, gives
    // null.
    if (!window || window != g_state.window) return nullptr;
    return reinterpret_cast<WNDPROC>(static_cast<intptr_t>(g_state.prevProc));
}

void txSetMsgCallback(HWND window, TxMsgCallback cb)
{
    // A null window keeps the current one, so a callback can be set without detaching the edit.
    if (window) g_state.window = window;
    g_state.msgCallback = cb;
}

TxMsgCallback txGetMsgCallback() { return g_state.msgCallback; }

void txSetEndCallback(HWND window, TxEndCallback cb)
{
    if (window) g_state.window = window;
    g_state.endCallback = cb;
}

TxEndCallback txGetEndCallback() { return g_state.endCallback; }

int16_t txSetSelShowMode(int16_t mode)
{
    const int16_t old = g_state.selShowMode;
    g_state.selShowMode = mode;
    // The former mode is returned so that a caller can change it for a while and put it back.
    return old;
}

int16_t txGetSelShowMode() { return g_state.selShowMode; }
void txSetEndNotify(int16_t id) { g_state.endNotify = id; }
int16_t txGetEndNotify() { return g_state.endNotify; }

void txSetFmtState(const TxFmtState* st, int which)
{
    if (!st) return;
    if (which == kTxFmtBase) {
        g_state.base = *st;
    } else if (which == kTxFmtCaret) {
        // The colour bar's swatches follow colours that changed; the status
        // window shows the font.
        if (g_state.obj && (st->textColor != g_state.caretFmt.textColor || st->backColor != g_state.caretFmt.backColor))
            txHostShowColours(st->textColor, st->backColor);
        // Stored only after the colour comparison, which needs the previous caret format. The
        // format is kept even with no object open; just the host display is skipped then.
        g_state.caretFmt = *st;
        if (g_state.obj) txHostShowFont(&st->font);
    }
}

bool txGetFmtState(TxFmtState* out, int which)
{
    if (!out) return false;
    if (!g_state.obj) {
        // The output is zeroed even on failure, so a caller that ignores the result doesn't read
        // leftovers.
        memset(out, 0, sizeof *out);
        return false;
    }
    *out = which == kTxFmtBase ? g_state.base : g_state.caretFmt;
    return true;
}

void txMarkModified(HWND window)
{
    g_state.modified = 1;
    txHostSetModified(window ? window : g_state.window);
}

// Resets only the record's own mark; unlike txMarkModified it doesn't tell the host.
void txClearModified() { g_state.modified = 0; }
bool txIsModified() { return g_state.modified != 0; }

void txSetEditObj(GmHandle obj)
{
    g_state.obj = obj;
    // Cleared first, so an object without a text format ends up with no flags. The flags are a
    // copy: later changes to the object's format show here only after another call or
    // txSetEditFlags.
    g_state.fmtFlags = 0;
    GmLock<ObjRec> r(obj);
    TxFormat* f = txFormatOf(r.get());
    if (f) g_state.fmtFlags = f->flags;
}

GmHandle txGetEditObj() { return g_state.obj; }
int32_t txGetEditFlags() { return flags(); }
void txSetEditFlags(int32_t f) { g_state.fmtFlags = f; }
bool txIsMultiLineEdit() { return (flags() & kTxEfMultiLine) != 0; }
// Both bits must be set; a fixed width without multi-line leaves the masked value unequal and
// answers false.
bool txIsFixedFrameEdit() { return (flags() & (kTxEfMultiLine | kTxEfFixedWidth)) == (kTxEfMultiLine | kTxEfFixedWidth); }
// The one flag query that answers true when no object is open, because it tests for absent bits.
bool txEditFrameGrows() { return (flags() & (kTxEfNoGrow | kTxEfNoGrow2)) == 0; }
bool txIsCellEdit() { return (flags() & kTxEfCell) != 0; }
bool txIsVerticalEdit() { return (flags() & kTxEfVertical) != 0; }
bool txIsRtlEdit() { return (flags() & kTxEfRtl) != 0; }
bool txIsStartAnchoredV() { return (flags() & kTxEfStartAnchoredV) != 0; }
bool txIsClipEdit() { return (flags() & kTxEfClip) != 0; }
bool txIsPlainEdit() { return (flags() & kTxEfPlain) != 0; }

void txSetBkBrush(HBRUSH brush) { g_state.bkBrush = brush; }
HBRUSH txGetBkBrush() { return g_state.bkBrush; }
void txSetMaxChars(int32_t n) { g_state.maxChars = n; }
int32_t txGetMaxChars() { return g_state.maxChars; }
void txSetMaxExtent(int32_t n) { g_state.maxExtent = n; }
int32_t txGetMaxExtent() { return g_state.maxExtent; }

void txSetNumFilter(HWND window, int32_t on, int32_t decimalPoint, int32_t separator, int32_t radix,
                    int16_t decimals, int16_t dataType, char leading, char trailing)
{
    if (window) g_state.window = window;
    g_state.num = TxNumFilter{on, decimalPoint, separator, radix, decimals, dataType, leading, trailing};
}

void txGetNumFilter(TxNumFilter* out)
{
    if (out) *out = g_state.num;
}

bool txIsNumFilterOn() { return g_state.num.on != 0; }
void txSetEndRedraw(int32_t flag) { g_state.endRedraw = flag; }
int32_t txGetEndRedraw() { return g_state.endRedraw; }
void txSetInsertMode(int32_t flag) { g_state.insertMode = flag; }
bool txIsInsertMode() { return g_state.insertMode != 0; }
void txSetFieldKeys(int32_t flag) { g_state.fieldKeys = flag; }
int32_t txGetFieldKeys() { return g_state.fieldKeys; }
void txSetOutsideToWnd(int32_t flag) { g_state.outsideToWnd = flag; }
bool txIsOutsideToWnd() { return g_state.outsideToWnd != 0; }
void txSetCaretExists(bool on) { g_state.caretExists = on; }
bool txGetCaretExists() { return g_state.caretExists != 0; }

void txSetFrameRect(const RECT* r)
{
    if (!r) return;
    // The four slots are left, top, right and bottom, the order that the extent and undo code
    // index by.
    g_state.frame[0] = r->left;
    g_state.frame[1] = r->top;
    g_state.frame[2] = r->right;
    g_state.frame[3] = r->bottom;
}

void txGetFrameRect(RECT* out)
{
    if (out) SetRect(out, g_state.frame[0], g_state.frame[1], g_state.frame[2], g_state.frame[3]);
}

int32_t txGetFrameTop() { return g_state.frame[1]; }

int32_t txGetFrameExtent()
{
    // The extent is the height for vertical text, else the width. A frame of 10, 20, 110, 50 gives
    // 30 when vertical and 100 otherwise.
    return txIsVerticalEdit() ? g_state.frame[3] - g_state.frame[1] : g_state.frame[2] - g_state.frame[0];
}

namespace {
// Setter and getter share this mapping, so they can't disagree. For an unknown selector it gives
// null: the setter then does nothing and the getter answers 0.
int32_t* caretGeomField(int which)
{
    switch (which) {
    case kTxGeomLineTop: return &g_state.caretLineTop;
    case kTxGeomX: return &g_state.caretX;
    case kTxGeomLineLeft: return &g_state.caretLineLeft;
    case kTxGeomY: return &g_state.caretY;
    case kTxGeomWidth: return &g_state.caretWidth;
    case kTxGeomHeight: return &g_state.caretHeight;
    default: return nullptr;
    }
}
}  // namespace

void txSetCaretGeom(int which, int32_t v)
{
    if (int32_t* f = caretGeomField(which)) *f = v;
}

int32_t txGetCaretGeom(int which)
{
    const int32_t* f = caretGeomField(which);
    return f ? *f : 0;
}

void txSetLineExtent(int32_t n) { g_state.lineExtent = n; }
int32_t txGetLineExtent() { return g_state.lineExtent; }
void txSetFirstLine(GmHandle line) { g_state.firstLine = line; }
void txSetLastLine(GmHandle line) { g_state.lastLine = line; }
GmHandle txGetFirstLine() { return g_state.firstLine; }
GmHandle txGetLastLine() { return g_state.lastLine; }
// Only stores the handle; a table already there is not freed, which is the work of txFreeTabs.
void txSetTabTable(GmHandle table) { g_state.tabs = table; }
void txSetTabCount(int32_t n) { g_state.tabCount = n; }
void txSetTabSpacing(int32_t n) { g_state.tabSpacing = n; }
void txSetTabRulerOn(int32_t on) { g_state.tabRulerOn = on; }
void txFreeTabs(HWND window)
{
    gmFree(g_state.tabs);
    // Handle and count are cleared together, so txLockTabs answers null from here on.
    g_state.tabs = nullptr;
    g_state.tabCount = 0;
    g_state.tabSpacing = 0;
    txClearTabRuler(window);
}

GmHandle txGetTabTable() { return g_state.tabs; }

void txSetSavedTabs(GmHandle table, int32_t count, int32_t spacing)
{
    g_state.savedTabs = table;
    // Without a table the count is forced to 0, while the spacing is still kept. The previously
    // saved table is not freed.
    g_state.savedTabCount = table ? count : 0;
    g_state.savedTabSpacing = spacing;
}

GmHandle txGetSavedTabs(int32_t* count, int32_t* spacing)
{
    if (count) *count = g_state.savedTabs ? g_state.savedTabCount : 0;
    if (spacing) *spacing = g_state.savedTabSpacing;
    return g_state.savedTabs;
}

void txSetSavedFrame(const RECT* r)
{
    if (!r) return;
    g_state.savedFrame[0] = r->left;
    g_state.savedFrame[1] = r->top;
    g_state.savedFrame[2] = r->right;
    g_state.savedFrame[3] = r->bottom;
}

void txGetSavedFrame(RECT* out)
{
    if (!out) return;
    *out = RECT{g_state.savedFrame[0], g_state.savedFrame[1], g_state.savedFrame[2], g_state.savedFrame[3]};
}
int32_t txGetTabCount() { return g_state.tabCount; }
int32_t txGetTabSpacing() { return g_state.tabSpacing; }
bool txIsTabRulerOn() { return g_state.tabRulerOn != 0; }

int32_t* txLockTabs()
{
    // The count never reaches past the table's bytes.
    if (!g_state.tabs || g_state.tabCount <= 0 ||
        gmSize(g_state.tabs) < 4 * static_cast<uint32_t>(g_state.tabCount))
        return nullptr;
    // Each non-null answer needs a txUnlockTabs. That call unlocks whichever table is current, so
    // the table must not be replaced in between.
    return static_cast<int32_t*>(gmLock(g_state.tabs));
}

void txUnlockTabs() { gmUnlock(g_state.tabs); }

GmHandle txGetCaretLine() { return g_state.caretLine; }
int32_t txGetCaretOffset() { return g_state.caretOffset; }

void txSetCaretField(GmHandle line, int32_t offset)
{
    g_state.caretLine = line;
    // An offset means nothing without a line, so it becomes 0 with a null one.
    g_state.caretOffset = line ? offset : 0;
}

void txSetStateSave(HWND window, bool allow)
{
    if (window) g_state.window = window;
    // Stored inverted, so a freshly zeroed record allows parking.
    g_state.parkingOff = allow ? 0 : 1;
}

bool txIsParkingOff() { return g_state.parkingOff != 0; }

void txSetUndoData(GmHandle block)
{
    // The record owns the undo block and frees the one it replaces. Setting the same handle again
    // must not free it, or the record would keep a dead block.
    if (block != g_state.undo.data) gmFree(g_state.undo.data);
    g_state.undo.data = block;
}

GmHandle txGetUndoData() { return g_state.undo.data; }

void txSetUndoKind(int16_t kind)
{
    g_state.undo.kind = kind;
    // Setting the kind also snapshots the current frame, so the frame must still be the one to
    // remember when this is called. It overwrites whatever txSetSavedFrame stored.
    memcpy(g_state.savedFrame, g_state.frame, sizeof g_state.frame);
}

int16_t txGetUndoKind() { return g_state.undo.kind; }

void txStoreUndoOffsets(int32_t start, int32_t end, int32_t caret)
{
    g_state.undo.selStart = start;
    g_state.undo.selEnd = end;
    g_state.undo.caret = caret;
}

void txLoadUndoOffsets(int32_t* start, int32_t* end, int32_t* caret)
{
    if (start) *start = g_state.undo.selStart;
    if (end) *end = g_state.undo.selEnd;
    if (caret) *caret = g_state.undo.caret;
}

void txSetUndoHold(bool on) { g_state.undo.hold = on; }
bool txIsUndoHeld() { return g_state.undo.hold != 0; }

void txDropUndoData(HWND window)
{
    // Acts only for the edit's own window. The kind and the hold mark are left as they are; just
    // the data and the offsets go.
    if (!window || window != g_state.window) return;
    gmFree(g_state.undo.data);
    g_state.undo.data = nullptr;
    txStoreUndoOffsets(-1, -1, -1);
}

namespace {
void setEditFlag(int32_t bit, bool on)
{
    if (on) g_state.editFlags |= bit;
    else g_state.editFlags &= ~bit;
}
}  // namespace

void txSetDblClkEnds(bool on) { setEditFlag(kTxEditDblClkEnds, on); }
void txSetSpellEnds(bool on) { setEditFlag(kTxEditSpellEnds, on); }
void txSetSpellCancelled(bool on) { setEditFlag(kTxEditSpellCancelled, on); }
bool txDblClkEnds() { return (g_state.editFlags & kTxEditDblClkEnds) != 0; }
bool txSpellEnds() { return (g_state.editFlags & kTxEditSpellEnds) != 0; }
bool txSpellCancelled() { return (g_state.editFlags & kTxEditSpellCancelled) != 0; }
void txSetColumnSave(GmHandle block) { g_state.columnSave = block; }
GmHandle txGetColumnSave() { return g_state.columnSave; }
// No setter turns this off; it lasts until the record is reset or another state is loaded.
void txSetKeepEmpty() { g_state.keepEmpty = 1; }
bool txIsKeepEmpty() { return g_state.keepEmpty != 0; }

void txImeBegin()
{
    // Must come before the composing mark is set, since it zeroes the whole composition state.
    // Open flag, cursor and runs therefore have to be set after this call.
    freeIme(&g_state.ime);
    g_state.ime.composing = 1;
    if (g_state.caretExists) {
        DestroyCaret();
        // Recording that the caret is gone keeps a second begin from destroying it again.
        g_state.caretExists = 0;
    }
}

void txImeClear() { freeIme(&g_state.ime); }
void txImeEnd() { freeIme(&g_state.ime); }
void txImeSetOpen(int32_t v) { g_state.ime.windowOpen = v; }
void txImeSetCursor(int32_t v) { g_state.ime.cursor = v; }
void txImeSetFlag(int32_t v) { g_state.ime.flag = v; }

bool txImeAddAttr(int32_t a, int32_t b)
{
    const int32_t n = g_state.ime.runCount;
    // Each run is a pair of 32-bit values, 8 bytes. With 2 runs stored the block grows to 24
    // bytes, the new pair goes to indexes 4 and 5, and the count becomes 3.
    GmHandle runs = gmReAlloc(g_state.ime.runs, 8 * (n + 1));
    if (!runs) return false;
    g_state.ime.runs = runs;
    GmLock<int32_t> p(runs);
    p.get()[2 * n] = a;
    p.get()[2 * n + 1] = b;
    g_state.ime.runCount = n + 1;
    return true;
}

// Takes over the block and answers true only when the composition text changed. A null block drops
// the stored string, which counts as a change.
bool txImeSetCompStr(GmHandle block)
{
    GmHandle old = g_state.ime.compStr;
    // The very same handle is already owned; going on would compare it equal to itself and free
    // the stored block.
    if (block == old) return false;
    bool same = false;
    if (old && block && gmSize(old) == gmSize(block)) {
        GmLock<char> a(old), b(block);
        same = a && b && memcmp(a.get(), b.get(), gmSize(old)) == 0;
    }
    if (same) {
        // Equal text in a different block: the new one is freed here, so the caller must not use
        // its handle after a false answer either.
        gmFree(block);
        return false;
    }
    gmFree(old);
    g_state.ime.compStr = block;
    return true;
}

bool txImeIsComposing() { return g_state.ime.composing != 0; }
int32_t txImeIsOpen() { return g_state.ime.windowOpen; }
int32_t txImeGetCursor() { return g_state.ime.cursor; }
int32_t txImeGetFlag() { return g_state.ime.flag; }
GmHandle txImeGetCompStr() { return g_state.ime.compStr; }
int32_t txImeGetRunCount() { return g_state.ime.runCount; }

bool txGetTraceFlag() { return g_trace; }
void txSetTraceFlag(bool on) { g_trace = on; }
bool txIsDbcsAware() { return true; }
