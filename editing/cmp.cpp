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
// Whether the bits hold a finite number: a setup read from a file may hold
// anything, and a signalling value must never reach the FPU.
bool finite(const float& f)
{
    uint32_t v;
    memcpy(&v, &f, sizeof v);
    return (v & 0x7F800000u) != 0x7F800000u;
}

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
        // Only a setup whose size word fits the record is replaced.
        CmpData old;
        unsigned char* p = obDataAt(r.get(), 0, sizeof setup);
        if (!p || !cmpReadData(r.get(), &old)) return;
        CmpData d = setup;
        d.size = old.size;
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

bool cmpReadSetup(GmHandle composite, CmpData* out)
{
    GmLock<ObjRec> r(composite);
    CmpData d;
    if (!out || !r || r->type != kObtComposite || !cmpReadData(r.get(), &d)) return false;
    if (!finite(d.scaleX)) d.scaleX = 1.0f;
    if (!finite(d.scaleY)) d.scaleY = 1.0f;
    *out = d;
    return true;
}

bool cmpIsIsotropic(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    CmpData d;
    if (!r || r->type != kObtComposite || !cmpReadData(r.get(), &d)) return true;
    if (!finite(d.scaleX) || !finite(d.scaleY)) return memcmp(&d.scaleX, &d.scaleY, sizeof d.scaleX) == 0;
    return d.scaleX == d.scaleY;
}
