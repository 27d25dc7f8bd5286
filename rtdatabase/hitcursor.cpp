// The hit cursor: one open database whose hits are read one by one.
#include "rtdatabase/hitlist.h"
#include <cstring>
#include <vector>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"

namespace {
// Keeps one database file open and reads the records of a hit list from it by hit number, in
// whatever order the caller asks. dbhOpenCursor copies the hits and fills the single shared
// g_cursor, dbhCursorRead looks up the file offset there and reads the record, and dbhCloseCursor
// must run before another list can be opened.
struct Cursor {
    bool open = false;
    HANDLE file = INVALID_HANDLE_VALUE;
    uint32_t size = 0;
    GmHandle formId = nullptr;
    // A copy of the hits, so that the caller may free or reuse its list
    // while the cursor is open.
    std::vector<HitItem> items;
    int32_t position = -1;
};
Cursor g_cursor;
}  // namespace

bool dbhCursorIsOpen() { return g_cursor.open; }

GmHandle dbhOpenCursor(HWND, const char* path, const HitList* list)
{
    if (g_cursor.open || !list || list->count <= 0 || !list->items) return nullptr;
    // The block must really hold count items of 16 bytes, 48 for 3 hits, before they are copied
    // out of it.
    if (gmSize(list->items) < static_cast<uint32_t>(list->count) * sizeof(HitItem)) return nullptr;
    std::vector<HitItem> items;
    {
        GmLock<HitItem> p(list->items);
        if (!p) return nullptr;
        items.assign(p.get(), p.get() + list->count);
    }
    uint32_t size = 0;
    GmHandle formId = nullptr;
    HANDLE file = fdbOpen(path, &size, &formId, nullptr, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    g_cursor.open = true;
    g_cursor.file = file;
    g_cursor.size = size;
    g_cursor.formId = formId;
    g_cursor.items.swap(items);
    g_cursor.position = -1;
    return formId;
}

GmHandle dbhCursorRead(HWND owner, int32_t hit)
{
    if (!g_cursor.open || hit < 0 || hit >= static_cast<int32_t>(g_cursor.items.size())) return nullptr;
    const int32_t offset = g_cursor.items[static_cast<size_t>(hit)].offset;
    g_cursor.position = hit;
    // Offsets from 1 to size - 1 pass, so the byte count below is at least 1: size 1000 and offset
    // 900 leave 100.
    if (offset <= 0 || static_cast<uint32_t>(offset) >= g_cursor.size || !flSeek(g_cursor.file, static_cast<uint32_t>(offset))) {
        msgErrorId(owner, kFlTextReadError);
        return nullptr;
    }
    int32_t left = static_cast<int32_t>(g_cursor.size - static_cast<uint32_t>(offset));
    return flReadPacketErr(g_cursor.file, &left, true, nullptr);
}

void dbhCloseCursor(HWND)
{
    if (!g_cursor.open) return;
    flClose(g_cursor.file);
    gmFree(g_cursor.formId);
    // Drops the copied hits and clears open, which makes a second close do nothing.
    g_cursor = Cursor();
}
