// The hook table and the design program's bodies: each answers a fixed value
// and runs nothing.
#include "fillin/fishooks.h"
#include <cstring>

namespace {
// The text is the hook's: the design program runs nothing but must not lose
// the block it was handed (an earlier body kept it and leaked every script).
int16_t designRunScript(HWND, int16_t, GmHandle text)
{
    gmFree(text);
    return 1;
}
void designClearResult(HWND) {}
int16_t designLastResult(HWND) { return 0; }
void designAllowFocus(HWND, int) {}
// The two output numbers are not written, so a caller may use them only after a true answer.
bool designGetFieldRef(HWND, const char*, int16_t*, int16_t*) { return false; }
HWND designNewView(HWND, int16_t) { return nullptr; }
int designSaveTestRecords(HWND, int32_t) { return 0; }

GmHandle designBuildImage(HWND) { return nullptr; }
bool designOpenFormDb(HWND, const char*) { return false; }
// Setting a database is reported as done, while designOpenFormDb above reports that none was
// opened.
bool designSetFormDb(HWND, const char*) { return true; }
void designReportDbError(HWND, int) {}
GmHandle designOpenDbAt(HWND, const char*) { return nullptr; }
bool designAddRecentDb(HWND, const char*) { return false; }
int designSkipDefaultDb() { return 0; }
bool designPortDb(HWND, GmHandle, const char*, const char*, int16_t* code)
{
    // The code is set although the answer is false, so a caller that reads it after a refusal
    // finds 0 and not an uninitialised value.
    if (code) *code = 0;
    return false;
}
void designReportPortError(HWND, int) {}
GmHandle designPickRecord(HWND, const char*, const char*, GmHandle) { return nullptr; }
int16_t designGetError() { return 0; }
void designClearError() {}
// Null is the whole answer; the second handle and the count are left as the caller set them.
GmHandle designGetKeyList(const char*, const char*, GmHandle*, int32_t*) { return nullptr; }
GmHandle designCreateKeyData(const char*, const char*, int32_t*, const char*, GmHandle*, int32_t*) { return nullptr; }
void designReportLinkError(HWND, InputBoxRec*, const char*, int) {}
void designFreeList(GmHandle, int32_t) {}

bool designListOnly(GmHandle) { return false; }
bool designEntryInList(HWND, InputBoxRec*) { return false; }
void designRequestList(HWND) {}
void designClearListRequest(HWND, int16_t) {}
bool designRetrieveRecord(HWND, InputBoxRec*, bool) { return false; }
bool designCheckObjLink(HWND, InputBoxRec*) { return false; }
bool designPickLinkedRecord(HWND, InputBoxRec*) { return false; }
bool designFillRow(HWND, int16_t, GmHandle, GmHandle, int16_t) { return false; }
bool designDropList(HWND, InputBoxRec*) { return true; }
bool designDropDbList(HWND, InputBoxRec*) { return true; }
bool designShowDropDown(HWND, InputBoxRec*, GmHandle, char, const char*, int, int) { return false; }
GmHandle designReadListFile(HWND, const char*, char, int16_t*) { return nullptr; }
int32_t designListButtonWidth() { return 0; }

void designClearUndo(HWND) {}
int designSaveUndo(HWND, int16_t, int16_t, GmHandle) { return 0; }
// The design program takes no snapshots; a block handed to the fill-in
// state directly is still freed rather than lost.
void designFreeUndoData(HWND, GmHandle data, int16_t) { gmFree(data); }
bool designCopyFieldValue(HWND, GmHandle, int32_t) { return false; }
bool designClearField(HWND) { return false; }
GmHandle designPasteObject(HWND) { return nullptr; }
bool designCanPaste(HWND) { return false; }
void designDrawBoxValues(HWND, HDC, GmHandle, int, const PageRect*) {}
int designDrawPageValues(HWND, HDC, GmHandle, GmHandle, int) { return 1; }
void designAttachScroller(HWND, GmHandle, InputBoxRec*) {}
void designRebuildViews(HWND) {}
int designInitBox(HWND, InputBoxRec*, int16_t, GmHandle, bool) { return 0; }
void designSetToolMode(int) {}
void designFreeCart(GmHandle) {}
void designFreeCartData(GmHandle) {}
void designFreeHistoryList(GmHandle) {}
// Errors that fisSetBoxError records without a window end here unseen while this body is
// installed.
void designLogMessage(HWND, const char*) {}
void designButtonHook(GmHandle, GmHandle) {}
// With this body, fisRequiredMarks answers false for a window that leaves the choice to the
// option.
bool designHighlightRequired() { return false; }
bool designConfirmPrograms() { return true; }
// False keeps fisSetError from copying errors into the report window.
bool designShowDebugWindow() { return false; }
bool designHighlight3D() { return false; }
bool designDropDownLists() { return false; }
// With 0 here, fisFrameStyle gives 2 only for a form that has its own display style bits.
int16_t designDisplayStyle() { return 0; }
void designDrawBoxData(HWND, HDC, InputBoxRec*) {}

// The entries are matched by position and must stand in the order of the members of FisHooks. The
// compiler notices a wrong order only where the signatures differ: designDropList and
// designDropDbList could be swapped without an error. A new member needs its body at the same
// place here.
constexpr FisHooks kDesign = {
    designRunScript, designClearResult, designLastResult, designAllowFocus, designGetFieldRef, designNewView,
    designSaveTestRecords,
    designBuildImage, designOpenFormDb, designSetFormDb, designReportDbError, designOpenDbAt, designAddRecentDb,
    designSkipDefaultDb, designPortDb, designReportPortError, designPickRecord, designGetError, designClearError,
    designGetKeyList, designCreateKeyData, designReportLinkError, designFreeList,
    designListOnly, designEntryInList, designRequestList, designClearListRequest, designRetrieveRecord,
    designCheckObjLink, designPickLinkedRecord, designFillRow, designDropList, designDropDbList,
    designShowDropDown, designReadListFile, designListButtonWidth,
    designClearUndo, designSaveUndo, designFreeUndoData, designCopyFieldValue, designClearField,
    designPasteObject, designCanPaste, designDrawBoxValues, designDrawPageValues, designAttachScroller,
    designRebuildViews, designInitBox, designSetToolMode, designFreeCart, designFreeCartData,
    designFreeHistoryList, designLogMessage, designButtonHook, designHighlightRequired, designConfirmPrograms,
    designShowDebugWindow, designHighlight3D, designDropDownLists, designDisplayStyle,
    designDrawBoxData,
};

// Constant-initialised, so the runtime bodies installed by another unit's
// start-up code are never overwritten by this unit's.
FisHooks g_hooks = kDesign;
}  // namespace

// The reference is to the live table, so one that is kept sees the bodies installed by a later
// fisSetHooks.
const FisHooks& fisHooks() { return g_hooks; }

// This table is constant and stays the same whatever fisSetHooks installs.
const FisHooks& fisDesignHooks() { return kDesign; }

// Every slot is a function pointer; a slot the given table leaves empty keeps
// the design program's body, so the engine never calls through a null.
static_assert(sizeof(FisHooks) % sizeof(void (*)()) == 0, "the table holds only function pointers");

// Each call starts again from the design bodies, so tables do not add up: installing one with only
// optDisplayStyle filled, after a full one, leaves that single body and the design program's for
// the rest. Null restores the design program entirely. The table passed must not be the one
// fisHooks() returns, because the first line overwrites it before it is read; pass a copy instead.
void fisSetHooks(const FisHooks* hooks)
{
    g_hooks = kDesign;
    if (!hooks) return;
    const size_t slot = sizeof(void (*)());
    unsigned char* to = reinterpret_cast<unsigned char*>(&g_hooks);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(hooks);
    // Walking the table slot by slot as bytes covers new members without a change here, provided
    // they are function pointers too.
    for (size_t at = 0; at < sizeof(FisHooks); at += slot) {
        void (*fn)() = nullptr;
        // The slot is copied into a local pointer for the null test, which avoids reading it
        // through a pointer of a type other than the member's own.
        memcpy(&fn, from + at, slot);
        if (fn) memcpy(to + at, &fn, slot);
    }
}
