// Design guide blocks: adding, deleting, moving, snapping and drawing.
#include "editing/guide.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include "foundation/map.h"
#include "model/pg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Keeps guide positions in one memory block: a head, the vertical run, the horizontal run and a
// closing zero, each position 4 bytes. Access goes through guideCount and offsetOf; a block whose
// counts disagree with its length counts as empty. Adding and moving sort the runs again, and
// deleting closes the gap. Functions on a handle check the block against its allocated size, those
// on a pointer only against the length it carries. guideSnapPoint applies the snapping to the
// current page of a view.
unsigned char* bytesOf(GuideBlock* b) { return reinterpret_cast<unsigned char*>(b); }
const unsigned char* bytesOf(const GuideBlock* b) { return reinterpret_cast<const unsigned char*>(b); }

// A block in memory carries its own length; its counts must agree with it.
bool sound(const GuideBlock* b) { return b && gbIsSound(b, b->length); }

// Where guide i of the direction lies: vertical guides first, then the
// horizontal ones.
int32_t offsetOf(const GuideBlock* b, int i, int dir)
{
    return kGuideHeadSize + 4 * ((dir == kGuideVert ? 0 : b->nv) + i);
}

// Also turns away the -1 of indexOf, and null or unsound blocks, for which guideCount is 0.
bool validIndex(const GuideBlock* b, int i, int dir) { return i >= 0 && i < guideCount(b, dir); }

int32_t read32(const GuideBlock* b, int32_t at)
{
    int32_t v;
    memcpy(&v, bytesOf(b) + at, 4);
    return v;
}

void write32(GuideBlock* b, int32_t at, int32_t v) { memcpy(bytesOf(b) + at, &v, 4); }

// Sorts the positions of one direction ascending.
void sortRun(GuideBlock* b, int dir)
{
    const int32_t n = guideCount(b, dir);
    if (n < 2) return;
    std::vector<int32_t> run(static_cast<size_t>(n));
    const int32_t at = offsetOf(b, 0, dir);
    memcpy(run.data(), bytesOf(b) + at, 4 * static_cast<size_t>(n));
    std::sort(run.begin(), run.end());
    memcpy(bytesOf(b) + at, run.data(), 4 * static_cast<size_t>(n));
}

// The index of the guide of the direction at exactly pos; -1 when none.
int indexOf(const GuideBlock* b, int32_t pos, int dir)
{
    const int32_t n = guideCount(b, dir);
    for (int32_t i = 0; i < n; ++i)
        if (read32(b, offsetOf(b, i, dir)) == pos) return i;
    return -1;
}

// The first guide in the run whose range covers the value wins, not the nearest. With guides at
// 100 and 104 and tol 10, the value 104 snaps to 100. The half is cut: tol 5 reaches 2 to each
// side. The 64-bit sums keep guides near the ends of the int32 range from overflowing.
int snap(const GuideBlock* b, int32_t* value, int32_t tol, int dir)
{
    if (!value) return -1;
    const int64_t half = tol / 2;
    const int32_t n = guideCount(b, dir);
    for (int32_t i = 0; i < n; ++i) {
        const int64_t p = read32(b, offsetOf(b, i, dir));
        if (p - half <= *value && *value <= p + half) {
            *value = static_cast<int32_t>(p);
            return i;
        }
    }
    return -1;
}

int snapH(GmHandle block, int32_t* value, int32_t tol, int dir)
{
    GmLock<GuideBlock> b(block);
    if (!b || !gbIsSound(b.get(), gmSize(block))) return -1;
    return snap(b.get(), value, tol, dir);
}
}  // namespace

GmHandle guideNew()
{
    GmHandle h = gmReAlloc(nullptr, kGuideEmptySize);
    if (GmLock<GuideBlock> b{h}) b->length = kGuideEmptySize;
    return h;
}

int32_t guideCount(const GuideBlock* b, int dir)
{
    if (!sound(b)) return 0;
    return dir == kGuideVert ? b->nv : b->nh;
}

// The 0 for a bad index is also a possible position, so callers need guideCount to tell them
// apart.
int32_t guideAt(const GuideBlock* b, int i, int dir)
{
    return validIndex(b, i, dir) ? read32(b, offsetOf(b, i, dir)) : 0;
}

int guideSnapX(const GuideBlock* b, int32_t* x, int32_t tol) { return snap(b, x, tol, kGuideVert); }
int guideSnapY(const GuideBlock* b, int32_t* y, int32_t tol) { return snap(b, y, tol, kGuideHorz); }
int guideSnapXH(GmHandle block, int32_t* x, int32_t tol) { return snapH(block, x, tol, kGuideVert); }
int guideSnapYH(GmHandle block, int32_t* y, int32_t tol) { return snapH(block, y, tol, kGuideHorz); }

// Null means that memory ran out. A block passed in is not freed then, so the caller must keep its
// own handle until it has seen the result. A duplicate position returns the block unchanged with
// added at 0.
GmHandle guideAdd(GmHandle block, int32_t pos, int dir, int* added)
{
    if (added) *added = 0;
    const bool made = !block;
    if (made && !(block = guideNew())) return nullptr;
    int32_t length;
    {
        GmLock<GuideBlock> b(block);
        length = b ? gbLength(b.get(), gmSize(block)) : 0;
        // A damaged block is left as it is.
        if (!length || length > INT32_MAX - 4 || indexOf(b.get(), pos, dir) >= 0) return block;
    }
    // Grows only when there is no room: guideDeleteAt shortens the length but not the allocation,
    // so its 4 spare bytes are used again here.
    if (gmSize(block) < static_cast<uint32_t>(length) + 4 && !gmReAlloc(block, length + 4)) {
        if (made) gmFree(block);
        return nullptr;
    }
    GmLock<GuideBlock> b(block);
    // The new position goes to the end of its direction's run; the bytes
    // behind it (the other run and the closing zero) move up by 4.
    const int32_t at = offsetOf(b.get(), guideCount(b.get(), dir), dir);
    memmove(bytesOf(b.get()) + at + 4, bytesOf(b.get()) + at, static_cast<size_t>(length - at));
    write32(b.get(), at, pos);
    (dir == kGuideVert ? b->nv : b->nh) += 1;
    // Must be set before sorting. sortRun asks guideCount, which finds 0 guides while the raised
    // count and the old length disagree.
    b->length = length + 4;
    sortRun(b.get(), kGuideVert);
    sortRun(b.get(), kGuideHorz);
    if (added) *added = 1;
    return block;
}

bool guideDeleteAt(GuideBlock* b, int i, int dir)
{
    if (!validIndex(b, i, dir)) return false;
    // The offset of a horizontal guide depends on nv, so it is taken before the counts change.
    const int32_t at = offsetOf(b, i, dir), length = b->length;
    memmove(bytesOf(b) + at, bytesOf(b) + at + 4, static_cast<size_t>(length - at - 4));
    // Clears the 4 bytes that drop off the end, which after the shift still hold a copy of the old
    // tail.
    write32(b, length - 4, 0);
    (dir == kGuideVert ? b->nv : b->nh) -= 1;
    b->length = length - 4;
    return true;
}

bool guideDelete(GmHandle block, int32_t pos, int dir)
{
    GmLock<GuideBlock> b(block);
    if (!b || !gbIsSound(b.get(), gmSize(block))) return false;
    // When no guide lies at pos, indexOf gives -1 and guideDeleteAt answers false.
    return guideDeleteAt(b.get(), indexOf(b.get(), pos, dir), dir);
}

// Sorting can change the index: moving guide 0 of 10, 20, 30 to 25 gives 20, 25, 30, and the moved
// guide is now index 1.
bool guideMove(GuideBlock* b, int i, int32_t pos, int dir)
{
    if (!validIndex(b, i, dir) || guideAt(b, i, dir) == pos) return false;
    write32(b, offsetOf(b, i, dir), pos);
    sortRun(b, dir);
    return true;
}

bool guideDraw(HDC dc, GmHandle block, const PageRect* rect, COLORREF colour)
{
    GmLock<GuideBlock> b(block);
    return b && rect && gbDraw(dc, b.get(), gmSize(block), *rect, colour);
}

namespace {
GuidePopupFn g_popup = nullptr;
}  // namespace

// Returns the handler set before, so a caller can put it back. Null switches the popup off.
GuidePopupFn guideSetPopup(GuidePopupFn fn)
{
    GuidePopupFn old = g_popup;
    g_popup = fn;
    return old;
}

void guideShowPopup(HWND view, POINT at, int dir, int index)
{
    if (g_popup) g_popup(view, at, dir, index);
}

LONG guideSnapPoint(HWND view, PagePoint* pt)
{
    GmHandle guides = pgGetGuidesOf(wsGetCurPage(view));
    if (!guides) return -1;
    int32_t tol;
    {
        // The view's mapping is needed only to convert 6 device pixels to page units; push and pop
        // leave the caller's mapping as it was. snap halves the tolerance, so a guide catches
        // about 3 pixels to each side.
        dcPushMapping();
        wsSelectMapping(view);
        tol = dcDevToPageCX(6);
        dcPopMapping();
    }
    int v = -1, h = -1;
    {
        GmLock<GuideBlock> b(guides);
        if (pt && b && guideCount(b.get(), kGuideVert) + guideCount(b.get(), kGuideHorz) > 0) {
            v = guideSnapX(b.get(), &pt->x, tol);
            h = guideSnapY(b.get(), &pt->y, tol);
        }
    }
    // The block from pgGetGuidesOf is released here, after the lock on it has ended.
    gmFree(guides);
    // Low word the vertical guide's index, high word the horizontal one's, 0xFFFF for none. v = 2
    // and h = -1 give 0xFFFF0002; no snap at all gives -1, the same as a page without guides.
    return static_cast<LONG>((static_cast<uint32_t>(h & 0xFFFF) << 16) | static_cast<uint32_t>(v & 0xFFFF));
}
