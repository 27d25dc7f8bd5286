// Which table commands the menus offer, by position.
#include "tables/tbmenu.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "tables/tbcellclip.h"
#include "tables/tbcellentry.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"

namespace {
// Works out which menu items are on, as arrays of 0 and 1 indexed by menu position. tbMenuReadEdit
// or tbMenuReadObj fills a TbMenuState from the live table, the caller adds undo and paste, and
// the flag functions then look at nothing but that record. tbEditState stands apart: it asks the
// edit table, the selection and the clipboard test directly.
const int kFrameRounded = 3;
const int kTextFont = 0, kTextSize = 1, kTextSpacing = 2;

// Edit popup positions.
enum { kEdUndo = 0, kEdCut = 2, kEdCopy = 3, kEdPaste = 4, kEdDelete = 6, kEdInsert = 7, kEdSelectAll = 9, kEdClone = 10 };
// Field popup positions.
enum { kFmAlign = 0, kFmBorder = 1, kFmEditOpt = 2, kFmDataType = 3, kFmNumber = 4, kFmEquation = 5, kFmFocus = 6,
       kFmAllProps = 8 };
// Table popup positions.
enum {
    kTbFrame = 0, kTbCorner = 1, kTbTabSeq = 2, kTbColWidth = 4, kTbRowHeight = 5, kTbInsert = 6, kTbSwitch = 8,
    kTbFill = 9, kTbClear = 10, kTbJoin = 11, kTbIndexing = 12, kTbSetEntry = 13, kTbDbi = 15, kTbCommit = 16
};
// These positions index both the Switch and the Fill array.
enum { kDirLeft = 0, kDirRight = 1, kDirUp = 2, kDirDown = 3 };

bool any(const TbMenuState& s) { return s.shape != 0; }
bool wholeTable(const TbMenuState& s) { return (s.shape & kTbSelAllRows) && (s.shape & kTbSelAllCols); }
}  // namespace

bool tbMenuReadEdit(TbMenuState* out)
{
    const TbHead* h = tbEditHead();
    if (!out || !h || !tbGetEditTable()) return false;
    // Starts from the defaults, so without a valid selection shape stays 0 and the corners stay
    // -1. Undo and paste come out false, so the caller must set them after this call.
    TbMenuState s;
    s.editing = true;
    s.report = tbGetEditType() == kObtReport;
    // Only the low byte holds the kind: a frame word of 0x0103 gives 3, which counts as rounded.
    s.frameKind = h->frameStyle & 0xFF;
    s.tabSeq = h->tabSeq;
    s.columns = h->columns;
    s.rows = h->rows;
    s.cellEdited = tbHasCurCell();
    TbCell a, e;
    s.valid = tbSelGet(&a, &e);
    if (s.valid) {
        s.shape = tbSelShape();
        int16_t c0, r0, c1, r1;
        tbSelRange(&c0, &r0, &c1, &r1);
        s.firstColumn = c0;
        s.firstRow = r0;
        s.lastColumn = c1;
        s.lastRow = r1;
        s.joined = tbIsJoined(&a);
        s.oneJoin = tbIsOneJoin(&a, &e);
        s.allEntry = tbRangeAllEntry(&a, &e);
        s.anchorEntry = tbCellIsEntry(a.column, a.row);
        s.focusFlag = tbCellsFocusState(&a, &e);
    }
    *out = s;
    return true;
}

bool tbMenuReadObj(GmHandle obj, TbMenuState* out)
{
    if (!out || !tbIsTable(obj)) return false;
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    // The editing and valid fields keep their false defaults, which is how the flag functions
    // recognise a table selected as an object.
    TbMenuState s;
    s.report = r->type == kObtReport;
    s.frameKind = a.head->frameStyle & 0xFF;
    s.tabSeq = a.head->tabSeq;
    s.columns = a.head->columns;
    s.rows = a.head->rows;
    *out = s;
    return true;
}

bool tbMenuSingle(const TbMenuState& s) { return s.valid && (s.shape & kTbSelOne); }

std::vector<int16_t> tbMenuEditFlags(const TbMenuState& s)
{
    std::vector<int16_t> f(kTbMenuEditItems, 0);
    f[kEdUndo] = s.undo;
    f[kEdPaste] = s.paste && any(s);
    f[kEdSelectAll] = 1;
    if (s.shape & (kTbSelAllRows | kTbSelAllCols)) f[kEdInsert] = f[kEdDelete] = f[kEdCopy] = f[kEdCut] = 1;
    if (s.shape & kTbSelMany) f[kEdCopy] = f[kEdCut] = 1;
    // Cut is not turned on here, but stays on if a line above set it.
    if (s.shape & kTbSelOne) f[kEdInsert] = f[kEdDelete] = f[kEdCopy] = 1;
    // Must follow the lines above, which turn Delete on for a selection that takes in all rows and
    // columns.
    if (wholeTable(s)) f[kEdDelete] = 0;
    f[kEdClone] = 0;
    return f;
}

std::vector<int16_t> tbMenuTextFlags(const TbMenuState& s, int n)
{
    std::vector<int16_t> f(n > 0 ? n : 0, 0);
    if (!any(s)) return f;
    // Positions at or past n are skipped, as they would lie outside the array: with n = 3 the
    // first three are set and Spell is left out.
    for (int pos : {kTextFont, kTextSize, kTextSpacing, static_cast<int>(kTbMenuTextSpell)})
        if (pos < n) f[pos] = 1;
    return f;
}

std::vector<int16_t> tbMenuFieldFlags(const TbMenuState& s)
{
    std::vector<int16_t> f(kTbMenuFieldItems, 0);
    // Needs exactly one selected cell, which is an entry cell and has no open text.
    const bool singleEntry = tbMenuSingle(s) && !s.cellEdited && s.anchorEntry;
    if (!s.editing) {
        // A table selected as an object: Align and Border Style set every
        // cell; so does Edit Option, which only plain tables have.
        f[kFmAlign] = 1;
        f[kFmBorder] = f[kFmEditOpt] = !s.report;
        return f;
    }
    if (!any(s)) return f;
    f[kFmAlign] = 1;
    const bool entries = s.valid && s.allEntry;
    // Report tables leave early, so Border, Edit Option, Data Type, Equation and Focus stay 0 for
    // them.
    if (s.report) {
        f[kFmNumber] = entries;
        f[kFmAllProps] = singleEntry;
        return f;
    }
    f[kFmBorder] = 1;
    f[kFmEditOpt] = f[kFmDataType] = f[kFmNumber] = f[kFmFocus] = entries;
    f[kFmEquation] = f[kFmAllProps] = singleEntry;
    return f;
}

bool tbMenuFocusChecked(const TbMenuState& s, const std::vector<int16_t>& field)
{
    // The size test lets a shorter array through without reading past its end; a greyed item is
    // never shown as checked.
    return field.size() > kFmFocus && field[kFmFocus] && s.focusFlag == 1;
}

std::vector<int16_t> tbMenuTableFlags(const TbMenuState& s)
{
    std::vector<int16_t> f(kTbMenuTableItems, 0);
    f[kTbFrame] = 1;
    f[kTbCorner] = s.frameKind == kFrameRounded;
    f[kTbDbi] = 1;
    if (!s.editing) {
        if (!s.report) f[kTbTabSeq] = f[kTbColWidth] = f[kTbRowHeight] = f[kTbCommit] = 1;
        return f;
    }
    f[kTbColWidth] = f[kTbRowHeight] = 1;
    // With the whole table selected there is no neighbour left to switch with.
    f[kTbSwitch] = any(s) && !wholeTable(s);
    // Fill needs a range, so a single cell turns it off.
    f[kTbFill] = s.valid && !tbMenuSingle(s);
    f[kTbClear] = any(s);
    // For a report table everything set below stays 0.
    if (s.report) return f;
    f[kTbTabSeq] = f[kTbCommit] = 1;
    f[kTbInsert] = any(s) && !(s.shape & kTbSelMany);
    f[kTbJoin] = tbMenuJoinOn(s);
    f[kTbIndexing] = f[kTbSetEntry] = s.valid;
    return f;
}

std::vector<int16_t> tbMenuSwitchFlags(const TbMenuState& s)
{
    std::vector<int16_t> f(kTbMenuDirItems, 0);
    if (!s.editing || !s.valid) return f;
    // A direction is on while a line lies beyond that edge of the selection. With 4 columns and
    // lastColumn 3, Right is off because 3 < 3 fails.
    f[kDirLeft] = s.firstColumn > 0;
    f[kDirRight] = s.lastColumn < s.columns - 1;
    f[kDirUp] = !s.report && s.firstRow > 0;
    f[kDirDown] = !s.report && s.lastRow < s.rows - 1;
    return f;
}

std::vector<int16_t> tbMenuFillFlags(const TbMenuState& s)
{
    std::vector<int16_t> f(kTbMenuDirItems, 0);
    if (!s.editing) return f;
    // Without a selection all corners are -1, so both tests hold and every direction stays off.
    const bool oneColumn = s.lastColumn == s.firstColumn, oneRow = s.lastRow == s.firstRow;
    f[kDirLeft] = f[kDirRight] = !oneColumn;
    f[kDirUp] = f[kDirDown] = !s.report && !oneRow;
    return f;
}

// A single cell keeps the item on only if it is joined, so that it can be unjoined.
bool tbMenuJoinOn(const TbMenuState& s) { return any(s) && !(tbMenuSingle(s) && !s.joined); }

bool tbMenuDeleteDots(const TbMenuState& s) { return s.columns > 1 && s.rows > 1; }

void tbEditState(HWND view, bool* cut, bool* copy, bool* paste)
{
    bool c = false, p = false;
    if (tbGetEditTable()) {
        if (tbHasCurCell()) {
            p = true;
        } else {
            p = tbCanPasteCells(view);
            c = tbSelShape() != 0;
        }
    }
    // Each result pointer may be null when the caller does not want that state.
    if (cut) *cut = c;
    if (copy) *copy = c;
    if (paste) *paste = p;
}
