// Finding text in a DataView: down the selected column, across the selected
// row, through every cell or through the record names, driven by the
// program's one modeless find dialog.
#include <cstring>
#include <string>
#include "formlogic/fldvaluetype.h"
#include "foundation/finddlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/hitword.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdwindow.h"
#include "store/olb.h"

namespace {
// Looks for a text in a view and moves the selection to the next hit. dvFind takes the text from
// the find dialog and hands it to dvFindText, which chooses a mode from the selection: 1 goes down
// the selected column, 2 across the selected row, 3 through every cell, 4 through the record
// names. RowReader turns a row into its record and Needle does the comparing. One DvFindState,
// shared by all views, keeps the mode and the last hit between calls, so that a repeated search
// moves on.
enum { kFindNextCmd = 3014, kTextMax = 4095 };

// What matching needs to know of a column, copied out once so that the column block is not locked
// again for each cell.
struct Cols {
    int32_t field;
    int32_t format;
    int16_t type;
};

// Reads rows' records through a window over the file: in place, nothing
// allocated per row.
class RowReader {
public:
    RowReader(HWND view) : view_(view)
    {
        char path[MAX_PATH] = "";
        dvGetDbPath(view, path);
        records_.open(path);
    }
    bool ok() const { return records_.ok(); }
    // The row's record in place (valid until the next call), or false.
    bool image(int32_t row, const uint8_t** image, uint32_t* held)
    {
        *image = nullptr;
        *held = 0;
        // The outputs are already null and 0 here. A row without a valid entry leaves them so, and
        // cellMatches answers false for a null image, which is why the searches can ignore this
        // result.
        LibEntry e;
        return entry(row, &e) && records_.record(e, image, held);
    }
    bool entry(int32_t row, LibEntry* e)
    {
        DvRef d(view_);
        // Checks the row against both the count and the real size of the list, as each row takes 4
        // bytes there.
        if (!d || row < 0 || row >= d->rowCount || gmSize(d->rows) < static_cast<uint32_t>(row + 1) * 4) return false;
        int32_t slot;
        {
            GmLock<int32_t> r(d->rows);
            slot = r.get()[row];
        }
        if (slot < 0 || slot >= olbHdrSlots(d->dir)) return false;
        GmLock<uint8_t> h(d->dir);
        // Copied out because the directory is unlocked on return. The entries follow the head
        // without gaps, so slot 2 starts two entry sizes after it.
        memcpy(e, h.get() + kOlbHeadSize + slot * kOlbEntrySize, sizeof *e);
        // A row whose slot is no longer valid gives false, so the name search skips it.
        return olbEntryIsValid(e);
    }
private:
    HWND view_;
    RcdWindow records_;
};

// The text looked for, and the table that folds letters the way the system
// does, made once for a whole search.
class Needle {
public:
    Needle(const std::string& what, bool matchCase) : matchCase_(matchCase)
    {
        char all[256];
        for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
        // Byte 0 is left out and keeps mapping to itself.
        CharLowerBuffA(all + 1, 255);
        for (int i = 0; i < 256; ++i) lower_[i] = static_cast<unsigned char>(all[i]);
        // Must follow the filling of lower_, which fold reads. The text is folded once here, so
        // only the cell's side is folded while comparing.
        what_ = matchCase ? what : fold(what.c_str(), what.size());
    }
    bool in(const char* text) const
    {
        if (matchCase_) return strstr(text, what_.c_str()) != nullptr;
        const size_t n = strlen(text), m = what_.size();
        if (m > n) return false;
        // Tries every start position. Looking for "TA" in "Total" compares with "ta": start 0
        // fails at its second letter, start 2 matches both.
        for (size_t i = 0; i + m <= n; ++i) {
            size_t k = 0;
            while (k < m && lower_[static_cast<unsigned char>(text[i + k])] == static_cast<unsigned char>(what_[k])) ++k;
            if (k == m) return true;
        }
        return false;
    }
private:
    std::string fold(const char* text, size_t n) const
    {
        std::string s(text, n);
        // Goes through unsigned char because a char above 127 may be negative and would index
        // before the table.
        for (char& c : s) c = static_cast<char>(lower_[static_cast<unsigned char>(c)]);
        return s;
    }
    bool matchCase_;
    unsigned char lower_[256];
    std::string what_;
};

// A cell's value matched against the find text: a text whole, any other
// value as the grid shows it (numbers formatted by the column's code).
bool cellMatches(const uint8_t* image, uint32_t held, const Cols& c, const Needle& what)
{
    if (!image) return false;
    {
        // Static, so the 4 KB are not taken from the stack for each cell; every call overwrites
        // it, and the text is used up before the return. The extra byte is room for the
        // terminator.
        static char whole[kTextMax + 1];
        whole[0] = 0;
        if (rcdFieldTextHeld(whole, image, held, c.field, kTextMax)) return what.in(whole);
    }
    int32_t length = 0;
    // Reached when the field could not be read as a text.
    const uint8_t* block = hitFieldAt(image, held, c.field, &length);
    if (!block) return false;
    char text[160] = "";
    // Passes the bytes left from the block to the end of what is held: with 500 held and the block
    // 120 in, 380.
    dvCellText(block, static_cast<uint32_t>(image + held - block), c.format, text);
    return what.in(text);
}

// Asked by the row and all-cell searches to skip columns; the search down a selected column does
// not ask.
bool searchable(const Cols& c) { return fldIsValueType(c.type); }
}  // namespace

DvFindState& dvFindStateRef()
{
    static DvFindState state;
    return state;
}

int dvFindReset(HWND)
{
    // Forgets the mode and the last hit together, for every view, since there is only this one
    // state.
    dvFindStateRef() = DvFindState();
    return 1;
}

int dvFindDialog(HWND view)
{
    if (!dvGetData(view)) return 0;
    return findOpenModeless(view, kFindNextCmd) ? 1 : 0;
}

int dvFind(HWND view, bool first)
{
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        // dvFindText makes the same test for callers that come without the dialog. Here it runs
        // before the dialog's text is fetched.
        if (d->selColumn == kDvTimeSel) {
            msgMessage(view, "Can not search time column.", MB_OK | MB_ICONINFORMATION);
            return 0;
        }
    }
    GmHandle text = findDlgGetText();
    std::string what;
    {
        GmLock<char> p(text);
        // Stops at the block's size, so a text without a terminator is not read past its end.
        if (p) what.assign(p.get(), strnlen(p.get(), gmSize(text)));
    }
    gmFree(text);
    if (what.empty()) {
        msgWarning(view, "Please enter the text to find.");
        return 0;
    }
    return dvFindText(view, first, what.c_str(), findDlgGetCase());
}

int dvFindText(HWND view, bool first, const char* textIn, bool matchCase)
{
    DvFindState& f = dvFindStateRef();
    int32_t rows, columns, selRow, selColumn;
    std::vector<Cols> cols;
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        if (d->selColumn == kDvTimeSel) {
            msgMessage(view, "Can not search time column.", MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        // Copied out so that the instance is not held locked while the column accessors and the
        // selecting calls below use the view.
        rows = d->rowCount;
        columns = d->columnCount;
        selRow = d->selRow;
        selColumn = d->selColumn;
    }
    for (int32_t i = 0; i < columns; ++i)
        cols.push_back({dvColumnField(view, i), dvColumnFormat(view, i), dvColumnType(view, i)});
    const std::string what(textIn ? textIn : "");
    if (what.empty()) return 0;
    if (f.rowCountSeen != 0 && f.rowCountSeen != rows) {
        if (f.lastRow >= f.rowCountSeen) f.lastRow = -1;
        f.rowCountSeen = rows;
    }
    int mode = f.mode;
    if (first) {
        if (f.mode) {
            // A first search with a mode already set keeps that mode and forgets only where the
            // last hit was.
            f.lastRow = f.lastColumn = -1;
        } else {
            // The name column is tested before the row, so it gives mode 4 with or without a
            // selected row. Column 2 without a row gives 1, column 2 with row 5 gives 2, and a row
            // alone also gives 2.
            if (selColumn == kDvNoSel && selRow < 0) f.mode = 3;
            else if (selColumn == kDvNameSel) f.mode = 4;
            else if (selColumn >= 0 && selRow < 0) f.mode = 1;
            else f.mode = 2;
            f.rowCountSeen = rows;
        }
        mode = f.mode;
    } else if (!mode) {
        // Holds for this call only; f.mode stays unset, so a later first search can still choose
        // by the selection.
        mode = 3;
    }
    // A repeated search starts from the current selection, so it follows the user if another cell
    // was selected after the last hit.
    int32_t s = first ? 0 : (selRow >= 0 ? selRow : 0);
    int32_t startCol = first ? 0 : (selColumn >= 0 ? selColumn : 0);
    RowReader reader(view);
    const Needle needle(what, matchCase);
    const uint8_t* img = nullptr;
    uint32_t held = 0;
    bool ran = false;
    switch (mode) {
    case 1: {
        // The selection normally still stands on the last hit, so it is stepped over: a hit in row
        // 5 continues at row 6. If the user moved to row 2, row 2 itself is searched.
        if (s == f.lastRow) ++s;
        // Leaves before ran is set, so a search with nothing to go through ends without a message.
        // The test also keeps selColumn a valid index into cols.
        if (s >= rows || selColumn < 0 || selColumn >= columns) return 0;
        ran = true;
        for (int32_t r = s; r < rows; ++r) {
            reader.image(r, &img, &held);
            if (cellMatches(img, held, cols[static_cast<size_t>(selColumn)], needle)) {
                dvSelectCell(view, selColumn, r);
                dvScrollToRow(view, r);
                f.lastRow = r;
                return 1;
            }
        }
        break;
    }
    case 2: {
        // The same stepping as by rows, here by columns: a hit in column 3 continues at column 4.
        if (startCol == f.lastColumn) ++startCol;
        if (selRow < 0 || selRow >= rows || startCol >= columns) return 0;
        ran = true;
        // Read once, since the row stays the same for all the columns.
        reader.image(selRow, &img, &held);
        for (int32_t c = startCol; c < columns; ++c) {
            if (!searchable(cols[static_cast<size_t>(c)])) continue;
            if (cellMatches(img, held, cols[static_cast<size_t>(c)], needle)) {
                dvSelectCell(view, c, selRow);
                dvScrollToColumn(view, c);
                f.lastColumn = c;
                return 1;
            }
        }
        break;
    }
    case 4: {
        if (s == f.lastRow) ++s;
        if (s >= rows) return 0;
        ran = true;
        for (int32_t r = s; r < rows; ++r) {
            LibEntry e;
            if (!reader.entry(r, &e)) continue;
            char name[32];
            memcpy(name, e.name, 31);
            // The name is copied as 31 raw bytes, so the terminator is added here for the compare.
            name[31] = 0;
            if (needle.in(name)) {
                dvSelectCell(view, kDvNameSel, r);
                dvScrollToRow(view, r);
                f.lastRow = r;
                return 1;
            }
        }
        break;
    }
    default: {
        if (s == f.lastRow) ++s;
        if (s >= rows) ++startCol;
        if (startCol >= columns) return 0;
        ran = true;
        for (int32_t r = s; r < rows; ++r) {
            // Fetched once per row; the image stays valid through the column loop, until the next
            // call.
            reader.image(r, &img, &held);
            for (int32_t c = 0; c < columns; ++c) {
                if (!searchable(cols[static_cast<size_t>(c)])) continue;
                if (cellMatches(img, held, cols[static_cast<size_t>(c)], needle)) {
                    dvSelectCell(view, c, r);
                    dvScrollToRow(view, r);
                    dvScrollToColumn(view, c);
                    f.lastRow = r;
                    f.lastColumn = c;
                    return 1;
                }
            }
        }
        break;
    }
    }
    // Only a search that went through its cells or names without a hit gets here with ran set; it
    // then also closes the find dialog.
    if (ran) {
        msgWarning(view, "End of data");
        findCloseDlg();
    }
    return 0;
}
