// Report-table data filled from record databases.
#include "rtdatabase/rptbfill.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/numfmt.h"
#include "formlogic/tagrec.h"
#include "foundation/msg.h"
#include "model/rptbblock.h"
#include "rtdatabase/rcdcursor.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdtext.h"
#include "rtdatabase/rptbsort.h"
#include "rtdatabase/rptbtext.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

namespace {
// A complete value of six bytes: a length word of 6 covering the head alone, then kind 0. rowOf
// reads its length like that of a real value, so the size it reserves and the bytes it copies
// agree only while the length word here equals kRptbValueHead.
const uint8_t kEmptyValue[kRptbValueHead] = {6, 0, 0, 0, 0, 0};

// The links of a list block (its own length word long), within the block.
std::vector<RptbFieldLink> fieldLinksOf(GmHandle list)
{
    std::vector<RptbFieldLink> out;
    GmLock<uint8_t> p(list);
    const uint32_t held = gmSize(list);
    // Too short a block could not even hold the length and count read below; it counts as a list
    // without links.
    if (!p || held < kRptbListHead) return out;
    const uint32_t len = rptbU32At(p.get());
    // The list's own length word bounds the links, not the block size, since the block may be
    // larger than the list. A length beyond the block is refused so that no link is read past its
    // end.
    if (len < kRptbListHead || len > held) return out;
    int16_t count;
    memcpy(&count, p.get() + 6, 2);
    // The count is a claim checked against the length: with room for 2 links and a count of 5, two
    // come back. A negative count gives none.
    for (int16_t i = 0; i >= 0 && i < count && kRptbListHead + (i + 1) * uint32_t(kRptbLinkSize) <= len; ++i) {
        RptbFieldLink l;
        memcpy(&l, p.get() + kRptbListHead + i * kRptbLinkSize, sizeof l);
        // The name is later used as a C string, so it is ended here whatever the stored bytes
        // hold.
        l.name[31] = 0;
        out.push_back(l);
    }
    return out;
}

// A row from one slot per column (null: the empty value).
GmHandle rowOf(const std::vector<const uint8_t*>& slots)
{
    // Summed in 64 bits so that many large values cannot wrap to a small total and make the block
    // too short for the copy below.
    uint64_t total = kRptbRowHead;
    for (const uint8_t* v : slots) total += v ? rptbU32At(v) : static_cast<uint32_t>(kRptbValueHead);
    // The total must fit the signed size given to gmReAlloc and the slot count must fit the 16-bit
    // field in the row head.
    if (total > 0x7FFFFFF0u || slots.size() > 0x7FFF) return nullptr;
    GmHandle row = gmReAlloc(nullptr, static_cast<int32_t>(total));
    if (!row) return nullptr;
    GmLock<uint8_t> p(row);
    const uint32_t len = static_cast<uint32_t>(total);
    const int16_t kind = kRptbRowKind, count = static_cast<int16_t>(slots.size());
    // Row head: length of the whole row at 0, row kind at 4, number of values at 6. The values
    // follow without gaps, each found by adding the length of the one before.
    memcpy(p.get(), &len, 4);
    memcpy(p.get() + 4, &kind, 2);
    memcpy(p.get() + 6, &count, 2);
    uint8_t* at = p.get() + kRptbRowHead;
    for (const uint8_t* v : slots) {
        const uint8_t* src = v ? v : kEmptyValue;
        memcpy(at, src, rptbU32At(src));
        at += rptbU32At(src);
    }
    return row;
}

// Fetches a single link stored under a tag. The output is written only on success, and both
// temporary blocks are freed on every path.
bool linkOf(GmHandle table, uint32_t tag, RptbFieldLink* out)
{
    GmHandle link = tbGetDbLink(table);
    GmHandle data = link ? tagRecGetDup(link, tag) : nullptr;
    gmFree(link);
    bool ok = false;
    // A shorter block would make the structure copy read past its end, so it is treated as no
    // link.
    if (data && gmSize(data) >= sizeof(RptbFieldLink)) {
        GmLock<RptbFieldLink> p(data);
        *out = *p.get();
        out->name[31] = 0;
        ok = true;
    }
    gmFree(data);
    return ok;
}

void noRecords(HWND page, unsigned icon) { msgMessage(page, "No records found.", icon); }

// Shared last step of the searches: turns hits into rows through the table's links, then sorts
// them by the key field. The hits stay the caller's to free. Without a key link the rows keep the
// order of the hits.
GmHandle fromKeyHits(HWND page, GmHandle table, const char* path, HitList* hits)
{
    GmHandle links = rptbLinkList(table);
    GmHandle data = hits->count > 0 ? rptbFromHits(page, path, tbGetColCount(table), links, hits) : nullptr;
    gmFree(links);
    char key[32];
    if (data && rptbKeyName(table, key)) rptbSortByField(data, key, false, true, true);
    return data;
}
}  // namespace

GmHandle rptbLinkList(GmHandle table)
{
    // The database record is itself only needed for the lookup and is freed here; the caller must
    // free the returned list.
    GmHandle link = tbGetDbLink(table);
    GmHandle list = link ? tagRecGetDup(link, kTbDbColumnLinks) : nullptr;
    gmFree(link);
    return list;
}

// The first link with this column answers. Either output may be null, and both stay untouched when
// the result is false.
bool rptbLinkByColumn(GmHandle table, int32_t column, int16_t* dataType, int32_t* format)
{
    GmHandle list = rptbLinkList(table);
    const std::vector<RptbFieldLink> links = fieldLinksOf(list);
    gmFree(list);
    for (const RptbFieldLink& l : links)
        if (l.column == column) {
            if (dataType) *dataType = l.dataType;
            if (format) *format = l.format;
            return true;
        }
    return false;
}

int32_t rptbLinkByName(GmHandle table, const char* name, int16_t* dataType, int32_t* format)
{
    if (!name || !name[0]) return -1;
    GmHandle list = rptbLinkList(table);
    const std::vector<RptbFieldLink> links = fieldLinksOf(list);
    gmFree(list);
    for (const RptbFieldLink& l : links)
        if (lstrcmpiA(l.name, name) == 0) {
            if (dataType) *dataType = l.dataType;
            if (format) *format = l.format;
            return l.column;
        }
    return -1;
}

bool rptbKeyName(GmHandle table, char* out)
{
    RptbFieldLink l;
    // A key link with an empty name counts as no key, and out is then left as it was.
    if (!out || !linkOf(table, kTbDbKeyLink, &l) || !l.name[0]) return false;
    memcpy(out, l.name, 32);
    return true;
}

GmHandle rptbRowFromImage(int32_t, int32_t columns, GmHandle links, GmHandle formId, GmHandle image)
{
    if (columns < 0 || !image) return nullptr;
    const std::vector<RptbFieldLink> list = fieldLinksOf(links);
    GmLock<uint8_t> img(image);
    if (!img) return nullptr;
    const uint32_t held = gmSize(image);
    // The slots point straight into the locked image instead of holding copies, so the lock must
    // last until rowOf has copied the bytes. With 3 columns and links to columns 0 and 2, slot 1
    // stays null and becomes the empty value.
    std::vector<const uint8_t*> slots(columns, nullptr);
    const size_t n = std::min(list.size(), static_cast<size_t>(columns));
    for (size_t i = 0; i < n; ++i) {
        const RptbFieldLink& l = list[i];
        if (l.column < 0 || l.column >= columns || !l.name[0]) continue;
        FormDbFieldInfo info;
        // A link to a field the form does not have blanks its column, even when an earlier link
        // had filled it.
        if (fdbLookupField(formId, l.name, &info) != 1) {
            slots[l.column] = nullptr;
            continue;
        }
        slots[l.column] = rcdGetFieldBlock(img.get(), held, info.index);
    }
    return rowOf(slots);
}

// Works without links: field i goes to column i, and the row holds the smaller of the column and
// field counts. With 5 columns and 3 fields it has 3 values.
GmHandle rptbRowFromRecord(int32_t columns, GmHandle formId, GmHandle image, GmHandle formats)
{
    if (columns < 0 || !image) return nullptr;
    const int32_t fields = fdbFieldCount(formId);
    const int32_t n = std::min(columns, fields);
    GmLock<uint8_t> img(image);
    if (!img) return nullptr;
    const uint32_t held = gmSize(image);
    std::vector<GmHandle> made;
    std::vector<const uint8_t*> slots;
    const int32_t nformats = static_cast<int32_t>(gmSize(formats) / 4);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* v = rcdGetFieldBlock(img.get(), held, i);
        int16_t kind = 0;
        if (v) memcpy(&kind, v + 4, 2);
        // Kinds 300 and 0 are copied as stored, and a missing field stays null. Other kinds are
        // turned into text first.
        if (!v || kind == 300 || kind == 0) {
            slots.push_back(v);
            continue;
        }
        GmHandle text = nullptr;
        if (formats && i < nformats) {
            // Each entry: the data type in the low word, the display
            // format's low word in the high word.
            uint32_t word;
            GmLock<uint8_t> f(formats);
            memcpy(&word, f.get() + 4 * i, 4);
            // A word of 0x0005000F gives display format 5; the low word, 15, is not needed here.
            text = rcdValueToTextBlock(v, static_cast<int32_t>(rptbU32At(v)), static_cast<int32_t>(word >> 16));
        }
        made.push_back(text);
        // The text block stays locked because the slot keeps its address until rowOf has run. A
        // value without a format entry, or whose conversion failed, becomes the empty value.
        slots.push_back(text ? static_cast<const uint8_t*>(gmLock(text)) : nullptr);
    }
    GmHandle row = rowOf(slots);
    // Only now may the texts be released, as the row holds its own copy of them.
    for (GmHandle h : made)
        if (h) {
            gmUnlock(h);
            gmFree(h);
        }
    return row;
}

GmHandle rptbFromHits(HWND page, const char* path, int32_t columns, GmHandle links, const HitList* hits)
{
    if (!path || !hits || hits->count <= 0) return nullptr;
    GmHandle formId = dbhOpenCursor(page, path, hits);
    if (!formId) return nullptr;
    GmHandle data = nullptr;
    for (int32_t i = 0; i < hits->count; ++i) {
        GmHandle image = dbhCursorRead(page, i);
        // A hit that cannot be read, or gives no row, is skipped and the fill goes on with the
        // next.
        if (!image) continue;
        GmHandle row = rptbRowFromImage(i, columns, links, formId, image);
        gmFree(image);
        if (!row) continue;
        // The data block is made with the first row, so a search that builds no row never
        // allocates one.
        if (!data) {
            data = rptbNewDataFromHandle(links, columns);
            if (!data) {
                gmFree(row);
                break;
            }
        }
        // The append answers the handle to use from here on; the old one must not be used again.
        // None ends the loop, which still passes through the cursor's close.
        data = rptbAppendRowHandle(data, row);
        gmFree(row);
        if (!data) break;
    }
    dbhCloseCursor(page);
    if (data && rptbGetDataCount(data) == 0) {
        gmFree(data);
        data = nullptr;
    }
    return data;
}

GmHandle rptbFromDatabase(HWND page, const char* path, int32_t columns)
{
    GmHandle data = rptbNewEmptyData(columns);
    if (!data) return nullptr;
    GmHandle cursor = rcdOpenCursor(page, path);
    if (!cursor) {
        gmFree(data);
        return nullptr;
    }
    GmHandle formId = rcdCursorFormId(cursor);
    GmHandle formats = fdbTypeArray(formId);
    char name[32];
    // Set by rcdCursorNext along with an image, so the loop handles that image first and stops at
    // the following step.
    bool atEnd = false;
    for (GmHandle image = rcdCursorFirst(page, cursor, name); image;
         image = atEnd ? nullptr : rcdCursorNext(page, cursor, name, &atEnd)) {
        GmHandle row = rptbRowFromRecord(columns, formId, image, formats);
        gmFree(image);
        // Unlike in rptbFromHits, a row that fails ends the fill, and the rows gathered so far are
        // kept.
        if (!row) break;
        data = rptbAppendRowHandle(data, row);
        gmFree(row);
        if (!data) break;
    }
    gmFree(formats);
    rcdCloseCursor(page, cursor);
    // Data without rows is turned into none, so callers need only test the handle.
    if (data && rptbGetDataCount(data) == 0) {
        gmFree(data);
        data = nullptr;
    }
    return data;
}

GmHandle rptbGetAll(HWND page, GmHandle table, const char* path, bool* ran)
{
    if (ran) *ran = false;
    if (!path || !path[0]) return nullptr;
    if (ran) *ran = true;
    GmHandle link = tbGetDbLink(table);
    GmHandle data = nullptr;
    // Only the presence of the link matters here. With it, columns follow the links and rows are
    // sorted by key; without it, the fields fill the columns in form order and nothing is sorted.
    if (link) {
        gmFree(link);
        HitList hits = {};
        dbhAllRecords(path, &hits);
        data = fromKeyHits(page, table, path, &hits);
        dbhFreeHits(&hits);
    } else {
        data = rptbFromDatabase(page, path, tbGetColCount(table));
    }
    if (!data) noRecords(page, MB_ICONINFORMATION);
    return data;
}

GmHandle rptbGetByKeyBlank(HWND page, GmHandle table, const char* path, int state, bool* ran)
{
    if (ran) *ran = false;
    if (!path || !path[0]) return nullptr;
    if (ran) *ran = true;
    char key[32];
    GmHandle data = nullptr;
    // Without a key field no search is made, yet the message still appears and *ran stays true.
    if (rptbKeyName(table, key)) {
        HitList hits = {};
        dbhByEmpty(path, key, state != 0, &hits);
        data = fromKeyHits(page, table, path, &hits);
        dbhFreeHits(&hits);
    }
    if (!data) noRecords(page, MB_ICONWARNING);
    return data;
}

bool rptbGetColSum(HWND, GmHandle table, GmHandle data, const char* column, GmHandle* number, GmHandle* text)
{
    if (number) *number = nullptr;
    if (text) *text = nullptr;
    if (!data || !column || !column[0]) return false;
    int16_t type = 0;
    int32_t format = 0, col;
    // A leading digit means a column number counted from 1, so "2" looks up column 1. A name that
    // begins with a digit is therefore never looked up as a name.
    if (column[0] >= '0' && column[0] <= '9') {
        col = atoi(column) - 1;
        if (!rptbLinkByColumn(table, col, &type, &format)) return false;
    } else {
        col = rptbLinkByName(table, column, &type, &format);
        if (col < 0) return false;
    }
    if (!fldIsNumericType(type)) return false;
    const int16_t kind = valKindOfType(type);
    // A second test after the numeric one: only value kinds 91 to 94 can carry the sum.
    if (kind < 91 || kind > 94) return false;
    GmHandle n = valNewNumber(kind, rptbColumnSum(data, col));
    if (!n) return false;
    char buf[kFmtTextMax] = "";
    ibFormatNumber(n, format, buf);
    GmHandle t = rptbNewTextValue(buf, static_cast<int32_t>(strlen(buf)));
    // An output the caller did not ask for is freed here; the others pass to the caller.
    if (number) *number = n; else gmFree(n);
    if (text) *text = t; else gmFree(t);
    return true;
}

GmHandle rptbFillFromDb(InputBoxRec* box, const char* path)
{
    if (!box || !path || !path[0]) return nullptr;
    GmHandle table = box->object;
    GmHandle link = tbGetDbLink(table);
    // Takes the same two ways as rptbGetAll, but with a null page and without a message.
    if (!link) return rptbFromDatabase(nullptr, path, tbGetColCount(table));
    gmFree(link);
    HitList hits = {};
    dbhAllRecords(path, &hits);
    GmHandle data = fromKeyHits(nullptr, table, path, &hits);
    dbhFreeHits(&hits);
    return data;
}
