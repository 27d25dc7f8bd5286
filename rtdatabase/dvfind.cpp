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
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
enum { kFindNextCmd = 3014, kTextMax = 4095 };

struct Cols {
    int32_t field;
    int32_t format;
    int16_t type;
};

// Reads rows' records with the file opened once.
class RowReader {
public:
    RowReader(HWND view) : view_(view)
    {
        char path[MAX_PATH] = "";
        dvGetDbPath(view, path);
        uint32_t size = 0;
        file_.reset(path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE);
        size_ = size <= 0x7FFFFFFF ? static_cast<int32_t>(size) : 0;
    }
    bool ok() const { return file_.ok(); }
    GmHandle image(int32_t row)
    {
        LibEntry e;
        if (!entry(row, &e)) return nullptr;
        return olbReadRecordAt(file_.get(), size_, &e, false, nullptr);
    }
    bool entry(int32_t row, LibEntry* e)
    {
        DvRef d(view_);
        if (!d || row < 0 || row >= d->rowCount || gmSize(d->rows) < static_cast<uint32_t>(row + 1) * 4) return false;
        int32_t slot;
        {
            GmLock<int32_t> r(d->rows);
            slot = r.get()[row];
        }
        if (slot < 0 || slot >= olbHdrSlots(d->dir)) return false;
        GmLock<uint8_t> h(d->dir);
        memcpy(e, h.get() + kOlbHeadSize + slot * kOlbEntrySize, sizeof *e);
        return olbEntryIsValid(e);
    }
private:
    HWND view_;
    OlbFile file_;
    int32_t size_ = 0;
};

bool contains(const char* text, const std::string& what, bool matchCase)
{
    if (matchCase) return strstr(text, what.c_str()) != nullptr;
    std::string a(text), b(what);
    if (!a.empty()) CharLowerBuffA(&a[0], static_cast<DWORD>(a.size()));
    if (!b.empty()) CharLowerBuffA(&b[0], static_cast<DWORD>(b.size()));
    return a.find(b) != std::string::npos;
}

// A cell's value matched against the find text: a text whole, any other
// value as the grid shows it (numbers formatted by the column's code).
bool cellMatches(GmHandle image, const Cols& c, const std::string& what, bool matchCase)
{
    if (!image) return false;
    {
        static char whole[kTextMax + 1];
        whole[0] = 0;
        if (rcdFieldText(whole, image, c.field, kTextMax)) return contains(whole, what, matchCase);
    }
    GmLock<uint8_t> p(image);
    const uint32_t held = gmSize(image);
    const uint8_t* block = rcdGetFieldBlock(p.get(), held, c.field);
    if (!block) return false;
    char text[160] = "";
    dvCellText(block, static_cast<uint32_t>(p.get() + held - block), c.format, text);
    return contains(text, what, matchCase);
}

bool searchable(const Cols& c) { return fldIsValueType(c.type); }
}  // namespace

DvFindState& dvFindStateRef()
{
    static DvFindState state;
    return state;
}

int dvFindReset(HWND)
{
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
        if (d->selColumn == kDvTimeSel) {
            msgMessage(view, "Can not search time column.", MB_OK | MB_ICONINFORMATION);
            return 0;
        }
    }
    GmHandle text = findDlgGetText();
    std::string what;
    {
        GmLock<char> p(text);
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
            f.lastRow = f.lastColumn = -1;
        } else {
            if (selColumn == kDvNoSel && selRow < 0) f.mode = 3;
            else if (selColumn == kDvNameSel) f.mode = 4;
            else if (selColumn >= 0 && selRow < 0) f.mode = 1;
            else f.mode = 2;
            f.rowCountSeen = rows;
        }
        mode = f.mode;
    } else if (!mode) {
        mode = 3;
    }
    int32_t s = first ? 0 : (selRow >= 0 ? selRow : 0);
    int32_t startCol = first ? 0 : (selColumn >= 0 ? selColumn : 0);
    RowReader reader(view);
    bool ran = false;
    switch (mode) {
    case 1: {
        if (s == f.lastRow) ++s;
        if (s >= rows || selColumn < 0 || selColumn >= columns) return 0;
        ran = true;
        for (int32_t r = s; r < rows; ++r) {
            GmHandle img = reader.image(r);
            const bool hit = cellMatches(img, cols[static_cast<size_t>(selColumn)], what, matchCase);
            gmFree(img);
            if (hit) {
                dvSelectCell(view, selColumn, r);
                dvScrollToRow(view, r);
                f.lastRow = r;
                return 1;
            }
        }
        break;
    }
    case 2: {
        if (startCol == f.lastColumn) ++startCol;
        if (selRow < 0 || selRow >= rows || startCol >= columns) return 0;
        ran = true;
        GmHandle img = reader.image(selRow);
        for (int32_t c = startCol; c < columns; ++c) {
            if (!searchable(cols[static_cast<size_t>(c)])) continue;
            if (cellMatches(img, cols[static_cast<size_t>(c)], what, matchCase)) {
                gmFree(img);
                dvSelectCell(view, c, selRow);
                dvScrollToColumn(view, c);
                f.lastColumn = c;
                return 1;
            }
        }
        gmFree(img);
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
            name[31] = 0;
            if (contains(name, what, matchCase)) {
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
            GmHandle img = reader.image(r);
            for (int32_t c = 0; c < columns; ++c) {
                if (!searchable(cols[static_cast<size_t>(c)])) continue;
                if (cellMatches(img, cols[static_cast<size_t>(c)], what, matchCase)) {
                    gmFree(img);
                    dvSelectCell(view, c, r);
                    dvScrollToRow(view, r);
                    dvScrollToColumn(view, c);
                    f.lastRow = r;
                    f.lastColumn = c;
                    return 1;
                }
            }
            gmFree(img);
        }
        break;
    }
    }
    if (ran) {
        msgWarning(view, "End of data");
        findCloseDlg();
    }
    return 0;
}
