// Sheet, shadow and guides: outlines only, so they never hide the page.
#include "model/pgsheet.h"
#include "foundation/drw.h"
#include "foundation/lbl.h"
#include "model/guideblk.h"
#include "model/pg.h"
#include "model/pgdraw.h"

namespace {
// Outlines drawn with a one-pixel dotted pen and no fill; the DC's pen and
// brush come back as they were.
class GuidePen {
public:
    explicit GuidePen(HDC dc) : dc_(dc), pen_(CreatePen(PS_DOT, 0, kPgGuideColor))
    {
        // If CreatePen fails, the stock black pen stands in and the outlines are still drawn; pen_
        // then stays null and the destructor has nothing to delete.
        oldPen_ = SelectObject(dc_, pen_ ? static_cast<HGDIOBJ>(pen_) : GetStockObject(BLACK_PEN));
        oldBrush_ = SelectObject(dc_, GetStockObject(NULL_BRUSH));
        // A transparent background leaves the page visible between the dots; an opaque one would
        // fill the gaps with the background colour.
        oldMode_ = SetBkMode(dc_, TRANSPARENT);
    }
    ~GuidePen()
    {
        SetBkMode(dc_, oldMode_);
        SelectObject(dc_, oldBrush_);
        // The old pen has to be back in the DC before the deletion, since GDI does not delete a
        // pen that is still selected.
        SelectObject(dc_, oldPen_);
        if (pen_) DeleteObject(pen_);
    }
    GuidePen(const GuidePen&) = delete;
    GuidePen& operator=(const GuidePen&) = delete;
    void outline(int32_t l, int32_t t, int32_t r, int32_t b) const { Rectangle(dc_, l, t, r, b); }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ oldPen_, oldBrush_;
    int oldMode_;
};
}  // namespace

void pgDrawSheet(HDC dc, GmHandle page, COLORREF shadow)
{
    if (!dc || !page) return;
    PageRect r;
    pgGetPageRect(page, &r);
    pgDrawFrame(dc, page);
    drwSetSheetShadowBrush(0, shadow);
    drwSheetShadow(dc, &r);
}

int pgDrawLabelCells(HDC dc, GmHandle page, bool withMargins)
{
    LabelLayoutRec rec;
    if (!dc || !pgGetLabelSpec(page, &rec) || !(rec.options & 0x1)) return 0;
    LabelSheetLayout layout;
    lblLayoutToPage(&layout, &rec);
    PageRect m = {0, 0, 0, 0};
    // m is used only when this is true, so a page without margins still gets its plain cell
    // outlines.
    const bool margins = withMargins && pgGetMargins(page, &m);
    GuidePen pen(dc);
    int cells = 0;
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t col = 0; col < layout.columns; ++col) {
            RECT c;
            if (!lblGetCellRect(&layout, col, row, &c)) continue;
            pen.outline(c.left, c.top, c.right, c.bottom);
            // Margins that meet or cross inside a cell draw no inner outline. A cell from 0 to 100
            // with 30 on both sides gives 70 > 30 and an outline from 30 to 70; with 50 on both
            // sides, 50 > 50 fails and the cell keeps only its outer line.
            if (margins && c.right - m.right > c.left + m.left && c.bottom - m.bottom > c.top + m.top)
                pen.outline(c.left + m.left, c.top + m.top, c.right - m.right, c.bottom - m.bottom);
            ++cells;
        }
    }
    return cells;
}

int pgDrawGuides(HDC dc, GmHandle page, bool printable, bool margins)
{
    if (!dc || !page) return 0;
    bool drawn = false;
    PageRect r;
    if (printable && pgGetPrintableRect(page, &r)) {
        // The temporary GuidePen ends with this statement, so the DC has its own pen and brush
        // back before the cells are drawn.
        GuidePen(dc).outline(r.left, r.top, r.right, r.bottom);
        drawn = true;
    }
    const bool cells = pgDrawLabelCells(dc, page, margins) > 0;
    // The cells have had the margins applied one by one, so the page's own margins are drawn only
    // when there was no cell. The null argument makes pgGetMargins a mere test here.
    if (!cells && margins && pgGetMargins(page, nullptr) && pgGetInnerRect(page, &r)) {
        GuidePen(dc).outline(r.left, r.top, r.right, r.bottom);
        drawn = true;
    }
    return drawn || cells;
}

bool pgDrawGuides(HDC dc, GmHandle page)
{
    if (!dc) return false;
    GmHandle guides = pgGetGuidesOf(page);
    if (!guides) return false;
    PageRect r;
    pgGetPageRect(page, &r);
    bool drawn;
    {
        // The inner block ends the lock before the guides are freed below.
        GmLock<unsigned char> g(guides);
        drawn = g && gbDraw(dc, g.get(), gmSize(guides), r, kGuideColor);
    }
    gmFree(guides);
    return drawn;
}
