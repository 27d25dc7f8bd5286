// A page of another page file merged into the page shown.
#include "editing/edimport.h"
#include "editing/udstep.h"
#include "model/frm.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/pwform.h"
#include "workspace/btnctl.h"
#include "workspace/pgcmd.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Frees the form record read from the other file on every way out.
class FormHold {
public:
    explicit FormHold(GmHandle form) : form_(form) {}
    ~FormHold() { frmFree(form_); }
    FormHold(const FormHold&) = delete;
    FormHold& operator=(const FormHold&) = delete;
    GmHandle get() const { return form_; }
private:
    GmHandle form_;
};

// The page to take: the only one, or the one chosen by name; -1 when the
// names cannot be read or the choice was cancelled.
int choosePage(HWND ws, const char* path, GmHandle form)
{
    const int count = frmGetPageCount(form);
    if (count <= 0) return -1;
    if (count == 1) return 0;
    GmHandle names = qzfReadPageNames(ws, path, frmGetPgd(form), count);
    if (!names) return -1;
    int index = 0;
    int ok;
    {
        GmLock<char> p(names);
        ok = p ? dlgSelectPage(ws, "Select Page", p.get(), &index) : 0;
    }
    gmFree(names);
    return ok && index >= 0 && index < count ? index : -1;
}

// Moves the page's objects to the end of the page shown; with record, as
// a new undo step that takes them all away again.
void mergeObjs(HWND ws, GmHandle page, bool freePage, bool record)
{
    GmHandle first = pgGetFirstObj(page);
    if (!first) {
        if (freePage) pgFree(page);
        return;
    }
    pgMergeLayers(page);
    // The record lets go of its list first, so freeing it keeps the objects.
    pgSetFirstObj(page, nullptr);
    if (GmHandle head = wsGetFirstObj(ws))
        obAppendList(head, first);
    else
        wsSetFirstObj(ws, first);
    if (record) udRecord(ws, first, nullptr, kUdImportMore, 0);
    if (freePage) pgFree(page);
    obInvalidateList(ws, first, true);
    wsSetModified(ws);
}
}  // namespace

void impMergePageObjs(HWND ws, GmHandle page, bool freePage)
{
    mergeObjs(ws, page, freePage, true);
}

GmHandle impImportPage(HWND ws, const char* path)
{
    FormHold form(qzfReadFormNamed(ws, path));
    if (!form.get()) return nullptr;
    if (!frmAskPassword(ws, form.get())) return nullptr;
    const int index = choosePage(ws, path, form.get());
    if (index < 0) return nullptr;
    GmHandle page = qzfReadPageOf(ws, path, frmGetPgd(form.get()), index);
    if (!page) return nullptr;
    // The base page's objects go first, below the page's own. Both lists
    // make one undo step, so that one Undo takes the whole import away
    // rather than leaving the base page's objects behind.
    GmHandle base = pgUsesBasePage(page) ? frmGetBasePage(form.get()) : nullptr;
    const bool withBase = base && pgGetFirstObj(base);
    if (withBase) mergeObjs(ws, base, false, true);
    mergeObjs(ws, page, true, !withBase);
    return nullptr;
}
