// Report tables continued on new pages, and the objects that carry their
// rows and data through the layout.
#include "runtime/rptbspread.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "fillin/fisbuild.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/rptbblock.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbdraw.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"
#include "workspace/ws.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Cuts a report table's row data into per-page pieces. rptbSpreadRows fills the table on its own
// page through rptbFillRows, then, while rows remain, inserts a page, puts a copy of the table on
// it and fills that from the next row. rptbMakeRowsObject copies the rows out of the data block,
// and the result hangs on the table as its attached object. The data block itself is only read and
// stays the caller's. rptbAttachData and rptbDetachData wrap such a block in an object header and
// take it off again.
RtPageMaker g_pageMaker;

// A header-only copy of the table's record of the given type and length
// (links cleared, no name), with room for `body` bytes after it.
GmHandle headerCopy(GmHandle table, int16_t type, int32_t body)
{
    GmHandle h = gmReAlloc(nullptr, kObHeaderSize + body);
    if (!h) return nullptr;
    GmLock<ObjRec> t(table);
    GmLock<ObjRec> r(h);
    if (!t || !r) {
        gmFree(h);
        return nullptr;
    }
    memcpy(r.get(), t.get(), kObHeaderSize);
    // The copied links are the table's own; left in place, they would tie the new object to the
    // table's neighbours and children.
    obClearLinks(r.get());
    r->type = type;
    r->nameLen = 0;
    r->length = kObHeaderSize + body;
    return h;
}

void replaceAttached(GmHandle table, GmHandle obj)
{
    GmHandle old = obGetAttached(table);
    // The new object is attached before the old one is freed, so the table never refers to a freed
    // block.
    obSetAttached(table, obj);
    if (old) obFreeTree(old);
}

// The table's font height (sign dropped) and the top of its rows area.
bool geometryOf(GmHandle table, int32_t* font, PageRect* rows)
{
    // On false the font height is not set, so callers may use the outputs only after true.
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || r->type != kObtReport || !tbAreasOf(r.get(), &a) || !rptbDataRectLocked(r.get(), rows)) return false;
    *font = std::abs(a.head->font.lfHeight);
    return true;
}

void setBottom(GmHandle table, int32_t bottom)
{
    PageRect r;
    obGetRect(table, &r);
    r.bottom = bottom;
    obSetRect(table, &r);
}

// The table's copy for a continuation page: at the inner top plus twice
// the font height down to the inner bottom, renamed. None without memory.
GmHandle continuationCopy(GmHandle table, const PageRect& inner, int32_t font, int16_t index)
{
    GmHandle copy = obDupRecord(table);
    if (!copy) return nullptr;
    {
        GmLock<ObjRec> r(copy);
        // Without this the copy would share the table's list neighbours and its attached rows.
        obClearLinks(r.get());
    }
    PageRect rect;
    obGetRect(copy, &rect);
    rect.top = inner.top + 2 * font;
    // At least one unit high, even when the page has no room below the new top. With an inner top
    // of 100 and a font height of 12 the copy starts at 124.
    rect.bottom = std::max(inner.bottom, rect.top + 1);
    obSetRect(copy, &rect);
    char name[kObMaxNameLen] = "";
    obGetName(table, name);
    if (name[0]) {
        char next[kObMaxNameLen];
        rptbContinuationName(name, index, next);
        if (!obSetName(copy, next)) {
            obFreeRecord(copy);
            return nullptr;
        }
    }
    return copy;
}

// The row count of the table's rows object; 0 without one.
int32_t rowsHeld(GmHandle table)
{
    GmLock<ObjRec> r(obGetAttached(table));
    int32_t count = 0;
    // The count lies at offset 86, which is not a multiple of four, so it is copied out rather
    // than read through an int32 pointer.
    if (r && r->type == kObtReportRows && r->length >= kRptbRowsHead)
        memcpy(&count, reinterpret_cast<const uint8_t*>(r.get()) + kObHeaderSize, 4);
    return count;
}

void putFirst(GmHandle page, GmHandle obj)
{
    GmHandle first = pgGetFirstObj(page);
    if (first) obLink(obj, first);
    pgSetFirstObj(page, obj);
}
}  // namespace

GmHandle rptbMakeRowsObject(GmHandle table, GmHandle data, int32_t first, int32_t count)
{
    GmLock<uint8_t> p(data);
    const uint32_t held = gmSize(data);
    if (!p || first < 0 || count < 0 || !rptbBlockIsSound(p.get(), held)) return nullptr;
    // A count of 0 is valid and gives an object with the head only, 90 bytes long.
    const uint8_t* from = count ? rptbRowAt(p.get(), held, first) : nullptr;
    if (count && !from) return nullptr;
    const uint8_t* to = from;
    for (int32_t n = 0; n < count; ++n) {
        if (!to) return nullptr;
        to = rptbNextRow(p.get(), to);
        // Running out of rows is accepted only after the last one asked for. Rows 7 to 9 of a
        // ten-row block end with no next row, so the end is taken from the block's length, its
        // first four bytes; asking for a fourth row fails.
        if (!to && n + 1 < count) return nullptr;
        if (!to) to = p.get() + rptbU32At(p.get());
    }
    const int32_t bytes = count ? static_cast<int32_t>(to - from) : 0;
    GmHandle rows = headerCopy(table, kObtReportRows, 4 + bytes);
    if (!rows) return nullptr;
    GmLock<uint8_t> r(rows);
    memcpy(r.get() + kObHeaderSize, &count, 4);
    if (bytes) memcpy(r.get() + kRptbRowsHead, from, static_cast<size_t>(bytes));
    return rows;
}

int32_t rptbFillRows(GmHandle table, const PageRect* inner, GmHandle data, int32_t first, bool* resized)
{
    if (resized) *resized = false;
    const int32_t total = rptbGetDataCount(data);
    int32_t font = 0;
    PageRect body;
    if (!inner || first < 0 || first >= total || !geometryOf(table, &font, &body)) return 0;
    const int32_t pitch = rptbRowHeightOf(font);
    const int32_t remain = total - first;
    int32_t rows;
    if (pitch <= 0) {
        // Rows of no height: all of them, nothing to grow.
        rows = remain;
    } else {
        // At least one row even in a body lower than a row, so the loop in rptbSpreadRows keeps
        // advancing.
        const int32_t fit = std::max<int32_t>(1, (body.bottom - body.top) / pitch);
        // With a pitch of 20, a body from 100 to 160 and 10 rows left, 3 fit. An inner bottom of
        // 400 has room for 15, so all 10 are placed and the bottom moves to 300. An inner bottom
        // of 180 is not more than a row below, so the table stays at 3 rows.
        if (remain > fit && inner->bottom > body.bottom + pitch) {
            rows = std::min(remain, std::max<int32_t>(1, (inner->bottom - body.top) / pitch));
            const int32_t bottom = body.top + rows * pitch;
            if (resized) *resized = bottom != body.bottom;
            setBottom(table, bottom);
        } else {
            rows = std::min(remain, fit);
        }
    }
    GmHandle made = rptbMakeRowsObject(table, data, first, rows);
    if (!made) return 0;
    // Frees what hung on the table before, so the data block must already be detached, as takeData
    // does.
    replaceAttached(table, made);
    return rows;
}

void rptbContinuationName(const char* name, int index, char out[32])
{
    out[0] = 0;
    if (!name || !name[0]) return;
    const size_t len = strnlen(name, kObMaxNameLen - 1);
    // "Table" with index 3 gives "Table0003". A name of 27 characters is kept whole and makes 31
    // with the digits, filling the 32 bytes with its terminator; one of 28 is cut to 26.
    const int keep = static_cast<int>(len > 27 ? 26 : len);
    snprintf(out, kObMaxNameLen, "%.*s%04d", keep, name, index);
}

GmHandle rtNewPageLike(GmHandle page) { return g_pageMaker ? g_pageMaker(page) : pgNewRecord(page); }

RtPageMaker rtSetPageMaker(RtPageMaker maker)
{
    RtPageMaker old = g_pageMaker;
    g_pageMaker = maker;
    return old;
}

int16_t rtInsertPageAfter(HWND report, GmHandle page, int16_t after)
{
    GmHandle ws = wsGetState(report);
    GmHandle form = wsGetForm(report);
    if (!ws || !form || !page) return -1;
    const int16_t cur = wsGetCurPageIndex(ws);
    const int at = frmInsertPage(form, page, after, true);
    if (at < 0) return -1;
    // A current index of 4 becomes 5 when the new page lands at 3, while an index of 2 stays.
    if (cur >= at) wsSetCurPageIndex(ws, static_cast<int16_t>(cur + 1));
    fisInsertPageEntry(report, static_cast<int16_t>(at));
    return static_cast<int16_t>(at);
}

int rptbSpreadRows(HWND report, int16_t* index, GmHandle table, GmHandle data, bool* added, bool* tooSmall)
{
    if (added) *added = false;
    if (tooSmall) *tooSmall = false;
    if (!index) return 0;
    GmHandle page = wsGetPage(report, *index);
    PageRect inner;
    if (!page || !pgGetInnerRect(page, &inner)) return 0;
    bool resized = false;
    int32_t placed = rptbFillRows(table, &inner, data, 0, &resized);
    wsStampPage(report, page, *index);
    const int32_t total = rptbGetDataCount(data);
    int32_t font = 0;
    PageRect body;
    // Also answers 0 when no row could be placed, so 0 alone does not prove that the table was
    // filled.
    if (placed <= 0 || placed >= total || !geometryOf(table, &font, &body)) return 0;
    GmHandle copy = nullptr;
    while (placed < total) {
        GmHandle fresh = rtNewPageLike(wsGetPage(report, *index));
        if (!fresh) return kRptbSpreadNoPage;
        const int16_t at = rtInsertPageAfter(report, fresh, *index);
        if (at < 0) {
            // The form did not take the page over, so it is still owned here.
            pgFree(fresh);
            return kRptbSpreadNoPage;
        }
        *index = at;
        PageRect room;
        if (!pgGetInnerRect(fresh, &room)) room = inner;
        // Copied from the first table each time; only its top and bottom are set anew, so the
        // columns stay aligned across pages.
        copy = continuationCopy(table, room, font, at);
        if (!copy) return kRptbSpreadNoCopy;
        PageRect copyRows;
        if (tooSmall && rptbDataRect(copy, &copyRows) && copyRows.bottom - copyRows.top < 2 * font) *tooSmall = true;
        const int32_t n = rptbFillRows(copy, &room, data, placed, &resized);
        // Linked before n is checked, so that the page owns the copy even when filling it failed.
        putFirst(fresh, copy);
        wsStampPage(report, fresh, at);
        if (added) *added = true;
        if (n <= 0) return kRptbSpreadNoCopy;
        placed += n;
    }
    // The last copy ends under its last row.
    PageRect rows;
    // The copy was made down to the inner bottom. With rows starting at 130, 4 rows and a pitch of
    // 20 it now ends at 210, and rptMoveTrailing can place the following objects right below it.
    if (rptbDataRect(copy, &rows)) setBottom(copy, rows.top + rowsHeld(copy) * rptbRowHeightOf(font));
    GmHandle last = wsGetPage(report, *index);
    wsStampPage(report, last, *index);
    frmStorePage(wsGetState(report), last, *index);
    return 0;
}

GmHandle rptbDetachData(GmHandle obj)
{
    const uint32_t size = gmSize(obj);
    if (!obj || size <= static_cast<uint32_t>(kObHeaderSize)) return obj;
    int32_t length;
    {
        GmLock<uint8_t> p(obj);
        memcpy(&length, p.get(), 4);
        // A stored length below the header or beyond the block is replaced by the block's real
        // size, which keeps the move inside the block.
        if (length < kObHeaderSize || static_cast<uint32_t>(length) > size) length = static_cast<int32_t>(size);
        // The ranges overlap, hence memmove. For a length of 286, 200 bytes move to the front. The
        // lock ends before the block is resized, and from then on only the returned handle counts.
        memmove(p.get(), p.get() + kObHeaderSize, static_cast<size_t>(length - kObHeaderSize));
    }
    return gmReAlloc(obj, length - kObHeaderSize);
}

// The object is only returned; hanging it on the table is left to the caller, who also keeps the
// value.
GmHandle rptbAttachData(GmHandle table, GmHandle value)
{
    const uint32_t size = gmSize(value);
    if (!table || !value || size == 0) return nullptr;
    uint32_t length;
    {
        GmLock<uint8_t> v(value);
        length = size >= 4 ? rptbU32At(v.get()) : 0;
    }
    // A block of 256 bytes that states a length of 200 gives 200 copied bytes; a length of 0 or
    // above 256 gives all 256.
    if (length == 0 || length > size) length = size;
    GmHandle obj = headerCopy(table, kObtKnown146, static_cast<int32_t>(length));
    if (!obj) return nullptr;
    GmLock<uint8_t> o(obj);
    GmLock<uint8_t> v(value);
    memcpy(o.get() + kObHeaderSize, v.get(), length);
    return obj;
}
