// The layout file beside a database (extension "DVE"): the view's metrics,
// flags and columns, read back when a view opens the database.
//   0    40       common file header, type "DATAVIEW", the program's version
//   40   232      the instance block (handles stored as 0; the column-list
//                 handle as 1 when a column block follows)
//   272  n        the database's FormID, its first u32 its length
//   272+n 18c+6   column block (kind 307) when the column handle is not 0
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "model/qzfhdr.h"
#include "store/olb.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvlayout.h"
#include "rtdatabase/rcdformid.h"

const char kDvLayoutType[] = "DATAVIEW";
const char kDvLayoutExt[] = "DVE";

namespace {
// Flags that describe this run only and never travel through the file.
const uint16_t kRunFlags = kDvTemporary | kDvFieldSubset | kDvRowSubset;

bool layoutPath(HWND view, char* out)
{
    if (!dvGetDbPath(view, out)) return false;
    flSetExt(out, kDvLayoutExt);
    return true;
}

uint32_t getU32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

bool metricOk(int32_t v) { return v >= kDvMetricMin && v <= kDvMetricMax; }
}  // namespace

void dvLayoutInstanceBytes(const DvInstance* d, uint8_t* out)
{
    DvInstance copy = *d;
    copy.flags &= ~kRunFlags;
    copy.owner = nullptr;
    copy.db = copy.dir = copy.rows = copy.title = copy.undoData = copy.reserved3 = nullptr;
    copy.reserved1[0] = copy.reserved1[1] = nullptr;
    copy.columns = d->columns ? reinterpret_cast<GmHandle>(1) : nullptr;
    copy.fileTime = copy.askedFileTime = 0;
    memcpy(out, &copy, kDvInstanceSize);
}

int dvParseLayout(const uint8_t* p, uint32_t n, GmHandle formId, const char* version, DvLayout* out)
{
    memset(out, 0, sizeof *out);
    if (!p || n < static_cast<uint32_t>(kDvLayoutFormIdAt) + 4) return 0;
    FileHeader hdr;
    memcpy(&hdr, p, sizeof hdr);
    char type[13] = "", ver[9] = "";
    memcpy(type, hdr.type, 12);
    memcpy(ver, hdr.version, 8);
    if (lstrcmpiA(type, kDvLayoutType) != 0 || (version && lstrcmpiA(ver, version) != 0)) return 0;
    DvInstance stored;
    memcpy(&stored, p + kDvLayoutInstanceAt, kDvInstanceSize);
    if (stored.version != 1 || stored.size != kDvInstanceSize || stored.kind != kDvInstanceKind) return 0;
    // The FormID must be the database's, byte for byte.
    const uint32_t idLength = getU32(p + kDvLayoutFormIdAt);
    if (idLength < 4 || idLength > n - kDvLayoutFormIdAt) return 0;
    const uint32_t ownLength = gmSize(formId);
    {
        GmLock<uint8_t> own(formId);
        if (!own || ownLength < 4 || getU32(own.get()) != idLength || idLength > ownLength ||
            memcmp(own.get(), p + kDvLayoutFormIdAt, idLength) != 0)
            return 0;
    }
    const uint32_t at = kDvLayoutFormIdAt + idLength;
    if (stored.columns) {
        // A column block must follow, whole: 18 n + 6 bytes, 1 to the
        // FormID's field count of entries, kind 307.
        if (n - at < static_cast<uint32_t>(kDvColumnHead)) return 0;
        const uint32_t length = getU32(p + at);
        int16_t kind;
        memcpy(&kind, p + at + 4, 2);
        if (kind != kDvColumnBlockKind || length > n - at || length < kDvColumnHead + kDvColumnSize ||
            (length - kDvColumnHead) % kDvColumnSize != 0)
            return 0;
        const int32_t count = static_cast<int32_t>((length - kDvColumnHead) / kDvColumnSize);
        if (count > fdbFieldCount(formId)) return 0;
        out->columnBlock = gmFromBytes(p + at, static_cast<int32_t>(length));
        if (!out->columnBlock) return 0;
    }
    out->font = stored.font;
    out->font.lfFaceName[LF_FACESIZE - 1] = 0;
    out->charWidth = stored.charWidth;
    out->lineHeight = stored.lineHeight;
    out->numberWidth = stored.numberWidth;
    out->nameWidth = stored.nameWidth;
    out->defaultWidth = stored.defaultWidth;
    out->headerHeight = stored.headerHeight;
    out->rowHeight = stored.rowHeight;
    out->minWidth = stored.minWidth;
    out->flags = stored.flags & ~kRunFlags;
    return 1;
}

bool dvSaveLayout(HWND view)
{
    char path[MAX_PATH];
    if (!layoutPath(view, path)) return false;
    std::vector<uint8_t> body(kDvInstanceSize);
    GmHandle block = nullptr;
    {
        DvRef d(view);
        if (!d || !d->db) return false;
        dvLayoutInstanceBytes(d.get(), body.data());
        GmHandle formId = olbGetIdBlock(d->db);
        GmLock<uint8_t> id(formId);
        const uint32_t held = gmSize(formId);
        if (!id || held < 4 || getU32(id.get()) < 4 || getU32(id.get()) > held) return false;
        body.insert(body.end(), id.get(), id.get() + getU32(id.get()));
        block = dvPackColumns(d->columns, d->columnCount);
    }
    if (block) {
        // The block may be held in more bytes than its length word counts.
        GmLock<uint8_t> b(block);
        const uint32_t length = getU32(b.get());
        if (length <= gmSize(block)) body.insert(body.end(), b.get(), b.get() + length);
    }
    gmFree(block);
    // Written beside and renamed in: the old file stays whole on failure.
    char temp[MAX_PATH];
    if (!flTempFileBeside(temp, path)) return false;
    HANDLE h = flCreate(temp, false);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return false;
    }
    bool ok = qzfWriteHdr(h, kDvLayoutType) == 40;
    ok = ok && flWrite(h, body.data(), static_cast<uint32_t>(body.size())) == body.size();
    flClose(h);
    ok = ok && flReplaceWith(temp, path);
    if (!ok) DeleteFileA(temp);
    return ok;
}

bool dvLoadLayout(HWND view)
{
    char path[MAX_PATH];
    if (!layoutPath(view, path) || !flExists(path)) return false;
    GmHandle bytes = flLoadFile(path, false);
    char version[16] = "";
    appGetVersionText(version);
    DvLayout l;
    int ok = 0;
    {
        GmLock<uint8_t> p(bytes);
        if (p) ok = dvParseLayout(p.get(), gmSize(bytes), dvGetFormId(view), version, &l);
    }
    gmFree(bytes);
    if (!ok) {
        flDelete(path);
        return false;
    }
    if (l.columnBlock) dvApplyColumns(view, l.columnBlock);
    gmFree(l.columnBlock);
    {
        DvRef d(view);
        if (!d) return false;
        d->font = l.font;
        const uint16_t keep = d->flags & kRunFlags;
        d->flags = static_cast<uint16_t>(l.flags | keep);
        // Metrics out of range are measured again from the font.
        dvUpdateMetrics(view, d.get());
        const int32_t measuredChar = d->charWidth, measuredLine = d->lineHeight, measuredMin = d->minWidth;
        d->charWidth = metricOk(l.charWidth) ? l.charWidth : measuredChar;
        d->lineHeight = metricOk(l.lineHeight) ? l.lineHeight : measuredLine;
        d->headerHeight = metricOk(l.headerHeight) ? l.headerHeight : measuredLine;
        d->rowHeight = metricOk(l.rowHeight) ? l.rowHeight : measuredLine;
        d->minWidth = metricOk(l.minWidth) ? l.minWidth : measuredMin;
        d->defaultWidth = metricOk(l.defaultWidth) ? l.defaultWidth : 16 * d->charWidth;
        d->nameWidth = metricOk(l.nameWidth) ? l.nameWidth : d->defaultWidth;
        d->numberWidth = metricOk(l.numberWidth) ? l.numberWidth : dvNumberWidthFor(view, d.get());
        // The time column always starts at the default width.
        d->timeWidth = d->defaultWidth;
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    return true;
}
