// Making, changing and dissolving composite records.
#include "editing/cmp.h"
#include <cstring>
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "editing/selcur.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// now takes old's links in the current page's list (the page's head
// included); old is left unlinked.
void takePlace(HWND ws, GmHandle old, GmHandle now)
{
    GmHandle prev = obGetPrev(old), next = obGetNext(old);
    obSetPrev(now, prev);
    obSetNext(now, next);
    if (prev) obSetNext(prev, now);
    if (next) obSetPrev(next, now);
    obSetPrev(old, nullptr);
    obSetNext(old, nullptr);
    GmHandle page = wsGetCurPage(ws);
    if (page && pgGetFirstObj(page) == old) pgSetFirstObj(page, now);
}
}  // namespace

void cmpSetupDefault(CmpData* setup)
{
    if (!setup) return;
    memset(setup, 0, sizeof *setup);
    setup->size = kCmpDataMade;
    setup->kind = 0;
    setup->count = 1;
    setup->rows = 1;
    setup->scaleX = 1.0f;
    setup->scaleY = 1.0f;
}

GmHandle cmpMakeAround(HWND ws, GmHandle obj, const CmpData& setup)
{
    if (!obj || obGetAttached(obj) == obj) return nullptr;
    PageRect area;
    obGetRect(obj, &area);
    GmHandle h = gmNewCounted(kCmpRecordSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> from(obj);
        GmLock<ObjRec> r(h);
        if (!from || !r) return nullptr;
        r->type = kObtComposite;
        r->layer = from->layer;
        // The object keeps its own rotation; the composite starts unturned,
        // else every copy would be turned by the angle twice.
        r->rotation = 0;
        r->lineStyle = from->lineStyle;
        r->lineWidth = from->lineWidth;
        r->fillKind = kFillNone;
        r->lineColor = from->lineColor;
        r->fillColor = from->fillColor;
        r->backColor = from->backColor;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        CmpData d = setup;
        d.size = kCmpDataMade;
        memcpy(obDataAt(r.get(), 0, sizeof d), &d, sizeof d);
    }
    // Measured from the object first, so that a composite that cannot
    // measure its copies still covers its base.
    obSetRect(h, &area);
    takePlace(ws, obj, h);
    obSetAttached(h, obj);
    cmpCalcRect(nullptr, h);
    return h;
}

void cmpApplySetup(GmHandle composite, const CmpData& setup)
{
    {
        GmLock<ObjRec> r(composite);
        if (!r || r->type != kObtComposite) return;
        const int32_t size = obDataI32(r.get(), 0, -1);
        unsigned char* p = obDataAt(r.get(), 0, sizeof setup);
        if (!p || size < static_cast<int32_t>(sizeof setup)) return;
        CmpData d = setup;
        d.size = size;
        memcpy(p, &d, sizeof d);
    }
    cmpUpdateSize(composite);
    cmpCalcRect(nullptr, composite);
}

GmHandle cmpDissolve(HWND ws, GmHandle composite)
{
    if (obGetType(composite) != kObtComposite) return nullptr;
    GmHandle obj = obGetAttached(composite);
    if (!obj) return nullptr;
    // The view must not keep a freed record as its current object.
    if (wsGetSelObj(ws) == composite) selClearCurrent(ws);
    obSetAttached(composite, nullptr);
    takePlace(ws, composite, obj);
    obFreeTree(composite);
    return obj;
}

int32_t cmpTotalCopies(const CmpData& setup)
{
    const int32_t across = setup.count;
    return setup.kind == 2 ? across * setup.rows : across;
}

bool cmpIsIsotropic(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    CmpData d;
    if (!r || r->type != kObtComposite || !cmpReadData(r.get(), &d)) return true;
    return d.scaleX == d.scaleY;
}
