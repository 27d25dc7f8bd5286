// Record images: the walk over fields, typed reads, copies and splices.
#include "rtdatabase/rcdimage.h"
#include <cstring>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/fdb.h"
#include "foundation/valtext.h"
#include "model/rptbblock.h"
#include "model/objtypes.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"
#include "rtdatabase/hitword.h"

namespace {
// Writes the 6-byte head that starts a block: the length, which counts the head itself, then the
// kind at +4. memcpy is used because blocks follow one another without padding and may start at
// odd addresses.
void putHead(uint8_t* p, int32_t length, int16_t kind)
{
    memcpy(p, &length, 4);
    memcpy(p + 4, &kind, 2);
}
bool isImageContainer(int16_t kind) { return kind == kRcdImage || kind == kRcdPageRecord; }

// One field found by the walk: where it starts, its length, and the
// containers around it (the image first).
struct FieldAt {
    int32_t at;
    int32_t length;
    // Offsets of the containers' heads, needed because rcdReplaceField must correct the length in
    // each of them when the field changes size. Offsets stay right when the image is reallocated;
    // pointers would not.
    std::vector<int32_t> outer;
};

// Walks the blocks of [from, end); every block at least 6 bytes and inside
// what is left, containers filled exactly by their blocks, the image holding
// page records only and a page record holding value blocks only (a block of
// another kind in the image's place would shift every later field under
// another field's name). Visits fields in order; false when the bytes are
// damaged.
template <class Visit>
bool walkRange(const uint8_t* p, int32_t from, int32_t end, std::vector<int32_t>& outer, Visit& visit)
{
    // The depth is read from the list: one entry means the walk is directly inside the image, two
    // that it is inside a page record.
    const bool inImage = outer.size() == 1;
    int32_t at = from;
    while (at < end) {
        const int32_t left = end - at;
        if (left < kRcdBlockHead) return false;
        const int32_t length = qzfGet32(p + at);
        // Checking the length against what is left keeps the next step in range, and as a step is
        // at least 6 bytes the loop ends. Example: a 24-byte image with one page record at 6
        // (length 18) has empty fields at 12 and 18, and the walk stops exactly at 24.
        if (length < kRcdBlockHead || length > left) return false;
        const int16_t kind = qzfGet16(p + at + 4);
        if (inImage ? kind != kRcdPageRecord : isImageContainer(kind)) return false;
        if (inImage) {
            outer.push_back(at);
            if (!walkRange(p, at + kRcdBlockHead, at + length, outer, visit)) return false;
            outer.pop_back();
        } else if (!visit(at, length, outer)) {
            return true;   // the visitor has what it wants
        }
        at += length;
    }
    return true;
}

// The image's own length when its head is sound (kind 310, 6 <= length <=
// held), else 0.
int32_t heldImageLength(const uint8_t* p, uint32_t held)
{
    // Held bytes beyond the image's own length are allowed and ignored; rcdReplaceField leaves
    // such slack when a field shrinks.
    if (!p || held < kRcdBlockHead) return 0;
    const int32_t length = qzfGet32(p);
    if (length < kRcdBlockHead || static_cast<uint32_t>(length) > held || qzfGet16(p + 4) != kRcdImage) return 0;
    return length;
}

// Every field of a held image; false when damaged.
bool allFields(const uint8_t* p, uint32_t held, std::vector<FieldAt>* out)
{
    const int32_t length = heldImageLength(p, held);
    if (!length) return false;
    std::vector<int32_t> outer(1, 0);
    auto visit = [&](int32_t at, int32_t n, const std::vector<int32_t>& o) {
        if (out) out->push_back(FieldAt{at, n, o});
        return true;
    };
    return walkRange(p, kRcdBlockHead, length, outer, visit);
}

// Field n of a sound image, or false.
bool fieldAt(const uint8_t* p, uint32_t held, int32_t n, FieldAt* field)
{
    // Field numbers start at 0 and run on across the pages: with 2 and 3 fields on two pages,
    // field 3 is the second one of page two. The whole image is walked first, so damage behind
    // field n also makes the lookup fail.
    std::vector<FieldAt> all;
    if (n < 0 || !allFields(p, held, &all) || n >= static_cast<int32_t>(all.size())) return false;
    if (field) *field = all[static_cast<size_t>(n)];
    return true;
}

// A copy of field n's stored bytes (none without one).
GmHandle copyField(GmHandle image, int32_t n)
{
    GmLock<uint8_t> p(image);
    FieldAt f;
    if (!p || !fieldAt(p.get(), gmSize(image), n, &f)) return nullptr;
    return gmFromBytes(p.get() + f.at, f.length);
}

// Kinds whose memory layout is their file layout.
bool isPlainKind(int16_t kind)
{
    // Blocks of these kinds are copied as they are, in both directions; the others go through
    // qzfObjFromFile and qzfObjToFile.
    switch (kind) {
    case kValEmpty: case 83: case 88: case kValShort: case kValLong: case kValFloat: case kValDouble:
    case kValState: case kObtReportData: case 141: case kValText: case kValDecimal: case kValDecimal2:
    case 557: case 600:
        return true;
    default:
        return false;
    }
}

// A value in memory layout from stored bytes; none when they do not read.
GmHandle fromFileLayout(const uint8_t* p, int32_t n)
{
    const int16_t kind = qzfGet16(p + 4);
    if (isPlainKind(kind)) {
        // Text without a NUL inside its own block is refused, since a reader treating it as a C
        // string would run past the end.
        if (kind == kValText && (n <= kRcdBlockHead || !memchr(p + kRcdBlockHead, 0, n - kRcdBlockHead)))
            return nullptr;
        if (kind == kObtReportData && !rptbBlockIsSound(p, static_cast<uint32_t>(n))) return nullptr;
        return gmFromBytes(p, n);
    }
    GmHandle obj = qzfObjFromFile(p, static_cast<uint32_t>(n));
    if (!obj) return nullptr;
    GmLock<ObjRec> r(obj);
    // The link pointers are cleared so that the new object stands alone and no stored pointer
    // value can be followed.
    r->extra = r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    return obj;
}

// A value in file layout (new block); none when it has none.
GmHandle toFileLayout(GmHandle value)
{
    if (!value || gmSize(value) < kRcdBlockHead) return nullptr;
    int32_t length;
    int16_t kind;
    {
        GmLock<uint8_t> p(value);
        length = qzfGet32(p.get());
        kind = qzfGet16(p.get() + 4);
    }
    if (isPlainKind(kind)) {
        if (length < kRcdBlockHead || static_cast<uint32_t>(length) > gmSize(value)) return nullptr;
        GmLock<uint8_t> p(value);
        return gmFromBytes(p.get(), length);
    }
    return qzfObjToFile(value);
}

// Stored floating-point bytes that are a finite number; damaged images may
// hold any bit pattern, and a signalling one must never reach the FPU.
bool finiteFloat(const uint8_t* p)
{
    uint32_t bits;
    memcpy(&bits, p, 4);
    // Exponent bits all set mean infinity or NaN. The test stays on the integer: 0x3F800000 (1.0)
    // has exponent 127 and passes, 0x7F800000 (infinity) has 255 and fails.
    return ((bits >> 23) & 0xFF) != 0xFF;
}
bool finiteDouble(const uint8_t* p)
{
    uint64_t bits;
    memcpy(&bits, p, 8);
    return ((bits >> 52) & 0x7FF) != 0x7FF;
}

bool isNumericKind(int16_t kind) { return kind >= kValShort && kind <= kValDouble; }

// Takes a field's data type from the form definition, not the kind of a stored block;
// rcdMakeValueBlock stores these types as kValText.
bool isTextType(int16_t t)
{
    switch (t) {
    case 3: case 8: case 9: case 12: case 15: case 16: case 18: case 19: case 20: case 21: case 23: case 31:
    case 50:
        return true;
    default:
        return false;
    }
}
}  // namespace

int32_t rcdCountFields(const uint8_t* image, uint32_t held)
{
    std::vector<FieldAt> all;
    return allFields(image, held, &all) ? static_cast<int32_t>(all.size()) : -1;
}

int32_t rcdFieldCount(GmHandle image)
{
    GmLock<uint8_t> p(image);
    return p ? rcdCountFields(p.get(), gmSize(image)) : -1;
}

bool rcdImageIsDamaged(GmHandle image) { return rcdFieldCount(image) < 0; }

// An image that is damaged or cannot be locked also counts as empty. A field counts as filled once
// its block is longer than the 6-byte head, so a text block with no characters, 7 bytes with its
// NUL, makes the record not empty.
bool rcdIsEmpty(GmHandle image)
{
    GmLock<uint8_t> p(image);
    std::vector<FieldAt> all;
    if (!p || !allFields(p.get(), gmSize(image), &all)) return true;
    for (const FieldAt& f : all)
        if (f.length > kRcdBlockHead) return false;
    return true;
}

const uint8_t* rcdGetFieldBlock(const uint8_t* image, uint32_t held, int32_t n)
{
    FieldAt f;
    return fieldAt(image, held, n, &f) ? image + f.at : nullptr;
}

// left counts the bytes from field to the end of the image. Containers are entered by skipping
// just their heads. Example: a 30-byte image has two pages with one empty field each; from the
// field at 12 with left 18, the step of 6 lands on the page head at 18, and the answer is the
// field at 24.
const uint8_t* rcdNextField(const uint8_t* field, int32_t left)
{
    if (!field || left <= kRcdBlockHead) return nullptr;
    const int32_t length = qzfGet32(field);
    if (length < kRcdBlockHead || length > left) return nullptr;
    left -= length;
    if (left <= 5) return nullptr;
    const uint8_t* p = field + length;
    while (left > kRcdBlockHead && isImageContainer(qzfGet16(p + 4))) {
        p += kRcdBlockHead;
        left -= kRcdBlockHead;
    }
    if (left < kRcdBlockHead) return nullptr;
    const int32_t next = qzfGet32(p);
    if (next < kRcdBlockHead || next > left || isImageContainer(qzfGet16(p + 4))) return nullptr;
    return p;
}

// On success the image stays locked and the caller must unlock it after use; on null the lock has
// already been given back.
const uint8_t* rcdLockField(GmHandle image, int32_t n)
{
    uint8_t* p = static_cast<uint8_t*>(gmLock(image));
    if (!p) return nullptr;
    const uint8_t* f = rcdGetFieldBlock(p, gmSize(image), n);
    if (!f) gmUnlock(image);
    return f;
}

GmHandle rcdListFields(const uint8_t* image, uint32_t held, int32_t* count, int* status)
{
    if (count) *count = 0;
    if (status) *status = 0;
    std::vector<FieldAt> all;
    if (!allFields(image, held, &all)) {
        if (status) *status = -1;
        return nullptr;
    }
    const int32_t n = static_cast<int32_t>(all.size());
    // An image without fields still gets a 1-byte list, so null is left for damage or lack of
    // memory. The entries are addresses inside the caller's image and are good only while it stays
    // in place.
    GmHandle list = gmReAlloc(nullptr, n ? n * static_cast<int32_t>(sizeof(const uint8_t*)) : 1);
    if (!list) {
        if (status) *status = -1;
        return nullptr;
    }
    {
        GmLock<const uint8_t*> l(list);
        for (int32_t i = 0; i < n; ++i) l.get()[i] = image + all[static_cast<size_t>(i)].at;
    }
    if (count) *count = n;
    return list;
}

int16_t rcdFieldKind(GmHandle image)
{
    if (gmSize(image) < kRcdBlockHead) return -1;
    GmLock<uint8_t> p(image);
    return p ? qzfGet16(p.get() + 4) : -1;
}

// 0 means the field holds something other than text. A field that cannot be reached answers 1 with
// the buffer untouched, so 1 alone does not prove that text was written.
int rcdFieldText(char* buffer, GmHandle image, int32_t n, int32_t max)
{
    GmLock<uint8_t> p(image);
    FieldAt f;
    if (!p || !fieldAt(p.get(), gmSize(image), n, &f)) return 1;
    const uint8_t* b = p.get() + f.at;
    const int16_t kind = qzfGet16(b + 4);
    const char* text = nullptr;
    int32_t room = 0;
    if (kind == kValText) {
        text = reinterpret_cast<const char*>(b + kRcdBlockHead);
        room = f.length - kRcdBlockHead;
    } else if (kind == kObtText || kind == kObtKnown90) {
        text = qzfTextOfFileRecord(b, static_cast<uint32_t>(f.length));
        room = text ? static_cast<int32_t>(b + f.length - reinterpret_cast<const uint8_t*>(text)) : 0;
    } else {
        return 0;
    }
    if (!buffer || max < 0) return 1;
    int32_t k = 0;
    // Copies the first line. max leaves out the NUL, so the buffer needs max + 1 bytes: "Main
    // St\r\nTown" gives "Main St" with max 31 and "Main" with max 4. room ends text that has no
    // NUL at the end of its block.
    while (text && k < max && k < room && text[k] && text[k] != '\r' && text[k] != '\n') {
        buffer[k] = text[k];
        ++k;
    }
    buffer[k] = 0;
    return 1;
}

bool rcdFieldInt(GmHandle image, int32_t n, int32_t* out)
{
    GmHandle f = copyField(image, n);
    bool ok = false;
    if (f) {
        GmLock<uint8_t> p(f);
        const int32_t length = qzfGet32(p.get());
        const int16_t kind = qzfGet16(p.get() + 4);
        // The minimum lengths are the 6-byte head plus 2 or 4 bytes of value. Other kinds,
        // floating ones included, are not converted: the answer is false and out stays untouched.
        if (kind == kValShort && length >= 8) {
            if (out) *out = qzfGet16(p.get() + 6);
            ok = true;
        } else if (kind == kValLong && length >= 10) {
            if (out) *out = qzfGet32(p.get() + 6);
            ok = true;
        }
    }
    gmFree(f);
    return ok;
}

namespace {
// A field value of a floating kind (the field's length, its kind at 4 and
// the value at 6): true with the value, 0 when it is short or not finite;
// false for other kinds.
bool floatingValue(const uint8_t* p, int32_t length, int16_t kind, double* v)
{
    *v = 0.0;
    // True says that the kind is floating, even when the value stays 0, so rcdFieldNumber does not
    // go on to hand a short or non-finite block to valGetDoubleLocked.
    if (kind == kValFloat) {
        if (length >= 10 && finiteFloat(p + 6)) {
            float x;
            memcpy(&x, p + 6, 4);
            *v = x;
        }
        return true;
    }
    if (kind == kValDouble) {
        if (length >= 14 && finiteDouble(p + 6)) memcpy(v, p + 6, 8);
        return true;
    }
    return false;
}
}  // namespace

double rcdFieldFloat(GmHandle image, int32_t n)
{
    GmHandle f = copyField(image, n);
    double v = 0.0;
    if (f) {
        GmLock<uint8_t> p(f);
        floatingValue(p.get(), qzfGet32(p.get()), qzfGet16(p.get() + 4), &v);
    }
    gmFree(f);
    return v;
}

double rcdFieldNumber(GmHandle image, int32_t n)
{
    GmHandle f = copyField(image, n);
    double v = 0.0;
    if (f) {
        GmLock<uint8_t> p(f);
        const int32_t length = qzfGet32(p.get());
        if (!floatingValue(p.get(), length, qzfGet16(p.get() + 4), &v) &&
            !valGetDoubleLocked(p.get(), static_cast<uint32_t>(length), &v))
            v = 0.0;
    }
    gmFree(f);
    return v;
}

// Keeps the text rules of rcdFieldText, but works on bytes the caller already holds and lets
// hitFieldAt find the field; a change to one of the two needs the same change in the other.
int rcdFieldTextHeld(char* buffer, const uint8_t* image, uint32_t held, int32_t n, int32_t max)
{
    int32_t length = 0;
    const uint8_t* b = hitFieldAt(image, held, n, &length);
    if (!b) return 1;
    const int16_t kind = qzfGet16(b + 4);
    const char* text = nullptr;
    int32_t room = 0;
    if (kind == kValText) {
        text = reinterpret_cast<const char*>(b + kRcdBlockHead);
        room = length - kRcdBlockHead;
    } else if (kind == kObtText || kind == kObtKnown90) {
        text = qzfTextOfFileRecord(b, static_cast<uint32_t>(length));
        room = text ? static_cast<int32_t>(b + length - reinterpret_cast<const uint8_t*>(text)) : 0;
    } else {
        return 0;
    }
    if (!buffer || max < 0) return 1;
    int32_t k = 0;
    while (text && k < max && k < room && text[k] && text[k] != '\r' && text[k] != '\n') {
        buffer[k] = text[k];
        ++k;
    }
    buffer[k] = 0;
    return 1;
}

double rcdFieldNumberHeld(const uint8_t* image, uint32_t held, int32_t n)
{
    int32_t length = 0;
    const uint8_t* b = hitFieldAt(image, held, n, &length);
    double v = 0.0;
    if (b && !floatingValue(b, length, qzfGet16(b + 4), &v) && !valGetDoubleLocked(b, static_cast<uint32_t>(length), &v))
        v = 0.0;
    return v;
}

GmHandle rcdFieldCopy(GmHandle image, int32_t n) { return copyField(image, n); }

// Unlike rcdFieldCopy this converts to the memory layout, so it can answer none for a field that
// can still be copied, such as text without a NUL.
GmHandle rcdGetFieldValue(GmHandle image, int32_t n)
{
    GmLock<uint8_t> p(image);
    FieldAt f;
    if (!p || !fieldAt(p.get(), gmSize(image), n, &f)) return nullptr;
    return fromFileLayout(p.get() + f.at, f.length);
}

GmHandle rcdFieldValueAny(GmHandle image, int32_t n)
{
    GmLock<uint8_t> p(image);
    FieldAt f;
    if (!p || !fieldAt(p.get(), gmSize(image), n, &f)) return nullptr;
    const uint8_t* b = p.get() + f.at;
    const int16_t kind = qzfGet16(b + 4);
    if (isNumericKind(kind)) return gmFromBytes(b, f.length);
    switch (kind) {
    case kObtText: case kObtEntry: case kObtButton: case kObtTable: case 51: case kObtKnown90: case kValText:
        return fromFileLayout(b, f.length);
    default:
        return nullptr;
    }
}

GmHandle rcdGetNamedBlock(GmHandle image, GmHandle formId, const char* name)
{
    const int16_t n = fdbFindField(formId, name, nullptr, nullptr);
    // The field's position in the definition serves as its number in the image, so both must
    // belong to the same form.
    return n < 0 ? nullptr : rcdFieldCopy(image, n);
}

GmHandle rcdGetNamedValueEx(GmHandle image, GmHandle formId, const char* name, int16_t* dataType)
{
    FormDbTypeInfo type = {0, 0};
    const int16_t n = fdbFindField(formId, name, &type, nullptr);
    if (n < 0) return nullptr;
    if (dataType) *dataType = static_cast<int16_t>(type.lead & 0xFFFF);
    return rcdGetFieldValue(image, n);
}

GmHandle rcdGetNamedValue(GmHandle image, GmHandle formId, const char* name)
{
    return rcdGetNamedValueEx(image, formId, name, nullptr);
}

bool rcdMakeValueBlock(uint8_t* block, int32_t room, int16_t dataType, const char* text, int32_t length)
{
    if (!block || room < kRcdBlockHead) return false;
    if (!text) length = 0;
    if (length < 0) length = 0;
    if (isTextType(dataType)) {
        // Head, characters and NUL: "Smith" takes 12 bytes, with the text at +6 and the NUL at
        // +11.
        const int32_t size = length + kRcdBlockHead + 1;
        if (size > room) return false;
        putHead(block, size, kValText);
        if (length) memcpy(block + kRcdBlockHead, text, static_cast<size_t>(length));
        block[kRcdBlockHead + length] = 0;
        return true;
    }
    int16_t numType = dataType;
    if (numType == 100 || numType == 110) numType = 4;
    if (numType >= 4 && numType <= 7) {
        std::vector<char> copy(text ? text : "", (text ? text : "") + length);
        copy.push_back(0);
        GmHandle v = valFromText(copy.data(), numType);
        if (v) {
            bool fits;
            {
                GmLock<uint8_t> p(v);
                const int32_t size = qzfGet32(p.get());
                fits = size >= kRcdBlockHead && size <= room && static_cast<uint32_t>(size) <= gmSize(v);
                if (fits) memcpy(block, p.get(), static_cast<size_t>(size));
            }
            gmFree(v);
            return fits;
        }
    }
    // Reached for types that are neither text nor number, and for text from which valFromText
    // makes no value: the block becomes empty and the call still succeeds. False is left for a
    // missing block or one too small.
    putHead(block, kRcdBlockHead, kValEmpty);
    return true;
}

GmHandle rcdNewValueBlock(int16_t dataType, const char* text)
{
    // Report-table data from text waits for the report tables at run time.
    if (dataType == 200) return nullptr;
    const int32_t length = text ? static_cast<int32_t>(strlen(text)) : 0;
    // Text needs length + 7 bytes, so it fits; the rest leaves space for a number block even when
    // the text is short or missing.
    const int32_t room = length + 78;
    GmHandle h = gmReAlloc(nullptr, room);
    if (!h) return nullptr;
    bool ok;
    {
        GmLock<uint8_t> p(h);
        ok = rcdMakeValueBlock(p.get(), room, dataType, text, length);
    }
    if (!ok) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

GmHandle rcdEmptyValue()
{
    uint8_t b[kRcdBlockHead];
    putHead(b, kRcdBlockHead, kValEmpty);
    return gmFromBytes(b, kRcdBlockHead);
}

GmHandle rcdEmptyImage(GmHandle formId)
{
    const FormDbHead* head = fdbLockHead(formId);
    if (!head) return nullptr;
    const int16_t blocks = fdbBlockCount(head);
    std::vector<int16_t> counts;
    const uint8_t* b = fdbFirstBlock(head);
    for (int16_t i = 0; b && i < blocks; ++i) {
        FormDbBlockHead bh;
        memcpy(&bh, b, sizeof bh);
        counts.push_back(bh.count);
        b += bh.length;
    }
    gmUnlock(formId);
    int64_t size = kRcdBlockHead;
    // Two pages with 2 and 1 fields take 6 + (6 + 12) + (6 + 6) = 36 bytes. The sum is 64-bit so
    // that the check below can see a size too large for the 32-bit length.
    for (int16_t c : counts) size += kRcdBlockHead + kRcdBlockHead * static_cast<int64_t>(c);
    if (size > 0x7FFFFFFF) return nullptr;
    GmHandle image = gmReAlloc(nullptr, static_cast<int32_t>(size));
    if (!image) return nullptr;
    GmLock<uint8_t> p(image);
    putHead(p.get(), static_cast<int32_t>(size), kRcdImage);
    int32_t at = kRcdBlockHead;
    for (int16_t c : counts) {
        putHead(p.get() + at, kRcdBlockHead + kRcdBlockHead * c, kRcdPageRecord);
        at += kRcdBlockHead;
        for (int16_t k = 0; k < c; ++k, at += kRcdBlockHead) putHead(p.get() + at, kRcdBlockHead, kValEmpty);
    }
    return image;
}

GmHandle rcdEmptyPages(int pages)
{
    // Three pages give 24 bytes: the image head, then page heads at 6, 12 and 18 with no fields in
    // them. Zero pages give the bare image head.
    if (pages < 0 || pages > 32767) return nullptr;
    const int32_t size = kRcdBlockHead + kRcdBlockHead * pages;
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<uint8_t> p(h);
    putHead(p.get(), size, kRcdImage);
    for (int i = 0; i < pages; ++i) putHead(p.get() + kRcdBlockHead * (i + 1), kRcdBlockHead, kRcdPageRecord);
    return h;
}

// block must not point into the image itself, because the image may be reallocated and its bytes
// shifted before block is copied in.
int rcdReplaceField(GmHandle* image, int32_t n, const uint8_t* block, int32_t length)
{
    if (!image || !block || length < kRcdBlockHead || qzfGet32(block) != length) return 0;
    FieldAt f;
    int32_t total;
    {
        GmLock<uint8_t> p(*image);
        if (!p || !fieldAt(p.get(), gmSize(*image), n, &f)) return 0;
        total = qzfGet32(p.get());
        if (f.length == length && memcmp(p.get() + f.at, block, static_cast<size_t>(length)) == 0) return 1;
    }
    const int64_t grown = static_cast<int64_t>(total) - f.length + length;
    if (grown > 0x7FFFFFFF) return 0;
    const int32_t delta = length - f.length;
    const int32_t newTotal = static_cast<int32_t>(grown);
    GmHandle h = *image;
    // Memory is asked for only when the image outgrows the held size. The caller's handle is
    // updated at once, because the reallocation may answer another one.
    if (delta > 0 && gmSize(h) < static_cast<uint32_t>(newTotal)) {
        h = gmReAlloc(h, newTotal);
        if (!h) return 0;
        *image = h;
    }
    GmLock<uint8_t> p(h);
    uint8_t* base = p.get();
    // The tail must move before the new block is written, or a growing field would overwrite it.
    // In a 36-byte image with 2 and 1 empty fields, giving field 0 (at 12, 6 bytes) a 12-byte
    // block moves 18 bytes from 18 to 24.
    memmove(base + f.at + length, base + f.at + f.length, static_cast<size_t>(total - f.at - f.length));
    memcpy(base + f.at, block, static_cast<size_t>(length));
    // The image and the page record must both take the change, or walkRange would find the image
    // damaged: in that example the image goes from 36 to 42 and the page from 18 to 24.
    for (int32_t c : f.outer) {
        const int32_t old = qzfGet32(base + c);
        const int32_t now = old + delta;
        memcpy(base + c, &now, 4);
    }
    return 1;
}

int rcdSetFieldValue(GmHandle* image, int32_t n, GmHandle value, int mode)
{
    if (!image || !value || gmSize(value) < kRcdBlockHead) return 0;
    int16_t kind;
    {
        GmLock<uint8_t> p(value);
        kind = qzfGet16(p.get() + 4);
    }
    GmHandle use = value;
    GmHandle sum = nullptr;
    // A mode other than 0 adds the value to the stored number, -1 after negating it: with 10
    // stored and a value of 3, mode 1 gives 13 and mode -1 gives 7. The sum is made on a copy, so
    // the caller's value keeps its content. Values that are not numeric replace the field in every
    // mode.
    if (mode != 0 && isNumericKind(kind)) {
        sum = gmDup(value);
        if (!sum) return 0;
        if ((mode == -1 && !valNegate(sum)) || !valAddDouble(sum, rcdFieldNumber(*image, n))) {
            gmFree(sum);
            return 0;
        }
        use = sum;
    }
    GmHandle file = toFileLayout(use);
    gmFree(sum);
    if (!file) return 0;
    int ok;
    {
        GmLock<uint8_t> p(file);
        const int32_t length = qzfGet32(p.get());
        ok = length >= kRcdBlockHead && static_cast<uint32_t>(length) <= gmSize(file)
                 ? rcdReplaceField(image, n, p.get(), length)
                 : 0;
    }
    gmFree(file);
    return ok;
}

GmHandle rcdSetFieldText(GmHandle image, int32_t n, int16_t dataType, const char* text)
{
    if (rcdFieldCount(image) <= n || n < 0) return nullptr;
    GmHandle value = rcdNewValueBlock(dataType, text);
    // When no block can be made, as for data type 200, the field is emptied instead of keeping its
    // old value.
    if (!value) value = rcdEmptyValue();
    if (!value) return nullptr;
    int ok;
    {
        GmLock<uint8_t> p(value);
        ok = rcdReplaceField(&image, n, p.get(), qzfGet32(p.get()));
    }
    gmFree(value);
    // The answer may be another handle than the one passed in, as the image can move while
    // growing; the caller must go on with the answer.
    return ok ? image : nullptr;
}

GmHandle rcdSetNamedText(GmHandle image, GmHandle formId, const char* name, const char* text)
{
    FormDbTypeInfo type = {0, 0};
    const int16_t n = fdbFindField(formId, name, &type, nullptr);
    // An unknown name is not a failure: the image comes back unchanged, and null is left for a
    // field that could not be set.
    if (n < 0) return image;
    return rcdSetFieldText(image, n, static_cast<int16_t>(type.lead & 0xFFFF), text);
}
