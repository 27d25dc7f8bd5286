// Plain fields of the page view's state: one getter and one setter each,
// the undo slot, the hidden object types and the view's own mapping.
#include <cstring>
#include "workspace/wsview.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "workspace/wsedithooks.h"
#include "workspace/wsshared.h"

namespace {

// Runs g on the state and returns its result, or none when withState does not run it. The default
// T() gives 0, false or null; wsGetReturnPage passes -1 instead because 0 is a real page index.
template <class T, class G>
T read(HWND view, G&& g, T none = T())
{
    T v = none;
    withState(view, [&](WsState* s) { v = g(s); });
    return v;
}

// Changes one bit and keeps the others: viewFlags 5 with bit 4 switched off becomes 1.
void setViewFlag(HWND view, uint16_t bit, bool on)
{
    withState(view, [&](WsState* s) {
        s->viewFlags = on ? (s->viewFlags | bit) : (s->viewFlags & ~bit);
    });
}

bool hasFlag(HWND view, uint16_t bit)
{
    return read<bool>(view, [&](WsState* s) { return (s->viewFlags & bit) != 0; });
}

// Stores a block in a slot and frees the block it replaces.
void replaceBlock(HWND view, GmHandle WsState::*slot, GmHandle block)
{
    // Without a state the function returns early and block is not stored, so it still belongs to
    // the caller.
    GmHandle old = nullptr;
    if (!withState(view, [&](WsState* s) {
            old = s->*slot;
            s->*slot = block;
        }))
        return;
    // Storing the handle the slot already holds must not free it, or the slot would point at a
    // freed block.
    if (old != block) gmFree(old);
}
}  // namespace

bool wsIsPageBound(HWND view) { return read<bool>(view, [](WsState* s) { return s->pageBound != 0; }); }
void wsSetPageBound(HWND view, bool on) { withState(view, [&](WsState* s) { s->pageBound = on; }); }
bool wsIsPenMode(HWND view) { return hasFlag(view, kWsViewPen); }
void wsSetPenMode(HWND view, bool on) { setViewFlag(view, kWsViewPen, on); }
bool wsIsFullScreen(HWND view) { return hasFlag(view, kWsViewFullScreen); }
void wsSetFullScreen(HWND view, bool on) { setViewFlag(view, kWsViewFullScreen, on); }
bool wsIsReport(HWND view) { return hasFlag(view, kWsViewReport); }
bool wsIsRepaintOwed(HWND view) { return hasFlag(view, kWsViewRepaintOwed); }
void wsSetRepaintOwed(HWND view, bool on) { setViewFlag(view, kWsViewRepaintOwed, on); }

bool wsIsFieldView(HWND view)
{
    return read<bool>(view, [](WsState* s) { return (s->viewOptions & 1) != 0; });
}

void wsSetFieldView(HWND view, bool on)
{
    withState(view, [&](WsState* s) {
        s->viewOptions = on ? (s->viewOptions | 1) : (s->viewOptions & ~1);
    });
}

void wsSetCropShape(HWND view, int16_t shape) { withState(view, [&](WsState* s) { s->cropShape = shape; }); }

void wsSetCropRect(HWND view, const PageRect* r)
{
    // A null rectangle changes nothing; wsClearCropRect is the call that removes the stored one.
    if (r) withState(view, [&](WsState* s) { s->cropRect = *r; });
}

void wsClearCropRect(HWND view) { withState(view, [](WsState* s) { s->cropRect = PageRect{}; }); }

// A rectangle counts only with a width and height above 0, so the zeroed one left by
// wsClearCropRect does not.
bool wsHasCropRect(HWND view)
{
    return read<bool>(view, [](WsState* s) {
        return s->cropRect.right > s->cropRect.left && s->cropRect.bottom > s->cropRect.top;
    });
}

bool wsHasCropRegion(HWND view) { return wsHasCropRect(view); }

// The outputs receive the stored values even when the result is false, and are not written at all
// without a state. Callers should test the result before using them.
bool wsGetCropRegion(HWND view, PageRect* r, int16_t* shape)
{
    withState(view, [&](WsState* s) {
        if (r) *r = s->cropRect;
        if (shape) *shape = s->cropShape;
    });
    return wsHasCropRect(view);
}

int32_t wsGetPasteKind(HWND view) { return read<int32_t>(view, [](WsState* s) { return s->pasteKind; }); }
void wsSetPasteKind(HWND view, int32_t kind) { withState(view, [&](WsState* s) { s->pasteKind = kind; }); }
int16_t wsGetReturnPage(HWND view) { return read<int16_t>(view, [](WsState* s) { return s->returnPage; }, -1); }
void wsSetReturnPage(HWND view, int16_t page) { withState(view, [&](WsState* s) { s->returnPage = page; }); }
bool wsIsTableEdit(HWND view) { return read<bool>(view, [](WsState* s) { return s->tableEdit != 0; }); }
void wsSetTableEdit(HWND view, bool on) { withState(view, [&](WsState* s) { s->tableEdit = on; }); }
bool wsIsKeepVisible(HWND view) { return read<bool>(view, [](WsState* s) { return s->keepVisible != 0; }); }
void wsSetKeepVisible(HWND view, bool on) { withState(view, [&](WsState* s) { s->keepVisible = on; }); }
GmHandle wsGetTextEditState(HWND view) { return read<GmHandle>(view, [](WsState* s) { return s->textEditState; }); }
void wsSetTextEditState(HWND view, GmHandle state) { replaceBlock(view, &WsState::textEditState, state); }
GmHandle wsGetDbLinkText(HWND view) { return read<GmHandle>(view, [](WsState* s) { return s->dbLinkText; }); }
void wsSetDbLinkText(HWND view, GmHandle text) { replaceBlock(view, &WsState::dbLinkText, text); }
GmHandle wsGetWholePageSave(HWND view) { return read<GmHandle>(view, [](WsState* s) { return s->previewSave; }); }
// The handle being replaced is not freed here, unlike in the setters built on replaceBlock;
// wsFreeWholePageSave is the call that frees it.
void wsSetWholePageSave(HWND view, GmHandle save) { withState(view, [&](WsState* s) { s->previewSave = save; }); }
void wsFreeWholePageSave(HWND view) { replaceBlock(view, &WsState::previewSave, nullptr); }
int16_t wsGetScrollStyle(HWND view) { return read<int16_t>(view, [](WsState* s) { return s->scrollStyle; }); }
int16_t wsGetZoomCodeWord(HWND view) { return read<int16_t>(view, [](WsState* s) { return s->zoomCode; }); }

// Records the member's parent and next sibling as they are at this moment, so wsGetMemberEditPlace
// still gives that place after the member has been moved. A null member clears all four fields,
// whatever group is.
void wsSetMemberEdit(HWND view, GmHandle group, GmHandle member)
{
    GmHandle parent = member ? obGetParent(member) : nullptr;
    GmHandle sibling = member ? obGetNextSibling(member) : nullptr;
    withState(view, [&](WsState* s) {
        s->memberGroup = member ? group : nullptr;
        s->memberObj = member;
        s->memberParent = parent;
        s->memberSibling = sibling;
    });
}

GmHandle wsGetMemberEditGroup(HWND view) { return read<GmHandle>(view, [](WsState* s) { return s->memberGroup; }); }
GmHandle wsGetMemberEditObj(HWND view) { return read<GmHandle>(view, [](WsState* s) { return s->memberObj; }); }

void wsGetMemberEditPlace(HWND view, GmHandle* parent, GmHandle* sibling)
{
    // Cleared first so that both outputs are null when the view has no state.
    if (parent) *parent = nullptr;
    if (sibling) *sibling = nullptr;
    withState(view, [&](WsState* s) {
        if (parent) *parent = s->memberParent;
        if (sibling) *sibling = s->memberSibling;
    });
}

// Undo slot.
bool wsGetUndoStep(HWND view, UndoStep* out)
{
    UndoStep step = {};
    withState(view, [&](WsState* s) { step = s->undo; });
    // This is a plain copy: its saved and children handles still belong to the slot, so the caller
    // must not free them.
    if (out) *out = step;
    return step.kind != 0;
}

void wsPutUndoStep(HWND view, const UndoStep* step)
{
    // Overwrites the slot without freeing the blocks of a step already there; wsClearUndoSlot
    // discards such a step. A null step changes nothing.
    if (step) withState(view, [&](WsState* s) { s->undo = *step; });
}

bool wsHasUndo(HWND view) { return wsGetUndoStep(view, nullptr); }

void wsClearUndoSlot(HWND view)
{
    UndoStep step = {};
    if (!withState(view, [&](WsState* s) {
            // The slot is emptied before the clean-up hook runs on the local copy, so code called
            // from the hook finds no step to discard a second time.
            step = s->undo;
            s->undo = UndoStep{};
        }))
        return;
    wsEditUndoCleanup(&step);
    gmFree(step.saved);
    gmFree(step.children);
}

// Hidden object types.
void wsSetHiddenTypes(HWND view, GmHandle types, int32_t count)
{
    // Keeps the caller's block itself, where the overload for a state block in ws.cpp stores a
    // copy. Without a state the block is not taken over.
    GmHandle old = nullptr;
    if (!withState(view, [&](WsState* s) {
            old = s->hiddenTypes;
            s->hiddenTypes = types;
            s->hiddenCount = types ? count : 0;
        }))
        return;
    if (old != types) gmFree(old);
}

const int16_t* wsLockHiddenTypes(HWND view, int32_t* count)
{
    int16_t n = 0;
    const int16_t* p = wsGetHiddenTypes(wsGetState(view), &n);
    if (count) *count = n;
    return p;
}

void wsUnlockHiddenTypes(HWND view) { wsReleaseHiddenTypes(wsGetState(view)); }

// Edits a local copy of the list, at most 256 codes, and stores it as a new list. Answers 0 when
// nothing changes: the type is already hidden, is not in the list to remove, or the list is full.
int wsToggleHiddenType(HWND view, int16_t type, bool on)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return 0;
    int16_t n = 0;
    int16_t types[256];
    if (const int16_t* p = wsGetHiddenTypes(ws, &n)) {
        if (n > 256) n = 256;
        memcpy(types, p, n * sizeof(int16_t));
        // Released before wsSetHiddenTypes below, which frees the block p points into.
        wsReleaseHiddenTypes(ws);
    }
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (types[i] == type) at = i;
    if (on) {
        if (at >= 0 || n >= 256) return 0;
        types[n++] = type;
    } else {
        if (at < 0) return 0;
        // Closes the gap: with the codes 3, 7, 9 and at = 1, one code moves down, leaving 3, 9 and
        // n = 2.
        memmove(types + at, types + at + 1, (n - at - 1) * sizeof(int16_t));
        --n;
    }
    return wsSetHiddenTypes(ws, types, n) ? 1 : 0;
}

// Starts with w itself and climbs through its parents, so a view is found from its own handle as
// well as from a control inside it.
HWND wsFindViewOf(HWND w)
{
    for (; w; w = GetParent(w)) {
        // Room for the 7 characters of the class name and its terminator. A longer name is cut to
        // 15 characters and so cannot match.
        char name[16];
        if (GetClassNameA(w, name, sizeof name) && strcmp(name, "vxqz_ws") == 0) return w;
    }
    return nullptr;
}

void wsSavedHook(HWND, int) {}

// The view's mapping.
void wsSelectMapping(HWND view)
{
    MappingState m = {};
    int32_t offset = 0;
    if (!withState(view, [&](WsState* s) {
            m = s->view;
            offset = s->continuousOffset;
        }))
        return;
    // Windows mapping modes start at 1, so 0 means that no mapping has been stored, and the
    // current one is left as it is.
    if (!m.mapMode) return;
    // The stored origin includes continuousOffset, which wsStoreMapping adds, so it is taken off
    // the local copy. With 500 stored and an offset of 200, 300 is selected, and storing that
    // again gives 500.
    m.scrollOrgY -= offset;
    dcRestoreMapping(&m);
}

void wsInvalidateObj(HWND view, GmHandle obj)
{
    // dcRestoreMapping takes no window, so the mapping in effect is not tied to this view and has
    // to be selected before the object's area is worked out.
    wsSelectMapping(view);
    if (obj) obInvalidate(view, obj);
}

void wsStoreMapping(HWND view)
{
    MappingState m = {};
    dcSaveMapping(&m);
    withState(view, [&](WsState* s) {
        m.scrollOrgY += s->continuousOffset;
        s->view = m;
    });
}

HDC wsGetDC(HWND view)
{
    if (!wsGetState(view)) return nullptr;
    wsSelectMapping(view);
    return dcGetPage(view);
}

// A non-null result points into the state block and leaves it locked. It is valid until
// wsUnlockView, which must be called once for each successful call.
MappingState* wsLockView(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return nullptr;
    WsState* s = static_cast<WsState*>(gmLock(ws));
    return s ? &s->view : nullptr;
}

void wsUnlockView(HWND view)
{
    GmHandle ws = wsGetState(view);
    // The count keeps an unmatched call from unlocking a block that is not locked. It cannot tell
    // whose lock it is, so a surplus call could end one held elsewhere.
    if (ws && gmLockCount(ws) > 0) gmUnlock(ws);
}

int16_t wsGetZoomPercent(HWND view)
{
    int16_t z = 0;
    if (!withState(view, [&](WsState* s) { z = s->view.zoom; })) return 0;
    return z;
}
