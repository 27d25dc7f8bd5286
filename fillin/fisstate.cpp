// The fill-in state record: attaching, creating and freeing it, the page
// history, the box tables, the identity block, the record database, the
// record's name, the form log, the undo snapshot and the current box.
#include "fillin/fisstate.h"
#include "fillin/fisudll.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "fillin/fisaccess.h"
#include "fillin/fishooks.h"
#include "fillin/flog.h"
#include "fillin/ibaccess.h"
#include "fillin/ibeqpage.h"
#include "fillin/ibmsgtext.h"
#include "fillin/msgline.h"
#include "foundation/app.h"
#include "foundation/flfile.h"
#include "foundation/plist.h"
#include "model/objtypes.h"
#include "store/olb.h"
#include "workspace/wsview.h"

namespace {
// The form-log block and its second block.
void freeLog(GmHandle log) { flogFree(log); }

// A window without workspace state counts as no report, so fisCreate and fisFree still touch the
// message line for it.
bool isReport(HWND w) { return wsGetState(w) && wsIsReport(w); }
}  // namespace

// Overwrites the stored handle without freeing or returning the one before, so the caller must
// already have dealt with an earlier state.
void fisAttach(HWND w, GmHandle state)
{
    if (w && IsWindow(w)) SetWindowLongA(w, kFisLongState, reinterpret_cast<LONG>(state));
}

GmHandle fisGetHandle(HWND w)
{
    if (!w || !IsWindow(w)) return nullptr;
    return reinterpret_cast<GmHandle>(GetWindowLongA(w, kFisLongState));
}

// A block smaller than the record counts as no state, because field access would run past its end.
// Each non-null answer needs one fisUnlock, which looks the handle up again; no other state may be
// attached between the two calls.
FillStateRec* fisLock(HWND w)
{
    GmHandle h = fisGetHandle(w);
    if (!h || gmSize(h) < sizeof(FillStateRec)) return nullptr;
    return static_cast<FillStateRec*>(gmLock(h));
}

void fisUnlock(HWND w)
{
    if (GmHandle h = fisGetHandle(w)) gmUnlock(h);
}

bool fisCreate(HWND w)
{
    if (!w || !IsWindow(w)) return false;
    if (fisGetHandle(w)) return true;
    GmHandle h = gmReAlloc(nullptr, sizeof(FillStateRec));
    if (!h) return false;
    {
        GmLock<FillStateRec> s(h);
        s->size = sizeof(FillStateRec);
        // Zero is a valid box index, so "none" has to be written as -1 here.
        s->editBox = s->currentBox = s->tableBox = s->errorBox = -1;
    }
    // Attached only after the lock's scope has ended, so the window never shows a state whose box
    // fields still read 0.
    fisAttach(w, h);
    // The form log is read, and the error report opened when the runtime
    // asks for it, once those modules land; the message line shows the
    // database and the current box's status meanwhile.
    if (!isReport(w)) {
        fisShowDatabaseName(w);
        fisSetStatusText(w, "");
    }
    return true;
}

// The order matters: steps that still read the record run first, then the fields with a release
// routine of their own, then the plain blocks, and last the record itself. Once the window long is
// cleared, the accessors find no state.
void fisFree(HWND w)
{
    GmHandle h = fisGetHandle(w);
    if (!h) return;
    const FisHooks& hooks = fisHooks();
    // The runtime's form log goes back to its file when the window closes.
    if (appIsRuntime()) fisSaveFormLog(w);
    // Must precede the loop below, which frees the strangerDb path: a temporary database's file
    // can only be deleted while its path is known.
    fisFreeStrangerDb(w);
    hooks.rcdClearUndo(w);
    // Releases whatever snapshot is still stored after the hook, using the kind it was stored
    // with.
    fisSetUndo(w, nullptr, 0);
    fisFreeTables(w);
    ibDropPreparedPage(w);
    fisFreeFormId(w);
    fisCloseDatabase(w);
    hooks.fisFreeCart(fis::take(w, &FillStateRec::cart));
    hooks.fisFreeCartData(fis::take(w, &FillStateRec::externalCart));
    fisDropFormLog(w);
    fisFreeMapper(w);
    fisFreeHandOver(w);
    fisClearCellSel(w);
    // A formula library still loaded goes with the window.
    fisReleaseUserDll(w);
    // These fields are plain blocks that gmFree alone releases. A new handle field owned by the
    // state needs an entry here or a release step above, or it leaks; curObj and hotObj are
    // references and stay out.
    for (GmHandle FillStateRec::*field :
         {&FillStateRec::counterValue, &FillStateRec::recordName, &FillStateRec::buttonList, &FillStateRec::cmdWork,
          &FillStateRec::cmdBuffer, &FillStateRec::cmdBuffer2, &FillStateRec::batchFile, &FillStateRec::strangerDb,
          &FillStateRec::boxRange, &FillStateRec::listButtons, &FillStateRec::lastError, &FillStateRec::fileFolder,
          &FillStateRec::mergeConfig, &FillStateRec::errorList})
        gmFree(fis::take(w, field));
    fisFreeHistory(w);
    // The hooks above may have run a message loop: the handle is looked up
    // again rather than trusted.
    if (GmHandle still = fisGetHandle(w)) gmFree(still);
    fisAttach(w, nullptr);
    if (!isReport(w)) {
        fisShowMsgText(w, "");
        msgwClear();
    }
}

// ---- page history ----

void fisFreeHistory(HWND w)
{
    GmHandle list = fisGetHistory(w);
    if (!list) return;
    fisHooks().fisFreeHistoryList(list);
    SetWindowLongA(w, kFisLongHistory, 0);
}

GmHandle fisGetHistory(HWND w)
{
    return w && IsWindow(w) ? reinterpret_cast<GmHandle>(GetWindowLongA(w, kFisLongHistory)) : nullptr;
}

void fisSetHistory(HWND w, GmHandle list)
{
    if (w && IsWindow(w)) SetWindowLongA(w, kFisLongHistory, reinterpret_cast<LONG>(list));
}

// The window word is unsigned, so the cast restores the sign: a stored -1 is kept as 0xFFFF and
// read back as -1.
int16_t fisGetHistoryPos(HWND w)
{
    return w && IsWindow(w) ? static_cast<int16_t>(GetWindowWord(w, kFisWordHistoryPos)) : 0;
}

void fisSetHistoryPos(HWND w, int16_t pos)
{
    if (w && IsWindow(w)) SetWindowWord(w, kFisWordHistoryPos, static_cast<WORD>(pos));
}

// ---- box tables and identity block ----

GmHandle fisSwapPageTable(HWND w, GmHandle table)
{
    // Null comes back both when there was no earlier table and when the window has no state. In
    // the second case the new table was not stored and still belongs to the caller.
    return fis::with(w, static_cast<GmHandle>(nullptr), [&](FillStateRec* s) {
        GmHandle old = s->pageTable;
        s->pageTable = table;
        ibTablesChanged();
        return old;
    });
}

GmHandle fisGetPageTable(HWND w) { return fis::get(w, &FillStateRec::pageTable, static_cast<GmHandle>(nullptr)); }

void fisFreeTables(HWND w)
{
    ibTablesChanged();
    fisFreePageTable(fis::take(w, &FillStateRec::pageTable));
}

// Answers the formId block, the same field that fisSetFormId and fisFreeFormId handle; it stays
// the state's property.
GmHandle fisGetFieldMap(HWND w) { return fis::get(w, &FillStateRec::formId, static_cast<GmHandle>(nullptr)); }

void fisSetFormId(HWND w, GmHandle formId) { fis::replace(w, &FillStateRec::formId, formId); }

void fisFreeFormId(HWND w) { gmFree(fis::take(w, &FillStateRec::formId)); }

GmHandle fisDupFormId(HWND w)
{
    GmHandle id = fisGetFieldMap(w);
    return id ? gmDup(id) : nullptr;
}

// ---- record database ----

GmHandle fisGetDatabase(HWND w) { return fis::get(w, &FillStateRec::database, static_cast<GmHandle>(nullptr)); }

void fisSetDatabase(HWND w, GmHandle lib)
{
    // Recomputing a counter that lives in the database comes with the
    // building of forms for fill-in.
    fis::set(w, &FillStateRec::database, lib);
}

void fisCloseDatabase(HWND w) { olbFreeLib(fis::take(w, &FillStateRec::database)); }

// An open descriptor is not enough, the file must pass the check as well. The buffer is emptied
// first, so a failure leaves an empty string; a null out just tests.
bool fisGetDatabasePath(HWND w, char* out)
{
    if (out) out[0] = 0;
    GmHandle lib = fisGetDatabase(w);
    if (!lib || olbCheckFile(lib) != kOlbOk) return false;
    if (out) olbCopyPath(lib, out);
    return true;
}

// Unlike fisGetDatabasePath this does not check the file, so a path can come back for a database
// that the other function refuses.
GmHandle fisDupDatabasePath(HWND w)
{
    GmHandle lib = fisGetDatabase(w);
    return lib ? olbDupPath(lib) : nullptr;
}

void fisShowDatabaseName(HWND w)
{
    if (!fisGetHandle(w)) return;
    char name[kFlPathMax] = "";
    if (GmHandle lib = fisGetDatabase(w)) {
        char path[kFlPathMax] = "";
        olbCopyPath(lib, path);
        const char* slash = strrchr(path, '\\');
        // Keeps what follows the last backslash: "C:\forms\a.db" shows as "a.db", and a path
        // without one is shown whole. With no database the name stays empty and clears the part.
        snprintf(name, sizeof name, "%s", slash ? slash + 1 : path);
    }
    msgwSetDbText(name);
}

// ---- record name ----

void fisSetRecordName(HWND w, const char* name)
{
    // Record names hold at most 31 characters.
    char cut[32] = {0};
    // Copies at most 31 bytes into 32 zeroed ones, so the last byte is always the terminator: a
    // 40-character name keeps its first 31.
    if (name) strncpy(cut, name, 31);
    if (!fisGetHandle(w)) return;
    // An empty name is stored as no block at all.
    fis::replace(w, &FillStateRec::recordName, cut[0] ? gmFromStr(cut) : nullptr);
    if (wsGetState(w)) wsUpdateTitle(w);
}

bool fisGetRecordName(HWND w, char* out)
{
    if (out) out[0] = 0;
    return fis::with(w, false, [&](FillStateRec* s) {
        GmLock<char> t(s->recordName);
        if (!t) return false;
        // The search for the end is bounded by the block's size, so a text lacking its zero is not
        // read past the block.
        size_t n = strnlen(t.get(), gmSize(s->recordName));
        if (n > 31) n = 31;
        if (out) {
            memcpy(out, t.get(), n);
            out[n] = 0;
        }
        return n > 0;
    });
}

bool fisHasRecordName(HWND w) { return fisGetRecordName(w, nullptr); }

// ---- form log ----

GmHandle fisSwapFormLog(HWND w, GmHandle block)
{
    return fis::with(w, static_cast<GmHandle>(nullptr), [&](FillStateRec* s) {
        GmHandle old = s->formLog;
        s->formLog = block;
        return old;
    });
}

GmHandle fisGetFormLog(HWND w) { return fis::get(w, &FillStateRec::formLog, static_cast<GmHandle>(nullptr)); }

void fisDropFormLog(HWND w) { freeLog(fis::take(w, &FillStateRec::formLog)); }

bool fisLoadFormLog(HWND w)
{
    if (!fisGetHandle(w)) return false;
    GmHandle block = fisReadFormLog(w);
    if (!block) block = flogNew(w);
    if (!block) return false;
    // Takes a copy of the record, so no lock is held during the log calls below. Without a state
    // the copy is all zero and the counter step is skipped.
    const FillStateRec counter = fis::with(w, FillStateRec{}, [](FillStateRec* s) { return *s; });
    // Seeds one step before the start, since the next number is reached by adding the step: start
    // 100 and step 5 store 95, and the first number is 100.
    if (counter.counterFound && counter.counterSource == 0)
        flogSetCounter(block, counter.counterStart - counter.counterStep, counter.counterStep);
    freeLog(fisSwapFormLog(w, block));
    return true;
}

bool fisSaveFormLog(HWND w)
{
    GmHandle log = fisGetFormLog(w);
    if (!log || isReport(w) || fisGetBoxTotal(w) <= 0) return false;
    char path[kFlPathMax] = "";
    if (fisGetDatabasePath(w, path)) {
        GmHandle moved = flogSetText(log, path, kFlogTagLastDb);
        // When storing the text yields another handle, the state is switched to it before the
        // save, so the field and the written block stay the same.
        if (moved != log) fisSwapFormLog(w, moved);
        log = moved;
    }
    return fisSaveLog(w, log);
}

bool fisLogShowsBase(HWND w) { return flogShowsBase(fisGetFormLog(w)); }

void fisSetLogStrings(HWND w, GmHandle strings) { flogSetSecond(fisGetFormLog(w), strings); }

GmHandle fisGetLogStrings(HWND w) { return flogGetSecond(fisGetFormLog(w)); }

// ---- undo ----

GmHandle fisGetUndo(HWND w, int16_t* kind)
{
    if (kind) *kind = 0;
    return fis::with(w, static_cast<GmHandle>(nullptr), [&](FillStateRec* s) {
        if (kind) *kind = s->undoKind;
        return s->undoData;
    });
}

// Takes over data in every case: without a state to hold it, the snapshot is released at once
// under its own kind.
void fisSetUndo(HWND w, GmHandle data, int16_t kind)
{
    GmHandle old = nullptr;
    int16_t oldKind = 0;
    const bool kept = fis::change(w, [&](FillStateRec* s) {
        old = s->undoData;
        oldKind = s->undoKind;
        s->undoData = data;
        s->undoKind = data ? kind : 0;
    });
    if (!kept) {
        fisHooks().rcdFreeUndoData(w, data, kind);
        return;
    }
    // Released after the record's change is complete, and with the old kind, not the new one.
    // Storing the same handle again only updates the kind, as freeing it would destroy the
    // snapshot just stored.
    if (old && old != data) fisHooks().rcdFreeUndoData(w, old, oldKind);
}

// ---- current, edit and table box ----

int16_t ibSetCurrent(HWND w, int16_t n)
{
    const int16_t count = ibCount(w);
    return fis::with(w, static_cast<int16_t>(-1), [&](FillStateRec* s) {
        const int16_t prev = s->currentBox;
        // With 5 boxes, 0 to 4 are accepted; 5 or -1 stores -1 and leaves buttonFocus as it was.
        if (n >= 0 && n < count) {
            s->currentBox = n;
            // A current box and a focused button exclude each other; fisSetButtonFocus clears the
            // box in turn.
            s->buttonFocus = -1;
        } else {
            s->currentBox = -1;
        }
        return prev;
    });
}

int16_t fisCurBox(HWND w) { return fis::get(w, &FillStateRec::currentBox, static_cast<int16_t>(-1)); }

void fisSetEditBox(HWND w, int16_t n) { fis::set(w, &FillStateRec::editBox, n); }

int16_t fisGetEditBox(HWND w) { return fis::get(w, &FillStateRec::editBox, static_cast<int16_t>(-1)); }

// The index is stored unchecked, unlike in ibSetCurrent. The previous value lets a caller put it
// back afterwards.
int16_t fisSetTableBox(HWND w, int16_t n)
{
    return fis::with(w, static_cast<int16_t>(-1), [&](FillStateRec* s) {
        const int16_t prev = s->tableBox;
        s->tableBox = n;
        return prev;
    });
}

int16_t fisGetTableBox(HWND w) { return fis::get(w, &FillStateRec::tableBox, static_cast<int16_t>(-1)); }

void fisClearCurrent(HWND w)
{
    fis::change(w, [](FillStateRec* s) { s->currentBox = s->tableBox = -1; });
}

// Answers a column just for a cell inside a table; the table's head box, boxes outside tables and
// a missing current box all give -1.
int16_t ibCurColumn(HWND w)
{
    const int16_t cur = fisCurBox(w);
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    // Tested before the lock, since the stored index may not fit the present box array; a count of
    // 0 ends here too.
    if (cur < 0 || cur >= count) return -1;
    GmLock<InputBoxRec> b(boxes);
    const InputBoxRec& box = b.get()[cur];
    return box.kind == kObtTable && box.column != kIbTableHead && box.column != kIbNotInTable ? box.column
                                                                                              : static_cast<int16_t>(-1);
}

// Relies on a table's head standing before its cells in the page's array, with no box of another
// kind between them.
int16_t ibCurTableHead(HWND w)
{
    const int16_t cur = fisCurBox(w);
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    if (cur < 0 || cur >= count) return -1;
    GmLock<InputBoxRec> b(boxes);
    if (b.get()[cur].kind != kObtTable) return -1;
    // Walks back to the nearest head: with the head at 4 and cells from 5 on, a current box of 7
    // tries 7, 6, 5 and answers 4. A current head box answers itself.
    for (int16_t i = cur; i >= 0; --i) {
        const InputBoxRec& box = b.get()[i];
        if (box.kind != kObtTable) return -1;
        if (box.column == kIbTableHead) return i;
    }
    return -1;
}
