// Object records between memory and file layout: the size table, the
// generic and copied-whole converters, and the dispatch by type.
#include "model/qzfobj.h"
#include "model/qzfmap.h"
#include "model/qzfcheck.h"
#include "model/objtypes.h"
#include "model/rptbblock.h"
#include "foundation/msg.h"
#include "model/obkind.h"

namespace {
// Converts object records one at a time between their memory form and the page files' layout, in
// both directions. The record's type and the direction select a kind, and the kind selects the
// path: a plain copy, a head swap with the type data unchanged, a field map from qzfShapeOf, or
// the table kind's own functions. The writing side measures a record and then converts it, into a
// new block or into a buffer of exactly the measured size. The reading side checks the bytes
// before converting and checks the finished record again before handing it out.
enum FileKind { kNone, kGeneric, kWhole, kShaped, kTable, kFormHeader };

bool inSpan(int t, int lo, int hi) { return t >= lo && t <= hi; }

bool isGeneric(int t)
{
    if (inSpan(t, -13, -11) || inSpan(t, 1, 15) || inSpan(t, 17, 19) || inSpan(t, 24, 26) ||
        inSpan(t, 31, 36) || inSpan(t, 59, 61) || inSpan(t, 77, 82) || inSpan(t, 133, 138))
        return true;
    switch (t) {
    case -25: case -24: case 55: case 65: case 84: case 85: case 142: case 146: case 199: case 210:
    case 293: case 402: case 491: case 492: case 500: case 1006:
        return true;
    default:
        return false;
    }
}

bool isWhole(int t)
{
    return inSpan(t, 91, 95) || t == 83 || t == 88 || t == 140 || t == 141 || t == 300 || t == 553 ||
           t == 554 || t == 557 || t == 600;
}

// How a type is converted. Reading knows fewer types than writing: some
// records are only ever written (kept for the runtime's own stores).
FileKind kindFor(int16_t t, bool reading)
{
    if (t == kObtTable || t == kObtReport) return kTable;
    // Must come before the type lists, so that a type with a field map is not copied unmapped. The
    // answer depends on direction: type 90 has a shape only for reading.
    if (qzfShapeOf(t, reading)) return kShaped;
    // These four types are also in isGeneric or isWhole, so the refusal has to precede both tests;
    // otherwise they would become readable.
    if (reading && (t == -25 || t == -24 || t == 553 || t == 554)) return kNone;
    if (isGeneric(t)) return kGeneric;
    if (isWhole(t)) return kWhole;
    // Gives a form header a kind of its own on writing: qzfRecFileSize can measure it, while both
    // writing functions refuse it.
    if (t == kObtFormHeader && !reading) return kFormHeader;
    return kNone;
}

// The kinds of the type codes in use, looked up once: every record read or
// written asks for its kind several times.
enum { kKindLow = -32, kKindSpan = 1056 };
struct KindTable {
    // The first index is 1 for reading and 0 for writing; the second is the type code less
    // kKindLow, so type 40 is at 72.
    uint8_t kinds[2][kKindSpan];
};
// Filled by calling kindFor for codes -32 to 1023, so a change to the type lists needs no change
// here. Building it does not rely on the shapes being set up yet, as qzfShapeOf only hands out
// their addresses.
const KindTable kFileKinds = [] {
    KindTable k = {};
    for (int reading = 0; reading < 2; ++reading)
        for (int i = 0; i < kKindSpan; ++i)
            k.kinds[reading][i] = static_cast<uint8_t>(kindFor(static_cast<int16_t>(i + kKindLow), reading != 0));
    return k;
}();

FileKind kindOf(int16_t t, bool reading)
{
    // The unsigned conversion lets one comparison reject both ends: type -33 gives -1, which
    // becomes the largest unsigned value. Codes outside the table, such as one with the scrambled
    // bit still set, go through kindFor.
    const unsigned i = static_cast<unsigned>(t - kKindLow);
    return i < kKindSpan ? static_cast<FileKind>(kFileKinds.kinds[reading ? 1 : 0][i]) : kindFor(t, reading);
}

// With no fixed part and no map items, the shape functions exchange only the head and copy the
// name and all type data as they are.
const QzfShape kGenericShape = {0, 0, nullptr, 0, nullptr, nullptr, nullptr};

void unsupported() { msgError(nullptr, "Unsupported object type"); }

// Tables have a file layout of their own, converted by their kind; without
// it they are neither measured nor converted.
int32_t tableFileSize(int16_t type, const uint8_t* mem, int32_t n)
{
    auto size = obKindSlot(type, &ObKindOps::fileSize);
    return size ? size(mem, n) : 0;
}

GmHandle tableToFile(int16_t type, const uint8_t* mem, int32_t n)
{
    auto convert = obKindSlot(type, &ObKindOps::toFile);
    return convert ? convert(mem, n) : nullptr;
}

GmHandle tableFromFile(int16_t type, const uint8_t* file, int32_t n)
{
    auto convert = obKindSlot(type, &ObKindOps::fromFile);
    return convert ? convert(file, n) : nullptr;
}
void readFailed() { msgError(nullptr, "Reading object failed"); }

// The record's length in file layout, 0 when its counts do not fit it.
int32_t shapeFileLength(const uint8_t* mem, const QzfShape& s)
{
    ObjRec r;
    memcpy(&r, mem, sizeof r);
    const int32_t at = kObHeaderSize + r.nameLen;
    // Lengths are worked out in 64 bits so that large counts cannot wrap before they are compared.
    const int64_t data = int64_t(r.length) - at;
    const int64_t need = s.need ? s.need(mem + at, false) : 0;
    // A need of -1 stands for a negative count. Data beyond what the counts ask for is accepted
    // and carried along. Example for a text without a name: 2 tab stops and 20 bytes of rich text
    // need 28, so 158 bytes of data just fit the fixed 130, and the file record is 72 + 118 + 28 =
    // 218 bytes.
    if (data < s.memFixed || need < 0 || s.memFixed + need > data) return 0;
    const int64_t length = kQzfHeadSize + r.nameLen + s.fileFixed + (data - s.memFixed);
    return length > INT32_MAX ? 0 : static_cast<int32_t>(length);
}

// Writes the record of that file length into out.
void shapeWrite(const uint8_t* mem, const QzfShape& s, int16_t fileType, uint8_t* out, int32_t length)
{
    ObjRec r;
    memcpy(&r, mem, sizeof r);
    const int32_t at = kObHeaderSize + r.nameLen;
    const int64_t data = int64_t(r.length) - at;
    uint8_t* fileData = out + kQzfHeadSize + r.nameLen;
    qzfHeadToFile(mem, out, length, fileType);
    qzfMapToFile(s.items, s.count, mem + at, fileData);
    // Everything after the fixed part is the same in both layouts. The length must come from
    // shapeFileLength for this record and shape, which is what keeps this count from being
    // negative.
    memcpy(fileData + s.fileFixed, mem + at + s.memFixed, static_cast<size_t>(data - s.memFixed));
    if (s.afterWrite) s.afterWrite(mem + at, fileData);
}

GmHandle shapeToFile(const uint8_t* mem, const QzfShape& s, int16_t fileType)
{
    const int32_t length = shapeFileLength(mem, s);
    if (length <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, length);
    if (!h) return nullptr;
    GmLock<uint8_t> f(h);
    shapeWrite(mem, s, fileType, f.get(), length);
    return h;
}

GmHandle shapeFromFile(const uint8_t* file, const QzfShape& s, int16_t memType)
{
    ObjFileHead fh;
    memcpy(&fh, file, sizeof fh);
    const int32_t at = kQzfHeadSize + fh.nameLen;
    const int64_t data = int64_t(fh.length) - at;
    // The fixed part must be present before need reads its counts out of it.
    if (data < s.fileFixed) return nullptr;
    const int64_t need = s.need ? s.need(file + at, true) : 0;
    if (need < 0 || s.fileFixed + need > data) return nullptr;
    const int64_t length = kObHeaderSize + fh.nameLen + s.memFixed + (data - s.fileFixed);
    if (length > INT32_MAX) return nullptr;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(length));
    if (!h) return nullptr;
    GmLock<uint8_t> m(h);
    uint8_t* memData = m.get() + kObHeaderSize + fh.nameLen;
    // The head is written before afterRead runs, because some of those functions change it: a
    // calendar may set the fill kind, and a rejected text shortens the record length.
    qzfHeadFromFile(file, m.get(), static_cast<int32_t>(length), memType);
    qzfMapFromFile(s.items, s.count, file + at, memData);
    memcpy(memData + s.memFixed, file + at + s.fileFixed, static_cast<size_t>(data - s.fileFixed));
    // Runs last, since it works on the mapped fields and, for texts and notes, on the copied tail
    // as well.
    if (s.afterRead) s.afterRead(m.get(), memData, file + at);
    return h;
}

// The composite that replaced type 85 does not use these bytes.
void clearOldComposite(GmHandle h)
{
    GmLock<uint8_t> m(h);
    ObjRec r;
    memcpy(&r, m.get(), sizeof r);
    const int32_t at = kObHeaderSize + r.nameLen;
    // Each range is cleared only when the record reaches its end: with 55 bytes of type data,
    // bytes 48 to 51 are zeroed and the second range is left alone.
    if (r.length >= at + 52) memset(m.get() + at + 48, 0, 4);
    if (r.length >= at + 62) memset(m.get() + at + 56, 0, 6);
}
}  // namespace

int32_t qzfRecFileSize(const uint8_t* rec, uint32_t held, bool quiet)
{
    // Six bytes are the length and the type word, the least that can be dispatched on.
    if (!rec || held < 6) return 0;
    const int32_t s = qzfGet32(rec);
    const int16_t type = qzfGet16(rec + 4);
    const FileKind kind = kindOf(type, false);
    // The quiet size has to agree with qzfObjToFileAt, which refuses both kinds. The other form
    // still measures a form header and reports an unsupported type below.
    if (quiet && (kind == kNone || kind == kFormHeader)) return 0;
    // Records copied whole may be shorter than a memory header. Unsupported ones pass so that they
    // reach the message.
    if (kind != kWhole && kind != kNone && held < static_cast<uint32_t>(kObHeaderSize)) return 0;
    switch (kind) {
    case kGeneric:
    case kFormHeader: return s - 14;
    case kWhole: return s;
    case kShaped: {
        const QzfShape* shape = qzfShapeOf(type, false);
        // The 14 is the 86-byte memory header less the 72-byte file head. A text of 244 bytes in
        // memory gives 244 - 14 + 118 - 130 = 218. The counts are not examined here, so a record
        // can have a size and still fail to convert.
        return s - 14 + shape->fileFixed - shape->memFixed;
    }
    case kTable: return tableFileSize(type, rec, static_cast<int32_t>(held));
    case kNone: break;
    }
    unsupported();
    return 0;
}

int32_t qzfObjFileSize(GmHandle obj)
{
    GmLock<uint8_t> p(obj);
    return p ? qzfRecFileSize(p.get(), gmSize(obj), false) : 0;
}

GmHandle qzfObjToFile(GmHandle obj)
{
    const int16_t type = obGetType(obj);
    const FileKind kind = kindOf(type, false);
    if (kind == kNone || kind == kFormHeader) {
        unsupported();
        return nullptr;
    }
    GmLock<uint8_t> p(obj);
    if (!p) return nullptr;
    const uint32_t size = gmSize(obj);
    if (kind == kWhole) {
        // The stated length decides how much is copied, not the block size, which may be larger.
        int32_t length = qzfGet32(p.get());
        if (length < 6 || static_cast<uint32_t>(length) > size) return nullptr;
        return gmFromBytes(p.get(), length);
    }
    if (!obIsWellFormedBytes(p.get(), size)) return nullptr;
    if (kind == kTable) return tableToFile(type, p.get(), qzfGet32(p.get()));
    if (kind == kGeneric) return shapeToFile(p.get(), kGenericShape, type);
    // Texts are stored as type 90 because type 40 in a file means the old format block: qzfShapeOf
    // would read the record back with the wrong map.
    return shapeToFile(p.get(), *qzfShapeOf(type, false), type == kObtText ? static_cast<int16_t>(kQzfTypeTextFile) : type);
}

int32_t qzfObjFileSizeQuiet(GmHandle obj)
{
    GmLock<uint8_t> p(obj);
    return p ? qzfRecFileSize(p.get(), gmSize(obj), true) : 0;
}

bool qzfObjToFileAt(GmHandle obj, uint8_t* out, int32_t n)
{
    const int16_t type = obGetType(obj);
    const FileKind kind = kindOf(type, false);
    if (kind == kNone || kind == kFormHeader || !out || n < 6) return false;
    GmLock<uint8_t> p(obj);
    if (!p) return false;
    const uint32_t size = gmSize(obj);
    if (kind == kWhole) {
        const int32_t length = qzfGet32(p.get());
        // The length must equal n exactly, as the caller has set aside that many bytes for this
        // record.
        if (length != n || static_cast<uint32_t>(length) > size) return false;
        memcpy(out, p.get(), n);
        return true;
    }
    if (!obIsWellFormedBytes(p.get(), size)) return false;
    if (kind == kTable) {
        // Tables are rare: made in a block of their own and copied.
        GmHandle t = tableToFile(type, p.get(), qzfGet32(p.get()));
        bool ok = t && gmPrefixSize(t) == n && gmSize(t) >= static_cast<uint32_t>(n);
        if (ok) {
            // The inner scope ends the lock before the block is freed.
            GmLock<uint8_t> f(t);
            memcpy(out, f.get(), n);
        }
        gmFree(t);
        return ok;
    }
    const QzfShape& s = kind == kGeneric ? kGenericShape : *qzfShapeOf(type, false);
    // Measures again from the counts, so a record that does not give n bytes is refused before out
    // is touched.
    if (shapeFileLength(p.get(), s) != n) return false;
    // The maps leave gaps in the file layout: zero there, as in a new block.
    memset(out, 0, static_cast<size_t>(n));
    const bool text = kind == kShaped && type == kObtText;
    shapeWrite(p.get(), s, text ? static_cast<int16_t>(kQzfTypeTextFile) : type, out, n);
    return true;
}

GmHandle qzfObjFromFile(const void* rec, uint32_t n)
{
    const uint8_t* f = static_cast<const uint8_t*>(rec);
    if (!f || n < 6) {
        readFailed();
        return nullptr;
    }
    const int32_t length = qzfGet32(f);
    const int16_t type = qzfGet16(f + 4);
    // No record and no message: a null answer is therefore not always a failure. An empty type
    // with any other length goes on to the kind lookup.
    if ((type == kQzfTypeEmpty && length == 6) || type == kQzfTypeSkipped) return nullptr;
    const FileKind kind = kindOf(type, true);
    if (kind == kNone) {
        unsupported();
        return nullptr;
    }
    if (kind == kWhole) {
        // The bytes are the memory record itself: its header and name must
        // be as sound as a converted record's.
        if (length < 6 || static_cast<uint32_t>(length) > n || !obIsWellFormedBytes(f, length) ||
            (type == kObtReportData && !rptbBlockIsSound(f, static_cast<uint32_t>(length)))) {
            readFailed();
            return nullptr;
        }
        return gmFromBytes(f, length);
    }
    // Has to pass before any conversion, since shapeFromFile takes the name length and record
    // length from the head as they stand. Records copied whole have no such head and were handled
    // above.
    if (!qzfFileHeadOk(f, n)) {
        readFailed();
        return nullptr;
    }
    GmHandle h = nullptr;
    // The new record's type can differ from the stored one: type 90 becomes kObtText, and so
    // memory knows one text type whichever format block the file used.
    if (kind == kTable)
        h = tableFromFile(type, f, length);
    else if (kind == kShaped)
        h = shapeFromFile(f, *qzfShapeOf(type, true), type == kObtKnown90 ? static_cast<int16_t>(kObtText) : type);
    else if (type == kObtOldComposite) {
        // The data is copied unchanged under the new type, and the bytes that type does not use
        // are then cleared.
        h = shapeFromFile(f, kGenericShape, kObtComposite);
        if (h) clearOldComposite(h);
    } else
        h = shapeFromFile(f, kGenericShape, type);
    if (h) {
        // A name that ends early is cut at its first NUL.
        GmLock<ObjRec> r(h);
        if (r->nameLen > 0) reinterpret_cast<char*>(r.get())[kObHeaderSize + r->nameLen - 1] = 0;
    }
    // Checks the result of every conversion, tables included, after the name has been closed.
    if (h && (!obIsWellFormed(h) || !qzfTypeDataFits(h))) {
        gmFree(h);
        h = nullptr;
    }
    // Covers every failed conversion with one message. A text or note whose rich text was dropped
    // has been reported already and still yields a record.
    if (!h) readFailed();
    return h;
}

// The block stays the caller's: it is only locked for the conversion, and the answer is a new
// block.
GmHandle obFromFileRecord(GmHandle rec)
{
    GmLock<uint8_t> p(rec);
    if (!p) return nullptr;
    return qzfObjFromFile(p.get(), gmSize(rec));
}

// The answer points into rec, so it lasts only as long as those bytes do.
const char* qzfTextOfFileRecord(const void* rec, uint32_t n)
{
    const uint8_t* f = static_cast<const uint8_t*>(rec);
    if (!qzfFileHeadOk(f, n)) return nullptr;
    ObjFileHead h;
    memcpy(&h, f, sizeof h);
    // Start of the format block: the two int32 that open a text's data are skipped.
    const int64_t block = kQzfHeadSize + h.nameLen + 8;
    int64_t text;
    // The old format block is 68 bytes with its tab count in byte 57; the length test ensures that
    // byte lies within the record. With no name and 3 tab stops, the text starts at 80 + 68 + 12 =
    // 160.
    if (h.type == kObtText && h.length >= block + 68) {
        text = block + 68 + 4 * int64_t(f[block + 57]);
    } else if (h.type == kObtKnown90 && h.length >= block + 110) {
        int32_t tabs = qzfGet32(f + block + 66);
        if (tabs < 0) return nullptr;
        // The newer block is 110 bytes, so the same 3 tab stops put the text at 80 + 110 + 12 =
        // 202. The tab count is a full int32 here, hence the 64-bit product.
        text = block + 110 + 4 * int64_t(tabs);
    } else {
        return nullptr;
    }
    if (text >= h.length) return nullptr;
    return reinterpret_cast<const char*>(f + text);
}
