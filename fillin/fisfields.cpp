// The fill-in state's smaller fields: buttons and ranges, the command
// handlers' fields, errors, modes and options, and what the runtime's page
// window keeps besides.
#include <cctype>
#include <cstring>
#include "fillin/fisaccess.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibmsgtext.h"
#include "formlogic/fdo.h"
#include "workspace/wsview.h"

namespace {
// The last dot counts only when it follows the last backslash, so a dot in a folder name is not
// taken for an extension: in "C:\a.tmp\data" the dot at 4 lies before the backslash at 8 and the
// answer is false. Case is ignored.
bool isTmpFile(const char* path)
{
    const char* dot = strrchr(path, '.');
    const char* slash = strrchr(path, '\\');
    return dot && (!slash || dot > slash) && _stricmp(dot + 1, "TMP") == 0;
}

// A copy of a text block's characters (within the block) into out.
bool copyText(GmHandle h, char* out, size_t size)
{
    // False means there is no text block at all; an empty or shortened text still gives true. With
    // out null and size 0 the call is a pure test for presence, which is how fisGetLastError is
    // used before anything is appended or shown.
    if (out && size) out[0] = 0;
    GmLock<char> t(h);
    if (!t) return false;
    if (out && size) {
        // The search for the end stops at the block's size, so a text without a terminating zero
        // is not read past its block. One byte of out is kept for the zero: with size 4, "abcdef"
        // arrives as "abc".
        size_t n = strnlen(t.get(), gmSize(h));
        if (n >= size) n = size - 1;
        memcpy(out, t.get(), n);
        out[n] = 0;
    }
    return true;
}
}  // namespace

// ---- buttons, list buttons, ranges ----

void fisSetButtonList(HWND w, GmHandle list, int16_t count)
{
    fis::replace(w, &FillStateRec::buttonList, list);
    // A null list forces the count to 0, so that no stored count outlives the entries it
    // described.
    fis::set(w, &FillStateRec::buttonCount, list ? count : static_cast<int16_t>(0));
}

GmHandle fisGetButtonList(HWND w, int16_t* count)
{
    if (count) *count = 0;
    return fis::with(w, static_cast<GmHandle>(nullptr), [&](FillStateRec* s) {
        if (count && s->buttonList) {
            // The stored count is capped by what the block has room for: a count of 5 over a block
            // of 3 entries gives 3. A negative count turns into a very large unsigned number and
            // is capped the same way.
            const uint32_t held = gmSize(s->buttonList) / sizeof(FisButtonEntry);
            *count = static_cast<int16_t>(static_cast<uint32_t>(s->buttonCount) > held ? held : s->buttonCount);
        }
        return s->buttonList;
    });
}

// A result other than null must be paired with fisUnlockButtonList once the caller is done with
// the entries. The count is the capped one, so it is a fit limit for indexing the returned array.
FisButtonEntry* fisLockButtonList(HWND w, int16_t* count)
{
    GmHandle list = fisGetButtonList(w, count);
    return list ? static_cast<FisButtonEntry*>(gmLock(list)) : nullptr;
}

void fisUnlockButtonList(HWND w)
{
    // The list is looked up again rather than remembered, so it must not be replaced between lock
    // and unlock; otherwise the unlock would go to a different block.
    if (GmHandle list = fisGetButtonList(w, nullptr)) gmUnlock(list);
}

void fisSetButtonFocus(HWND w, int16_t entry)
{
    fis::change(w, [&](FillStateRec* s) {
        s->buttonFocus = entry;
        // Focus is either on a button or in a box. Entry 0 and above therefore clears both box
        // fields, while a negative entry takes the focus off the buttons and leaves the boxes as
        // they are.
        if (entry >= 0) s->currentBox = s->tableBox = -1;
    });
}

int16_t fisGetButtonFocus(HWND w)
{
    // An index left over from a list that is gone is hidden: without a list the answer is -1,
    // whatever the field holds.
    return fis::with(w, static_cast<int16_t>(-1),
                     [](FillStateRec* s) { return s->buttonList ? s->buttonFocus : static_cast<int16_t>(-1); });
}

GmHandle fisGetFocusedButtonObj(HWND w)
{
    int16_t count = 0;
    const int16_t focus = fisGetButtonFocus(w);
    GmHandle list = fisGetButtonList(w, &count);
    // The focus is checked against the capped count, because the stored index may be older than
    // the present list. Past this line it lies inside the block.
    if (focus < 0 || focus >= count) return nullptr;
    GmLock<FisButtonEntry> e(list);
    return e ? e.get()[focus].object : nullptr;
}

void fisSetListButtons(HWND w, GmHandle list, int16_t count)
{
    fis::replace(w, &FillStateRec::listButtons, list);
    fis::set(w, &FillStateRec::listButtonCount, list ? count : static_cast<int16_t>(0));
}

GmHandle fisGetListButtons(HWND w, int16_t* count)
{
    if (count) *count = fis::get(w, &FillStateRec::listButtonCount, static_cast<int16_t>(0));
    return fis::get(w, &FillStateRec::listButtons, static_cast<GmHandle>(nullptr));
}

void fisClearListButtons(HWND w)
{
    gmFree(fis::take(w, &FillStateRec::listButtons));
    // The tab stop count goes to 0 together with the list buttons, so a caller that wants to keep
    // it must set it again afterwards.
    fis::change(w, [](FillStateRec* s) { s->listButtonCount = s->tabStopCount = 0; });
}

// Refreshing the runtime's editing tools for the range comes with entering
// and leaving boxes.
void fisSetBoxRange(HWND w, GmHandle range) { fis::replace(w, &FillStateRec::boxRange, range); }

GmHandle fisGetBoxRange(HWND w) { return fis::get(w, &FillStateRec::boxRange, static_cast<GmHandle>(nullptr)); }

void fisClearBoxRange(HWND w) { gmFree(fis::take(w, &FillStateRec::boxRange)); }

void fisSetBoxTotal(HWND w, int32_t total) { fis::set(w, &FillStateRec::boxTotal, total); }

int32_t fisGetBoxTotal(HWND w) { return fis::get(w, &FillStateRec::boxTotal, 0); }

void fisSetTabStopCount(HWND w, int16_t count) { fis::set(w, &FillStateRec::tabStopCount, count); }

int16_t fisGetTabStopCount(HWND w) { return fis::get(w, &FillStateRec::tabStopCount, static_cast<int16_t>(0)); }

// ---- command handlers' fields ----

void fisSetUserDll(HWND w, GmHandle dll) { fis::set(w, &FillStateRec::userDll, dll); }

GmHandle fisGetUserDll(HWND w) { return fis::get(w, &FillStateRec::userDll, static_cast<GmHandle>(nullptr)); }

void fisSetOpener(HWND w, HWND opener) { fis::set(w, &FillStateRec::opener, opener); }

HWND fisGetOpener(HWND w) { return fis::get(w, &FillStateRec::opener, static_cast<HWND>(nullptr)); }

void fisShowOpener(HWND w)
{
    HWND opener = fisGetOpener(w);
    // The opener is stored as a bare window handle and may have been destroyed since, hence the
    // check before it is used.
    if (!opener || !IsWindow(opener)) return;
    HWND doc = wsGetState(opener) ? wsGetDocWnd(opener) : nullptr;
    // An opener without workspace state, or without a document window, is enabled and shown
    // itself.
    if (!doc) doc = opener;
    EnableWindow(doc, TRUE);
    ShowWindow(doc, SW_SHOW);
}

void fisSetCmdWork(HWND w, GmHandle work) { fis::replace(w, &FillStateRec::cmdWork, work); }

GmHandle fisGetCmdWork(HWND w) { return fis::get(w, &FillStateRec::cmdWork, static_cast<GmHandle>(nullptr)); }

void fisSetCmdBuffer(HWND w, GmHandle buffer, GmHandle second)
{
    fis::replace(w, &FillStateRec::cmdBuffer, buffer);
    fis::replace(w, &FillStateRec::cmdBuffer2, second);
}

GmHandle fisGetCmdBuffer(HWND w, GmHandle* second)
{
    if (second) *second = fis::get(w, &FillStateRec::cmdBuffer2, static_cast<GmHandle>(nullptr));
    return fis::get(w, &FillStateRec::cmdBuffer, static_cast<GmHandle>(nullptr));
}

void fisClearCmdBuffer(HWND w)
{
    gmFree(fis::take(w, &FillStateRec::cmdBuffer));
    gmFree(fis::take(w, &FillStateRec::cmdBuffer2));
}

void fisSetBatchFile(HWND w, const char* path)
{
    // The state is checked before the text is made, since a new block would have no owner if there
    // were no state to store it in.
    if (!fisGetHandle(w)) return;
    // A null or empty path stores no block, and fisGetBatchFile then returns false instead of an
    // empty name.
    fis::replace(w, &FillStateRec::batchFile, path && *path ? gmFromStr(path) : nullptr);
}

bool fisGetBatchFile(HWND w, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    return copyText(fis::get(w, &FillStateRec::batchFile, static_cast<GmHandle>(nullptr)), out, size);
}

void fisSetStrangerDb(HWND w, GmHandle path) { fis::replace(w, &FillStateRec::strangerDb, path); }

GmHandle fisGetStrangerDb(HWND w) { return fis::get(w, &FillStateRec::strangerDb, static_cast<GmHandle>(nullptr)); }

void fisSetStrangerDbTemp(HWND w, bool temp) { fis::set(w, &FillStateRec::strangerDbTemp, temp ? 1 : 0); }

bool fisStrangerDbTemp(HWND w) { return fis::get(w, &FillStateRec::strangerDbTemp, 0) != 0; }

void fisFreeStrangerDb(HWND w)
{
    // Only a path marked temporary is freed here, along with its file. Any other path keeps its
    // handle in the state, and just the mark is reset below.
    if (fisStrangerDbTemp(w)) {
        if (GmHandle path = fisGetStrangerDb(w)) {
            char name[MAX_PATH] = "";
            copyText(path, name, sizeof name);
            // Only a temporary copy is deleted, never a database of its own.
            if (name[0] && isTmpFile(name)) DeleteFileA(name);
            gmFree(fis::take(w, &FillStateRec::strangerDb));
        }
    }
    fisSetStrangerDbTemp(w, false);
}

void fisSetViewKind(HWND w, int32_t kind) { fis::set(w, &FillStateRec::viewKind, kind); }
int32_t fisGetViewKind(HWND w) { return fis::get(w, &FillStateRec::viewKind, 0); }
void fisSetViewFlag(HWND w, int32_t flag) { fis::set(w, &FillStateRec::viewFlag, flag); }
int32_t fisGetViewFlag(HWND w) { return fis::get(w, &FillStateRec::viewFlag, 0); }
void fisSetViewList(HWND w, int32_t list) { fis::set(w, &FillStateRec::viewList, list); }
int32_t fisGetViewList(HWND w) { return fis::get(w, &FillStateRec::viewList, 0); }
void fisSetViewIndex(HWND w, int32_t index) { fis::set(w, &FillStateRec::viewIndex, index); }
// Without state the index is -1, because 0 is a possible index; the neighbouring getters fall back
// to 0.
int32_t fisGetViewIndex(HWND w) { return fis::get(w, &FillStateRec::viewIndex, -1); }
// The next six functions are second names for fields set above, not fields of their own. After
// fisSetViewCount(w, 5), fisGetViewList returns 5 as well, so the two uses cannot hold different
// values at the same time.
void fisSetViewCount(HWND w, int32_t count) { fisSetViewList(w, count); }
int32_t fisGetViewCount(HWND w) { return fisGetViewList(w); }
void fisSetViewStranger(HWND w, int32_t on) { fisSetViewKind(w, on); }
int32_t fisGetViewStranger(HWND w) { return fisGetViewKind(w); }
void fisSetStrangerForView(HWND w, int32_t on) { fisSetViewFlag(w, on); }
int32_t fisGetStrangerForView(HWND w) { return fisGetViewFlag(w); }

void fisSetCart(HWND w, GmHandle cart) { fis::set(w, &FillStateRec::cart, cart); }
GmHandle fisGetCart(HWND w) { return fis::get(w, &FillStateRec::cart, static_cast<GmHandle>(nullptr)); }
void fisSetExtCart(HWND w, GmHandle cart) { fis::set(w, &FillStateRec::externalCart, cart); }
GmHandle fisGetExtCart(HWND w) { return fis::get(w, &FillStateRec::externalCart, static_cast<GmHandle>(nullptr)); }

void fisSetDialogAnswer(HWND w, int16_t answer) { fis::set(w, &FillStateRec::dialogAnswer, answer); }
int16_t fisGetDialogAnswer(HWND w) { return fis::get(w, &FillStateRec::dialogAnswer, static_cast<int16_t>(0)); }
void fisClearDialogAnswer(HWND w) { fisSetDialogAnswer(w, 0); }

void fisSetSortDescending(HWND w, int flag)
{
    fis::change(w, [&](FillStateRec* s) {
        // Bit 0 set means not ascending, and it is a flag of 0 that sets it: fisIsSortAscending
        // then answers false. A flag of 1, or any other nonzero value, clears the bit. The
        // remaining bits of sortFlags are kept.
        s->sortFlags = static_cast<int16_t>(flag == 0 ? (s->sortFlags | 1) : (s->sortFlags & ~1));
    });
}

bool fisIsSortAscending(HWND w) { return (fis::get(w, &FillStateRec::sortFlags, static_cast<int16_t>(0)) & 1) == 0; }

void fisSetComputeFlags(HWND w, int16_t flags) { fis::set(w, &FillStateRec::computeFlags, flags); }
int16_t fisGetComputeFlags(HWND w) { return fis::get(w, &FillStateRec::computeFlags, static_cast<int16_t>(0)); }
void fisSetRecalcPending(HWND w, bool on) { fis::set(w, &FillStateRec::recalcPending, static_cast<uint8_t>(on)); }
bool fisGetRecalcPending(HWND w) { return fis::get(w, &FillStateRec::recalcPending, static_cast<uint8_t>(0)) != 0; }
void fisSetKeyDown(HWND w, bool down) { fis::set(w, &FillStateRec::keyDown, static_cast<uint8_t>(down)); }
bool fisGetKeyDown(HWND w) { return fis::get(w, &FillStateRec::keyDown, static_cast<uint8_t>(0)) != 0; }
void fisSetCmdResult(HWND w, int16_t result) { fis::set(w, &FillStateRec::cmdResult, result); }
// A window without state answers -1, which keeps it apart from a stored result of 0.
int16_t fisGetCmdResult(HWND w) { return fis::get(w, &FillStateRec::cmdResult, static_cast<int16_t>(-1)); }

// ---- errors ----

void fisSetErrorCode(HWND w, int16_t box) { fis::set(w, &FillStateRec::errorBox, box); }

int16_t fisGetErrorCode(HWND w) { return fis::get(w, &FillStateRec::errorBox, static_cast<int16_t>(-1)); }

void fisAddLastError(HWND w, const char* text)
{
    if (!text || !*text) return;
    fis::change(w, [&](FillStateRec* s) {
        GmHandle grown = s->lastError ? gmStrCat(s->lastError, text) : gmFromStr(text);
        // When memory runs out the handle already stored stays in place, so the errors collected
        // so far are not given up for the one that did not fit.
        if (grown) s->lastError = grown;
    });
}

bool fisGetLastError(HWND w, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    return copyText(fis::get(w, &FillStateRec::lastError, static_cast<GmHandle>(nullptr)), out, size);
}

void fisDropLastError(HWND w) { gmFree(fis::take(w, &FillStateRec::lastError)); }

void fisSetErrorList(HWND w, GmHandle list) { fis::set(w, &FillStateRec::errorList, list); }

GmHandle fisGetErrorList(HWND w) { return fis::get(w, &FillStateRec::errorList, static_cast<GmHandle>(nullptr)); }

// ---- modes and options ----

int16_t fisSetSavedMode(HWND w, int16_t mode)
{
    // The earlier mode is returned so that a caller can put it back later. Without state nothing
    // is stored and the answer is 0.
    return fis::with(w, static_cast<int16_t>(0), [&](FillStateRec* s) {
        const int16_t prev = s->savedMode;
        s->savedMode = mode;
        return prev;
    });
}

int16_t fisGetSavedMode(HWND w) { return fis::get(w, &FillStateRec::savedMode, static_cast<int16_t>(0)); }

bool fisIsViewMode(HWND w)
{
    if (!fisGetHandle(w)) return false;
    // Either the workspace's present mode or the saved one is enough, so a page that has left view
    // mode for a while still counts as viewed as long as view mode is the saved mode. The
    // workspace is asked only when the window has its state.
    return (wsGetState(w) && wsGetMode(w) == kFisViewMode) || fisGetSavedMode(w) == kFisViewMode;
}

bool fisIsDataPage(HWND w)
{
    if (!fisGetHandle(w) || !wsGetState(w)) return false;
    // A page takes data only if none of the four exclusions holds: view mode, full screen, report,
    // or a form that is a display copy.
    return !fisIsViewMode(w) && !wsIsFullScreen(w) && !wsIsReport(w) && !fisIsDisplayOnly(w);
}

bool fisIsDisplayOnly(HWND w)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    return form && fdoIsDisplayCopy(form);
}

void fisSetRequiredMarks(HWND w, uint8_t value) { fis::set(w, &FillStateRec::requiredMarks, value); }

bool fisRequiredMarks(HWND w)
{
    // The field has three meanings: 0 follows the runtime option, 1 is on and any other value is
    // off. The fallback is -1 rather than 0, so a window without state answers false without
    // asking the option.
    const int v = fis::with(w, -1, [](FillStateRec* s) { return static_cast<int>(s->requiredMarks); });
    if (v == 0) return fisHooks().optHighlightRequired();
    return v == 1;
}

void fisSetKeepFile(HWND w, bool keep)
{
    fis::change(w, [&](FillStateRec* s) {
        // Only the one bit changes, because windowFlags is shared with other flags.
        s->windowFlags = static_cast<int16_t>(keep ? (s->windowFlags | kFisKeepFile) : (s->windowFlags & ~kFisKeepFile));
    });
}

bool fisKeepFile(HWND w) { return (fis::get(w, &FillStateRec::windowFlags, static_cast<int16_t>(0)) & kFisKeepFile) != 0; }

void fisSetInputBlocked(HWND w, bool on) { fis::set(w, &FillStateRec::inputBlocked, static_cast<uint8_t>(on)); }
bool fisInputBlocked(HWND w) { return fis::get(w, &FillStateRec::inputBlocked, static_cast<uint8_t>(0)) != 0; }
void fisSetRulers(HWND w, bool on) { fis::set(w, &FillStateRec::rulersShown, static_cast<uint8_t>(on)); }
bool fisGetRulers(HWND w) { return fis::get(w, &FillStateRec::rulersShown, static_cast<uint8_t>(0)) != 0; }

int16_t fisFrameStyle(HWND w)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    // The form's own style bits win over the runtime option. The result is either 2 or 0; any
    // option value other than 2 gives 0.
    if (form && fdoDisplayStyleBits(form)) return 2;
    return fisHooks().optDisplayStyle() == 2 ? 2 : 0;
}

void fisSetStatusText(HWND w, const char* text)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    const bool hidden = form && !fdoShowStatus(form);
    // A form that hides its status still gets a call, with an empty text, so that an earlier
    // message is not left standing.
    fisShowMsgText(w, !text || !*text || hidden ? "" : text);
}

void fisSetMergeConfig(HWND w, GmHandle config) { fis::set(w, &FillStateRec::mergeConfig, config); }
void fisReplaceMergeConfig(HWND w, GmHandle config) { fis::replace(w, &FillStateRec::mergeConfig, config); }
GmHandle fisGetMergeConfig(HWND w) { return fis::get(w, &FillStateRec::mergeConfig, static_cast<GmHandle>(nullptr)); }

void fisSetFileFolder(HWND w, const char* folder)
{
    if (!fisGetHandle(w)) return;
    // Null is treated as an empty folder. Spaces are cut at both ends but kept inside: "  C:\my
    // data " becomes "C:\my data".
    const char* from = folder ? folder : "";
    while (*from == ' ') ++from;
    size_t n = strlen(from);
    while (n && from[n - 1] == ' ') --n;
    GmHandle text = nullptr;
    // A folder of nothing but spaces leaves n at 0 and the handle null, which is then stored in
    // place of the earlier folder. The block is one byte longer than the text for the terminating
    // zero.
    if (n) {
        text = gmReAlloc(nullptr, static_cast<int32_t>(n) + 1);
        if (text) {
            GmLock<char> t(text);
            memcpy(t.get(), from, n);
            t.get()[n] = 0;
        }
    }
    fis::replace(w, &FillStateRec::fileFolder, text);
}

GmHandle fisGetFileFolder(HWND w) { return fis::get(w, &FillStateRec::fileFolder, static_cast<GmHandle>(nullptr)); }

void fisSetHandOver(HWND w, const FisHandOver* data)
{
    // The record is copied by value, but the block behind its data handle is not: the state and
    // the caller's record name the same block afterwards. Null data leaves the stored record
    // untouched.
    if (data) fis::change(w, [&](FillStateRec* s) { s->handOver = *data; });
}

bool fisGetHandOver(HWND w, FisHandOver* out)
{
    if (out) memset(out, 0, sizeof *out);
    // True says only that the window has state. After fisClearHandOver the answer is still true,
    // with a record of zeros, so a caller has to look at kind and data.
    return fis::with(w, false, [&](FillStateRec* s) {
        if (out) *out = s->handOver;
        return true;
    });
}

void fisClearHandOver(HWND w)
{
    fis::change(w, [](FillStateRec* s) { memset(&s->handOver, 0, sizeof s->handOver); });
}

void fisFreeHandOver(HWND w)
{
    FisHandOver h;
    if (!fisGetHandOver(w, &h)) return;
    // The state forgets the record before its block is freed, so it never refers to a freed block
    // and a second call finds nothing to delete.
    fisClearHandOver(w);
    // For kind 1 the block holds a file name, and that file goes too. The name is copied out
    // first, because the block is freed last. Blocks of other kinds are only freed.
    if (h.kind == 1 && h.data) {
        char name[MAX_PATH] = "";
        if (copyText(h.data, name, sizeof name) && name[0]) DeleteFileA(name);
    }
    gmFree(h.data);
}

void fisSetPaintBusy(HWND w, bool on) { fis::set(w, &FillStateRec::paintBusy, static_cast<uint8_t>(on)); }
bool fisPaintBusy(HWND w) { return fis::get(w, &FillStateRec::paintBusy, static_cast<uint8_t>(0)) != 0; }
void fisSetPickState(HWND w, uint8_t state) { fis::set(w, &FillStateRec::pickState, state); }
uint8_t fisGetPickState(HWND w) { return fis::get(w, &FillStateRec::pickState, static_cast<uint8_t>(0)); }
void fisSetPickValue(HWND w, int32_t value) { fis::set(w, &FillStateRec::pickValue, value); }
int32_t fisGetPickValue(HWND w) { return fis::get(w, &FillStateRec::pickValue, 0); }

// The handle is overwritten without freeing the earlier entries, so a mapper still in place should
// go through fisFreeMapper first. Null entries force the count to 0.
void fisSetMapper(HWND w, GmHandle entries, int32_t count)
{
    fis::change(w, [&](FillStateRec* s) {
        s->mapper = entries;
        s->mapperCount = entries ? count : 0;
    });
}

GmHandle fisGetMapper(HWND w, int32_t* count)
{
    if (count) *count = fis::get(w, &FillStateRec::mapperCount, 0);
    return fis::get(w, &FillStateRec::mapper, static_cast<GmHandle>(nullptr));
}

void fisFreeMapper(HWND w)
{
    int32_t count = 0;
    GmHandle entries = fisGetMapper(w, &count);
    if (!entries) return;
    // List and count were read above because this call resets both. Emptying the state first keeps
    // it from naming entries that are being freed.
    fisSetMapper(w, nullptr, 0);
    fisHooks().fldFreeList(entries, count);
}

// ---- what the runtime's page window keeps besides ----

GmHandle fisGetCurObj(HWND w) { return fis::get(w, &FillStateRec::curObj, static_cast<GmHandle>(nullptr)); }
void fisSetCurObj(HWND w, GmHandle obj) { fis::set(w, &FillStateRec::curObj, obj); }
void fisClearHotObj(HWND w) { fisSetHotObj(w, nullptr); }
void fisSetHotObj(HWND w, GmHandle obj) { fis::set(w, &FillStateRec::hotObj, obj); }
GmHandle fisGetHotObj(HWND w) { return fis::get(w, &FillStateRec::hotObj, static_cast<GmHandle>(nullptr)); }
void fisSetWaiting(HWND w, bool on) { fis::set(w, &FillStateRec::waiting, static_cast<uint8_t>(on)); }
bool fisIsWaiting(HWND w) { return fis::get(w, &FillStateRec::waiting, static_cast<uint8_t>(0)) != 0; }
// Two independent flags block the mouse, so clearing one does not release it while the other is
// still on.
bool fisIsMouseBlocked(HWND w) { return fisInputBlocked(w) || fisIsWaiting(w); }
void fisSetNoFirstField(HWND w, bool on) { fis::set(w, &FillStateRec::noFirstField, static_cast<uint8_t>(on)); }
bool fisGetNoFirstField(HWND w) { return fis::get(w, &FillStateRec::noFirstField, static_cast<uint8_t>(0)) != 0; }
void fisSetNoTransition(HWND w, bool on) { fis::set(w, &FillStateRec::noTransition, static_cast<uint8_t>(on)); }
// The fallback here is 1, unlike the flags around it: a window without state counts as having no
// transition.
bool fisGetNoTransition(HWND w) { return fis::get(w, &FillStateRec::noTransition, static_cast<uint8_t>(1)) != 0; }

void fisSetListStep(HWND w, bool on, int32_t position)
{
    fis::change(w, [&](FillStateRec* s) {
        s->listStep = on ? 1 : 0;
        // The position is stored even when the step is switched off, so it can be read back
        // through fisGetListStep alongside a false answer.
        s->listStepPos = position;
    });
}

bool fisGetListStep(HWND w, int32_t* position)
{
    if (position) *position = fis::get(w, &FillStateRec::listStepPos, 0);
    return fis::get(w, &FillStateRec::listStep, static_cast<uint8_t>(0)) != 0;
}

void fisSetCellSel(HWND w, int16_t count, GmHandle boxes, const PageRect* rect)
{
    fis::replace(w, &FillStateRec::cellSelBoxes, boxes);
    fis::change(w, [&](FillStateRec* s) {
        // Count and rectangle follow the box list: without boxes both become zero whatever was
        // passed. fisClearCellSel relies on this to reset the whole selection with one call.
        s->cellSelCount = boxes ? count : 0;
        s->cellSelRect = rect && boxes ? *rect : PageRect{0, 0, 0, 0};
    });
}

int16_t fisGetCellSel(HWND w, GmHandle* boxes)
{
    if (boxes) *boxes = fis::get(w, &FillStateRec::cellSelBoxes, static_cast<GmHandle>(nullptr));
    return fis::get(w, &FillStateRec::cellSelCount, static_cast<int16_t>(0));
}

bool fisCellSelRect(HWND w, PageRect* out)
{
    if (out) *out = PageRect{0, 0, 0, 0};
    return fis::with(w, false, [&](FillStateRec* s) {
        // The count decides whether there is a selection. With none, the rectangle stays at the
        // zeros set above and the answer is false.
        if (s->cellSelCount <= 0) return false;
        if (out) *out = s->cellSelRect;
        return true;
    });
}

void fisClearCellSel(HWND w) { fisSetCellSel(w, 0, nullptr, nullptr); }

