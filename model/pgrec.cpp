// Making, copying, checking and freeing page records.
#include <cstring>
#include "model/envdefaults.h"
#include "foundation/fnt.h"
#include "model/obfill.h"
#include "model/objtree.h"
#include "model/pgdata.h"

// Checks, makes, copies and frees page records, whose block holds a header, a name of nameLen
// bytes, the page data and then the resource list. The lock guard tests the fixed size before it
// trusts nameLen, then the size with the name, and unlocks at once if the block is no page; its
// pointers hold just while it lives. A new record takes its settings from a template, else from
// built-in defaults, and starts without objects. Freeing detaches the owned blocks from the record
// first and releases them after the lock has ended.
PgLock::PgLock(GmHandle h) : h_(h)
{
    if (!h) return;
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    if (!r) return;
    uint32_t size = gmSize(h);
    if (size < static_cast<uint32_t>(kPgFixedSize) || r->type != kObtPage ||
        r->nameLen > kObMaxNameLen || size < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) {
        gmUnlock(h);
        return;
    }
    rec_ = r;
    data_ = reinterpret_cast<PageData*>(bytes() + dataOffset());
}

PgLock::~PgLock()
{
    // rec_ is set just when the constructor kept its lock, so a rejected page is not unlocked
    // twice.
    if (rec_) gmUnlock(h_);
}

unsigned char* PgLock::findRes(uint32_t tag, int16_t* n) const
{
    if (n) *n = 0;
    if (!rec_) return nullptr;
    int32_t avail = static_cast<int32_t>(gmSize(h_)) - listOffset();
    return pgFindResIn(bytes() + listOffset(), avail, data_->res, tag, n);
}

unsigned char* pgFindResIn(const unsigned char* first, int32_t avail, const TagListHead& head,
                           uint32_t tag, int16_t* n)
{
    if (n) *n = 0;
    if (!(head.mask & tag)) return nullptr;
    // The whole list is checked before the search, because the search is given a count but no byte
    // limit. The mask test above answers for an absent tag without walking the list.
    if (!tagListValid(first, avail, head.count, head.bytes, head.mask)) return nullptr;
    unsigned char* d = tagFindData(first, head.count, tag);
    if (d && n) *n = tagFindLen(first, head.count, tag);
    return d;
}

int32_t pgTextLen(const unsigned char* p, int16_t n)
{
    if (!p || n <= 0) return 0;
    // An entry of 5 bytes holding "ab", NUL, "cd" gives 2; one holding "abcde" gives 5.
    const void* nul = memchr(p, 0, n);
    return nul ? static_cast<int32_t>(static_cast<const unsigned char*>(nul) - p) : n;
}

void pgDefaultLogFont(LOGFONTA* out)
{
    // The face and size each program starts with for new text.
    fntMakeDefaultLogFont(out);
}

namespace {
// These copy bytes because the targets are offsets into byte arrays, which need not be aligned for
// the type.
void store16(unsigned char* p, int16_t v) { memcpy(p, &v, 2); }
void put32(unsigned char* p, int32_t v) { memcpy(p, &v, 4); }

// The template's contents (objects, lists, owned blocks) never pass to a
// new page; only its settings do.
void resetContents(PageData* d)
{
    memset(d->fieldProps + kPgFpPropMask, 0, 4);
    memset(d->fieldProps + kPgFpPropCount, 0, 4);
    ptnDefaultPattern(d->fillPattern);
    if (!lyrInitState(&d->layers)) memset(&d->layers, 0, sizeof d->layers);
    // The template's handles were copied along with its settings. They must be cleared, or both
    // pages would own the same blocks and pgFreeRecord would release them twice.
    d->palette = nullptr;
    d->objCount = 0;
    d->storedSize = 0;
    d->storedBlockSize = 0;
    d->zero370 = 0;
    // The list itself was not copied, so a head left as it was would describe entries that are not
    // in this block.
    memset(&d->res, 0, sizeof d->res);
    d->firstObj = nullptr;
    d->extraBlock = nullptr;
    d->memOnly = 0;
    d->dataFieldCount = 0;
    d->blockFlags = kPgStoresLayers;
}
}  // namespace

int pgInitDefault(GmHandle rec)
{
    if (gmSize(rec) < static_cast<uint32_t>(kPgFixedSize)) return 0;
    // Fields not set below rely on this zeroing, among them the object, palette and extra block
    // handles and the resource head.
    gmZero(rec);
    GmLock<unsigned char> p(rec);
    ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
    PageData* d = reinterpret_cast<PageData*>(p.get() + kObHeaderSize);
    r->length = kPgFixedSize;
    r->type = kObtPage;
    r->layer = 1;
    r->nameLen = 0;
    r->lineWidth = 20;
    int32_t colors[3];
    envGetDefFill(&r->fillKind, colors);
    r->lineColor = colors[0];
    r->fillColor = colors[1];
    r->backColor = colors[2];
    r->xScale = kObScaleOne;
    r->yScale = kObScaleOne;
    r->width = 12240;
    r->height = 15840;
    // The position is the page's centre: 12240 x 15840 is 8.5 x 11 inches at 1440 to the inch,
    // which gives 6120, 7920.
    r->cx = r->width / 2;
    r->cy = r->height / 2;

    d->paper = kPaperLetter;
    d->orientation = kOrientPortrait;
    d->unit = 3;
    d->gridX = 90;
    d->gridY = 90;
    // 0.02 inch, 28.8 twips rounded.
    d->pickWidth = d->pickHeight = d->reserved22 = d->reserved26 = 29;
    d->snapDivs = 16;
    d->color = 0xFFFFFF;
    d->lineEndSizeStart = 180;
    d->lineEndSizeEnd = 180;
    d->importOption = envGetImportOption();
    LOGFONTA font;
    if (!envGetDefFont(&font)) pgDefaultLogFont(&font);
    memcpy(d->textFormat + kPgTxFont, &font, kPgFontSize);
    put32(d->textFormat + kPgTxWord60, 525);
    store16(d->textFormat + kPgTxWord64, 4);
    d->textFormat[kPgTxByte66] = 1;
    const int16_t fieldWords[] = {9, 1, -1, 3, 1, 9};
    memcpy(d->fieldProps, fieldWords, sizeof fieldWords);
    put32(d->fieldProps + 12, 0);
    memcpy(d->fieldProps + kPgFpFont, &font, kPgFontSize);
    put32(d->fieldProps + kPgFpWord76, 514);
    ptnDefaultPattern(d->fillPattern);
    if (!lyrInitState(&d->layers)) memset(&d->layers, 0, sizeof d->layers);
    d->blockFlags = kPgStoresLayers;
    store16(d->gradient + 0, 1);
    store16(d->gradient + 2, 0);
    store16(d->gradient + 6, 16);
    return 1;
}

GmHandle pgCopyFromTemplate(GmHandle rec, GmHandle tmpl)
{
    if (!rec) return nullptr;
    bool hasMargins = false, fitsWindow = false;
    unsigned char margins[kPgMarginsSize];
    unsigned char header[kObHeaderSize];
    unsigned char data[kPgDataSize];
    {
        PgLock t(tmpl);
        if (!t) return nullptr;
        // Everything needed is copied to locals, so the template's lock has ended before the new
        // record is resized and filled.
        memcpy(header, t.rec(), kObHeaderSize);
        memcpy(data, t.data(), kPgDataSize);
        int16_t n;
        const unsigned char* m = t.findRes(kPgResMargins, &n);
        if (m && n == kPgMarginsSize) {
            memcpy(margins, m, kPgMarginsSize);
            hasMargins = true;
        }
        fitsWindow = t.findRes(kPgResFitWindow, &n) != nullptr;
    }
    if (gmSize(rec) < static_cast<uint32_t>(kPgFixedSize) && !gmReAlloc(rec, kPgFixedSize))
        return nullptr;
    {
        GmLock<unsigned char> p(rec);
        ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
        PageData* d = reinterpret_cast<PageData*>(p.get() + kObHeaderSize);
        memcpy(r, header, kObHeaderSize);
        obClearLinks(r);
        r->flags &= ~kObfPageNoBase;
        // The data lands directly after the header, since the new page has no name, even where the
        // template's data lay behind one.
        memcpy(d, data, kPgDataSize);
        r->length = kPgFixedSize;
        r->layer = 1;
        r->nameLen = 0;
        if (d->importOption == 0) d->importOption = 1;
        // This must come before the pgSetRes calls below, because it empties the resource head and
        // would lose what they stored.
        resetContents(d);
    }
    // A resource that cannot be stored leaves a page without it, which is
    // still a sound page; the allocator has told the user.
    if (hasMargins) pgSetRes(rec, kPgResMargins, margins, kPgMarginsSize);
    if (fitsWindow) {
        // Just the presence of this resource is taken over. Its content is made afresh: the size
        // in the first four bytes and zeros after it.
        unsigned char fit[kPgFitWindowSize] = {};
        put32(fit, kPgFitWindowSize);
        pgSetRes(rec, kPgResFitWindow, fit, kPgFitWindowSize);
    }
    return rec;
}

GmHandle pgNewRecord(GmHandle tmpl)
{
    GmHandle h = gmReAlloc(nullptr, kPgFixedSize);
    if (!h) return nullptr;
    GmHandle src = tmpl ? tmpl : envGetDefPage();
    if (src) {
        // A failed copy frees the record here, so the caller gets either a filled page or null.
        if (!pgCopyFromTemplate(h, src)) {
            gmFree(h);
            return nullptr;
        }
    } else {
        pgInitDefault(h);
    }
    return h;
}

GmHandle pgCopyGeometry(GmHandle target, GmHandle source)
{
    int32_t cx, cy, width, height;
    uint8_t paper;
    {
        PgLock s(source);
        if (!s) return target;
        cx = s.rec()->cx;
        cy = s.rec()->cy;
        width = s.rec()->width;
        height = s.rec()->height;
        paper = s.data()->paper;
    }
    // Position, size and paper are all that changes; the target keeps its other settings. The
    // target comes back even when either page could not be locked.
    PgLock t(target);
    if (!t) return target;
    t.rec()->cx = cx;
    t.rec()->cy = cy;
    t.rec()->width = width;
    t.rec()->height = height;
    t.data()->paper = paper;
    return target;
}

void pgUpdateLength(GmHandle page)
{
    PgLock p(page);
    if (!p || p.data()->res.bytes < 0) return;
    // Needed after the name or the resources change, as pgIsValid compares this sum. A name of 5
    // and resources of 40 bytes give kPgFixedSize + 45.
    p.rec()->length = kPgFixedSize + p.rec()->nameLen + p.data()->res.bytes;
}

bool pgIsValid(GmHandle page)
{
    PgLock p(page);
    if (!p) return false;
    int32_t bytes = p.data()->res.bytes;
    // The block may be larger than the recorded length, but not smaller.
    return bytes >= 0 && p.rec()->length == kPgFixedSize + p.rec()->nameLen + bytes &&
           static_cast<uint32_t>(p.rec()->length) <= gmSize(page);
}

void pgFreeRecord(GmHandle page)
{
    GmHandle first = nullptr, extra = nullptr, palette = nullptr;
    LayerState layers = {};
    {
        PgLock p(page);
        if (p) {
            PageData* d = p.data();
            first = d->firstObj;
            extra = d->extraBlock;
            palette = d->palette;
            layers = d->layers;
            // The handles now belong to the locals. If the page fails the lock's checks they stay
            // null, and of its blocks just the record itself is freed.
            d->firstObj = d->extraBlock = d->palette = nullptr;
            memset(&d->layers, 0, sizeof d->layers);
        }
    }
    obFreeListTrees(first);
    gmFree(extra);
    gmFree(palette);
    lyrFreeState(&layers);
    gmFree(page);
}

void pgFree(GmHandle first)
{
    for (GmHandle p = first; p;) {
        // The next link is read while the record still exists. The whole chain from first onward
        // is freed, so a page that should outlive the call must be unlinked beforehand.
        GmHandle next = obGetNext(p);
        GmHandle attached = obGetAttached(p);
        GmHandle extra = obGetExtra(p);
        // The attached object and extra block are taken off the page before they are freed, so the
        // record holds no handles to freed blocks when pgFreeRecord locks it.
        obSetAttached(p, nullptr);
        obSetExtra(p, nullptr);
        obFreeTree(attached);
        gmFree(extra);
        pgFreeRecord(p);
        // A chain that leads back to its start would come to freed pages.
        p = next == first ? nullptr : next;
    }
}
