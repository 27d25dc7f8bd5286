// Entry-cell properties of a table object outside table edit mode.
#include "tables/tbobjprops.h"
#include "richtext/txformat.h"
#include "tables/tbentrydlg.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"

namespace {
// Answers 0 for anything that is not a table. The lock ends with this call, so the object is not
// held locked while the dialog runs.
int16_t dialogKind(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    return r && tbAreasOf(r.get(), &a) ? a.head->cellDlgKind : 0;
}
}  // namespace

GmHandle tbObjCellPropsDlg(HWND view, GmHandle obj, int16_t column, int16_t row)
{
    TbCell cell;
    if (!tbGetCell(obj, column, row, &cell)) return obj;
    GmHandle extra = tbGetCellExtra(obj, column, row);
    if (!extra) return obj;
    TxFormat format;
    tbCellFormat(&format, &cell);
    TbEntryDesc desc;
    char equation[kTbEquationChars] = "";
    {
        // The lock is on the private copy of the extra block, not on the object, and ends before
        // the dialog opens.
        GmLock<unsigned char> x(extra);
        tbEntryDescFromExtra(&desc, x.get(), cell.align, &format);
        tbExtraGetEquation(equation, sizeof equation, x.get());
    }
    if (!tbEntryCellDlg(view, &desc, equation, dialogKind(obj))) {
        gmFree(extra);
        return obj;
    }
    // The dialog ran a message loop: the cell is read again.
    if (!tbGetCell(obj, column, row, &cell)) {
        gmFree(extra);
        return obj;
    }
    // From here rebuilt stands for the extra block: either the rebuilt one or, without memory, the
    // copy as it was. That leaves one handle to free at the end.
    GmHandle rebuilt = tbExtraBuild(extra, &desc, equation);
    if (!rebuilt) rebuilt = extra;
    cell.align = static_cast<int16_t>(desc.align);
    cell.editOpts = static_cast<int16_t>(desc.editOpts);
    cell.font = desc.font;
    // Only alignment, edit options and font differ from the cell just read again; its spans,
    // colours and extra offset go back unchanged.
    tbSetCell(obj, column, row, &cell);
    GmHandle out = tbSetCellExtra(obj, column, row, rebuilt);
    gmFree(rebuilt);
    const TbViewHooks& hk = tbGetViewHooks();
    if (hk.setModified) hk.setModified(view);
    return out;
}
