// Sequential reading of a record database given by path.
#include "rtdatabase/rcdcursor.h"
#include "formlogic/fdb.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "store/olb.h"

namespace {
// Shared by every cursor: a first, next or at move on one overwrites the status left by another,
// so it has to be read right after the move.
int g_status;

// A descriptor of the database at the path; none when its FormID does not read.
GmHandle descOf(HWND owner, const char* path)
{
    GmHandle formId = path && path[0] ? fdbRead(path) : nullptr;
    // rcdNewDbDesc takes over the FormID block and frees it when it fails, so it is not freed
    // here.
    return formId ? rcdNewDbDesc(owner, formId, path, dbCompareLayout) : nullptr;
}
}  // namespace

GmHandle rcdOpenCursor(HWND owner, const char* path)
{
    GmHandle desc = descOf(owner, path);
    if (!desc) return nullptr;
    // On success the descriptor lives on inside the cursor until rcdCloseCursor; only a failed
    // open frees it here.
    GmHandle cursor = olbOpenCursor(owner, desc);
    if (!cursor) olbFreeLib(desc);
    return cursor;
}

GmHandle rcdCursorFormId(GmHandle cursor) { return cursor ? olbGetIdBlock(olbCursorGetLib(cursor)) : nullptr; }

void rcdCloseCursor(HWND owner, GmHandle cursor)
{
    if (!cursor) return;
    // Fetched first, because the cursor can no longer be asked for its descriptor once it is
    // closed.
    GmHandle desc = olbCursorGetLib(cursor);
    olbCloseCursor(owner, &cursor);
    olbFreeLib(desc);
}

GmHandle rcdCursorFirst(HWND, GmHandle cursor, char* name)
{
    return cursor ? olbCursorFirst(cursor, name, &g_status) : nullptr;
}

GmHandle rcdCursorNext(HWND, GmHandle cursor, char* name, bool* atEnd)
{
    GmHandle image = cursor ? olbCursorNext(cursor, name, &g_status) : nullptr;
    // A null image alone does not tell the end from a failed read; atEnd does. A null cursor
    // counts as at the end, so a loop on it stops.
    if (atEnd) *atEnd = !cursor || olbCursorAtEnd(g_status);
    return image;
}

GmHandle rcdCursorAt(GmHandle cursor, int32_t slot, char* name)
{
    return cursor ? olbCursorAt(cursor, slot, name, &g_status) : nullptr;
}

int32_t rcdCursorCount(GmHandle cursor) { return cursor ? olbCursorUsedCount(cursor) : 0; }

int rcdCursorStatus() { return g_status; }

GmHandle rcdReadByNameIn(HWND owner, const char* path, const char* name)
{
    GmHandle desc = descOf(owner, path);
    GmHandle image = desc && name ? olbReadObjNamed(owner, desc, name) : nullptr;
    olbFreeLib(desc);
    return image;
}

GmHandle rcdReadNthIn(HWND owner, const char* path, int32_t n, GmHandle* formId, char* name)
{
    if (formId) *formId = nullptr;
    GmHandle desc = descOf(owner, path);
    if (!desc) return nullptr;
    GmHandle image = olbReadNthObj(owner, desc, n, name);
    // Duplicated because the FormID block belongs to the descriptor freed on the next line.
    // Without an image the caller's handle stays null.
    if (image && formId) *formId = gmDup(olbGetIdBlock(desc));
    olbFreeLib(desc);
    return image;
}

int32_t rcdDbRecordCount(const char* path)
{
    GmHandle desc = descOf(nullptr, path);
    LibHdr head{};
    const bool ok = desc && olbReadLibHead(nullptr, desc, &head);
    olbFreeLib(desc);
    return ok ? head.used : 0;
}
