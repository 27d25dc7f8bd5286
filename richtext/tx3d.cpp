// 3-D text records: the type data, its one tagged entry, creation and the
// stores that keep header colours and rectangle in step with the data.
#include "richtext/tx3d.h"
#include <cstring>
#include "model/keyent.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "foundation/txt.h"

namespace {
// The entries of held bytes of type data as far as they can be trusted: the
// walk stops at the entries' stated length and at the bytes held, whichever
// is shorter, so that a damaged count or length never reads past the block.
int32_t entryLimit(const Tx3dData* d, int32_t held)
{
    if (!d || held < kTx3dFixed) return 0;
    const int32_t room = held - kTx3dFixed;
    return d->bytes < 0 ? 0 : (d->bytes < room ? d->bytes : room);
}

// Offset (from the first entry) of the tag's entry and its data length; -1
// when there is none before any damage.
int32_t findEntry(const Tx3dData* d, int32_t held, uint32_t tag, int32_t* n)
{
    int32_t at = -1;
    keyEntriesWalk(reinterpret_cast<const unsigned char*>(d) + kTx3dFixed, entryLimit(d, held), d->count, tag, &at, n,
                   nullptr);
    return at;
}

// Whether all count entries walk cleanly within the trusted bytes: none
// shorter than its 8-byte head, none running past the stated length or the
// bytes held. Setters refuse a list that does not.
bool entriesSound(const Tx3dData* d, int32_t held, int32_t* used)
{
    *used = 0;
    if (!d) return false;
    int32_t walked = 0;
    if (!keyEntriesWalk(reinterpret_cast<const unsigned char*>(d) + kTx3dFixed, entryLimit(d, held), d->count, -1,
                        nullptr, nullptr, &walked))
        return false;
    *used = walked;
    return true;
}

// Font sizes and depths far beyond any page (from a damaged record) are
// neither measured nor drawn, so that no overflow or endless stepping
// follows from them.
bool inRange(int32_t v, int32_t limit) { return v > -limit && v < limit; }

void setMeasured(ObjRec* r, const PageRect* rc)
{
    int32_t held = 0;
    Tx3dData* d = tx3dDataOf(r, &held);
    if (!d) return;
    d->width = rc->right - rc->left;
    d->height = rc->bottom - rc->top;
}
}  // namespace

Tx3dData* tx3dDataOf(ObjRec* r, int32_t* held)
{
    if (held) *held = 0;
    unsigned char* p = obDataAt(r, 0, kTx3dFixed);
    if (!p || r->type != kObt3DText) return nullptr;
    if (held) *held = r->length - kObHeaderSize - r->nameLen;
    return reinterpret_cast<Tx3dData*>(p);
}

const Tx3dData* tx3dDataOf(const ObjRec* r, int32_t* held)
{
    return tx3dDataOf(const_cast<ObjRec*>(r), held);
}

const char* tx3dGetText(const Tx3dData* d, int32_t held)
{
    if (!d || !(d->mask & kTx3dTagText)) return nullptr;
    int32_t n = 0;
    const int32_t at = findEntry(d, held, kTx3dTagText, &n);
    if (at < 0 || n < 1) return nullptr;
    const char* text = reinterpret_cast<const char*>(d) + kTx3dFixed + at + kTx3dEntryHead;
    return memchr(text, 0, static_cast<size_t>(n)) ? text : nullptr;
}

bool tx3dSizesSane(const Tx3dData* d)
{
    return d && inRange(d->font.lfHeight, kTx3dMaxFont) && inRange(d->font.lfWidth, kTx3dMaxFont) &&
           inRange(d->depthX, kTx3dMaxDepth) && inRange(d->depthY, kTx3dMaxDepth);
}

int32_t tx3dMargin(const Tx3dData* d)
{
    if (!d) return 0;
    const int32_t h = d->font.lfHeight;
    return (h < 0 ? -h : h) / 8;
}

GmHandle tx3dCreate(const char* text, uint8_t layer, const Tx3dColors* colors, const ShadowSpec* shadow,
                    const LOGFONTA* lf)
{
    if (!colors || !shadow || !lf) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kTx3dNewSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->length = kTx3dNewSize;
        r->type = kObt3DText;
        r->layer = layer ? layer : 1;
        r->lineColor = colors->line;
        r->fillColor = colors->fill;
        r->backColor = colors->back;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        Tx3dData* d = tx3dDataOf(r.get(), nullptr);
        d->size = kTx3dFixed;
        d->version = kTx3dVersion;
        d->depthX = shadow->dx;
        d->depthY = shadow->dy;
        d->style = kTx3dStyleNew;
        d->font = *lf;
        // The face name is used as a C string from here on.
        d->font.lfFaceName[LF_FACESIZE - 1] = 0;
        d->faceColor = colors->fill;
        d->shadowColor = shadow->color;
        d->edgeColor = colors->line;
        d->endColor = colors->back;
        d->gradSteps = kTx3dSteps;
    }
    if (!tx3dSetText(h, text ? text : "")) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

void tx3dGetFont(GmHandle h, LOGFONTA* out)
{
    if (!out) return;
    GmLock<ObjRec> r(h);
    const Tx3dData* d = tx3dDataOf(r.get(), nullptr);
    if (d) *out = d->font;
}

void tx3dSetFont(GmHandle h, const LOGFONTA* lf)
{
    if (!lf) return;
    {
        GmLock<ObjRec> r(h);
        Tx3dData* d = tx3dDataOf(r.get(), nullptr);
        if (!d) return;
        d->font = *lf;
        d->font.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    PageRect rc;
    tx3dCalcRect(&rc, h);
}

void tx3dSetColors(GmHandle h, const Tx3dColors* colors)
{
    GmLock<ObjRec> r(h);
    Tx3dData* d = tx3dDataOf(r.get(), nullptr);
    if (!d || !colors) return;
    r->lineColor = colors->line;
    r->fillColor = colors->fill;
    r->backColor = colors->back;
    d->faceColor = colors->fill;
    d->edgeColor = colors->line;
}

int32_t tx3dCalcSize(ObjRec* r)
{
    if (!r) return 0;
    const int32_t base = kObHeaderSize + r->nameLen;
    int32_t held = 0;
    const Tx3dData* d = tx3dDataOf(r, &held);
    // A size field that does not fit the record keeps the stored length.
    if (d && d->size >= kTx3dFixed && d->size <= held) r->length = base + d->size;
    else if (r->length < base) r->length = base;
    return r->length;
}

GmHandle tx3dCopyData(GmHandle h)
{
    GmLock<ObjRec> r(h);
    int32_t held = 0;
    const Tx3dData* d = tx3dDataOf(r.get(), &held);
    if (!d) return nullptr;
    int32_t n = d->size;
    if (n < kTx3dFixed || n > held) n = kTx3dFixed + entryLimit(d, held);
    GmHandle c = gmFromBytes(d, n);
    if (c) {
        GmLock<Tx3dData> p(c);
        p->size = n;
        p->bytes = n - kTx3dFixed;
    }
    return c;
}

GmHandle tx3dSetTagged(GmHandle copy, uint32_t tag, const void* data, int32_t n)
{
    if (!copy || n < 0 || n > 0x7FFFFF || (n > 0 && !data)) return nullptr;
    const int32_t held = static_cast<int32_t>(gmSize(copy));
    int32_t oldAt = -1, oldLen = 0, entries = 0;
    {
        GmLock<Tx3dData> d(copy);
        // Bytes after the counted entries are dropped.
        if (!d || held < kTx3dFixed || !entriesSound(d.get(), held, &entries)) return nullptr;
        int32_t dn = 0;
        oldAt = findEntry(d.get(), held, tag, &dn);
        if (oldAt >= 0) oldLen = dn + kTx3dEntryHead;
    }
    const int32_t newLen = n > 0 ? n + kTx3dEntryHead : 0;
    const int32_t total = kTx3dFixed + entries - oldLen + newLen;
    if (total > held && !gmReAlloc(copy, total)) return nullptr;
    GmLock<Tx3dData> d(copy);
    unsigned char* e = reinterpret_cast<unsigned char*>(d.get()) + kTx3dFixed;
    if (oldAt >= 0) {
        memmove(e + oldAt, e + oldAt + oldLen, static_cast<size_t>(entries - oldAt - oldLen));
        entries -= oldLen;
        d->count -= 1;
    }
    if (newLen > 0) {
        memcpy(e + entries, &newLen, 4);
        memcpy(e + entries + 4, &tag, 4);
        memcpy(e + entries + kTx3dEntryHead, data, static_cast<size_t>(n));
        entries += newLen;
        d->count += 1;
        d->mask |= tag;
    } else {
        d->mask &= ~tag;
    }
    d->bytes = entries;
    d->size = kTx3dFixed + entries;
    return copy;
}

GmHandle tx3dStoreData(GmHandle h, GmHandle data)
{
    const int32_t n = static_cast<int32_t>(gmSize(data));
    int32_t size = 0;
    {
        GmLock<Tx3dData> d(data);
        if (!d || n < kTx3dFixed) return nullptr;
        size = d->size;
        if (size < kTx3dFixed || size > n) return nullptr;
    }
    const int16_t base = obGetHdrLen(h);
    if (base <= 0 || obGetType(h) != kObt3DText) return nullptr;
    if (!obReAlloc(h, base + size)) return nullptr;
    {
        GmLock<ObjRec> r(h);
        GmLock<unsigned char> d(data);
        r->length = base + size;
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + base, d.get(), static_cast<size_t>(size));
        const Tx3dData* t = reinterpret_cast<const Tx3dData*>(d.get());
        r->fillColor = t->faceColor;
        r->lineColor = t->edgeColor;
    }
    PageRect rc;
    tx3dCalcRect(&rc, h);
    return h;
}

GmHandle tx3dSetText(GmHandle h, const char* text)
{
    GmHandle copy = tx3dCopyData(h);
    if (!copy) return nullptr;
    const int32_t n = text && *text ? static_cast<int32_t>(strlen(text)) + 1 : 0;
    GmHandle done = tx3dSetTagged(copy, kTx3dTagText, text, n) ? tx3dStoreData(h, copy) : nullptr;
    gmFree(copy);
    return done;
}

int tx3dMeasure(GmHandle h, PageRect* out)
{
    if (!out) return 0;
    GmLock<ObjRec> r(h);
    int32_t held = 0;
    const Tx3dData* d = tx3dDataOf(r.get(), &held);
    const char* text = tx3dGetText(d, held);
    if (!text || !tx3dSizesSane(d)) return 0;
    PageRect rc;
    txtMeasureFont(text, static_cast<int32_t>(strlen(text)), &d->font, &rc);
    if (d->depthX > 0) rc.right += d->depthX;
    else rc.left += d->depthX;
    if (d->depthY > 0) rc.bottom += d->depthY;
    else rc.top += d->depthY;
    const int32_t m = tx3dMargin(d);
    rc.left -= m;
    rc.top -= m;
    rc.right += m;
    rc.bottom += m;
    rcCenterOn(&rc, PagePoint{r->cx, r->cy});
    *out = rc;
    return 1;
}

PageRect* tx3dCalcRect(PageRect* out, GmHandle h)
{
    if (!out) return out;
    PageRect rc;
    if (!tx3dMeasure(h, &rc)) {
        // Without a text the object keeps its rectangle.
        obGetRect(h, out);
        return out;
    }
    GmLock<ObjRec> r(h);
    setMeasured(r.get(), &rc);
    if (r->rotation) rcRotateBoundAbout(&rc, PagePoint{r->cx, r->cy}, r->rotation * kGeoPi / 1800.0);
    obSetRectLocked(r.get(), &rc);
    *out = rc;
    return out;
}
