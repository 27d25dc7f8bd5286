// Report-table commands in table edit mode and the report table's data-
// source link.
#include "tables/rptbcmd.h"
#include <cstring>
#include <vector>
#include "formlogic/tagrec.h"
#include "formlogic/tbdbidlg.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "tables/rptbdlg.h"
#include "tables/rptbnew.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tblines.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"

namespace {
// Carries out report-table commands: setting guide bits and deleting columns in the table being
// edited, and showing the data-source dialog for a report object. The style and delete commands
// ask the user first, then check that the same table is still being edited before they write to
// it. After a change they invalidate the view and report the modification through a hook. The
// data-source command works on copies and leaves the object alone.
enum { kIdsReportWhole = 951, kIdsReportAllColumns = 952 };
const uint16_t kReportWholeTable = kTbSelAllRows | kTbSelAllCols;

void modified(HWND view)
{
    const TbViewHooks& hk = tbGetViewHooks();
    if (hk.setModified) hk.setModified(view);
}

TbCell reportCorner(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    // The position is stored in one byte each way, so both indexes must stay below 256.
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// The column links of an interface record's tag 8 as an array of links;
// empty for none or a list whose count does not fit the entry's bytes.
std::vector<TbFieldLink> linksOf(GmHandle rec)
{
    std::vector<TbFieldLink> out;
    int16_t held = 0;
    const unsigned char* p = rec ? tagRecGetLocked(rec, kTbDbColumnLinks, &held) : nullptr;
    if (!p) return out;
    TbLinkList head = {};
    if (held >= static_cast<int16_t>(sizeof head)) {
        memcpy(&head, p, sizeof head);
        // The count is checked against the entry's bytes before anything is copied; a list that
        // claims too much is dropped whole, not shortened.
        const int32_t need = static_cast<int32_t>(sizeof head) + head.count * static_cast<int32_t>(kFieldLinkSize);
        if (head.count > 0 && need <= held) {
            out.resize(static_cast<size_t>(head.count));
            memcpy(out.data(), p + sizeof head, out.size() * sizeof(TbFieldLink));
        }
    }
    // Pairs with the lock taken by tagRecGetLocked and comes after the copy, as p points into the
    // record; the null return above skips it.
    gmUnlock(rec);
    return out;
}

// A packed list block of the links; none without memory.
GmHandle packLinks(const std::vector<TbFieldLink>& links)
{
    const uint32_t n = static_cast<uint32_t>(sizeof(TbLinkList) + links.size() * sizeof(TbFieldLink));
    GmHandle out = gmReAlloc(nullptr, static_cast<int32_t>(n));
    GmLock<unsigned char> p(out);
    if (!p) {
        gmFree(out);
        return nullptr;
    }
    // The head states the byte size of the whole block, itself included, and the number of links
    // that follow.
    TbLinkList head = {static_cast<int32_t>(n), 0, static_cast<int16_t>(links.size())};
    memcpy(p.get(), &head, sizeof head);
    if (!links.empty()) memcpy(p.get() + sizeof head, links.data(), links.size() * sizeof(TbFieldLink));
    return out;
}
}  // namespace

void rptbApplyGuidesEdit(int16_t word)
{
    const TbHead* h = tbEditHead();
    for (int16_t r = 0; h && r < h->rows; ++r)
        for (int16_t c = 0; c < h->columns; ++c) {
            if (TbCell* cell = tbCellAt(c, r)) {
                // Only the column-guide bits are taken from the word; the cell's other border bits
                // survive.
                cell->border = static_cast<int16_t>((cell->border & ~kRptbColGuide) | (word & kRptbColGuide));
                // Row guides go to row 1 alone, so a table with a single row gets none.
                if (r == 1)
                    cell->border = static_cast<int16_t>((cell->border & ~kRptbRowGuide) | (word & kRptbRowGuide));
            }
            tbUnlockCells();
        }
}

bool rptbStyleCmd(HWND view)
{
    GmHandle obj = tbGetEditTable();
    const TbHead* h = tbEditHead();
    if (!obj || !h || tbGetEditType() != kObtReport) return false;
    // The dialog edits a copy, so Cancel leaves the table untouched.
    TbHead copy = *h;
    if (!rptbStyleDlg(view, &copy)) return false;
    // The dialog ran a message loop: the edit may have ended meanwhile.
    TbHead* w = tbEditHead();
    if (tbGetEditTable() != obj || !w) return false;
    // Only these two fields are taken over; writing the whole copy back would undo anything else
    // that changed in the head during the dialog.
    w->defBorder = copy.defBorder;
    w->firstRowOffset = copy.firstRowOffset;
    rptbApplyGuidesEdit(w->defBorder);
    tbInvalidateToEnd(view, 0, 0, true);
    modified(view);
    return true;
}

bool rptbDeleteColumns(HWND view)
{
    TbCell a, e;
    GmHandle obj = tbGetEditTable();
    if (!obj || !tbEditHead() || !tbSelGet(&a, &e)) return false;
    const uint16_t shape = tbSelShape();
    // Both bits must be set: all rows alone is just a selection of whole columns, which may be
    // deleted.
    if ((shape & kReportWholeTable) == kReportWholeTable) {
        msgWarningId(view, kIdsReportWhole);
        return false;
    }
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    const char* ask = c0 == c1 ? "Delete the current column?" : "Delete the selected columns?";
    if (msgMessage(view, ask, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    // The question ran a message loop too, so the table and its head are looked up again.
    if (tbGetEditTable() != obj || !tbEditHead()) return false;
    const TbHead* h = tbEditHead();
    const int16_t count = static_cast<int16_t>(c1 - c0 + 1);
    // Catches a range that spans the full width without the whole-table shape: columns 0 to 3 of a
    // 4-column table give 4 >= 4.
    if (count >= h->columns) {
        msgWarningId(view, kIdsReportAllColumns);
        return false;
    }
    // An open cell edit is closed while its column still exists.
    if ((shape & kTbSelOne) && tbHasCurCell()) tbEndCellEdit(view);
    tbInvalidateToEnd(view, c0, 0, true);
    // The whole columns are the selection the undo step keeps.
    const TbCell first = reportCorner(c0, 0), last = reportCorner(c1, static_cast<int16_t>(h->rows - 1));
    tbSelSet(&first, &last);
    // Must come before the first deletion, while the columns can still be recorded; on failure no
    // column has been removed.
    if (!tbUndoRecord(view, kTbUdDeleteCols)) return false;
    // Deletes at the same index each time because later columns move left: for columns 2 to 4,
    // index 2 is deleted three times.
    for (int16_t i = 0; i < count; ++i) tbDeleteCol(c0);
    if (c0 == 0) tbEditHead()->hdrCol = 0;
    tbSelReset();
    tbCalcExtent();
    tbSelToCurCell(view);
    // The earlier invalidation used the layout before the deletion; this one covers the table as
    // it now stands.
    tbInvalidateToEnd(view, 0, 0, true);
    modified(view);
    return true;
}

bool rptbDbInterfaceCmd(HWND view, GmHandle obj)
{
    if (obGetType(obj) != kObtReport) return false;
    GmHandle header = tbCopyData(obj);
    if (!header) return false;
    int16_t columns = 0;
    {
        GmLock<TbHead> h(header);
        if (h) columns = h->columns;
    }
    GmHandle rec = tbGetExtBlock(header, kTbExtDbLink);
    std::vector<TbFieldLink> links = linksOf(rec);
    // Links belong to columns by their place in the list; the stored numbers are overwritten.
    for (size_t i = 0; i < links.size(); ++i) links[i].column = static_cast<int16_t>(i);
    // Pads the list to one link per column: 2 links for 5 columns gain empty ones numbered 2, 3
    // and 4. Surplus links are kept.
    while (links.size() < static_cast<size_t>(columns > 0 ? columns : 0)) {
        TbFieldLink empty = {};
        empty.length = kFieldLinkSize;
        empty.minusOne = -1;
        empty.column = static_cast<int16_t>(links.size());
        links.push_back(empty);
    }
    GmHandle packed = packLinks(links);
    char tableName[64] = "";
    int16_t kind = 0, option = 0;
    // The workspace keeps no data-source connection: the dialog says so.
    rptbOdbcDlg(view, nullptr, &packed, columns, tableName, &kind, &option);
    // The dialog gets the handle's address, so whatever handle it leaves there is the one freed.
    gmFree(packed);
    gmFree(rec);
    gmFree(header);
    // False on every path, as nothing is written back to the object.
    return false;
}
