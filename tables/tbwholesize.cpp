// Column widths and row heights of a whole table selected as an object
// (outside table edit mode): one width (height) for every column (row).
#include "foundation/map.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsize.h"
#include "tables/tbsizedlg.h"
#include "tables/tbwholesize.h"

namespace {
bool readSizes(GmHandle table, bool rows, int16_t* count, int32_t* def)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    *count = rows ? a.head->rows : a.head->columns;
    *def = rows ? a.head->defRowHeight : a.head->defColWidth;
    return *count > 0;
}

void invalidateObj(HWND view, GmHandle table)
{
    if (!view) return;
    PageRect r;
    obGetExtents(table, &r);
    wndInvalidatePage(view, &r, 1);
}

// Every length and the default become the value on the edit table, the
// texts are laid out again and the object takes it all; false with the
// object as it was.
bool applyAll(HWND view, GmHandle table, bool rows, int16_t count, int32_t value)
{
    if (!tbOpenEdit(table)) return false;
    int32_t* lengths = rows ? tbEditHeights() : tbEditWidths();
    for (int16_t i = 0; i < count; ++i) lengths[i] = value;
    (rows ? tbEditHead()->defRowHeight : tbEditHead()->defColWidth) = value;
    tbCalcExtent();
    if (!tbReflow(view, nullptr, nullptr)) {
        tbCloseEdit();
        return false;
    }
    return tbFinishEdit(view) != nullptr;
}

int wholeCmd(HWND view, GmHandle table, bool rows)
{
    int16_t count;
    int32_t def;
    if (!tbIsTable(table) || tbGetEditTable() || !readSizes(table, rows, &count, &def)) return kTbSizeCancel;
    TbSizeValues v = {def, 0, kTbRangeSelected, tbSizePageLimit(view, rows)};
    const int option = tbAllSizeDlg(view, rows ? kTbSizeRows : kTbSizeCols, &v);
    // The dialog pumped messages: look the table up again.
    if (option != kTbSizeEven && option != kTbSizeDefault) return kTbSizeCancel;
    if (!tbIsTable(table) || tbGetEditTable() || !readSizes(table, rows, &count, &def)) return kTbSizeCancel;
    PageRect rect;
    obGetRect(table, &rect);
    const int32_t value =
        option == kTbSizeEven ? (rows ? rect.bottom - rect.top : rect.right - rect.left) / count : v.defLength;
    if (value <= 0) return kTbSizeCancel;
    const TbViewHooks& hk = tbGetViewHooks();
    invalidateObj(view, table);
    if (hk.recordObjUndo && !hk.recordObjUndo(view, table)) return kTbSizeCancel;
    if (!applyAll(view, table, rows, count, value)) {
        if (hk.dropObjUndo) hk.dropObjUndo(view);
        return kTbSizeCancel;
    }
    invalidateObj(view, table);
    if (hk.setModified) hk.setModified(view);
    return option;
}
}  // namespace

int tbAllColWidthCmd(HWND view, GmHandle table) { return wholeCmd(view, table, false); }
int tbAllRowHeightCmd(HWND view, GmHandle table) { return wholeCmd(view, table, true); }
