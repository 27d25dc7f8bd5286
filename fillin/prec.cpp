// Page records: sizing, building, writing and loading.
#include "fillin/prec.h"
#include <cstring>
#include "fillin/blkbytes.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "fillin/valobj.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "model/rptbblock.h"
#include "model/frm.h"
#include "model/objtypes.h"
#include "model/pgs.h"
#include "model/qzfobj.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const char kBuildFailed[] = "Failed to update page record";

using blkbytes::get16;
using blkbytes::get32;

void putHead(unsigned char* p, int32_t length, int16_t kind)
{
    memcpy(p, &length, 4);
    memcpy(p + 4, &kind, 2);
}

// Kinds whose file layout is their memory layout: copied byte for byte.
bool isPlainKind(int16_t kind)
{
    switch (kind) {
    case kValEmpty: case 83: case 88: case kValShort: case kValLong: case kValFloat: case kValDouble:
    case kValState: case kObtReportData: case 141: case kValText: case kValDecimal: case kValDecimal2:
    case 557: case 600:
        return true;
    default:
        return false;
    }
}

// Whether n stored bytes of a plain kind hold what the kind reads: the
// number's bytes, a text's NUL inside the block.
bool plainFits(const unsigned char* p, int32_t n, int16_t kind)
{
    switch (kind) {
    case kValShort: case kValState: return n >= kValHeadSize + 2;
    case kValLong: case kValFloat: return n >= kValHeadSize + 4;
    case kValDouble: return n >= kValHeadSize + 8;
    case kValText: return n > kValHeadSize && memchr(p + kValHeadSize, 0, n - kValHeadSize);
    case kValDecimal: case kValDecimal2:
        return n > kValHeadSize + 2 && memchr(p + kValHeadSize + 2, 0, n - kValHeadSize - 2);
    case kObtReportData: return n > 0 && rptbBlockIsSound(p, static_cast<uint32_t>(n));
    default: return n > kValHeadSize;
    }
}

// A value in memory layout from a stored block of n bytes (its length word);
// none when it is not sound. An object record passes the object reader's
// checks; the reader marks the links the file layout says follow, but a
// value carries none of them, so every link slot is cleared.
GmHandle valueFromFile(const unsigned char* p, int32_t n, int16_t kind)
{
    if (isPlainKind(kind)) return plainFits(p, n, kind) ? gmFromBytes(p, n) : nullptr;
    GmHandle obj = qzfObjFromFile(p, static_cast<uint32_t>(n));
    if (!obj) return nullptr;
    GmLock<ObjRec> r(obj);
    r->extra = r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    return obj;
}

PageRect recBoxRect(const InputBoxRec& b) { return PageRect{b.rect[0], b.rect[1], b.rect[2], b.rect[3]}; }
}  // namespace

bool valFitsType(int16_t dataType, int16_t kind)
{
    if (fldIsStringType(dataType)) return kind == kValText;
    switch (dataType) {
    case 4: case 110: return kind == kValShort;
    case 5: return kind == kValLong;
    case 6: return kind == kValFloat;
    case 7: return kind == kValDouble;
    case 101: return kind == kValState || kind == kValShort;
    // Decimal values are written 553 for type 111 and 554 for 112; either
    // is taken back, as older records wrote 553 for both.
    case 111: case 112: return kind == kValDecimal || kind == kValDecimal2;
    case 10: return obCanFill(kind);
    case 11: return kind == kObtBitmap;
    case 14: return kind == kObtText || kind == kObtKnown90;
    case 30: return kind == 557;
    case 200: return kind == kObtReportData;
    default: return false;
    }
}

int32_t precValueSize(const InputBoxRec* box)
{
    if (!box || !box->value) return kValHeadSize;
    const int16_t kind = valKind(box->value);
    if (kind < 0) return 0;
    if (isPlainKind(kind)) return valLength(box->value);
    return qzfObjFileSizeQuiet(box->value);
}

int32_t precSizeOf(GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    int64_t size = kValHeadSize;
    GmLock<InputBoxRec> b(boxes);
    for (int16_t i = 0; b && i < n; ++i) {
        const int32_t one = precValueSize(&b.get()[i]);
        // A value without a file layout takes the empty block's room here;
        // building the record refuses it.
        size += one >= kValHeadSize ? one : kValHeadSize;
    }
    return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
}

int32_t precSizeAll(GmHandle table, int16_t pages)
{
    int64_t size = 0;
    for (int16_t i = 0; i < pages; ++i) {
        int16_t count = 0;
        GmHandle boxes = fisGetBoxList(table, i, &count);
        size += precSizeOf(boxes, count);
    }
    return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
}

GmHandle precBuild(GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    const int32_t size = precSizeOf(boxes, n);
    GmHandle rec = gmReAlloc(nullptr, size);
    if (!rec) return nullptr;
    bool ok = true;
    {
        GmLock<unsigned char> out(rec);
        GmLock<InputBoxRec> b(boxes);
        putHead(out.get(), size, kPrecKind);
        int32_t at = kValHeadSize;
        for (int16_t i = 0; ok && i < n; ++i) {
            const InputBoxRec& box = b.get()[i];
            unsigned char* place = out.get() + at;
            const int32_t one = precValueSize(&box);
            if (!box.value) {
                valInitEmpty(place);
            } else if (one < kValHeadSize || one > size - at) {
                ok = false;
            } else if (isPlainKind(valKind(box.value))) {
                GmLock<unsigned char> v(box.value);
                memcpy(place, v.get(), static_cast<size_t>(one));
            } else {
                // The converted record counts by its own length word, which
                // must be the size it was measured at.
                ok = qzfObjToFileAt(box.value, place, one) && get32(place) == one;
            }
            at += one >= kValHeadSize ? one : kValHeadSize;
        }
    }
    if (!ok) {
        gmFree(rec);
        msgError(mwGetActiveWs(), kBuildFailed);
        return nullptr;
    }
    return rec;
}

int32_t precWrite(void* buffer, int32_t room, GmHandle table, int16_t n)
{
    if (!buffer) return 0;
    int16_t count = 0;
    GmHandle boxes = fisGetBoxList(table, n, &count);
    return blkbytes::copyOut(precBuild(boxes, count), buffer, room);
}

GmHandle precBuildCurrent(HWND w)
{
    fisCommitValues(w);
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    return precBuild(boxes, count);
}

int32_t precRecordLength(const void* rec, int32_t avail)
{
    const unsigned char* p = static_cast<const unsigned char*>(rec);
    if (!p || avail < kValHeadSize) return 0;
    const int32_t len = get32(p);
    if (len < kValHeadSize || len > avail || get16(p + 4) != kPrecKind) return 0;
    return len;
}

int32_t precLoad(GmHandle boxes, int16_t count, const void* rec, int32_t avail)
{
    const int32_t len = precRecordLength(rec, avail);
    if (!len) return 0;
    const int16_t n = ibHeldCount(boxes, count);
    const unsigned char* p = static_cast<const unsigned char*>(rec);
    GmLock<InputBoxRec> b(boxes);
    int32_t at = kValHeadSize;
    for (int16_t i = 0; b && i < n && at < len; ++i) {
        const int32_t left = len - at;
        if (left < kValHeadSize) break;
        const int32_t one = get32(p + at);
        const int16_t kind = get16(p + at + 4);
        // A block that does not lie inside the record ends it: this box and
        // the ones after it keep their values.
        if (one < kValHeadSize || one > left) break;
        InputBoxRec& box = b.get()[i];
        ibFreeValue(&box);
        if (one > kValHeadSize) {
            if (valFitsType(box.dataType, kind)) {
                box.value = valueFromFile(p + at, one, kind);
                if (box.value) box.value = ibFitValue(&box);
            } else if (box.dataType == 14 && kind == kValText && plainFits(p + at, one, kind)) {
                GmHandle text = gmFromBytes(p + at, one);
                const PageRect r = recBoxRect(box);
                box.value = valToTextObject(text, &r, nullptr, nullptr);
                gmFree(text);
                if (box.value) box.value = ibFitValue(&box);
            }
        }
        at += one;
    }
    return len;
}

int32_t precLoadPage(HWND w, int16_t n, const void* rec, int32_t avail)
{
    const int32_t len = precRecordLength(rec, avail);
    if (!len) return 0;
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, n, &count);
    if (!boxes || count <= 0) return len;
    if (n == wsGetCurPageIndex(w)) return precLoad(boxes, count, rec, avail);
    GmHandle form = wsGetForm(w);
    const bool wasLoaded = form && pgdGetPage(frmGetPgd(form), n) != nullptr;
    GmHandle page = wsGetPage(w, n);
    if (page) ibRebindObjects(w, page, boxes, count);
    const int32_t done = precLoad(boxes, count, rec, avail);
    // Only the current page keeps its objects: a page loaded for this load
    // is unloaded again, and the boxes let go of its objects either way.
    if (page && !wasLoaded) frmUnloadPage(wsGetState(w), n);
    ibClearObjects(boxes, count);
    return done;
}

int32_t precLoadPageBlock(HWND w, int16_t n, GmHandle block)
{
    if (!block) return 0;
    GmLock<unsigned char> p(block);
    return p ? precLoadPage(w, n, p.get(), static_cast<int32_t>(gmSize(block))) : 0;
}
