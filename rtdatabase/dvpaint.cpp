// Painting the DataView grid: the frame and headers, the fixed columns
// (number, time, name), the data cells of the rows that meet the update
// region, the grid lines and the selection.
#include <cstdio>
#include <cstring>
#include <map>
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olb.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcdimage.h"

namespace {
// Read errors of a view: counted by the paints of one load, reported once.
struct ReadErrors {
    // Adds up over paints, so a damaged record that is painted three times counts three times.
    int32_t count = 0;
    // Set when the message is posted; it is cleared only by dvResetReadErrors, which drops the
    // whole entry.
    bool reported = false;
};
// An entry exists only for a view that has had errors. It must be erased when the window goes,
// because Windows can give the same handle to a later window.
std::map<HWND, ReadErrors>& errorsOf()
{
    static std::map<HWND, ReadErrors> m;
    return m;
}

// Posted by dvOnPaint to its own window, so the error box opens from a later message and not
// inside the paint.
const UINT kDvReportMsg = WM_APP + 0x394;

// One paint's state: the open file, the locked directory and column list.
struct PaintCtx {
    HWND view;
    HDC dc;
    RECT client;
    RECT update;
    const DvInstance* d;
    HANDLE file;
    int32_t fileSize;
    // Points into a block locked by paintGrid, as cols does; both are good only while that
    // function runs.
    const uint8_t* dir;
    int32_t slots;
    const DvColumn* cols;
    GmHandle formId;
    // Raised by paintRows, which is why it takes the context without const; paintGrid adds it to
    // the view's total.
    int32_t errors;
};

void drawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The rectangle is a copy, so the margin of 3 pixels on each side does not reach the caller: a
// column 60 wide leaves 54 for text. DT_NOPREFIX keeps an ampersand in the data as it is.
void drawText(HDC dc, const char* text, RECT r, UINT align)
{
    r.left += 3;
    r.right -= 3;
    DrawTextA(dc, text, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Goes from row to slot to entry: with rows {7, 2}, row 1 gives the entry of slot 2. Null comes
// back when the row is outside the list, the list block is too short or the slot is outside the
// directory. The pointer leads into the locked directory.
const LibEntry* entryOf(const PaintCtx& p, int32_t row)
{
    GmLock<int32_t> rows(p.d->rows);
    if (!rows || row < 0 || row >= p.d->rowCount || gmSize(p.d->rows) < static_cast<uint32_t>(row + 1) * 4)
        return nullptr;
    const int32_t slot = rows.get()[row];
    if (slot < 0 || slot >= p.slots) return nullptr;
    return reinterpret_cast<const LibEntry*>(p.dir + kOlbHeadSize) + slot;
}

void paintFrame(const PaintCtx& p)
{
    const DvInstance* d = p.d;
    const RECT& c = p.client;
    const RECT corner = dvCornerRect(d, c);
    const RECT header = {c.left, c.top, c.right, c.top + d->headerHeight};
    const RECT strip = dvFixedStripRect(d, c);
    // The grey areas are filled first, since a later fill would cover the lines.
    FillRect(p.dc, &header, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    FillRect(p.dc, &strip, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    HGDIOBJ oldPen = SelectObject(p.dc, GetStockObject(WHITE_PEN));
    drawLine(p.dc, c.left, c.top, c.right, c.top);
    drawLine(p.dc, c.left, c.top, c.left, c.bottom);
    SelectObject(p.dc, GetStockObject(BLACK_PEN));
    const int32_t fixed = dvFixedWidth(d);
    // Edges bordering the data area and the fixed columns' right edges.
    drawLine(p.dc, c.left, c.top + d->headerHeight - 1, c.right, c.top + d->headerHeight - 1);
    // Lines go on the last pixel inside an area: with a left edge of 0 and a fixed width of 120
    // the line is at x 119, and the data starts at 120.
    drawLine(p.dc, c.left + fixed - 1, c.top, c.left + fixed - 1, c.bottom);
    drawLine(p.dc, corner.right - 1, c.top, corner.right - 1, c.bottom);
    if (d->flags & kDvTimeColumn) {
        const RECT t = dvTimeHeaderRect(d, c);
        drawLine(p.dc, t.right - 1, c.top, t.right - 1, c.bottom);
    }
    // Column boundaries of the header strip, row boundaries of the strip.
    for (int32_t i = d->firstColumn, x = c.left + fixed; i < d->columnCount && x < c.right; ++i) {
        x += p.cols[i].width;
        drawLine(p.dc, x - 1, c.top, x - 1, c.top + d->headerHeight);
    }
    // These lines run down to the window's bottom even below the last record. A row height of 0
    // would never move y on, so it is ruled out in the condition.
    for (int32_t y = c.top + d->headerHeight + d->rowHeight; d->rowHeight > 0 && y <= c.bottom; y += d->rowHeight)
        drawLine(p.dc, c.left, y - 1, c.left + fixed, y - 1);
    // The corner's mark: full circle, or half filled when a subset is shown.
    const int inset = 2;
    RECT m = {corner.left + inset, corner.top + inset, corner.right - inset, corner.bottom - inset};
    // The mark is a square as large as the shorter side, centred in the corner. An inner area from
    // 2 to 38 across and 2 to 18 down gives size 16 and a mark from 12 to 28 across.
    const int size = (m.right - m.left) < (m.bottom - m.top) ? m.right - m.left : m.bottom - m.top;
    const int cx = (m.left + m.right) / 2, cy = (m.top + m.bottom) / 2;
    m = {cx - size / 2, cy - size / 2, cx - size / 2 + size, cy - size / 2 + size};
    if (d->flags & (kDvFieldSubset | kDvRowSubset)) {
        SelectObject(p.dc, GetStockObject(NULL_BRUSH));
        Ellipse(p.dc, m.left, m.top, m.right, m.bottom);
        SelectObject(p.dc, GetStockObject(BLACK_BRUSH));
        // The arc runs from the left point to the right point, counterclockwise by default in GDI,
        // so the lower half is the filled one. The brush still selected afterwards is undone by
        // RestoreDC in paintGrid.
        Chord(p.dc, m.left, m.top, m.right, m.bottom, m.left, cy, m.right, cy);
    } else {
        HGDIOBJ oldBrush = SelectObject(p.dc, GetStockObject(BLACK_BRUSH));
        Ellipse(p.dc, m.left, m.top, m.right, m.bottom);
        SelectObject(p.dc, oldBrush);
    }
    SelectObject(p.dc, oldPen);
}

void paintHeaders(const PaintCtx& p)
{
    const DvInstance* d = p.d;
    const RECT& c = p.client;
    const UINT centre = DT_CENTER;
    if (d->flags & kDvTimeColumn) drawText(p.dc, "Time", dvTimeHeaderRect(d, c), centre);
    if (d->flags & kDvNameColumn) drawText(p.dc, "Name", dvNameHeaderRect(d, c), centre);
    int32_t x = c.left + dvFixedWidth(d);
    // Starts at the first scrolled column and stops at the right edge; the grid lines and cells
    // step x by the same widths, which keeps the headings above their columns.
    for (int32_t i = d->firstColumn; i < d->columnCount && x < c.right; ++i) {
        char name[32] = "";
        dvColumnName(p.formId, &p.cols[i], name);
        const RECT r = {x, c.top, x + p.cols[i].width, c.top + d->headerHeight};
        drawText(p.dc, name, r, centre);
        x += p.cols[i].width;
    }
}

void paintFixedCells(const PaintCtx& p, int32_t row, const LibEntry* e, int32_t top)
{
    const DvInstance* d = p.d;
    const RECT& c = p.client;
    char text[128];
    // The number is the position in the shown list counted from 1, not the slot. It is drawn even
    // for a row without an entry.
    snprintf(text, sizeof text, "%d", static_cast<int>(row + 1));
    drawText(p.dc, text, {c.left, top, c.left + d->numberWidth, top + d->rowHeight}, DT_CENTER);
    if (!e) return;
    if (d->flags & kDvTimeColumn) {
        const RECT h = dvTimeHeaderRect(d, c);
        // With time style 0 the stored time is shown as its plain number.
        if (d->timeStyle) dtFormatStamp(text, static_cast<time_t>(e->stored), d->timeStyle);
        else snprintf(text, sizeof text, "%ld", static_cast<long>(e->stored));
        drawText(p.dc, text, {h.left, top, h.right, top + d->rowHeight}, DT_LEFT);
    }
    if (d->flags & kDvNameColumn) {
        const RECT h = dvNameHeaderRect(d, c);
        char name[32];
        // At most 31 characters are taken and the terminator is added here, so a name that fills
        // its field still ends.
        memcpy(name, e->name, 31);
        name[31] = 0;
        drawText(p.dc, name, {h.left, top, h.right, top + d->rowHeight}, DT_LEFT);
    }
}

// The value block of a column and the bytes it may use; none when the
// image lacks it.
void paintCells(const PaintCtx& p, const uint8_t* img, uint32_t held, int32_t top)
{
    const DvInstance* d = p.d;
    const RECT& c = p.client;
    const uint8_t* end = img + held;
    int32_t x = c.left + dvFixedWidth(d);
    // With all fields shown, the first visible column is looked up once and each later block is
    // reached from the one before, so the column list has to follow the order of the image. Chosen
    // fields can stand in any order and are looked up one by one.
    const uint8_t* block =
        (d->flags & kDvFieldSubset) ? nullptr
        : d->firstColumn < d->columnCount ? rcdGetFieldBlock(img, held, p.cols[d->firstColumn].field)
                                          : nullptr;
    for (int32_t i = d->firstColumn; i < d->columnCount && x < c.right; ++i) {
        if (d->flags & kDvFieldSubset) block = rcdGetFieldBlock(img, held, p.cols[i].field);
        // Once the chain of blocks ends, no later column has a value, so the rest of the row stays
        // blank. With chosen fields a missing block blanks only its own cell.
        if (!(d->flags & kDvFieldSubset) && !block) break;
        if (block) {
            char text[160];
            // The bytes from the block to the image's end are the limit, so a damaged length
            // cannot be followed past what was read.
            dvCellText(block, static_cast<uint32_t>(end - block), p.cols[i].format, text);
            drawText(p.dc, text, {x, top, x + p.cols[i].width, top + d->rowHeight}, DT_LEFT);
        }
        x += p.cols[i].width;
        if (!(d->flags & kDvFieldSubset) && block) block = rcdNextField(block, static_cast<int32_t>(end - block));
    }
}

// Reads each record from the file as it is painted; nothing is kept between paints, so the cost
// depends on how many rows meet the update region.
void paintRows(PaintCtx& p)
{
    const DvInstance* d = p.d;
    const RECT& c = p.client;
    // One row more than the visible count, for one cut off at the bottom: with first row 10 and 5
    // visible, rows 10 to 15 are tried.
    const int32_t last = d->firstRow + dvVisibleRows(d, c) + 1;
    for (int32_t row = d->firstRow; row < d->rowCount && row < last; ++row) {
        const int32_t top = c.top + d->headerHeight + (row - d->firstRow) * d->rowHeight;
        const RECT band = {c.left, top, c.right, top + d->rowHeight};
        RECT meet;
        // Tested before the record is read, so a small update does not read every visible record.
        if (!IntersectRect(&meet, &band, &p.update)) continue;
        const LibEntry* e = entryOf(p, row);
        paintFixedCells(p, row, e, top);
        GmHandle image = e ? olbReadRecordAt(p.file, p.fileSize, e, false, nullptr) : nullptr;
        // A row without an entry counts as an error too. Its fixed cells are already drawn, so
        // only the data part stays empty.
        if (!image || rcdImageIsDamaged(image)) {
            ++p.errors;   // left blank
            gmFree(image);
            continue;
        }
        {
            // The scope ends the lock before the image is freed.
            GmLock<uint8_t> img(image);
            if (img) paintCells(p, img.get(), gmSize(image), top);
        }
        gmFree(image);
    }
}

void paintGridLines(const PaintCtx& p)
{
    const DvInstance* d = p.d;
    const RECT& c = p.client;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(p.dc, pen);
    const RECT a = dvDataRect(d, c);
    for (int32_t i = d->firstColumn, x = a.left; i < d->columnCount && x < c.right; ++i) {
        x += p.cols[i].width;
        if (x - 1 < c.right) drawLine(p.dc, x - 1, a.top, x - 1, c.bottom);
    }
    // Unlike the lines of the fixed strip, these stop at the last record: with 12 rows and first
    // row 10, two lines are drawn.
    const int32_t rows = d->rowCount - d->firstRow;
    for (int32_t k = 1, y = a.top + d->rowHeight; k <= rows && y <= c.bottom && d->rowHeight > 0;
         ++k, y += d->rowHeight)
        drawLine(p.dc, a.left, y - 1, c.right, y - 1);
    // GDI does not delete a pen that is still selected, so the old one goes back first.
    SelectObject(p.dc, old);
    DeleteObject(pen);
}

void paintGrid(HWND view, HDC dc, const RECT& update)
{
    // Held until the end, because the context keeps a plain pointer to the instance.
    DvRef d(view);
    if (!d || !d->dir || !d->columns) return;
    char path[MAX_PATH] = "";
    olbCopyPath(d->db, path);
    uint32_t size = 0;
    OlbFile file(path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE);
    // File sizes are carried on as signed 32-bit numbers, so a larger file is not painted at all.
    if (!file.ok() || size > 0x7FFFFFFF) return;
    GmLock<uint8_t> dir(d->dir);
    GmLock<DvColumn> cols(d->columns);
    // Checked here once, so the painting functions can index the columns up to columnCount without
    // further tests.
    if (!dir || !cols || gmSize(d->columns) < static_cast<uint32_t>(d->columnCount) * kDvColumnSize) return;
    PaintCtx p = {view, dc, dvClientRect(view), update, d.get(), file.get(), static_cast<int32_t>(size),
                  dir.get(), olbHdrSlots(d->dir), cols.get(), olbGetIdBlock(d->db), 0};
    HFONT font = dvCreateFont(d.get());
    const int saved = SaveDC(dc);
    if (font) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    paintFrame(p);
    paintHeaders(p);
    paintRows(p);
    paintGridLines(p);
    // Takes the font out of the device context again, which has to happen before it is deleted.
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
    if (p.errors) {
        ReadErrors& r = errorsOf()[view];
        r.count += p.errors;
    }
}
}  // namespace

void dvOnPaint(HWND view)
{
    // Without an update region there is nothing to paint, and BeginPaint is not called.
    if (!GetUpdateRect(view, nullptr, FALSE)) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    if (dvGetData(view)) {
        HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        paintGrid(view, dc, ps.rcPaint);
        // Comes after the grid, since the inversion works on the pixels already drawn.
        dvInvertSelection(view, dc);
        SetCursor(old);
    }
    EndPaint(view, &ps);
    // The box is shown after painting, once for this load of the file.
    auto it = errorsOf().find(view);
    if (it != errorsOf().end() && it->second.count && !it->second.reported) {
        // Set before posting, so paints that follow before the box is shown do not post again. The
        // count sent is the one reached by now; later errors only add to the map.
        it->second.reported = true;
        PostMessageA(view, kDvReportMsg, static_cast<WPARAM>(it->second.count), 0);
    }
}

void dvResetReadErrors(HWND view) { errorsOf().erase(view); }

bool dvIsReportMessage(UINT msg) { return msg == kDvReportMsg; }

void dvShowReadErrors(HWND view, int32_t count)
{
    char text[96];
    snprintf(text, sizeof text, "Found %d read errors when reading the database records.", static_cast<int>(count));
    msgError(view, text);
}

// Ignores the reported mark, so the current total can be shown as often as asked.
void dvReportReadErrors(HWND view)
{
    auto it = errorsOf().find(view);
    if (it != errorsOf().end() && it->second.count) dvShowReadErrors(view, it->second.count);
}
