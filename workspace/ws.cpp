// The workspace state block and its plain accessors.
#include "workspace/ws.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/objtree.h"
#include "workspace/wsedithooks.h"

GmHandle wsNew(GmHandle form)
{
    GmHandle h = gmReAlloc(nullptr, kWsStateSize);
    if (!h) return nullptr;
    WsState* s = static_cast<WsState*>(gmLock(h));
    s->length = kWsStateSize;
    s->type = kWsStateType;
    s->form = form;
    // Page indexes start at 0, so -1 stands for no remembered page.
    s->returnPage = -1;
    gmUnlock(h);
    return h;
}

// Takes the handles out and clears their slots under the lock, and frees them only afterwards. The
// state thus never points at a freed block, and a second call finds empty slots.
void wsFreeOwned(GmHandle ws)
{
    GmHandle blocks[8] = {};
    UndoStep step = {};
    {
        WsLock s(ws);
        if (!s) return;
        blocks[0] = s->previewSave;
        blocks[1] = s->backupName;
        blocks[2] = s->textEditState;
        blocks[3] = s->pageRects;
        blocks[4] = s->hiddenTypes;
        blocks[5] = s->dbLinkText;
        blocks[6] = s->undo.saved;
        blocks[7] = s->undo.children;
        s->previewSave = s->backupName = s->textEditState = s->pageRects = nullptr;
        s->hiddenTypes = s->dbLinkText = nullptr;
        s->hiddenCount = 0;
        step = s->undo;
        s->undo = UndoStep{};
    }
    // Has to run before the loop: step.saved and step.children are the same handles as blocks[6]
    // and blocks[7].
    wsEditUndoCleanup(&step);
    for (GmHandle b : blocks) gmFree(b);
}

// The form handle is read out first, since it is out of reach once the state block is freed. A
// block that WsLock refuses is left alone.
void wsFree(GmHandle ws)
{
    GmHandle form = wsGetForm(ws);
    {
        WsLock s(ws);
        if (!s) return;
    }
    wsFreeOwned(ws);
    frmFree(form);
    gmFree(ws);
}

GmHandle wsGetForm(GmHandle ws)
{
    WsLock s(ws);
    return s ? s->form : nullptr;
}

void wsSetForm(GmHandle ws, GmHandle form)
{
    WsLock s(ws);
    if (s) s->form = form;
}

int16_t wsGetPageCount(GmHandle ws) { return frmGetPageCount(wsGetForm(ws)); }

int16_t wsGetCurPageIndex(GmHandle ws)
{
    GmLock<FormRec> f(wsGetForm(ws));
    if (!f) return kWsNoForm;
    return f->curPage;
}

void wsSetCurPageIndex(GmHandle ws, int16_t index)
{
    GmLock<FormRec> f(wsGetForm(ws));
    if (f) f->curPage = index;
}

GmHandle wsGetPage(GmHandle ws, int16_t index)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return nullptr;
    // Has to come before the range check, which would reject the base page's -1 as negative.
    if (index == kWsBasePage) return frmGetBasePage(form);
    if (index < 0 || index >= frmGetPageCount(form)) return nullptr;
    return wsGetPageOf(ws, frmGetPgd(form), index);
}

GmHandle wsGetCurPage(GmHandle ws)
{
    int16_t i = wsGetCurPageIndex(ws);
    // Lets -1, the base page, through to wsGetPage and stops -2, no form.
    if (i < kWsBasePage) return nullptr;
    return wsGetPage(ws, i);
}

GmHandle wsGetFirstObj(GmHandle ws) { return pgGetFirstObj(wsGetCurPage(ws)); }

bool wsGetFileName(GmHandle ws, char* out)
{
    if (out) out[0] = 0;
    return frmGetFileName(wsGetForm(ws), out);
}

bool wsSetFileName(GmHandle ws, const char* path)
{
    GmHandle form = wsGetForm(ws);
    return form && frmSetFileName(form, path);
}

int wsGetFolder(GmHandle ws, char* out)
{
    if (!out) return 0;
    if (!wsGetFileName(ws, out)) return 0;
    flDirOf(out);
    return out[0] ? 1 : 0;
}

// A non-null result leaves the list locked and must be paired with wsReleaseHiddenTypes; a null
// result needs no release.
const int16_t* wsGetHiddenTypes(GmHandle ws, int16_t* count)
{
    if (count) *count = 0;
    GmHandle list;
    int32_t n;
    {
        WsLock s(ws);
        if (!s) return nullptr;
        list = s->hiddenTypes;
        n = s->hiddenCount;
    }
    // The count must fit the caller's int16_t, and the block must hold two bytes for each code: 5
    // types need at least 10 bytes.
    if (!list || n <= 0 || n > 0x7FFF || gmSize(list) < static_cast<uint32_t>(n) * 2) return nullptr;
    if (count) *count = static_cast<int16_t>(n);
    return static_cast<const int16_t*>(gmLock(list));
}

void wsReleaseHiddenTypes(GmHandle ws)
{
    WsLock s(ws);
    // The lock count is checked so that a release without a matching wsGetHiddenTypes does not
    // unlock a block that is not locked.
    if (s && s->hiddenTypes && gmLockCount(s->hiddenTypes) > 0) gmUnlock(s->hiddenTypes);
}

bool wsSetHiddenTypes(GmHandle ws, const int16_t* types, int16_t n)
{
    WsLock s(ws);
    if (!s) return false;
    GmHandle list = nullptr;
    if (n > 0 && types) {
        // Copied before the old list is freed, so a failed allocation leaves the old list in
        // place. A positive n with null types skips this and clears the list.
        list = gmFromBytes(types, n * 2);
        if (!list) return false;
    }
    gmFree(s->hiddenTypes);
    s->hiddenTypes = list;
    s->hiddenCount = list ? n : 0;
    return true;
}

void wsSetModified(GmHandle ws)
{
    WsLock s(ws);
    if (s) s->modified = s->modifiedSinceBackup = 1;
}

void wsClearModified(GmHandle ws)
{
    WsLock s(ws);
    if (s) s->modified = s->modifiedSinceBackup = 0;
}

bool wsIsModified(GmHandle ws)
{
    WsLock s(ws);
    return s && s->modified;
}
