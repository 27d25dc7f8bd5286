// Composite and Clone of the Modify menu.
#include "editing/cmp.h"
#include "editing/cmpdlg.h"
#include "editing/cmpedit.h"
#include "editing/edcmds.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/grgroup.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const int kComposeMsgSelectModeOnly = 893;
const int kMsgTooManyCopies = 921;
const int kMsgChainComposite = 993;

// A deep copy of a clone's source without its name: a page holds each name
// once, and the copies have none of their own until the author gives them
// one (earlier versions named them from a scratch buffer nobody had set).
GmHandle unnamedCopy(GmHandle obj)
{
    GmHandle copy = obCopyTree(obj, nullptr);
    if (!copy) return nullptr;
    char none[1] = "";
    {
        GmLock<ObjRec> r(copy);
        if (r->nameLen == 0) return copy;
    }
    if (!obSetName(copy, none)) {
        obFreeTree(copy);
        return nullptr;
    }
    return copy;
}
}  // namespace

int edComposite(HWND ws, GmHandle sel, int make)
{
    if (!sel) {
        msgBeep();
        return 0;
    }
    const int16_t type = obGetType(sel);
    if (type == kObtReport) {
        msgMessage(ws, "Can not use a report table object to create a composite object", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (type == kObtChain) {
        msgMessageId(ws, kMsgChainComposite, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (wsGetMode(ws) != kSelMode) {
        msgMessageId(ws, kComposeMsgSelectModeOnly, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    udClear(ws);
    GmHandle keep = obCopyTree(sel, nullptr);
    if (!keep) return 0;
    int result = 0;
    GmHandle made = cmpEditCmd(ws, sel, make, &result);
    if (!made || result == 0) {
        obFreeTree(keep);
        return 0;
    }
    // Restore to Base frees the composite the command was given.
    if (wsHasObj(ws, sel)) selRedrawObj(ws, sel);
    selSelectObj(ws, made);
    udRecordDelete(ws, made);
    obFreeTree(keep);
    selRedrawObj(ws, made);
    wsSetModified(ws);
    cmpAfterDialog(ws, made, result);
    return result;
}

bool edClone(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel) {
        msgBeep();
        return false;
    }
    CmpData setup = {};
    if (!cmpCloneDialog(ws, &setup)) return false;
    return edCloneWith(ws, sel, setup) > 0;
}

int edCloneWith(HWND ws, GmHandle sel, const CmpData& setup)
{
    udClear(ws);
    if (!sel || !wsHasObj(ws, sel)) {
        msgBeep();
        return 0;
    }
    if (cmpTotalCopies(setup) > kEdMaxClones) {
        msgMessageId(ws, kMsgTooManyCopies, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    wsBeginWait(ws);
    wsSelectMapping(ws);
    int added = 0;
    GmHandle work = unnamedCopy(sel);
    // Each placed copy goes on the page and the next starts from it; the
    // placement counts from the selected object.
    for (int32_t i = 1; work && i <= kEdMaxClones; ++i) {
        if (!cmpPlaceCopy(sel, work, &setup, i)) break;
        wsAppendObj(ws, work);
        if (i == 1) udRecord(ws, work, nullptr, kUdClone, 0);
        obInvalidate(ws, work);
        ++added;
        work = unnamedCopy(work);
    }
    if (work) obFreeTree(work);
    selRedrawObj(ws, sel);
    wsEndWait(ws);
    if (added) wsSetModified(ws);
    return added;
}
