// The layer commands: an object's layer or the work layer, the editable and
// hidden layers, the selection by layers, and the undo of their steps.
#include "editing/edlayer.h"
#include <algorithm>
#include <cstring>
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// The page data of the view's current page, locked for the guard's life.
class PageDataLock {
public:
    // data_ stays null unless the page's block is large enough, first for the fixed part and then
    // for the fixed part plus the name. nameLen is read only after the first test, since a shorter
    // block might not contain it. The page data follows the name, so its address shifts with the
    // name's length.
    explicit PageDataLock(HWND ws) : page_(wsGetCurPage(ws)), lock_(page_)
    {
        if (!lock_ || gmSize(page_) < static_cast<uint32_t>(kPgFixedSize)) return;
        ObjRec* r = reinterpret_cast<ObjRec*>(lock_.get());
        if (gmSize(page_) < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) return;
        data_ = reinterpret_cast<PageData*>(lock_.get() + kObHeaderSize + r->nameLen);
    }
    // Null when there is no usable page, so callers test it before use. The pointer is valid only
    // while the guard lives.
    PageData* get() const { return data_; }

private:
    // Declared before lock_ because members are initialised in declaration order and lock_ is
    // built from page_.
    GmHandle page_;
    GmLock<unsigned char> lock_;
    PageData* data_ = nullptr;
};

void repaintAll(HWND ws) { InvalidateRect(ws, nullptr, TRUE); }

// Closes a command that changed layers: the layer module's state goes into the page before the
// page is marked modified. Command 910 is posted, not sent, so it runs after the present command
// has returned.
void layerAfterChange(HWND ws)
{
    edLayerStorePage(ws);
    wsSetModified(ws);
    PostMessageA(ws, WM_COMMAND, 910, 0);
}

// The members of a chain (a multiple selection), first to last, for the
// undo step: the chain dissolves when the selection goes, and the undo then
// finds its members on the page. None for other objects or without memory.
GmHandle chainMembers(GmHandle sel)
{
    if (obGetType(sel) != kObtChain) return nullptr;
    int32_t n = 0;
    for (GmHandle m = obGetFirstChild(sel); m && n < 0x7FFF; m = obGetNextSibling(m)) ++n;
    if (n == 0) return nullptr;
    GmHandle block = gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(GmHandle)));
    if (!block) return nullptr;
    GmLock<GmHandle> out(block);
    int32_t i = 0;
    for (GmHandle m = obGetFirstChild(sel); m && i < n; m = obGetNextSibling(m)) out.get()[i++] = m;
    return block;
}

// For a chain the step also carries the member list, which edRestoreLayerStep uses when nothing is
// selected any more; for other objects that list is null.
bool recordStep(HWND ws, GmHandle sel, int16_t kind) { return udRecord(ws, sel, chainMembers(sel), kind, 0); }

// The selection after its layer left the editable or visible layers.
void dropIfOff(HWND ws, GmHandle sel, bool hidden)
{
    if (!sel) return;
    uint8_t layer = 0;
    {
        GmLock<ObjRec> r(sel);
        if (!r) return;
        layer = r->layer;
    }
    // After the hide dialog only the hidden list can have changed, after the edit dialog only the
    // editable one, so just that list is asked.
    const bool off = hidden ? lyrIsHidden(layer) : !lyrIsEditable(layer);
    if (!off) return;
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    selSetCurrentEx(ws, nullptr, true);
}

// The step is recorded before the dialog opens because edLayerListDlg installs the new list itself
// on OK. If the dialog answers 0, the step is cleared again.
int listCommand(HWND ws, GmHandle sel, int mode)
{
    edLayerUsePage(ws);
    udClear(ws);
    // If no step could be recorded, sel becomes null and dropIfOff then leaves the selection
    // alone.
    if (sel && !recordStep(ws, sel, mode == kLyrDlgEdit ? kUdEditable : kUdHidden)) sel = nullptr;
    if (!edLayerListDlg(ws, mode, nullptr, nullptr)) {
        udClear(ws);
        return 0;
    }
    dropIfOff(ws, sel, mode == kLyrDlgHide);
    layerAfterChange(ws);
    // Hiding or showing a layer can affect objects anywhere in the window, so all of it is
    // repainted; a new editable list needs no such repaint.
    if (mode == kLyrDlgHide) repaintAll(ws);
    return 1;
}
}  // namespace

// The layer module holds one state at a time, so the commands call this first to work on the
// current page's lists. Without page data the module keeps the state it has.
void edLayerUsePage(HWND ws)
{
    PageDataLock p(ws);
    if (!p.get()) return;
    LayerState st = p.get()->layers;
    lyrSwapState(nullptr, &st);
}

void edLayerStorePage(HWND ws)
{
    PageDataLock p(ws);
    if (!p.get()) return;
    LayerState st;
    lyrSaveState(&st);
    p.get()->layers = st;
}

// With a selection the number goes to that object and its tree, without one to the workspace's
// current layer. Cancel returns before the page is stored or marked modified.
int edChangeLayer(HWND ws, GmHandle sel)
{
    edLayerUsePage(ws);
    udClear(ws);
    if (sel) {
        uint8_t layer = 1;
        {
            GmLock<ObjRec> r(sel);
            if (r) layer = r->layer;
        }
        if (!edLayerNumberDlg(ws, "Change Object Layer", true, &layer)) return 0;
        // Recorded before obSetAttrTree, so that the saved copy still has the old layer.
        recordStep(ws, sel, kUdLayer);
        wsSelectMapping(ws);
        obInvalidate(ws, sel);
        obSetAttrTree(sel, kAttrLayer, &layer);
        if (lyrIsHidden(layer) || !lyrIsEditable(layer)) {
            // Hidden wins over not editable: a layer that is both gives message 933, not 934.
            // Either way the object is deselected, as it can no longer be worked on.
            msgMessageId(ws, lyrIsHidden(layer) ? 933 : 934, MB_OK | MB_ICONINFORMATION);
            obInvalidate(ws, sel);
            selSetCurrentEx(ws, nullptr, true);
        } else {
            // Only a layer that is visible and editable becomes the current one; the branch above
            // leaves the current layer unchanged.
            lyrSetCurrent(layer);
            obInvalidate(ws, sel);
        }
    } else {
        uint8_t layer = 1;
        wsGetPageProp(ws, kPgaLayer, &layer);
        if (!edLayerNumberDlg(ws, "Change Current Workspace Layer", false, &layer)) return 0;
        lyrSetCurrent(layer);
        wsSetPageProp(ws, kPgaLayer, &layer);
    }
    layerAfterChange(ws);
    return 1;
}

int edSelectEditLayers(HWND ws, GmHandle sel) { return listCommand(ws, sel, kLyrDlgEdit); }
int edSelectHideLayers(HWND ws, GmHandle sel) { return listCommand(ws, sel, kLyrDlgHide); }

int edSelectByLayers(HWND ws)
{
    edLayerUsePage(ws);
    udClear(ws);
    GmHandle list = nullptr;
    int16_t count = 0;
    if (!edLayerListDlg(ws, kLyrDlgSelect, &list, &count) || !list || count <= 0) {
        gmFree(list);
        return 0;
    }
    // The old selection goes first, so the new chain holds only objects found through the chosen
    // layers.
    selSetCurrent(ws, nullptr);
    {
        GmLock<int16_t> l(list);
        msSelectByLayers(wsGetFirstObj(ws), l.get(), count);
    }
    gmFree(list);
    GmHandle chain = msMakeChain(ws);
    // When no chain results, nothing is selected, yet the command still answers 1. The layer lists
    // were only read, so the page is neither stored nor marked modified.
    if (chain) selSwitchTo(ws, chain);
    return 1;
}

// Finds the object to replace in three steps: the current selection, else the first recorded chain
// member, else the step's own object. If none of these is on the page, or the copy cannot be
// restored, the current selection is returned.
GmHandle edRestoreLayerStep(HWND ws, GmHandle current, const UndoStep* step)
{
    if (!step) return current;
    GmHandle obj = current;
    if (!obj && step->children && step->childCount > 0) {
        GmLock<GmHandle> kids(step->children);
        // The count is limited to what the block can hold: with childCount 5 and room for 3
        // handles, n is 3.
        const int n = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(step->childCount),
                                                          gmSize(step->children) / sizeof(GmHandle)));
        // The saved copy replaces member 0 and brings back the whole chain, so the other members
        // are deleted first or they would be there twice. Members no longer on the page are
        // skipped.
        for (int i = 1; i < n; ++i)
            if (wsHasObj(ws, kids.get()[i])) wsDeleteObj(ws, kids.get()[i]);
        obj = n > 0 ? kids.get()[0] : nullptr;
    }
    if (!obj) obj = step->obj;
    if (!obj || !wsHasObj(ws, obj)) return current;
    GmHandle copy = udRestorePacked(ws, obj, nullptr, step->saved, kUdReplace);
    if (!copy) return current;
    wsSelectMapping(ws);
    obInvalidate(ws, copy);
    return copy;
}

// Reads the table, changes one entry and writes it back, so restorers installed by others are
// kept.
void edInstallLayerUndo()
{
    UdRestorers t = udGetRestorers();
    t.layers = edRestoreLayerStep;
    udSetRestorers(&t);
}
