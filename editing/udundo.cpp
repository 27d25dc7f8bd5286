// Undoing the page view's step, kind by kind.
#include "editing/udstep.h"
#include "editing/guide.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "model/pg.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// Takes the stored step out of the page view and reverses it, answering the object that is to
// become current. udUndo empties the slot, undoStep picks the way by kind, and the step's blocks
// are freed at the end whatever the outcome. Packed copies go back through udRestorePacked, while
// kinds with an owner elsewhere go through the restorer table. A handle kept in a step may have
// left the page since, so this check comes before such a handle is used to delete or insert.
bool udUndoOnPage(HWND ws, GmHandle obj) { return obj && wsHasObj(ws, obj); }

void udUndoInvalidate(HWND ws, GmHandle obj)
{
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
}

// Kinds 7 and 8: the new object goes again.
GmHandle undoNew(HWND ws, const UndoStep& s)
{
    if (!udUndoOnPage(ws, s.obj)) return nullptr;
    udUndoInvalidate(ws, s.obj);
    wsDeleteObj(ws, s.obj);
    wsSetModified(ws);
    return nullptr;
}

// Kinds 9, 10 and 22: from the first copy (or imported object) to the end
// of the list.
GmHandle undoAppended(HWND ws, const UndoStep& s, bool modified)
{
    if (!udUndoOnPage(ws, s.obj)) return nullptr;
    for (GmHandle h = s.obj; h;) {
        // The successor is read before the deletion, as h cannot be followed afterwards.
        GmHandle next = obGetNext(h);
        udUndoInvalidate(ws, h);
        wsDeleteObj(ws, h);
        h = next;
    }
    if (modified) wsSetModified(ws);
    return nullptr;
}

GmHandle undoPart(HWND ws, GmHandle current, const UndoStep& s)
{
    // A part is put back only on the object it was taken from.
    if (current != s.obj) return current;
    const UdRestorers& t = udGetRestorers();
    UdRestoreFn fn = nullptr;
    switch (s.arg) {
    case kUdPartName: {
        char name[32] = "";
        if (GmLock<char> p{s.saved}) {
            // At most 32 bytes are taken: a block of 40 would fill the buffer, and the zero set
            // below then leaves 31 characters. Without a block the name stays empty, which clears
            // it on the object.
            const uint32_t n = gmSize(s.saved) < sizeof name ? gmSize(s.saved) : sizeof name;
            memcpy(name, p.get(), n);
            name[sizeof name - 1] = 0;
        }
        if (current && obSetName(current, name)) wsSetModified(ws);
        return current;
    }
    case kUdPartAngles: fn = t.angles; break;
    case kUdPartCorner: fn = t.corner; break;
    case kUdPartArrange: fn = t.arrangement; break;
    case kUdPartTable: fn = t.tableData; break;
    default: break;
    }
    // A part without an installed restorer leaves the object as it is.
    return fn ? fn(ws, current, &s) : current;
}

GmHandle undoMove(HWND ws, GmHandle current, const UndoStep& s)
{
    PagePoint c;
    GmLock<uint8_t> p(s.saved);
    // A block too short for a whole point is refused before anything is touched.
    if (!current || !p || gmSize(s.saved) < sizeof c) return current;
    memcpy(&c, p.get(), sizeof c);
    // Invalidated before and after the move, so that both the place left and the place reached are
    // repainted.
    udUndoInvalidate(ws, current);
    obMoveCenterTo(current, c);
    udUndoInvalidate(ws, current);
    wsSetModified(ws);
    return current;
}

GmHandle undoMargins(HWND ws, GmHandle current, const UndoStep& s)
{
    GmHandle page = wsGetCurPage(ws);
    PageRect m;
    {
        // The inner scope releases the lock as soon as the margins are copied, before the page is
        // changed.
        GmLock<uint8_t> p(s.saved);
        if (!page || !p || gmSize(s.saved) < sizeof m) return current;
        memcpy(&m, p.get(), sizeof m);
    }
    PageRect before, after, both;
    pgGetInnerRect(page, &before);
    pgSetRes(page, kPgResMargins, &m, sizeof m);
    pgGetInnerRect(page, &after);
    // The repaint must cover both inner rectangles: if the left edge goes from 1440 back to 720,
    // the joined area starts at 720.
    rcUnion(&both, &before, &after);
    wsSelectMapping(ws);
    rcAddHandleMargin(&both);
    wndInvalidatePage(ws, &both, 1);
    wsSetModified(ws);
    return current;
}

GmHandle byTable(HWND ws, GmHandle current, const UndoStep& s, UdRestoreFn fn)
{
    return fn ? fn(ws, current, &s) : current;
}

// Sets restored to false when no one can undo the kind, which tells udUndo to run the step's
// clean-up; an installed restorer counts as success whatever it answers.
GmHandle undoStep(HWND ws, GmHandle current, const UndoStep& s, bool* restored)
{
    const UdRestorers& t = udGetRestorers();
    *restored = true;
    switch (s.kind) {
    case kUdChange:
    case kUdDelete:
    case kUdReplace:
    case kUdTextProps:
    case kUdObjMenu: {
        GmHandle copy = udRestorePacked(ws, current, s.obj, s.saved, s.kind);
        return copy ? copy : nullptr;
    }
    case kUdOrderStep:
        // SendMessageA returns after the command has been handled, so a step the command records
        // is there for udUndo to discard.
        if (s.command) SendMessageA(ws, WM_COMMAND, static_cast<WPARAM>(s.command), 0);
        return current;
    case kUdPart: return undoPart(ws, current, s);
    case kUdMove: return undoMove(ws, current, s);
    case kUdNewObj:
    case kUdDrawn: return undoNew(ws, s);
    case kUdClone: return undoAppended(ws, s, true);
    case kUdImport:
    case kUdImportMore: return undoAppended(ws, s, false);
    case kUdMargins: return undoMargins(ws, current, s);
    case kUdGuides:
        // The block is lent for the call; udUndo frees it afterwards.
        guideRestore(ws, s.saved);
        return current;
    case kUdGuideMove:
        guideUndoMove(ws, s.saved);
        return current;
    case kUdLayer:
    case kUdEditable:
    case kUdHidden: *restored = t.layers != nullptr; return byTable(ws, current, s, t.layers);
    case kUdOrder: *restored = t.order != nullptr; return byTable(ws, current, s, t.order);
    case kUdShapeEdit: *restored = t.cube != nullptr; return byTable(ws, current, s, t.cube);
    case kUdMergeText: *restored = t.mergedText != nullptr; return byTable(ws, current, s, t.mergedText);
    case kUdMultiSel: *restored = t.multiSel != nullptr; return byTable(ws, current, s, t.multiSel);
    default: *restored = false; return current;
    }
}
}  // namespace

GmHandle udRestorePacked(HWND ws, GmHandle current, GmHandle slot, GmHandle saved, int16_t kind)
{
    const bool replaces = kind != kUdDelete;
    // The object to replace must still be on the page; the page stays as it
    // is otherwise.
    if (replaces && !udUndoOnPage(ws, current)) return nullptr;
    // Unpacked before the page is touched, so a failure here leaves the list as it was.
    GmHandle copy = obUnpackTree(saved);
    if (!copy) return nullptr;
    if (replaces) {
        wsReplaceObj(ws, current, copy);
    } else if (!slot) {
        // No predecessor means the deleted object headed the list, so it goes back to the head.
        wsInsertObjAfter(ws, nullptr, copy);
    } else if (udUndoOnPage(ws, slot)) {
        // With A, B, C on the page and B deleted, the slot is A and B returns between A and C.
        wsInsertObjAfter(ws, slot, copy);
    } else {
        // The predecessor has gone meanwhile, so the object goes to the end of the list.
        wsAppendObj(ws, copy);
    }
    udUndoInvalidate(ws, copy);
    wsSetModified(ws);
    return copy;
}

GmHandle udUndo(HWND ws, GmHandle current)
{
    UndoStep s = {};
    if (!wsGetUndoStep(ws, &s)) return current;
    // The step leaves the slot before anything runs: a restorer or the
    // command of kind 2 may record a step of its own, which is discarded
    // below (there is no redo).
    const UndoStep empty = {};
    // With the slot emptied, the blocks in s belong to this function. Otherwise a restorer that
    // records a step would have udClear free them while they are in use.
    wsPutUndoStep(ws, &empty);
    bool restored = false;
    GmHandle result = undoStep(ws, current, s, &restored);
    // What a restorer put back is the page's again; a step that nobody could
    // undo still runs its clean-up.
    if (!restored) udStepCleanup(&s);
    gmFree(s.saved);
    gmFree(s.children);
    udDiscard(ws, true);
    return result;
}
