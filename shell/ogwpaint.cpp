// Painting the object grid: cell lines, the objects scaled into their cells
// and the selection frame.
#include <cstring>
#include <vector>
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "shell/ogw.h"
#include "store/olb.h"

namespace {
// Verticals start at column 1 and run down to the client bottom, while horizontals start at row 0
// and stop at the right edge of the last column. With 4 columns of 32 pixels the verticals stand
// at x = 32, 64, 96 and 128, and each horizontal ends at 128.
void drawLines(HDC dc, const OgwSettings& s, const RECT& client)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int32_t c = 1; c <= s.cols; ++c) {
        const int x = c * s.cellW;
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, client.bottom);
    }
    for (int32_t r = 0; r <= s.rows; ++r) {
        const int y = r * s.cellH;
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, s.cols * s.cellW, y);
    }
    // The old pen goes back first, because a pen still selected into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawObjects(HWND grid, HDC dc, const OgwSettings& s, const RECT& update)
{
    if (!s.lib || !s.hdr || s.count <= 0) return;
    int32_t size = 0;
    OlbFile file(olbOpenFile(s.lib, &size));
    if (!file.ok() || size <= 0) return;
    const int32_t slots = olbHdrSlots(s.hdr);
    std::vector<LibEntry> entries;
    {
        // The directory entries are copied out so that the header block is not kept locked while
        // records are read and drawn.
        GmLock<unsigned char> p(s.hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        entries.assign(e, e + (slots > 0 ? slots : 0));
    }
    // s.first is an ordinal among the valid entries, slot an index into the whole directory. A
    // negative slot ends both loops.
    int32_t slot = olbNthValid(entries.data(), slots, s.first);
    for (int32_t row = 0; row < s.rows && slot >= 0; ++row) {
        for (int32_t col = 0; col < s.cols && slot >= 0; ++col) {
            RECT cell = {col * s.cellW, row * s.cellH, (col + 1) * s.cellW, (row + 1) * s.cellH};
            // InflateRect moves each side outward, so a negative inset leaves a margin: -2 turns
            // 0..32 into 2..30.
            InflateRect(&cell, s.inset, s.inset);
            RECT meet;
            if (IntersectRect(&meet, &cell, &update)) {
                GmHandle rec = olbReadRecordAt(file.get(), size, &entries[static_cast<size_t>(slot)], false, nullptr);
                GmHandle tree = rec ? obUnpackTree(rec) : nullptr;
                gmFree(rec);
                if (tree) {
                    obDrawInRect(dc, tree, &cell, 1);
                    obFreeTree(tree);
                }
            }
            // The slot advances for cells outside the update rectangle too. Otherwise the objects
            // after a skipped cell would land in the wrong cells.
            slot = olbNextValid(entries.data(), slots, slot);
        }
    }
    (void)grid;
}
}  // namespace

// R2_NOTXORPEN makes drawing reversible: a second call with the same selection and geometry takes
// the frame off again.
void ogwDrawFrame(HWND grid, HDC dc)
{
    OgwSettings s;
    RECT r;
    if (!ogwGetSettings(grid, &s) || s.sel < 0) return;
    // A selection scrolled below the last row gets no frame: with cells 32 high and 3 rows, a top
    // of 96 is row 3. The fallback to 1 avoids a division by zero.
    if (!ogwCellRectOf(&s, s.sel, &r) || (r.top / (s.cellH > 0 ? s.cellH : 1)) >= s.rows) return;
    InflateRect(&r, -1, -1);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0xFF));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, r.left + 1, r.top + 1, r.right, r.bottom);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void ogwPaint(HWND grid)
{
    RECT update;
    if (!GetUpdateRect(grid, &update, FALSE)) {
        ValidateRect(grid, nullptr);
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(grid, &ps);
    OgwSettings s;
    if (dc && ogwGetSettings(grid, &s)) {
        RECT client;
        GetClientRect(grid, &client);
        drawLines(dc, s, client);
        const int saved = SaveDC(dc);
        dcPushMapping();
        dcSetZoomOnDC(dc, 100);
        drawObjects(grid, dc, s, ps.rcPaint);
        dcPopMapping();
        RestoreDC(dc, saved);
        // The frame comes last, after the mapping is restored, because it inverts the finished
        // picture and uses plain pixel coordinates.
        ogwDrawFrame(grid, dc);
    }
    EndPaint(grid, &ps);
}
