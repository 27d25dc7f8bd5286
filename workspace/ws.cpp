// The workspace record and its plain accessors.
#include "workspace/ws.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/pgs.h"

namespace {
class WsLock {
public:
    explicit WsLock(GmHandle h) : h_(h)
    {
        if (h && gmSize(h) >= sizeof(WsRec)) r_ = static_cast<WsRec*>(gmLock(h));
    }
    ~WsLock() { if (r_) gmUnlock(h_); }
    WsLock(const WsLock&) = delete;
    WsLock& operator=(const WsLock&) = delete;
    explicit operator bool() const { return r_ != nullptr; }
    WsRec* operator->() const { return r_; }

private:
    GmHandle h_;
    WsRec* r_ = nullptr;
};
}  // namespace

GmHandle wsNew(GmHandle form)
{
    GmHandle h = gmReAlloc(nullptr, sizeof(WsRec));
    if (!h) return nullptr;
    WsLock w(h);
    w->form = form;
    w->curPage = form ? kWsBasePage : kWsNoForm;
    return h;
}

void wsFree(GmHandle ws)
{
    GmHandle form = nullptr, hidden = nullptr;
    {
        WsLock w(ws);
        if (!w) return;
        form = w->form;
        hidden = w->hiddenTypes;
    }
    frmFree(form);
    gmFree(hidden);
    gmFree(ws);
}

GmHandle wsGetForm(GmHandle ws)
{
    WsLock w(ws);
    return w ? w->form : nullptr;
}

void wsSetForm(GmHandle ws, GmHandle form)
{
    WsLock w(ws);
    if (w) w->form = form;
}

int16_t wsGetPageCount(GmHandle ws) { return frmGetPageCount(wsGetForm(ws)); }

int16_t wsGetCurPageIndex(GmHandle ws)
{
    WsLock w(ws);
    if (!w || !w->form) return kWsNoForm;
    return w->curPage;
}

void wsSetCurPageIndex(GmHandle ws, int16_t index)
{
    WsLock w(ws);
    if (w) w->curPage = index;
}

GmHandle wsGetPage(GmHandle ws, int16_t index)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return nullptr;
    if (index == -1) index = wsGetCurPageIndex(ws);
    if (index < 0 || index >= frmGetPageCount(form)) return nullptr;
    return wsGetPageOf(ws, frmGetPgd(form), index);
}

GmHandle wsGetCurPage(GmHandle ws)
{
    int16_t i = wsGetCurPageIndex(ws);
    if (i == kWsNoForm) return nullptr;
    if (i == kWsBasePage) return frmGetBasePage(wsGetForm(ws));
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

const int16_t* wsGetHiddenTypes(GmHandle ws, int16_t* count)
{
    if (count) *count = 0;
    GmHandle list;
    int16_t n;
    {
        WsLock w(ws);
        if (!w) return nullptr;
        list = w->hiddenTypes;
        n = w->hiddenCount;
    }
    if (!list || n <= 0 || gmSize(list) < static_cast<uint32_t>(n) * 2) return nullptr;
    if (count) *count = n;
    return static_cast<const int16_t*>(gmLock(list));
}

void wsReleaseHiddenTypes(GmHandle ws)
{
    WsLock w(ws);
    if (w && w->hiddenTypes && gmLockCount(w->hiddenTypes) > 0) gmUnlock(w->hiddenTypes);
}

bool wsSetHiddenTypes(GmHandle ws, const int16_t* types, int16_t n)
{
    WsLock w(ws);
    if (!w) return false;
    GmHandle list = nullptr;
    if (n > 0 && types) {
        list = gmFromBytes(types, n * 2);
        if (!list) return false;
    }
    gmFree(w->hiddenTypes);
    w->hiddenTypes = list;
    w->hiddenCount = list ? n : 0;
    return true;
}

void wsSetModified(GmHandle ws)
{
    WsLock w(ws);
    if (w) w->modified = 1;
}

void wsClearModified(GmHandle ws)
{
    WsLock w(ws);
    if (w) w->modified = 0;
}

bool wsIsModified(GmHandle ws)
{
    WsLock w(ws);
    return w && w->modified;
}
