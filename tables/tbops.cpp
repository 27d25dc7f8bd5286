// Object-level table operations: areas, counts, extension entries, cells,
// names and the cell under a point.
#include "tables/tbops.h"
#include <cstdio>
#include <cstring>
#include "model/objgeom.h"
#include "model/tag.h"

namespace {
bool isTableType(int16_t t) { return t == kObtTable || t == kObtReport; }

// Null means the system's fonts are asked; a function set here answers instead.
TbFaceCheckFn g_faceCheck = nullptr;

// Installed faces are looked up once per call; the tables are few.
int CALLBACK faceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 ends the enumeration, since one match is enough.
    return 0;
}

bool faceInstalled(const char* face)
{
    if (g_faceCheck) return g_faceCheck(face);
    HDC dc = GetDC(nullptr);
    LOGFONTA lf = {};
    // DEFAULT_CHARSET makes the enumeration match the face name in whatever character set it is
    // offered.
    lf.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 bytes are copied into the zeroed structure, so the name stays
    // terminated.
    memcpy(lf.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
    bool found = false;
    EnumFontFamiliesExA(dc, &lf, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// The extension head and list of a header block (header + extension area).
TbExtHead* extHead(TbHead* head) { return reinterpret_cast<TbExtHead*>(reinterpret_cast<unsigned char*>(head) + kTbHeadSize); }
}  // namespace

// Finds the areas from the header's counts and the record's own length. The pointers lead into the
// record itself, so they hold only while it stays locked and is not resized. A null out makes this
// a plain check for a sound table.
bool tbAreasOf(ObjRec* r, TbAreas* out)
{
    if (!r || !isTableType(r->type)) return false;
    const int32_t at = kObHeaderSize + r->nameLen;
    unsigned char* d = reinterpret_cast<unsigned char*>(r) + at;
    TbLayout l;
    // The length is compared with the start of the header first, so tbMeasure never gets a
    // negative number of bytes.
    if (r->length < at || !tbMeasure(d, r->length - at, kTbHeadSize, kTbCellSize, &l)) return false;
    TbHead* h = reinterpret_cast<TbHead*>(d);
    if (out) {
        out->head = h;
        out->ext = d + l.areaAt;
        out->widths = reinterpret_cast<int32_t*>(d + l.widthsAt);
        // Row heights follow the column widths directly: with 3 columns, heights begins 3 values
        // after widths.
        out->heights = out->widths + h->columns;
        out->cells = reinterpret_cast<TbCell*>(d + l.cellsAt);
        out->extras = d + l.moreAt;
        out->texts = reinterpret_cast<char*>(d + l.moreAt + h->extraBytes);
    }
    return true;
}

bool tbIsTable(GmHandle obj) { return isTableType(obGetType(obj)); }

int16_t tbGetColCount(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    return r && tbAreasOf(r.get(), &a) ? a.head->columns : 0;
}

int16_t tbGetRowCount(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    return r && tbAreasOf(r.get(), &a) ? a.head->rows : 0;
}

// Counts cells with an extra block, marked by an extraOffset of 0 or more. Report tables answer 0,
// as only kObtTable passes the test.
int32_t tbCountEntryCells(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || r->type != kObtTable || !tbAreasOf(r.get(), &a)) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < a.head->columns * a.head->rows; ++i)
        if (a.cells[i].extraOffset >= 0) ++n;
    return n;
}

int32_t tbInputBoxCount(GmHandle obj)
{
    const int32_t n = tbCountEntryCells(obj);
    // Three entry cells give 4 boxes; a table without entry cells gives 0, not 1.
    return n ? n + 1 : 0;
}

int32_t tbBlockSize(const TbHead* head) { return head ? kTbHeadSize + head->extSize : 0; }

// The areas are checked against the stored length before the new one is computed, so a record
// whose length is already too short for its counts answers 0 and is left alone.
int32_t tbUpdateSize(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return 0;
    const TbHead* h = a.head;
    // Each column width and row height takes 4 bytes, so 3 columns and 5 rows add 32 to the
    // header, name and the lengths kept in the head.
    r->length = kObHeaderSize + r->nameLen + tbBlockSize(h) + 4 * (h->columns + h->rows) + h->cellBytes +
                h->extraBytes + h->textBytes;
    return r->length;
}

GmHandle tbCopyData(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return nullptr;
    // The extension area lies straight behind the header, so one run of bytes holds both.
    return gmFromBytes(a.head, tbBlockSize(a.head));
}

GmHandle tbGetExtEntry(const TbHead* head, uint32_t tag)
{
    // extSize counts the TbExtHead as well; anything smaller has no entry list to read.
    if (!head || head->extSize < static_cast<int16_t>(sizeof(TbExtHead))) return nullptr;
    TbExtHead x;
    memcpy(&x, reinterpret_cast<const unsigned char*>(head) + kTbHeadSize, sizeof x);
    // The mask has one bit per tag present and decides alone: with the bit clear the list is not
    // searched. tbSetExtBlock keeps the two in step.
    if (!(x.mask & tag)) return nullptr;
    return tagFindDup(reinterpret_cast<const unsigned char*>(head) + kTbHeadSize + sizeof x, x.count, tag);
}

GmHandle tbGetExtBlock(GmHandle block, uint32_t tag)
{
    GmLock<TbHead> h(block);
    // A loose block has no record length to check against, so its own size must cover the header
    // and the extension head before they are read.
    if (!h || gmSize(block) < static_cast<uint32_t>(kTbHeadSize + sizeof(TbExtHead))) return nullptr;
    return tbGetExtEntry(h.get(), tag);
}

GmHandle tbGetObjExt(GmHandle obj, uint32_t tag)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return nullptr;
    return tbGetExtEntry(a.head, tag);
}

GmHandle tbGetDbLink(GmHandle obj) { return tbGetObjExt(obj, kTbExtDbLink); }

// On success the object stays locked because the answer points into it, and the caller must unlock
// it once. This is why gmLock is used here and not the scoped GmLock.
unsigned char* tbLockExtData(GmHandle obj, uint32_t tag)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(obj));
    TbAreas a;
    if (!r) return nullptr;
    unsigned char* d = nullptr;
    if (tbAreasOf(r, &a) && a.head->extSize >= static_cast<int16_t>(sizeof(TbExtHead))) {
        TbExtHead x;
        memcpy(&x, a.ext, sizeof x);
        if (x.mask & tag) d = tagFindData(a.ext + sizeof x, x.count, tag);
    }
    if (!d) gmUnlock(obj);
    return d;
}

unsigned char* tbLockDbLink(GmHandle obj) { return tbLockExtData(obj, kTbExtDbLink); }

// Edits the entry list through tagReplace and then brings the extension head, extSize and the mask
// into line with it. A length of 0 or less removes the entry. Callers must go on with the answered
// handle, not the one they passed in.
GmHandle tbSetExtBlock(GmHandle block, const void* data, int16_t length, uint32_t tag)
{
    if (!block) return block;
    // The extension head is copied out so that the block is unlocked again before tagReplace works
    // on it.
    TbExtHead x;
    {
        GmLock<TbHead> h(block);
        if (!h) return block;
        x = *extHead(h.get());
    }
    int16_t count = x.count, bytes = x.bytes;
    GmHandle out = tagReplace(block, kTbHeadSize + sizeof(TbExtHead), &count, &bytes, length > 0 ? data : nullptr,
                              length > 0 ? length : 0, tag);
    if (!out) return block;
    GmLock<TbHead> h(out);
    TbExtHead* e = extHead(h.get());
    e->count = count;
    e->bytes = bytes;
    // The entry bytes plus their head: the amount tbBlockSize adds to the header, so later copies
    // of the block take in the new entry.
    h->extSize = static_cast<int16_t>(bytes + sizeof(TbExtHead));
    if (length > 0)
        e->mask |= tag;
    else
        e->mask &= ~tag;
    return out;
}

GmHandle tbSetAltRowBlock(GmHandle block, bool on, COLORREF colour, int16_t firstRow)
{
    TbAltRowExt e = {firstRow, static_cast<int32_t>(colour), 0};
    // Switching off passes length 0, which removes the entry; colour and first row are then
    // ignored.
    return tbSetExtBlock(block, &e, on ? static_cast<int16_t>(sizeof e) : 0, kTbExtAltRow);
}

// Works on a copy of the header and extension area and puts it back with tbReplaceData, so the
// object keeps its old data until the edited block is complete. When the copy cannot be made the
// object is answered untouched.
GmHandle tbSetObjExt(GmHandle obj, const void* data, int16_t length, uint32_t tag)
{
    GmHandle block = tbCopyData(obj);
    if (!block) return obj;
    GmHandle set = tbSetExtBlock(block, data, length, tag);
    GmHandle out = obj;
    if (set) out = tbReplaceData(nullptr, obj, set);
    // When the edit fails, set is the unedited copy, so this one call frees the block in both
    // cases.
    gmFree(set);
    return out;
}

GmHandle tbSetFrameExt(GmHandle obj, bool on, COLORREF colour, int16_t firstRow)
{
    TbAltRowExt e = {firstRow, static_cast<int32_t>(colour), 0};
    return tbSetObjExt(obj, &e, on ? static_cast<int16_t>(sizeof e) : 0, kTbExtAltRow);
}

bool tbGetAltRowLocked(const TbHead* head, COLORREF* colour, int16_t* firstRow)
{
    // The first row is preset to 1 so that callers have a usable value even without an entry; the
    // colour is left untouched in that case.
    if (firstRow) *firstRow = 1;
    GmHandle e = tbGetExtEntry(head, kTbExtAltRow);
    if (!e) return false;
    // An entry shorter than the structure is refused before any field is read.
    bool ok = gmSize(e) >= sizeof(TbAltRowExt);
    if (ok) {
        GmLock<TbAltRowExt> p(e);
        if (colour) *colour = static_cast<COLORREF>(p->colour);
        if (firstRow) *firstRow = p->firstRow;
    }
    gmFree(e);
    return ok;
}

bool tbGetAltRow(GmHandle obj, COLORREF* colour, int16_t* firstRow)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) {
        if (firstRow) *firstRow = 1;
        return false;
    }
    return tbGetAltRowLocked(a.head, colour, firstRow);
}

// With firstRow 1, rows 1, 3 and 5 are alternate rows. Row 0 fails the first test, which also
// keeps the remainder from being taken of a negative number.
bool tbIsAltRow(int32_t row, int32_t firstRow) { return row >= firstRow && (row - firstRow) % 2 == 0; }

// Flag, font angles and face name must all agree; 2700 is 270 degrees in tenths. The
// installed-face lookup comes last because it may enumerate fonts, while the other tests only read
// the head.
bool tbIsVerticalLocked(const TbHead* h)
{
    if (!h || h->tabSeq != 0 || !(h->flags & 0x80)) return false;
    if (h->font.lfEscapement != 2700 || h->font.lfOrientation != 2700) return false;
    if (h->font.lfFaceName[0] != '@') return false;
    // One byte longer than the font's name field and zeroed, so a name filling the whole field
    // still ends in a zero.
    char face[LF_FACESIZE + 1] = {};
    memcpy(face, h->font.lfFaceName, LF_FACESIZE);
    return faceInstalled(face);
}

bool tbIsVertical(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    return r && tbAreasOf(r.get(), &a) && tbIsVerticalLocked(a.head);
}

void tbSetFaceCheck(TbFaceCheckFn check) { g_faceCheck = check; }

bool tbIsVerticalFace(const char* face) { return face && face[0] == '@' && faceInstalled(face); }

// Without colours the cell gets black frame and text on white. extraOffset is not set here and
// keeps its old content, so a caller starting from raw memory has to fill it in. Column and row
// are narrowed to one byte each.
void tbInitCell(TbCell* cell, int16_t column, int16_t row, int16_t border, int16_t align, int16_t editOpts,
                const int32_t colours[3], uint8_t colSpan, uint8_t rowSpan, const LOGFONTA* font)
{
    if (!cell) return;
    cell->column = static_cast<uint8_t>(column);
    cell->row = static_cast<uint8_t>(row);
    cell->border = border;
    cell->align = align;
    cell->editOpts = editOpts;
    cell->frameColor = colours ? colours[0] : 0;
    cell->textColor = colours ? colours[1] : 0;
    cell->backColor = colours ? colours[2] : 0xFFFFFF;
    cell->colSpan = colSpan;
    cell->rowSpan = rowSpan;
    if (font)
        cell->font = *font;
    else
        memset(&cell->font, 0, sizeof cell->font);
}

bool tbGetCell(GmHandle obj, int16_t column, int16_t row, TbCell* out)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    if (column < 0 || row < 0 || column >= a.head->columns || row >= a.head->rows) return false;
    // Cells are stored row by row: column 1 of row 2 in a table 4 columns wide is cell 2 * 4 + 1 =
    // 9. With a null out the call just tells whether the cell exists.
    if (out) memcpy(out, &a.cells[row * a.head->columns + column], sizeof *out);
    return true;
}

bool tbSetCell(GmHandle obj, int16_t column, int16_t row, const TbCell* cell)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !cell || !tbAreasOf(r.get(), &a)) return false;
    if (column < 0 || row < 0 || column >= a.head->columns || row >= a.head->rows) return false;
    // The whole cell is overwritten, extraOffset and spans included, so change a cell by reading
    // it with tbGetCell first and altering that copy.
    memcpy(&a.cells[row * a.head->columns + column], cell, sizeof *cell);
    return true;
}

unsigned char* tbCellExtraAt(ObjRec* r, int16_t column, int16_t row)
{
    TbAreas a;
    if (!tbAreasOf(r, &a)) return nullptr;
    if (column < 0 || row < 0 || column >= a.head->columns || row >= a.head->rows) return nullptr;
    const int32_t at = a.cells[row * a.head->columns + column].extraOffset;
    // A negative offset marks a cell without an extra block. The upper limit leaves room for a
    // complete TbCellExtra inside the extras area, so its head can be read.
    if (at < 0 || at > a.head->extraBytes - static_cast<int32_t>(sizeof(TbCellExtra))) return nullptr;
    return a.extras + at;
}

GmHandle tbGetCellExtra(GmHandle obj, int16_t column, int16_t row)
{
    GmLock<ObjRec> r(obj);
    if (!r) return nullptr;
    unsigned char* x = tbCellExtraAt(r.get(), column, row);
    if (!x) return nullptr;
    TbCellExtra e;
    memcpy(&e, x, sizeof e);
    // The block's length is its head plus the bytes the head counts. The copy stays valid after
    // the object is unlocked.
    return gmFromBytes(x, static_cast<int32_t>(sizeof e) + e.bytes);
}

void tbExtraGetEquation(char* buf, int32_t size, const unsigned char* extra)
{
    if (!buf || size < 1) return;
    // Emptied first, so each later early return leaves an empty string.
    buf[0] = 0;
    if (!extra) return;
    TbCellExtra e;
    memcpy(&e, extra, sizeof e);
    if (!(e.mask & kTbExtraEquation)) return;
    const unsigned char* d = tagFindData(extra + sizeof e, e.count, kTbExtraEquation);
    const int16_t n = tagFindLen(extra + sizeof e, e.count, kTbExtraEquation);
    if (!d || n <= 0) return;
    // Keeps one byte for the terminator: 300 bytes of text in a buffer of 256 are cut to 255.
    const int32_t k = n < size ? n : size - 1;
    memcpy(buf, d, static_cast<size_t>(k));
    buf[k] = 0;
    buf[strnlen(buf, static_cast<size_t>(k))] = 0;
}

void tbColName(char* buf, int16_t column)
{
    if (!buf) return;
    char rev[8];
    int n = 0;
    int32_t c = column < 0 ? 0 : column;
    // Bijective base 26: A..Z, AA..AZ, BA...
    do {
        // Letters come out last first. Column 27 gives 27 % 26 = 1, B, then 27 / 26 - 1 = 0, A,
        // then -1, which ends the loop; reversed this reads AB. The - 1 is needed because A stands
        // for 0 in the last place but counts as 1 in the places before it.
        rev[n++] = static_cast<char>('A' + c % 26);
        c = c / 26 - 1;
    } while (c >= 0 && n < 7);
    for (int i = 0; i < n; ++i) buf[i] = rev[n - 1 - i];
    buf[n] = 0;
}

void tbCellName(char* buf, int16_t column, int16_t row)
{
    if (!buf) return;
    char letters[8];
    tbColName(letters, column);
    // Column 27 and row 4 give AB5. The buffer has no size argument, so the caller must leave room
    // for the letters, the digits and the final zero.
    sprintf(buf, "%s%d", letters, row + 1);
}

bool tbCellAtPoint(GmHandle obj, PagePoint pt, int16_t* column, int16_t* row)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    PageRect rc;
    obGetRectLocked(r.get(), &rc);
    // All four edges count as inside, so a point exactly on the right or bottom edge is accepted.
    if (pt.x < rc.left || pt.x > rc.right || pt.y < rc.top || pt.y > rc.bottom) return false;
    const TbHead* h = a.head;
    if (h->columns < 1 || h->rows < 1) return false;
    // Walks the widths until the next right edge lies beyond the point. With left 100 and widths
    // 50 and 50, x = 150 falls in column 1: a point on a shared line belongs to the later column.
    int32_t c = 0, edge = rc.left;
    while (c < h->columns && edge + a.widths[c] <= pt.x) edge += a.widths[c++];
    // A point on the right edge, or past widths that add up to less than the rectangle, runs off
    // the end and is taken as the last column. Rows are treated the same way below.
    if (c >= h->columns) c = h->columns - 1;
    int32_t w = 0;
    edge = rc.top;
    while (w < h->rows && edge + a.heights[w] <= pt.y) edge += a.heights[w++];
    if (w >= h->rows) w = h->rows - 1;
    const TbCell& cell = a.cells[w * h->columns + c];
    // A stored position outside the table (a pasted range not yet repaired)
    // is no cell.
    if (cell.column >= h->columns || cell.row >= h->rows) return false;
    if (column) *column = cell.column;
    if (row) *row = cell.row;
    return true;
}
