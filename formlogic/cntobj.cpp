// Counter and entry reference records: size, frame drawing, rescale and
// accessors.
#include "formlogic/cntobj.h"
#include "graphics/fldframe.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include <cstdio>
#include <cstring>

namespace {
// Gives the type data as T only when the record has the expected type and obDataAt finds the fixed
// part inside it. The accessors and draw functions here depend on this check, so a null result
// means "not such a record".
template <class T>
T* dataOf(ObjRec* r, int16_t type, int32_t fixed)
{
    return r && r->type == type ? reinterpret_cast<T*>(obDataAt(r, 0, fixed)) : nullptr;
}

// Shadow, background and outline of the frame; no text.
void drawFrameOnly(HDC dc, ObjRec* r, int16_t style, uint32_t corner)
{
    ObDrawState saved;
    // Pairs with obEndDraw below, which gets the same saved state; a return added in between would
    // skip that call.
    obBeginDraw(dc, r, &saved);
    PageRect rect;
    obGetRectLocked(r, &rect);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    // The order matters: the shadow goes down first, the background covers its part of it, and the
    // outline comes last so that neither hides it.
    if (r->flags & kObfShadow) fldFillFrame(dc, &rect, style, static_cast<int32_t>(corner));
    if (r->fillKind == kFillSolid)
        fldDrawFrameBk(dc, &rect, style, static_cast<int32_t>(corner), static_cast<COLORREF>(r->backColor));
    fldDrawFrame(dc, &rect, style, static_cast<int32_t>(corner), colours);
    obEndDraw(dc, &saved);
}

// Works out the record size from the type data and stores it in the record as well. The length can
// shrink but not grow: header 86, no name and 104 bytes of data turn a length of 200 into 190,
// while a length of 180 stays 180. Type data shorter than its fixed part also leaves the length
// alone.
int32_t sizeFromOwn(ObjRec* r, int32_t own, int32_t fixed)
{
    if (own < fixed) return r->length;
    const int64_t n = int64_t(kObHeaderSize) + r->nameLen + own;
    if (n > r->length) return r->length;
    r->length = static_cast<int32_t>(n);
    return r->length;
}
}  // namespace

CounterData* cntDataOf(ObjRec* r) { return dataOf<CounterData>(r, kObtCounter, kCntFixedSize); }
EntryRefData* erfDataOf(ObjRec* r) { return dataOf<EntryRefData>(r, kObtEntryReference, kErfFixedSize); }

int32_t cntCalcSize(ObjRec* r)
{
    CounterData* d = cntDataOf(r);
    // A record of another type keeps its stored length, and a null record gives 0.
    return d ? sizeFromOwn(r, d->ownLength, kCntFixedSize) : (r ? r->length : 0);
}

void cntDraw(HDC dc, ObjRec* r)
{
    CounterData* d = cntDataOf(r);
    if (dc && d) drawFrameOnly(dc, r, d->frameStyle, d->corner);
}

void cntDrawHandle(HDC dc, GmHandle h)
{
    // The lock lasts until the function ends, because cntDraw works on the raw record pointer.
    GmLock<ObjRec> r(h);
    if (r) cntDraw(dc, r.get());
}

void cntSetRect(GmHandle h, const PageRect* rect)
{
    if (h && rect) obSetRect(h, rect);
}

bool cntGetFont(GmHandle h, LOGFONTA* out)
{
    GmLock<ObjRec> r(h);
    CounterData* d = cntDataOf(r.get());
    if (!d || !out) return false;
    *out = d->font;
    return true;
}

void cntSetFont(HWND, GmHandle h, const LOGFONTA* lf)
{
    GmLock<ObjRec> r(h);
    CounterData* d = cntDataOf(r.get());
    if (d && lf) d->font = *lf;
}

int16_t cntGetAlign(GmHandle h)
{
    GmLock<ObjRec> r(h);
    CounterData* d = cntDataOf(r.get());
    // 0 is also the answer when the record is no counter, so callers cannot tell that case from a
    // stored 0.
    return d ? d->align : 0;
}

int16_t cntGetFrame(GmHandle h)
{
    GmLock<ObjRec> r(h);
    CounterData* d = cntDataOf(r.get());
    return d ? d->frameStyle : 0;
}

bool cntCopyData(GmHandle h, void* buffer104)
{
    GmLock<ObjRec> r(h);
    CounterData* d = cntDataOf(r.get());
    if (!d || !buffer104) return false;
    // Only the fixed part is copied, not the trailing bytes; the buffer must hold 104 bytes.
    memcpy(buffer104, d, kCntFixedSize);
    return true;
}

int32_t erfCalcSize(ObjRec* r)
{
    EntryRefData* d = erfDataOf(r);
    // Works like cntCalcSize, but the stored length here includes the name area, so the name
    // counts towards the size.
    return d ? sizeFromOwn(r, d->ownLength, kErfFixedSize) : (r ? r->length : 0);
}

void erfDraw(HDC dc, ObjRec* r)
{
    EntryRefData* d = erfDataOf(r);
    if (dc && d) drawFrameOnly(dc, r, d->frameStyle, d->corner);
}

void erfDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) erfDraw(dc, r.get());
}

void erfSetRect(GmHandle h, const PageRect* rect)
{
    if (h && rect) obSetRect(h, rect);
}

bool erfGetFont(GmHandle h, LOGFONTA* out)
{
    GmLock<ObjRec> r(h);
    EntryRefData* d = erfDataOf(r.get());
    if (!d || !out) return false;
    *out = d->font;
    return true;
}

void erfSetFont(HWND, GmHandle h, const LOGFONTA* lf)
{
    GmLock<ObjRec> r(h);
    EntryRefData* d = erfDataOf(r.get());
    if (d && lf) d->font = *lf;
}

int16_t erfGetAlign(GmHandle h)
{
    GmLock<ObjRec> r(h);
    EntryRefData* d = erfDataOf(r.get());
    return d ? d->align : 0;
}

int16_t erfGetFrame(GmHandle h)
{
    GmLock<ObjRec> r(h);
    EntryRefData* d = erfDataOf(r.get());
    return d ? d->frameStyle : 0;
}

void erfLabelText(const void* data, char* out)
{
    if (!out) return;
    out[0] = 0;
    if (!data) return;
    const EntryRefData* d = static_cast<const EntryRefData*>(data);
    const char* name = reinterpret_cast<const char*>(d) + kErfFixedSize;
    // The name area is whatever the stored length leaves behind the 78 fixed bytes. There is no
    // record to check against here, so the caller must make sure that the length is true.
    const int32_t room = d->ownLength - kErfFixedSize;
    if (room <= 0) return;
    const size_t n = strnlen(name, static_cast<size_t>(room));
    // A name without a NUL inside its area gives no label, nor does an empty one. The limit of 250
    // fits the buffer: 3 characters of prefix, 250 of name and the NUL make 254 of 256 bytes.
    if (n == 0 || n >= static_cast<size_t>(room) || n > 250) return;
    snprintf(out, 256, ">> %s", name);
}
