// Page settings by attribute code, and the small getters built on them.
#include <cstring>
#include "model/envdefaults.h"
#include "model/pgdata.h"

namespace {
// Reads and writes page settings through a table that maps an attribute code to a place in the
// object header or the page data, a width, and separate read and write permissions. A get or set
// locks the page, looks the code up and copies that many bytes. Writes of the whole header or page
// data pass through a merge that leaves the record's own fields alone. The paper, colour and
// base-page functions skip the table and use the locked record directly.
enum Where { kHeader, kData };
// No buffer length is passed anywhere, so the caller's buffer must hold at least width bytes for
// the code it asks for.
struct AttrField {
    int code;
    Where where;
    int32_t offset;
    int32_t width;
    bool canGet;
    bool canSet;
};

// Permissions differ by code: the paper can be read but not set here, and the grid steps can be
// set but not read.
const AttrField kFields[] = {
    {kPgaFont, kData, offsetof(PageData, textFormat), kPgFontSize, true, true},
    {kPgaLineColor, kHeader, offsetof(ObjRec, lineColor), 4, true, false},
    {kPgaOrientation, kData, offsetof(PageData, orientation), 1, true, false},
    {kPgaUnit, kData, offsetof(PageData, unit), 2, true, true},
    {kPgaColor, kData, offsetof(PageData, color), 4, true, false},
    {kPgaGridX, kData, offsetof(PageData, gridX), 4, false, true},
    {kPgaGridY, kData, offsetof(PageData, gridY), 4, false, true},
    {kPgaPaper, kData, offsetof(PageData, paper), 1, true, false},
    {kPgaHeader, kHeader, 0, kObHeaderSize, true, true},
    {kPgaData, kData, 0, kPgDataSize, true, true},
    {kPgaColors, kHeader, offsetof(ObjRec, lineColor), 12, true, true},
    {kPgaLayer, kHeader, offsetof(ObjRec, layer), 1, true, true},
    {kPgaFillKind, kHeader, offsetof(ObjRec, fillKind), 1, true, true},
    {kPgaFlags, kHeader, offsetof(ObjRec, flags), 4, true, true},
    {kPgaPattern, kData, offsetof(PageData, fillPattern), 24, true, true},
    {kPgaGradient, kData, offsetof(PageData, gradient), 40, true, true},
    {kPgaLineEndStyleStart, kData, offsetof(PageData, lineEndStyleStart), 2, true, true},
    {kPgaLineEndStyleEnd, kData, offsetof(PageData, lineEndStyleEnd), 2, true, true},
    {kPgaLineEndSizeStart, kData, offsetof(PageData, lineEndSizeStart), 2, true, true},
    {kPgaLineEndSizeEnd, kData, offsetof(PageData, lineEndSizeEnd), 2, true, true},
    {kPgaPickWidth, kData, offsetof(PageData, pickWidth), 4, true, false},
    {kPgaPickHeight, kData, offsetof(PageData, pickHeight), 4, true, false},
    {kPgaTextFormat, kData, offsetof(PageData, textFormat), 122, true, true},
    {kPgaFieldProps, kData, offsetof(PageData, fieldProps), 100, true, true},
    {kPgaShadow, kData, offsetof(PageData, shadow), 8, true, true},
    {kPgaHatch, kHeader, offsetof(ObjRec, hatch), 1, true, true},
    {kPgaImportOption, kData, offsetof(PageData, importOption), 1, true, true},
};

const AttrField* findField(int code)
{
    for (const AttrField& f : kFields)
        if (f.code == code) return &f;
    return nullptr;
}

// The page data follows the name, so with a 5-byte name gridX (offset 6) lies 86 + 5 + 6 = 97
// bytes into the record. The pointer holds only while the lock does.
unsigned char* fieldAt(const PgLock& p, const AttrField& f)
{
    unsigned char* base = f.where == kHeader ? p.bytes() : reinterpret_cast<unsigned char*>(p.data());
    return base + f.offset;
}

// Parts of a whole header or page data that describe what this record holds
// (its size, name, links, owned blocks and resource list) stay the record's
// own: written from another page's copy they would misplace the page data or
// hand over blocks the other page owns.
struct Keep {
    int32_t offset;
    int32_t width;
};
// The last entry covers seven 4-byte fields in a row, 28 bytes from extra on.
const Keep kKeepHeader[] = {
    {offsetof(ObjRec, length), 4}, {offsetof(ObjRec, type), 2},
    {offsetof(ObjRec, nameLen), 1}, {offsetof(ObjRec, extra), 7 * 4},
};
// In page-data offsets these are bytes 46 to 65, 376 to 383, and 384 to 395 (first object, extra
// block, palette).
const Keep kKeepData[] = {
    {offsetof(PageData, layers), sizeof(LayerState)},
    {offsetof(PageData, res), sizeof(TagListHead)},
    {offsetof(PageData, firstObj), 3 * 4},
};

template <size_t N>
void writeKeeping(unsigned char* dst, const unsigned char* src, int32_t width, const Keep (&keep)[N])
{
    // The result is built aside and copied once, so src may even be dst itself. Width must not
    // exceed 408; the callers pass 86 and 408.
    unsigned char merged[kPgDataSize];
    memcpy(merged, src, width);
    for (const Keep& k : keep) memcpy(merged + k.offset, dst + k.offset, k.width);
    memcpy(dst, merged, width);
}
}  // namespace

// Answers 0 only when the page cannot be locked. An unknown or write-only code answers 1 and
// leaves buf untouched, so 1 does not prove that a value was delivered.
int pgGetAttr(GmHandle page, int code, void* buf)
{
    PgLock p(page);
    if (!p) return 0;
    const AttrField* f = findField(code);
    if (!f || !f->canGet || !buf) return 1;
    memcpy(buf, fieldAt(p, *f), f->width);
    // Only the caller's copy is replaced; the stored byte stays 0 and the page goes on following
    // the preference.
    if (code == kPgaImportOption && *static_cast<uint8_t*>(buf) == 0)
        *static_cast<uint8_t*>(buf) = envGetImportOption();
    return 1;
}

// Answers like pgGetAttr: 1 also for a code that is unknown or read-only, with nothing written.
// Values are stored as given.
int pgSetAttr(GmHandle page, int code, const void* buf)
{
    PgLock p(page);
    if (!p) return 0;
    const AttrField* f = findField(code);
    if (!f || !f->canSet || !buf) return 1;
    const unsigned char* src = static_cast<const unsigned char*>(buf);
    if (code == kPgaHeader)
        writeKeeping(fieldAt(p, *f), src, f->width, kKeepHeader);
    else if (code == kPgaData)
        writeKeeping(fieldAt(p, *f), src, f->width, kKeepData);
    else
        memcpy(fieldAt(p, *f), src, f->width);
    return 1;
}

bool pgIsAutoPaper(GmHandle page)
{
    PgLock p(page);
    return p && p.data()->paper == kPaperAuto;
}

int32_t pgGetBkColor(GmHandle page)
{
    PgLock p(page);
    return p ? p.data()->color : 0;
}

void pgSetBkColor(GmHandle page, int32_t color)
{
    PgLock p(page);
    if (p) p.data()->color = color;
}

// The buffer receives 60 bytes. Unlike pgGetAttr, a null buffer answers 0.
int pgGetFont(GmHandle page, LOGFONTA* out)
{
    return out ? pgGetAttr(page, kPgaFont, out) : 0;
}

// The flag is stored inverted, so a clear bit means the base page shows. A page that cannot be
// locked also answers true.
bool pgUsesBasePage(GmHandle page)
{
    PgLock p(page);
    return !p || !(p.rec()->flags & kObfPageNoBase);
}

void pgSetUseBasePage(GmHandle page, bool on)
{
    PgLock p(page);
    if (!p) return;
    if (on)
        p.rec()->flags &= ~kObfPageNoBase;
    else
        p.rec()->flags |= kObfPageNoBase;
}
