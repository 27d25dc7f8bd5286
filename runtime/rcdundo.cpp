// Taking and freeing the data-entry undo snapshot.
#include "runtime/rcdundo.h"
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/prec.h"
#include "rtdatabase/rcdstore.h"

namespace {
// Copies of the values of the selected cells: {int16 count, count handles}.
GmHandle cellValues(HWND view)
{
    GmHandle sel = nullptr;
    const int16_t count = fisGetCellSel(view, &sel);
    int16_t boxCount = 0;
    GmHandle boxes = fisGetCurBoxes(view, &boxCount);
    if (count <= 0 || !sel || gmSize(sel) < static_cast<uint32_t>(2 * count)) return nullptr;
    // Three cells give 14 bytes: the count at offset 0, the handles at 2, 6 and 10.
    GmHandle out = gmReAlloc(nullptr, 2 + 4 * count);
    if (!out) return nullptr;
    GmLock<unsigned char> o(out);
    GmLock<int16_t> idx(sel);
    GmLock<InputBoxRec> b(boxes);
    memcpy(o.get(), &count, 2);
    for (int16_t i = 0; i < count; ++i) {
        const int16_t n = idx.get()[i];
        // A cell whose index is out of range or whose box has no value keeps its slot as a null
        // handle, so slot i still belongs to the i-th selected cell.
        GmHandle v = b && n >= 0 && n < boxCount && b.get()[n].value ? gmDup(b.get()[n].value) : nullptr;
        memcpy(o.get() + 2 + 4 * i, &v, 4);
    }
    return out;
}
}  // namespace

int rcdSaveUndo(HWND view, int16_t kind, int16_t, GmHandle data)
{
    // The old snapshot goes before the new one is built, so when building fails Undo finds nothing
    // rather than older values.
    rcdClearUndo(view);
    GmHandle snapshot = nullptr;
    switch (kind) {
    case 1: snapshot = rcdMakeImage(view); break;
    case 2: snapshot = precBuildCurrent(view); break;
    case 4: snapshot = cellValues(view); break;
    case 6: snapshot = data; break;
    default: break;
    }
    // Only kind 6 keeps data; for other kinds it is freed here, so the caller gives the block up
    // either way.
    if (kind != 6) gmFree(data);
    if (snapshot) fisSetUndo(view, snapshot, kind);
    return 1;
}

void rcdFreeUndo(HWND, GmHandle data, int16_t kind)
{
    if (!data) return;
    if (kind == 4 && gmSize(data) >= 2) {
        GmLock<unsigned char> p(data);
        int16_t count;
        memcpy(&count, p.get(), 2);
        // The block's size bounds the loop as well as the count: a third handle is read only from
        // 14 bytes up.
        for (int16_t i = 0; i >= 0 && i < count && 2 + 4u * (i + 1) <= gmSize(data); ++i) {
            GmHandle v;
            memcpy(&v, p.get() + 2 + 4 * i, 4);
            gmFree(v);
        }
    } else if (kind == 6) {
        GmLock<char> t(data);
        // strchr below relies on a terminator inside the block.
        if (t && memchr(t.get(), 0, gmSize(data))) {
            const char* lf = strchr(t.get(), '\n');
            if (lf && lf[1] && GetFileAttributesA(lf + 1) != INVALID_FILE_ATTRIBUTES) DeleteFileA(lf + 1);
        }
    }
    gmFree(data);
}

void rcdClearUndo(HWND view) { fisSetUndo(view, nullptr, 0); }

GmHandle rcdTakeUndo(HWND view, int16_t* kind)
{
    if (kind) *kind = 0;
    FillStateRec* s = fisLock(view);
    if (!s) return nullptr;
    GmHandle data = s->undoData;
    if (kind) *kind = data ? s->undoKind : 0;
    // Cleared directly, since fisSetUndo would free the block being handed out.
    s->undoData = nullptr;
    s->undoKind = 0;
    fisUnlock(view);
    return data;
}
