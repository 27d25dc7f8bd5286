// Invalidation, XOR feedback and entry marks of the edit table.
#include "tables/tbinval.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "model/shadow.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"

namespace {
// Turns cells, ranges and the selection into page rectangles, and either invalidates them or draws
// on them. Cell corners are first normalised so that no join is cut, then the rectangles of the
// first and last cell are merged, and the invalidating calls for cells all end here, where the
// handle margin is added. The XOR frame goes through one drawing routine, so a second call with
// the same rectangle removes it. Entry marks are painted separately, cell by cell.
void invalidate(HWND view, PageRect r, bool erase)
{
    if (!view) return;
    rcAddHandleMargin(&r);
    wndInvalidatePage(view, &r, erase ? 1 : 0);
}

// The rectangle of a normalised range of cells.
bool rangeRect(int16_t c0, int16_t r0, int16_t c1, int16_t r1, PageRect* out)
{
    // The larger right and bottom edges win, because the first cell's rectangle may reach beyond
    // the last one's: rights of 900 and 700 give 900.
    PageRect first, last;
    if (!tbEditCellRect(c0, r0, &first) || !tbEditCellRect(c1, r1, &last)) return false;
    *out = PageRect{first.left, first.top, last.right > first.right ? last.right : first.right,
                    last.bottom > first.bottom ? last.bottom : first.bottom};
    return true;
}

bool cornersRect(const TbCell* a, const TbCell* b, PageRect* out)
{
    int16_t c0, r0, c1, r1;
    tbNormRange(a, b, &c0, &r0, &c1, &r1);
    // tbNormRange answers -1 when there is no table or the first corner is no cell, and then there
    // is no rectangle.
    return c0 >= 0 && rangeRect(c0, r0, c1, r1, out);
}
}  // namespace

void tbInvalidateCell(HWND view, int16_t column, int16_t row, bool erase)
{
    PageRect r;
    if (tbEditCellRect(column, row, &r)) invalidate(view, r, erase);
}

void tbInvalidateSel(HWND view, bool erase)
{
    PageRect r;
    if (tbSelRect(&r)) invalidate(view, r, erase);
}

void tbInvalidateRange(HWND view, const TbCell* a, const TbCell* b, bool erase)
{
    PageRect r;
    // A second corner that is no cell falls back to the first, which leaves the range around that
    // one cell.
    if (tbIsValidRec(a) && cornersRect(a, tbIsValidRec(b) ? b : a, &r)) invalidate(view, r, erase);
}

void tbInvalidateToEnd(HWND view, int16_t column, int16_t row, bool erase)
{
    const TbHead* h = tbEditHead();
    if (!h || !tbIsValidCell(column, row)) return;
    int16_t c0 = column, r0 = row, c1 = static_cast<int16_t>(h->columns - 1), r1 = static_cast<int16_t>(h->rows - 1);
    tbNormCorners(&c0, &r0, &c1, &r1);
    PageRect r;
    if (!rangeRect(c0, r0, c1, r1, &r)) return;
    GmLock<ObjRec> obj(tbGetEditTable());
    if (obj && (obj->flags & kObfShadow)) {
        int32_t dx, dy;
        shdGetOffset(&dx, &dy);
        // The shadow widens only the side it falls on: with dx = -60 a left edge of 500 becomes
        // 440 and the right edge stays.
        if (dx > 0) r.right += dx; else r.left += dx;
        if (dy > 0) r.bottom += dy; else r.top += dy;
    }
    invalidate(view, r, erase);
}

void tbInvalidateFromCol(HWND view, int16_t column, bool erase) { tbInvalidateToEnd(view, column, 0, erase); }

void tbInvalidateFromRow(HWND view, int16_t row, bool erase) { tbInvalidateToEnd(view, 0, row, erase); }

void tbInvalidateWidthHandles(HWND view)
{
    // The hook is optional; without one nothing is invalidated. The flag is true for width handles
    // and false for height handles.
    const TbViewHooks& h = tbGetViewHooks();
    if (h.invalidateHandles) h.invalidateHandles(view, true);
}

void tbInvalidateHeightHandles(HWND view)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (h.invalidateHandles) h.invalidateHandles(view, false);
}

void tbXorFrame(HDC dc, const PageRect* rect)
{
    if (!dc || !rect) return;
    const int32_t px = tbPixelX();
    HPEN pen = CreatePen(PS_SOLID, 1, kTbSelFrameColour);
    // This mix inverts itself when repeated, so a frame must be erased with the same rectangle and
    // pen that drew it.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush keeps Rectangle from filling, so only the outline touches the page.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    PageRect r = *rect;
    for (int i = 0; i < 2; ++i) {
        r.left += px;
        r.top += px;
        r.right -= px;
        r.bottom -= px;
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    // The old objects go back first, since a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
    DeleteObject(pen);
}

void tbXorRange(HDC dc, const TbCell* a, const TbCell* b)
{
    PageRect r;
    if (tbIsValidRec(a) && cornersRect(a, tbIsValidRec(b) ? b : a, &r)) tbXorFrame(dc, &r);
}

void tbDrawSelFrame(HWND view, HDC dc)
{
    PageRect r;
    if (!tbSelRect(&r)) return;
    // A DC passed in stays the caller's to release; only one fetched here is released here. Each
    // call toggles the frame, so drawing and erasing must come in pairs.
    if (dc) {
        tbXorFrame(dc, &r);
        return;
    }
    HDC own = view ? dcGetPage(view) : nullptr;
    if (!own) return;
    tbXorFrame(own, &r);
    ReleaseDC(view, own);
}

void tbPaintEntryMarks(HDC dc)
{
    const TbHead* h = tbEditHead();
    if (!dc || !h) return;
    const int32_t px = tbPixelX(), py = tbPixelY();
    // GDI draws a dotted pen only at a width of one device pixel or less.
    HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    LOGFONTA lf = {};
    lf.lfHeight = -200;  // 10 points
    lf.lfWeight = FW_NORMAL;
    lstrcpynA(lf.lfFaceName, fntDefaultFace(), LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldFont = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(255, 0, 0));
    for (int16_t r = 0; r < h->rows; ++r)
        for (int16_t c = 0; c < h->columns; ++c) {
            TbCell x;
            tbGetCellRec(&x, c, r);
            tbUnlockCells();
            // No extra block means no entry cell. Covered cells are passed over, so a join is
            // marked once, at its anchor.
            if (x.extraOffset < 0 || x.textOffset == kTbCovered) continue;
            PageRect cr;
            if (!tbEditCellRect(c, r, &cr)) continue;
            cr.left += 2 * px;
            cr.right -= 2 * px;
            cr.top += 2 * py;
            cr.bottom -= 2 * py;
            Rectangle(dc, cr.left, cr.top, cr.right, cr.bottom);
            GmHandle extra = tbExtraDup(c, r);
            bool equation = false;
            {
                // The inner block ends the lock before the duplicate is freed, and the flag
                // carries the answer out. The duplicate is freed for cells without an equation
                // too.
                GmLock<TbCellExtra> e(extra);
                equation = e && (e->mask & kTbExtraEquation);
            }
            gmFree(extra);
            if (!equation) continue;
            RECT box = {cr.left, cr.top, cr.right, cr.bottom};
            // DT_VCENTER works only together with DT_SINGLELINE. DT_NOCLIP lets the mark run past
            // a cell too narrow for it.
            DrawTextA(dc, "#eq#", 4, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(pen);
}
