// Dropping a report table's attached rows object.
#include "editing/rptbrows.h"
#include "editing/udstep.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "workspace/wsview.h"

namespace {
// Removes a report table's attached rows with undo: the step is recorded while they are still
// linked, and nothing changes if that fails.
const int16_t kReportTable = 54;
}  // namespace

bool rptbDropRows(HWND view, GmHandle obj)
{
    if (obGetType(obj) != kReportTable) return false;
    GmHandle rows = obGetAttached(obj);
    if (!rows) return false;
    if (!udRecordDelete(view, obj)) return false;
    wsSelectMapping(view);
    obInvalidate(view, obj);
    // Unlinked before the free, so the table never names freed rows.
    obSetAttached(obj, nullptr);
    obFreeTree(rows);
    wsSetModified(view);
    return true;
}
