// Recording, discarding and asking about the page view's undo step.
#include "editing/udstep.h"
#include <cstring>
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "model/pg.h"
#include "workspace/wshooks.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// Builds the undo step of a page view and puts it into that view's state. udRecord drops the old
// step, lets makeSaved gather what the kind needs, and on failure uses ownsRelated to decide
// whether the caller's block must be freed too. The restorer table kept here is one for the whole
// program, not one per page view; undoing and the step clean-up read it.
UdRestorers g_restorers = {};

// A packed copy of one object: its page-list links are not part of it.
GmHandle packedCopy(GmHandle obj) { return obj ? obPackTree(obj) : nullptr; }

GmHandle centreCopy(GmHandle obj)
{
    if (!obj) return nullptr;
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    return gmFromBytes(&c, sizeof c);
}

GmHandle marginsCopy(HWND ws)
{
    GmHandle page = wsGetCurPage(ws);
    if (!page) return nullptr;
    PageRect m;
    pgGetMarginRect(page, &m);
    return gmFromBytes(&m, sizeof m);
}

// Fills in the data the kind keeps; false when the kind needs data that
// cannot be made (or is not a kind in use).
bool makeSaved(HWND ws, GmHandle obj, GmHandle related, UndoStep* s)
{
    switch (s->kind) {
    case kUdChange:
    case kUdDelete:
        // The slot changes from the object itself to its predecessor, which is none when the
        // object heads the list.
        s->obj = obGetPrev(obj);
        s->saved = packedCopy(obj);
        return s->saved != nullptr;
    case kUdReplace:
        s->saved = packedCopy(obj);
        return s->saved != nullptr;
    case kUdOrderStep:
        // The command travels in arg and is moved to its own field, leaving arg zero for this
        // kind.
        s->command = s->arg;
        s->arg = 0;
        return true;
    case kUdPart:
        if (s->arg == kUdPartName) {
            // An unnamed object keeps nothing: undoing clears the name.
            char name[32];
            obGetName(obj, name);
            if (!name[0]) return true;
            // The terminator is kept as well, so the name "Box" makes a block of 4 bytes.
            s->saved = gmFromBytes(name, static_cast<int32_t>(strlen(name) + 1));
            return s->saved != nullptr;
        }
        s->saved = related;
        return related != nullptr;
    case kUdMove:
        s->saved = centreCopy(obj);
        return s->saved != nullptr;
    case kUdNewObj:
    case kUdDrawn:
    case kUdClone:
    case kUdImport:
    case kUdImportMore:
        // The object handle alone is enough here, because undoing these kinds takes objects away.
        return true;
    case kUdLayer:
    case kUdEditable:
    case kUdHidden:
        s->saved = packedCopy(obj);
        s->children = related;
        // The count comes from the block size: with 8-byte handles a block of 24 bytes holds 3
        // members. No block counts as 0 and is not a failure.
        s->childCount = static_cast<int16_t>(related ? gmSize(related) / sizeof(GmHandle) : 0);
        return s->saved != nullptr;
    case kUdShapeEdit:
        s->saved = related ? gmPrefixDup(related) : nullptr;
        return s->saved != nullptr;
    case kUdMargins:
        s->saved = marginsCopy(ws);
        return s->saved != nullptr;
    case kUdTextProps:
        s->obj = obGetPrev(obj);
        s->saved = related;
        return related != nullptr;
    case kUdOrder:
    case kUdMergeText:
    case kUdGuides:
    case kUdGuideMove:
    case kUdMultiSel:
    case kUdObjMenu:
        s->saved = related;
        return related != nullptr;
    default:
        return false;
    }
}

// Whether the kind takes related as its own.
bool ownsRelated(int16_t kind, int16_t arg)
{
    // This list must agree with makeSaved: a kind that stores related itself belongs here, or a
    // failed recording would leak the block. kUdShapeEdit is left out because it stores a
    // duplicate.
    switch (kind) {
    case kUdPart: return arg != kUdPartName;
    case kUdLayer:
    case kUdEditable:
    case kUdHidden:
    case kUdOrder:
    case kUdMergeText:
    case kUdGuides:
    case kUdGuideMove:
    case kUdMultiSel:
    case kUdTextProps:
    case kUdObjMenu: return true;
    default: return false;
    }
}
}  // namespace

bool udRecord(HWND ws, GmHandle obj, GmHandle related, int16_t kind, int16_t arg)
{
    // The old step goes first, so it is lost even when the new one cannot be made.
    udClear(ws);
    UndoStep s = {};
    s.kind = kind;
    s.arg = arg;
    s.obj = obj;
    if (!wsGetState(ws) || !makeSaved(ws, obj, related, &s)) {
        gmFree(s.saved);
        gmFree(s.children);
        // makeSaved may already have put related into the step, where the two lines above freed
        // it. If a layer step fails to pack its object, related equals s.children and must not be
        // freed twice; without a view state makeSaved never ran and related is freed here.
        if (ownsRelated(kind, arg) && related != s.saved && related != s.children) gmFree(related);
        wsShellEnableUndo(false);
        return false;
    }
    wsPutUndoStep(ws, &s);
    wsShellEnableUndo(true);
    return true;
}

bool udRecordDelete(HWND ws, GmHandle obj) { return udRecord(ws, obj, nullptr, kUdChange, 0); }

void udClear(HWND ws) { wsClearUndoSlot(ws); }

void udDiscard(HWND ws, bool greyButton)
{
    udClear(ws);
    if (greyButton) wsShellEnableUndo(false);
}

bool udCheck(HWND ws)
{
    if (wsHasUndo(ws)) return true;
    udDiscard(ws, true);
    return false;
}

GmHandle udGetSaved(HWND ws)
{
    UndoStep s = {};
    return wsGetUndoStep(ws, &s) ? s.saved : nullptr;
}

void udSetRestorers(const UdRestorers* table) { g_restorers = table ? *table : UdRestorers{}; }

const UdRestorers& udGetRestorers() { return g_restorers; }

GmHandle udTbPasteFixup(HWND ws, GmHandle obj)
{
    return g_restorers.tbPasteFixup ? g_restorers.tbPasteFixup(ws, obj) : obj;
}

void udStepCleanup(const UndoStep* step)
{
    // Merged texts are the one kind with a clean-up of its own; for other kinds this does nothing.
    if (step && step->kind == kUdMergeText && g_restorers.mergedTextCleanup) g_restorers.mergedTextCleanup(step);
}

bool udRecordSel(HWND ws)
{
    GmHandle sel = wsGetSelObj(ws);
    return sel && udRecordDelete(ws, sel);
}
