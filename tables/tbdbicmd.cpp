// The database interface and data commit commands, in table edit mode and
// on a table selected as an object.
#include "tables/tbdbicmd.h"
#include <cstring>
#include "formlogic/tagrec.h"
#include "formlogic/tbdbidlg.h"
#include "model/objtypes.h"
#include "model/tag.h"
#include "tables/tbcommitdlg.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"
#include "tables/tbundo.h"

namespace {
// Stores the interface record as the block's entry, or removes the entry
// for none. False when the record is unsound or the block could not grow.
bool putInterface(GmHandle* block, GmHandle rec)
{
    int16_t length = 0;
    if (rec) {
        GmLock<unsigned char> p(rec);
        if (!p || !tagRecSound(p.get(), gmSize(rec))) return false;
        TagRec head;
        memcpy(&head, p.get(), sizeof head);
        if (head.size > kTagEntryMaxData) return false;
        length = static_cast<int16_t>(head.size);
    }
    GmHandle out;
    {
        GmLock<unsigned char> p(rec);
        out = tbSetExtBlock(*block, p.get(), length, kTbExtDbLink);
    }
    if (!out) return false;
    *block = out;
    // tbSetExtBlock answers the block unchanged when it could not grow.
    GmHandle back = tbGetExtBlock(out, kTbExtDbLink);
    const bool stored = rec ? back && gmSize(back) >= static_cast<uint32_t>(length) : !back;
    gmFree(back);
    return stored;
}

// The dialog on a copy of the block's interface; true with the block
// holding the new entry.
bool editInterface(HWND view, int16_t type, int16_t columns, GmHandle* block)
{
    GmHandle rec = tbGetExtBlock(*block, kTbExtDbLink);
    if (!tbDbiDlg(view, type, columns, &rec)) {
        gmFree(rec);
        return false;
    }
    const bool stored = putInterface(block, rec);
    gmFree(rec);
    return stored;
}

int16_t columnsOf(GmHandle block)
{
    GmLock<TbHead> h(block);
    return h ? h->columns : 0;
}

// The edit-mode step: undo of the header, then the new header in place.
bool putEditHeader(HWND view, GmHandle block)
{
    tbUndoRecord(view, kTbUdHeader);
    if (!tbPutHeader(view, block)) {
        tbUndoClear();
        return false;
    }
    const TbViewHooks& h = tbGetViewHooks();
    if (h.setModified) h.setModified(view);
    return true;
}

// The object step: its undo, then the object's header replaced.
bool putObjHeader(HWND view, GmHandle obj, GmHandle block)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (h.recordObjUndo && !h.recordObjUndo(view, obj)) return false;
    // The record keeps its handle when its header is replaced.
    tbReplaceData(view, obj, block);
    if (h.setModified) h.setModified(view);
    return true;
}
}  // namespace

bool tbDbInterfaceCmd(HWND view)
{
    GmHandle block = tbDupHeader();
    if (!block) return false;
    const bool done = editInterface(view, tbGetEditType(), columnsOf(block), &block) && putEditHeader(view, block);
    gmFree(block);
    return done;
}

bool tbDataCommitCmd(HWND view)
{
    if (tbGetEditType() != kObtTable) return false;
    GmHandle block = tbDupHeader();
    if (!block) return false;
    const bool done = tbDataCommitDlg(view, columnsOf(block), &block) && putEditHeader(view, block);
    gmFree(block);
    return done;
}

bool tbDbiObjCmd(HWND view, GmHandle obj)
{
    if (!tbIsTable(obj)) return false;
    GmHandle block = tbCopyData(obj);
    if (!block) return false;
    const bool done = editInterface(view, obGetType(obj), columnsOf(block), &block) && putObjHeader(view, obj, block);
    gmFree(block);
    return done;
}

bool tbDataCommitObjCmd(HWND view, GmHandle obj)
{
    if (obGetType(obj) != kObtTable) return false;
    GmHandle block = tbCopyData(obj);
    if (!block) return false;
    const bool done = tbDataCommitDlg(view, columnsOf(block), &block) && putObjHeader(view, obj, block);
    gmFree(block);
    return done;
}
