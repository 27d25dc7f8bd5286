// Calendar drawing: frame, grid lines, title, day names, day numbers,
// today's mark and the month buttons, on a context prepared for page units.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "formlogic/calobj.h"
#include "foundation/dt.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include "graphics/fldbevel.h"
#include "graphics/fldframe.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "richtext/txbullet.h"

namespace {
// Paints a calendar record in page units. calDraw brackets the work with the shared drawing state
// and picks one of two layouts, which differ in whether the frame encloses the title or starts
// below it. Both end in drawBody: grid lines, day names, day numbers, then the inversion of
// today's cell, which has to come last because it flips what is already painted. The month buttons
// go on top of everything. The month is worked out anew from the record on each drawing.
const int32_t kCellInset = 60;
const int kBulletPlus = 16;
const int kBulletMinus = 20;

// Text alignment and background mode put back when the guard ends.
class TextModeGuard {
public:
    // Both calls answer the previous setting while making the new one, so the initialisers save
    // and set in one step.
    explicit TextModeGuard(HDC dc) : dc_(dc), align_(SetTextAlign(dc, TA_LEFT | TA_TOP)), mode_(SetBkMode(dc, TRANSPARENT)) {}
    ~TextModeGuard()
    {
        SetTextAlign(dc_, align_);
        SetBkMode(dc_, mode_);
    }
    TextModeGuard(const TextModeGuard&) = delete;
    TextModeGuard& operator=(const TextModeGuard&) = delete;
private:
    HDC dc_;
    UINT align_;
    int mode_;
};

// The order line, fill, back is what the frame and bevel drawers are handed, so it must stay the
// same.
const int32_t* coloursOf(const ObjRec* r, int32_t out[3])
{
    out[0] = r->lineColor;
    out[1] = r->fillColor;
    out[2] = r->backColor;
    return out;
}

// Builds the font for this one text; the selection ends before the font's owner does. The
// background mode is left alone, so the caller must have set it to transparent.
void textIn(HDC dc, const PageRect* band, const LOGFONTA* lf, COLORREF colour, const char* text, int n,
            int16_t align)
{
    ObGdiOwn font(fntCreate(lf));
    ObGdiSelect sel(dc, font.get());
    SetTextColor(dc, colour);
    txtOutAligned(dc, band, text, static_cast<int16_t>(n), align);
}

// A frame style goes to the field frame drawers, background first so that the frame lies over it.
// Without one, a plain rectangle is drawn with the object's own pen and fill.
void drawFrame(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    int32_t colours[3];
    coloursOf(r, colours);
    if (d->frameStyle) {
        if (r->fillKind == kFillSolid)
            fldDrawFrameBk(dc, rect, d->frameStyle, static_cast<int32_t>(d->corner), static_cast<COLORREF>(r->backColor));
        fldDrawFrame(dc, rect, d->frameStyle, static_cast<int32_t>(d->corner), colours);
        return;
    }
    ObGdiOwn pen((d->options & kCalOptNoOutline) ? nullptr : obMakePen(r));
    ObGdiOwn brush(r->fillKind == kFillSolid ? CreateSolidBrush(static_cast<COLORREF>(r->backColor)) : nullptr);
    // Stock objects stand in for a missing pen or brush; otherwise Rectangle would use whatever
    // the context still had selected.
    ObGdiSelect p(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
    ObGdiSelect b(dc, brush.get() ? brush.get() : GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
}

// LineTo does not paint the end point itself.
void line(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Goes down the rectangle, adding the title and day-name heights as it passes them, and divides
// what is left into week rows. Without a pen no lines are drawn.
void drawGrid(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    ObGdiOwn pen(obMakePen(r));
    if (!pen.get()) return;
    ObGdiSelect p(dc, pen.get());
    int32_t y = rect->top;
    if (d->options & kCalOptTitle) {
        y += d->titleHeight;
        line(dc, rect->left, y, rect->right, y);
    }
    // Remembered so that the column lines start below the title and also part the day names.
    const int32_t y0 = y;
    if (d->separateDayNames) {
        y += d->dayNameHeight;
        line(dc, rect->left, y, rect->right, y);
    }
    // A stored count of 0 means six rows, which also keeps the division below from dividing by
    // zero.
    const int rows = d->weekRows ? d->weekRows : 6;
    // The division drops the remainder, which falls to the last row: a height of 1000 in six rows
    // gives five of 166 and a last one of 170.
    const int32_t rowHeight = (rect->bottom - y) / rows;
    for (int k = 1; k < rows; ++k) line(dc, rect->left, y + k * rowHeight, rect->right, y + k * rowHeight);
    const int32_t columnWidth = (rect->right - rect->left) / 7;
    for (int k = 1; k <= 6; ++k) line(dc, rect->left + k * columnWidth, y0, rect->left + k * columnWidth, rect->bottom);
}

void drawTitle(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    if (!(d->options & kCalOptTitle) || d->titleHeight <= 0) return;
    char text[64];
    calTitleText(d, text);
    const PageRect band = {rect->left, rect->top, rect->right, rect->top + d->titleHeight};
    textIn(dc, &band, &d->titleFont, static_cast<COLORREF>(r->fillColor), text, static_cast<int>(strlen(text)),
           d->titleAlign);
}

// Places seven equal cells below the title, if there is one. The names appear whenever their
// height is above 0, even when no line separates them.
void drawDayNames(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    if (d->dayNameHeight <= 0) return;
    const int32_t top = rect->top + ((d->options & kCalOptTitle) ? d->titleHeight : 0);
    const int32_t columnWidth = (rect->right - rect->left) / 7;
    // With full names asked for, the column width decides how much of the name is used; otherwise
    // the stored kind does.
    const uint8_t kind = d->fullWeekday ? calDayNameKind(dc, d, columnWidth) : d->dayNameKind;
    ObGdiOwn font(fntCreate(&d->dayNameFont));
    ObGdiSelect sel(dc, font.get());
    SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
    for (int16_t i = 0; i < 7; ++i) {
        char name[kDtNameMax];
        dtDayName(name, i);
        const int full = static_cast<int>(strlen(name));
        // Kind 2 takes the whole name, 3 one letter, anything else three: "Monday", "M" or "Mon".
        // The minimum keeps the count within a shorter name.
        const int n = kind == 2 ? full : (kind == 3 ? std::min(full, 1) : std::min(full, 3));
        const PageRect cell = {rect->left + i * columnWidth, top, rect->left + (i + 1) * columnWidth,
                               top + d->dayNameHeight};
        txtOutAligned(dc, &cell, name, static_cast<int16_t>(n), d->dayNameAlign);
    }
}

// The day shown as today in the month shown, 0 when another month shows.
int todayIn(const CalData* d, int16_t year, int16_t month)
{
    int16_t ty, tm, td;
    dtGetToday(&ty, &tm, &td);
    // A negative stored year skips the comparison, so today's day counts in any case.
    return (d->year < 0 || (year == ty && month == tm)) ? td : 0;
}

// Resolves the stored month, then walks its days, each cell placed by the weekday of the first and
// the day's index from 0.
void drawDays(HDC dc, const ObjRec* r, const CalData* d, const PageRect* grid)
{
    int16_t year = d->year, month = d->month;
    calResolveMonth(&year, &month);
    // Months count from 0 to 11 here; anything else draws no days.
    if (month < 0 || month > 11) return;
    const int first = calFirstWeekday(year, month);
    const int days = dtDaysInMonth(year, month);
    const int today = todayIn(d, year, month);
    // 0 matches no day, as the numbers start at 1. With a today style of 0 the number keeps the
    // normal font, and markToday shows the day by inversion.
    const int highlighted = ((d->options & kCalOptToday) && d->todayStyle) ? today : 0;
    LOGFONTA special = d->dayFont;
    if (d->todayStyle & kCalTodayBold) special.lfWeight = FW_BOLD;
    if (d->todayStyle & kCalTodayItalic) special.lfItalic = 1;
    if (d->todayStyle & kCalTodayUnderline) special.lfUnderline = 1;
    int32_t colours[3];
    coloursOf(r, colours);
    for (int i = 0; i < days; ++i) {
        char text[8];
        const int n = snprintf(text, sizeof text, "%d", i + 1);
        PageRect cell;
        calCellRect(grid, first, i, &cell);
        if (d->cellStyle & 1) bvlDrawRaised(dc, &cell, bvlBevelWidth(), bvlBevelWidth(), colours);
        // The inset is taken off every side, so a cell 600 wide leaves 480 for the number. The
        // bevel above uses the full cell.
        PageRect inner = {cell.left + kCellInset, cell.top + kCellInset, cell.right - kCellInset, cell.bottom - kCellInset};
        textIn(dc, &inner, i + 1 == highlighted ? &special : &d->dayFont, static_cast<COLORREF>(r->fillColor), text, n,
               d->dayAlign);
    }
}

// Inverts when the today style is 0 or holds the invert bit; a style of bold alone changes only
// the font in drawDays.
void markToday(HDC dc, const CalData* d, const PageRect* grid)
{
    if (!(d->options & kCalOptToday)) return;
    if (d->todayStyle != 0 && !(d->todayStyle & kCalTodayInvert)) return;
    int16_t year = d->year, month = d->month;
    calResolveMonth(&year, &month);
    if (month < 0 || month > 11) return;
    const int today = todayIn(d, year, month);
    if (!today) return;
    PageRect cell;
    // Cells count days from 0, so day 1 is index 0.
    calCellRect(grid, calFirstWeekday(year, month), today - 1, &cell);
    const RECT rc = {cell.left, cell.top, cell.right, cell.bottom};
    InvertRect(dc, &rc);
}

// Each button is drawn only when calButtonRect answers true for it, and the rectangle is used only
// then.
void drawButtons(HDC dc, const ObjRec* r)
{
    PageRect b;
    if (calButtonRect(r, true, &b)) {
        const RECT rc = {b.left, b.top, b.right, b.bottom};
        txDrawBullet(dc, &rc, 0, kBulletPlus, static_cast<COLORREF>(r->fillColor));
    }
    if (calButtonRect(r, false, &b)) {
        const RECT rc = {b.left, b.top, b.right, b.bottom};
        txDrawBullet(dc, &rc, 0, kBulletMinus, static_cast<COLORREF>(r->fillColor));
    }
}

// Expects the calendar's whole rectangle, title included, because the grid and the day names add
// the title's height themselves.
void drawBody(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    if (d->drawGrid) drawGrid(dc, r, d, rect);
    PageRect grid;
    calGridRect(r, &grid);
    drawDayNames(dc, r, d, rect);
    drawDays(dc, r, d, &grid);
    markToday(dc, d, &grid);
}

// The frame comes first since it may fill the background, which would cover a title drawn earlier.
void calDrawPlain(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    drawFrame(dc, r, d, rect);
    SetBkMode(dc, TRANSPARENT);
    drawTitle(dc, r, d, rect);
    drawBody(dc, r, d, rect);
}

// The title stands outside the frame. It can be drawn first because the frame and its fill start
// below it.
void calDrawBoxed(HDC dc, const ObjRec* r, const CalData* d, const PageRect* rect)
{
    drawTitle(dc, r, d, rect);
    PageRect below = *rect;
    if (d->options & kCalOptTitle) below.top += d->titleHeight;
    drawFrame(dc, r, d, &below);
    SetBkMode(dc, TRANSPARENT);
    // Gets the whole rectangle, not the shortened one, or the title's height would be counted
    // twice.
    drawBody(dc, r, d, rect);
}
}  // namespace

void calDraw(HDC dc, ObjRec* r)
{
    const CalData* d = calDataOf(r);
    if (!dc || !d) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        // The inner block ends this guard before obEndDraw, so the text settings are put back in
        // reverse order of their change.
        TextModeGuard mode(dc);
        PageRect rect;
        obGetRectLocked(r, &rect);
        if (d->style == 1)
            calDrawBoxed(dc, r, d, &rect);
        else
            calDrawPlain(dc, r, d, &rect);
        drawButtons(dc, r);
    }
    obEndDraw(dc, &saved);
}

// The record stays locked until the drawing is done, as the drawers use pointers into it.
void calDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) calDraw(dc, r.get());
}
