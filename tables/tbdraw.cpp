// Table drawing. Borders and dividers are drawn here with the table's own
// pens; the frame and its background come from the field frames.
#include "tables/tbdraw.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "graphics/fldcorner.h"
#include "graphics/fldframe.h"
#include "foundation/drw.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/shadow.h"
#include "richtext/txdraw.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tables/rptbrows.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"

namespace {
const COLORREF kGridColour = RGB(255, 0, 255);
// The gap between the two lines of a double line, and also how far tbDrawBegin moves the inner
// rectangle in from a double frame. At 20 units to the point, 40 units are 2 points.
const int32_t kDoubleGap = 40;   // 2 points

// State shared by the drawing steps between tbDrawBegin and tbDrawEnd. The head, widths, heights,
// cells and texts pointers are borrowed, so the caller must keep those blocks locked until
// tbDrawEnd. The region is the one thing owned here.
struct TbDrawState {
    bool vertical = false, grid = false, filled = true;
    const TbHead* head = nullptr;
    const int32_t* widths = nullptr;
    const int32_t* heights = nullptr;
    const TbCell* cells = nullptr;
    const char* texts = nullptr;
    PageRect table = {0, 0, 0, 0}, inner = {0, 0, 0, 0};
    // Line, fill and back colour, in the order tbDraw passes them. The third is the frame's
    // background, and drawFills compares each cell's own back colour with it.
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    int32_t highlight = -1;
    bool altRow = false;
    COLORREF altColour = 0;
    int16_t altFirst = 1;
    // Page units per device pixel. 15 is 1440 units to the inch divided by 96 pixels, and serves
    // as the fallback when the device gives no positive size.
    int32_t pixelX = 15, pixelY = 15;
    bool clipped = true;     // none into a metafile
    HRGN rounded = nullptr;  // frame kind 3, in device units
};
TbDrawState s;

class Pen {
public:
    Pen(HDC dc, int style, int width, COLORREF colour) : dc_(dc), pen_(CreatePen(style, width, colour))
    {
        // If CreatePen fails, old_ stays null, the pen already in the DC keeps being used and the
        // destructor has nothing to undo.
        old_ = pen_ ? SelectObject(dc, pen_) : nullptr;
    }
    ~Pen()
    {
        // The old pen goes back first, because GDI does not delete a pen properly while it is
        // still selected into a DC.
        if (old_) SelectObject(dc_, old_);
        if (pen_) DeleteObject(pen_);
    }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

// Clips to the inner rectangle grown by a pixel right and bottom (rounded
// for a rounded frame), and puts the clip back when it goes. A metafile
// gets no clip: its player clips in its own units.
class InnerClip {
public:
    explicit InnerClip(HDC dc) : dc_(dc), saved_(s.clipped ? SaveDC(dc) : 0)
    {
        if (!s.clipped) return;
        // ExtSelectClipRgn takes device units, hence the region converted in tbDrawBegin, while
        // IntersectClipRect takes page units. Both intersect, so a clip the caller has already set
        // still holds.
        if (s.rounded)
            ExtSelectClipRgn(dc, s.rounded, RGN_AND);
        else
            IntersectClipRect(dc, s.inner.left, s.inner.top, s.inner.right + s.pixelX, s.inner.bottom + s.pixelY);
    }
    ~InnerClip()
    {
        if (saved_) RestoreDC(dc_, saved_);
    }
    InnerClip(const InnerClip&) = delete;
    InnerClip& operator=(const InnerClip&) = delete;
private:
    HDC dc_;
    int saved_;
};

// The high byte of a line style tells the kind of line, and 0x0F there means no line: 0x0F01 is
// hidden, 0x0301 is visible and, by isDouble, double.
bool lineVisible(int16_t style) { return ((style >> 8) & 0xFF) != 0x0F; }
bool isDouble(int16_t style) { return ((style >> 8) & 0xF) == 3; }
int frameKind() { return s.head->frameStyle & 0xFF; }
// The divider lies between row 0 and row 1, so a table of one row has none even with the header
// flag set. The same goes for a single column.
bool hdrRowShown() { return s.head->hdrRow && lineVisible(s.head->hdrRowStyle) && s.head->rows > 1; }
bool hdrColShown() { return s.head->hdrCol && lineVisible(s.head->hdrColStyle) && s.head->columns > 1; }
// Cells are stored row by row: column 2 of row 1 in a table of 4 columns is index 1 * 4 + 2 = 6.
// The indices are not checked here.
const TbCell& drawnCell(int32_t c, int32_t r) { return s.cells[r * s.head->columns + c]; }

void cellRect(int16_t c, int16_t r, PageRect* out)
{
    tbCellRectFrom(s.head, &drawnCell(c, r), c, r, &s.table, s.widths, s.heights, out);
}

void fillRect(HDC dc, const PageRect& rc, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    drwFillRect(dc, &rc, b);
    DeleteObject(b);
}

void drawFills(HDC dc)
{
    InnerClip clip(dc);
    // Alternate rows go first as bands over the full table width, so that cells with a colour of
    // their own paint over them. With heights 300 and 400, the band of row 1 runs from 300 to 700
    // below the table top.
    if (s.altRow) {
        int32_t top = s.table.top;
        for (int16_t r = 0; r < s.head->rows; ++r) {
            const int32_t bottom = top + s.heights[r];
            if (tbIsAltRow(r, s.altFirst)) fillRect(dc, PageRect{s.table.left, top, s.table.right, bottom}, s.altColour);
            top = bottom;
        }
    }
    for (int16_t r = 0; r < s.head->rows; ++r)
        for (int16_t c = 0; c < s.head->columns; ++c) {
            const TbCell& x = drawnCell(c, r);
            // A covered cell lies under a merged one and has no area of its own. A cell in the
            // table's back colour is left unpainted, which lets the frame background or an
            // alternate band show through.
            if (x.textOffset == kTbCovered || x.backColor == s.colours[2]) continue;
            PageRect rc;
            cellRect(c, r, &rc);
            fillRect(dc, rc, static_cast<COLORREF>(x.backColor));
        }
}

void drawText(HDC dc, const TbCell& x, const PageRect& rc)
{
    // Negative offsets stand for no text or a covered cell. The upper bound is the head's
    // textBytes, so the head must carry the real length of the pool passed with it;
    // tbDrawEditTable patches a copy for that reason.
    if (x.textOffset < 0 || !s.texts || x.textOffset >= s.head->textBytes) return;
    PageRect t = rc;
    tbTextInset(&t);
    const RECT box = {t.left, t.top, t.right, t.bottom};
    TxFormat fmt;
    txInitFormat(&fmt, &x.font, static_cast<uint16_t>(x.editOpts), static_cast<uint16_t>(x.align), 1, 4, 0);
    const int32_t colours[3] = {x.frameColor, x.textColor, x.backColor};
    const int saved = SaveDC(dc);
    // The clip is the whole cell rather than the inset text box: long text may run into the inset
    // but not into the neighbouring cells. RestoreDC then takes the clip away before the borders
    // are drawn.
    IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    txDrawStringEx(dc, &box, s.vertical, s.vertical, s.texts + x.textOffset, &fmt, static_cast<uint16_t>(x.align), 4, 0,
                   colours, 0, false);
    RestoreDC(dc, saved);
}

// One side: a solid line of the cell's style, its double, or a grid dot.
void side(HDC dc, bool draw, bool dbl, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy,
          int32_t shorten1, int32_t shorten2)
{
    if (draw) {
        drwLine(dc, x1, y1, x2, y2);
        if (dbl) {
            if (dx == 0)
                drwLine(dc, x1 + shorten1, y1 + dy, x2 - shorten2, y2 + dy);
            else
                drwLine(dc, x1 + dx, y1 + shorten1, x2 + dx, y2 - shorten2);
        }
    } else if (s.grid) {
        // The dotted pen replaces the caller's border pen for this one line and gives it back at
        // the end of the block, so the next side is again drawn in the cell's style.
        Pen dots(dc, PS_DOT, 1, kGridColour);
        drwLine(dc, x1, y1, x2, y2);
    }
}

void drawBorders(HDC dc, const TbCell& x, int16_t c, int16_t r, const PageRect& rc)
{
    // The low byte holds the sides: 1 left, 2 right, 4 top, 8 bottom. A cell without any still has
    // to go on when the grid is on, since its missing sides get dots.
    const int bits = x.border & 0xFF;
    if (!bits && !s.grid) return;
    // A span of 0 counts as 1. A cell at column 1 with colSpan 3 ends at column 3, and its right
    // side is judged by that far column.
    const int32_t farCol = c + (x.colSpan ? x.colSpan : 1) - 1;
    const int32_t farRow = r + (x.rowSpan ? x.rowSpan : 1) - 1;
    const int32_t lastCol = s.head->columns - 1, lastRow = s.head->rows - 1;
    int32_t width;
    int16_t style;
    geoLineStyleToPen(x.border, &width, &style);
    Pen pen(dc, style, width, static_cast<COLORREF>(x.frameColor));
    // Sides on the table's edge are taken from the inner rectangle, so beside a double frame they
    // end at its inner line instead of crossing the gap.
    const int32_t left = c == 0 ? s.inner.left : rc.left;
    const int32_t top = r == 0 ? s.inner.top : rc.top;
    const int32_t right = farCol == lastCol ? s.inner.right : rc.right;
    const int32_t bottom = farRow == lastRow ? s.inner.bottom : rc.bottom;
    const bool framed = frameKind() != 0;
    // The column whose left side, and the one whose right side, coincides with the header column's
    // divider. A vertical table has its header column last: with 4 columns the divider is the left
    // side of column 3 and the right side of column 2; otherwise it is that of columns 1 and 0.
    const int32_t hdrColLeft = s.vertical ? lastCol : 1, hdrColRight = s.vertical ? lastCol - 1 : 0;
    // Sides shared with a visible divider or with the frame are left to those, which have their
    // own style and colour and would otherwise be drawn over a second line.
    const bool drawTop = (bits & 4) && !(r == 1 && hdrRowShown()) && !(r == 0 && framed);
    const bool drawLeft = (bits & 1) && !(hdrColShown() && c == hdrColLeft) && !(c == 0 && framed);
    const bool drawBottom = (bits & 8) && !(farRow == 0 && hdrRowShown()) && !(farRow == lastRow && framed);
    const bool drawRight = (bits & 2) && !(hdrColShown() && farCol == hdrColRight) && !(farCol == lastCol && framed);
    // Which sides are suppressed by a divider or the frame (not drawn, yet
    // not missing either: no grid dots there).
    const bool dbl = isDouble(x.border);
    const int32_t g = kDoubleGap;
    const bool gridTop = !(bits & 4), gridLeft = !(bits & 1), gridBottom = !(bits & 8), gridRight = !(bits & 2);
    if (drawTop || gridTop)
        side(dc, drawTop, dbl, left, top, right, top, 0, g, drawLeft ? g : 0, drawRight ? g : 0);
    if (drawLeft || gridLeft)
        side(dc, drawLeft, dbl, left, top, left, bottom, g, 0, drawTop ? g : 0, drawBottom ? g : 0);
    if (drawBottom || gridBottom)
        side(dc, drawBottom, dbl, left, bottom, right, bottom, 0, -g, drawLeft ? g : 0, drawRight ? g : 0);
    if (drawRight || gridRight)
        side(dc, drawRight, dbl, right, top, right, bottom, -g, 0, drawTop ? g : 0, drawBottom ? g : 0);
}

void drawCells(HDC dc)
{
    // Transparent mode keeps the gaps of dashed and dotted lines from being filled with the DC's
    // background colour over the cell fills.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    for (int16_t r = 0; r < s.head->rows; ++r)
        for (int16_t c = 0; c < s.head->columns; ++c) {
            const TbCell& x = drawnCell(c, r);
            if (x.textOffset == kTbCovered) continue;
            PageRect rc;
            cellRect(c, r, &rc);
            // The highlighted cell loses just its text; its borders are still drawn. Text comes
            // before borders so that the lines end up on top.
            if (r * s.head->columns + c != s.highlight) drawText(dc, x, rc);
            drawBorders(dc, x, c, r, rc);
        }
    SetBkMode(dc, oldMode);
}

// One divider part, shortened for thick lines, with its double.
void dividerPart(HDC dc, int16_t style, bool across, int32_t at, int32_t from, int32_t to)
{
    int32_t width;
    int16_t penStyle;
    geoLineStyleToPen(style, &width, &penStyle);
    // A thick pen reaches past the ends of its line, so both ends are pulled in by one pixel less
    // than its width. With 15 units to the pixel, a width of 45 is 3 pixels and each end moves in
    // by 30.
    const int32_t pixel = across ? s.pixelX : s.pixelY;
    const int32_t px = pixel > 0 ? width / pixel : 1;
    if (px > 1) {
        from += (px - 1) * pixel;
        to -= (px - 1) * pixel;
    }
    if (across) {
        drwLine(dc, from, at, to, at);
        // The second line lies before the first, above it for the row divider and to its left for
        // the column divider.
        if (isDouble(style)) drwLine(dc, from, at - kDoubleGap, to, at - kDoubleGap);
    } else {
        drwLine(dc, at, from, at, to);
        if (isDouble(style)) drwLine(dc, at - kDoubleGap, from, at - kDoubleGap, to);
    }
}

void drawDividers(HDC dc)
{
    InnerClip clip(dc);
    if (hdrColShown()) {
        int32_t width;
        int16_t style;
        geoLineStyleToPen(s.head->hdrColStyle, &width, &style);
        Pen pen(dc, style, width, static_cast<COLORREF>(s.head->hdrColColor));
        const int16_t first = s.vertical ? static_cast<int16_t>(s.head->columns - 1) : 0;
        const int32_t x = s.vertical ? s.inner.right - s.widths[first] : s.inner.left + s.widths[0];
        int32_t start = s.inner.top, y = s.table.top;
        // Walks down the header column and breaks the line wherever a cell there spans two or more
        // columns, since the divider would cut through it. With four rows of 300 and such a cell
        // in row 1, the parts are 0 to 300 and 600 to 1200.
        for (int16_t r = 0; r < s.head->rows;) {
            const TbCell& a = drawnCell(first, r);
            if (a.textOffset != kTbCovered && a.colSpan >= 2) {
                if (y > start) dividerPart(dc, s.head->hdrColStyle, false, x, start, y);
                const int n = a.rowSpan ? a.rowSpan : 1;
                // The row span is bounded by the row count, so a span reaching past the table
                // cannot read beyond the heights.
                for (int k = 0; k < n && r < s.head->rows; ++k) y += s.heights[r++];
                start = y;
                continue;
            }
            y += s.heights[r++];
        }
        if (s.inner.bottom > start) dividerPart(dc, s.head->hdrColStyle, false, x, start, s.inner.bottom);
    }
    if (hdrRowShown()) {
        int32_t width;
        int16_t style;
        geoLineStyleToPen(s.head->hdrRowStyle, &width, &style);
        Pen pen(dc, style, width, static_cast<COLORREF>(s.head->hdrRowColor));
        const int32_t y = s.inner.top + s.heights[0];
        int32_t start = s.inner.left, x = s.table.left;
        // The same walk along row 0, where a cell spanning two or more rows interrupts the
        // divider.
        for (int16_t c = 0; c < s.head->columns;) {
            const TbCell& a = drawnCell(c, 0);
            if (a.textOffset != kTbCovered && a.rowSpan >= 2) {
                if (x > start) dividerPart(dc, s.head->hdrRowStyle, true, y, start, x);
                const int n = a.colSpan ? a.colSpan : 1;
                for (int k = 0; k < n && c < s.head->columns; ++k) x += s.widths[c++];
                start = x;
                continue;
            }
            x += s.widths[c++];
        }
        if (s.inner.right > start) dividerPart(dc, s.head->hdrRowStyle, true, y, start, s.inner.right);
    }
}
}  // namespace

bool tbDrawBegin(HDC dc, const PageRect* table, const TbHead* head, const int32_t* widths, const int32_t* heights,
                 const TbCell* cells, const unsigned char*, const char* texts, const int32_t colours[3], bool grid,
                 bool unfilled)
{
    // Drops the state and region of an earlier drawing. This also sets the highlight back to -1,
    // so tbSetHighlight has to be called after tbDrawBegin.
    tbDrawEnd();
    s.head = head;
    s.widths = widths;
    s.heights = heights;
    s.cells = cells;
    s.texts = texts;
    s.table = *table;
    s.inner = *table;
    s.grid = grid;
    s.filled = !unfilled;
    s.vertical = tbIsVerticalLocked(head);
    for (int i = 0; i < 3; ++i) s.colours[i] = colours[i];
    if (((head->frameStyle >> 8) & 0xFF) == 3) {
        s.inner.left += kDoubleGap;
        s.inner.top += kDoubleGap;
        s.inner.right -= kDoubleGap;
        s.inner.bottom -= kDoubleGap;
    }
    s.pixelX = dcPixelWidth() > 0 ? dcPixelWidth() : 15;
    s.pixelY = dcPixelHeight() > 0 ? dcPixelHeight() : 15;
    s.altRow = tbGetAltRowLocked(head, &s.altColour, &s.altFirst);
    s.clipped = !dcIsMetafileOutput();
    if (s.clipped && dc && frameKind() == 3) {
        // The corner size is converted as the difference of two points, (0,0) and (cx,cy), which
        // cancels the DC's origin. The mapping may turn an axis round, hence the min, max and abs.
        int32_t cx, cy;
        fldFrameCorner(&s.table, head->frameCorner, &cx, &cy);
        POINT p[4] = {{s.inner.left, s.inner.top},
                      {s.inner.right + s.pixelX, s.inner.bottom + s.pixelY},
                      {0, 0},
                      {cx, cy}};
        LPtoDP(dc, p, 4);
        s.rounded = CreateRoundRectRgn(std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                                       std::max(p[0].y, p[1].y), std::abs(p[3].x - p[2].x),
                                       std::abs(p[3].y - p[2].y));
    }
    return s.altRow;
}

void tbSetHighlight(int32_t index) { s.highlight = index; }

void tbDrawBody(HDC dc)
{
    if (!s.head) return;
    // Background, bands and cell fills go under everything else and are skipped for an unfilled
    // table. Dividers follow the cells, and the frame comes last so that it covers the line ends
    // at the edge.
    if (s.filled) {
        fldDrawFrameBk(dc, &s.table, s.head->frameStyle, s.head->frameCorner, static_cast<COLORREF>(s.colours[2]));
        drawFills(dc);
    }
    drawCells(dc);
    drawDividers(dc);
    fldDrawFrame(dc, &s.table, s.head->frameStyle, 0, s.colours);
}

void tbDrawEnd()
{
    if (s.rounded) DeleteObject(s.rounded);
    s = TbDrawState();
}

void tbDraw(HDC dc, ObjRec* r)
{
    TbAreas a;
    if (!dc || !tbAreasOf(r, &a)) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    PageRect rc;
    obGetRectLocked(r, &rc);
    // The shadow is the frame's shape filled at an offset, drawn first so that the table covers
    // most of it. Without a fill it would show through the table, so there is none.
    if ((r->flags & kObfShadow) && r->fillKind != kFillNone) {
        int32_t dx, dy;
        shdGetOffset(&dx, &dy);
        PageRect sh = {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
        fldFillFrame(dc, &sh, a.head->frameStyle, a.head->frameCorner);
    }
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    tbDrawBegin(dc, &rc, a.head, a.widths, a.heights, a.cells, a.extras, a.texts, colours, false,
                r->fillKind == kFillNone);
    tbDrawBody(dc);
    if (r->attached) {
        // Runs before tbDrawEnd, while the drawing state is still set up, and holds the attached
        // record locked for the call.
        GmLock<ObjRec> rows(r->attached);
        if (rows && rows->type == 142) rptbDrawRows(dc, r, rows.get());
    }
    tbDrawEnd();
    obEndDraw(dc, &saved);
}

void tbDrawHandle(HDC dc, GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (r) tbDraw(dc, r.get());
}

void tbDrawEntryCells(HDC dc, const PageRect* update, GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!dc || !r || !tbAreasOf(r.get(), &a)) return;
    PageRect rc;
    obGetRectLocked(r.get(), &rc);
    // Strict comparisons: an update rectangle that merely touches the table's edge still draws it.
    if (update && (update->right < rc.left || update->left > rc.right || update->bottom < rc.top ||
                   update->top > rc.bottom))
        return;
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    tbDrawBegin(dc, &rc, a.head, a.widths, a.heights, a.cells, a.extras, a.texts, colours, false,
                r->fillKind == kFillNone);
    tbDrawBody(dc);
    {
        // The pen's block closes before tbDrawEnd, and cellRect and the pixel sizes need the state
        // as well, so the outlines have to be drawn before the state is reset. The null brush
        // keeps drwFrame from filling the cells.
        Pen pen(dc, PS_SOLID, 1, static_cast<COLORREF>(r->lineColor));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        for (int16_t row = 0; row < a.head->rows; ++row)
            for (int16_t c = 0; c < a.head->columns; ++c) {
                // An entry cell is one with an extra block, that is, with an offset of 0 or more.
                if (a.cells[row * a.head->columns + c].extraOffset < 0) continue;
                PageRect cr;
                cellRect(c, row, &cr);
                cr.left += 2 * s.pixelX;
                cr.top += 2 * s.pixelY;
                cr.right -= 2 * s.pixelX;
                cr.bottom -= 2 * s.pixelY;
                drwFrame(dc, &cr);
            }
        SelectObject(dc, oldBrush);
    }
    tbDrawEnd();
}
