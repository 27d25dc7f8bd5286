// A view's column list: rebuilding, replacing, applying a stored block,
// widths and the grid font.
#include <cstring>
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcdformid.h"
#include "store/olb.h"

namespace {
// True when the list is not every field in field order.
bool isSubset(GmHandle formId, GmHandle list, int32_t n)
{
    // With equal counts the order still decides: fields 1, 0 of a two-field form count as a
    // subset, fields 0, 1 do not.
    if (n != fdbFieldCount(formId)) return true;
    GmLock<DvColumn> c(list);
    for (int32_t i = 0; i < n; ++i)
        if (c.get()[i].field != i) return true;
    return false;
}

// Called after the caller's DvRef scope has closed, since dvUpdateScrollBars is given the window
// and not the instance.
void repaint(HWND view)
{
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
}
}  // namespace

void dvResetColumns(HWND view)
{
    {
        DvRef d(view);
        if (!d) return;
        int32_t n = 0;
        // Built as a new list, not in place, so the old one stays whole until it is freed below.
        GmHandle list = dvBuildColumns(nullptr, olbGetIdBlock(d->db), &n, d->defaultWidth);
        gmFree(d->columns);
        d->columns = list;
        d->columnCount = list ? n : 0;
        d->firstColumn = 0;
        d->flags &= ~kDvFieldSubset;
        // Only an index past the new end is dropped. The codes for the name and time columns are
        // negative and so stay selected.
        if (d->selColumn >= d->columnCount) d->selColumn = -1;
    }
    repaint(view);
}

// Owns the list from the call on, and frees it even when the window has no instance.
void dvReplaceColumns(HWND view, GmHandle list, int32_t n)
{
    {
        DvRef d(view);
        if (!d) {
            gmFree(list);
            return;
        }
        // The same handle may come back after being changed in place, and then it must not be
        // freed.
        if (d->columns != list) gmFree(d->columns);
        d->columns = list;
        d->columnCount = list ? n : 0;
        d->firstColumn = 0;
        // Set without comparing the list with the form, unlike dvApplyColumns, which sets or
        // clears the flag by what the list holds.
        d->flags |= kDvFieldSubset;
        if (d->selColumn >= d->columnCount) d->selColumn = -1;
    }
    repaint(view);
}

int dvApplyColumns(HWND view, GmHandle block)
{
    int32_t n = 0;
    GmHandle list = dvUnpackColumns(block, &n);
    GmHandle formId = dvGetFormId(view);
    // Everything is checked before the instance is touched, so an answer of 0 leaves the view's
    // columns as they were.
    if (!list || !dvCheckColumns(formId, list, n)) {
        gmFree(list);
        return 0;
    }
    const bool subset = isSubset(formId, list, n);
    {
        DvRef d(view);
        if (!d) {
            gmFree(list);
            return 0;
        }
        // Widths from a file or a kept block: never below the smallest a
        // drag leaves, never so wide that the sums of the grid overflow.
        {
            GmLock<DvColumn> c(list);
            // With a character width of 7 the smallest width is 21, so a stored width of 5 becomes
            // 21.
            const int32_t low = d->minWidth > 0 ? d->minWidth : 1;
            for (int32_t i = 0; c && i < n; ++i)
                c.get()[i].width = c.get()[i].width < low ? low : c.get()[i].width > kDvWidthMax ? kDvWidthMax
                                                                                                 : c.get()[i].width;
        }
        gmFree(d->columns);
        d->columns = list;
        d->columnCount = n;
        d->firstColumn = 0;
        if (subset) d->flags |= kDvFieldSubset;
        else d->flags &= ~kDvFieldSubset;
        if (d->selColumn >= n) d->selColumn = -1;
    }
    repaint(view);
    return 1;
}

GmHandle dvPackColumnsOf(HWND view)
{
    DvRef d(view);
    return d ? dvPackColumns(d->columns, d->columnCount) : nullptr;
}

// Brings the entry offsets in line with the database's present form, matching by field number.
// Order and widths stay as the user left them.
void dvFixColumnOffsets(HWND view)
{
    DvRef d(view);
    if (!d || !d->columns) return;
    int32_t all = 0;
    GmHandle fresh = dvBuildColumns(nullptr, olbGetIdBlock(d->db), &all, 0);
    {
        GmLock<DvColumn> c(d->columns);
        GmLock<DvColumn> f(fresh);
        for (int32_t i = 0; c && f && i < d->columnCount; ++i) {
            DvColumn& col = c.get()[i];
            // A field number outside the form keeps its old offset, since the fresh list has no
            // entry for it.
            if (col.field >= 0 && col.field < all) col.entryOffset = f.get()[col.field].entryOffset;
        }
    }
    gmFree(fresh);
}

bool dvFitColumnsToNames(HWND view)
{
    bool changed = false;
    DvRef d(view);
    if (!d || !d->columns) return false;
    GmHandle formId = olbGetIdBlock(d->db);
    HFONT font = dvCreateFont(d.get());
    HDC dc = GetDC(view);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    {
        GmLock<DvColumn> c(d->columns);
        for (int32_t i = 0; c && i < d->columnCount; ++i) {
            char name[32];
            if (!dvColumnName(formId, &c.get()[i], name)) continue;
            SIZE s = {0, 0};
            GetTextExtentPoint32A(dc, name, static_cast<int>(strlen(name)), &s);
            // One character of space on each side: a name 40 pixels wide at character width 7
            // wants 54. Columns are only widened, so one of 112 stays.
            const int32_t want = s.cx + 2 * d->charWidth;
            if (c.get()[i].width < want) {
                c.get()[i].width = want;
                changed = true;
            }
        }
    }
    // The font must be out of the device context before it can be deleted.
    if (old) SelectObject(dc, old);
    ReleaseDC(view, dc);
    if (font) DeleteObject(font);
    return changed;
}

void dvSetFirstColumn(HWND view, int32_t n)
{
    DvRef d(view);
    if (!d) return;
    // Keeps the first column inside the list: with 5 columns, 9 becomes 4. With no columns this
    // gives -1, which the next line raises to 0. Repainting is left to the caller.
    d->firstColumn = n < d->columnCount - 1 ? n : d->columnCount - 1;
    if (d->firstColumn < 0) d->firstColumn = 0;
}

int dvSetColumnWidths(HWND view, const int32_t* widths, int32_t n)
{
    bool changed = false;
    {
        DvRef d(view);
        if (!d || !widths || !d->columns) return 0;
        GmLock<DvColumn> c(d->columns);
        for (int32_t i = 0; i < n && i < d->columnCount; ++i) {
            // Widths come in characters and are kept in pixels: 10 characters at 7 pixels give 70.
            // Zero or a negative number leaves its column alone, and columns beyond the given
            // widths keep theirs.
            const int32_t w = widths[i] * d->charWidth;
            if (w > 0 && c.get()[i].width != w) {
                c.get()[i].width = w;
                changed = true;
            }
        }
    }
    if (changed) repaint(view);
    return changed ? 1 : 0;
}

void dvSetAllColumnWidths(HWND view, int32_t chars)
{
    {
        DvRef d(view);
        if (!d || chars <= 0) return;
        // The default changes too, so a later dvResetColumns builds its columns at this width.
        d->defaultWidth = chars * d->charWidth;
        GmLock<DvColumn> c(d->columns);
        for (int32_t i = 0; c && i < d->columnCount; ++i) c.get()[i].width = d->defaultWidth;
    }
    repaint(view);
}

void dvSetFont(HWND view, const char* face, int32_t height)
{
    {
        DvRef d(view);
        if (!d) return;
        if (HFONT f = dvCreateFont(d.get())) DeleteObject(f);   // writes the default font into the instance first
        // Negative whatever sign was given, because GDI then takes it as character height without
        // internal leading. Zero keeps the present height.
        if (height) d->font.lfHeight = -(height < 0 ? -height : height);
        if (face && face[0]) {
            strncpy(d->font.lfFaceName, face, LF_FACESIZE - 1);
            d->font.lfFaceName[LF_FACESIZE - 1] = 0;
        }
        // Metrics and number width depend on the font and are worked out again. Column widths are
        // in pixels and stay as they are.
        dvUpdateMetrics(view, d.get());
        d->numberWidth = dvNumberWidthFor(view, d.get());
    }
    repaint(view);
}
