// New pages through the page layout sheet.
#include "model/pgnewlayout.h"
#include "model/pg.h"

namespace {
// Makes a page record from the model and passes its address to the installed sheet; the record the
// sheet leaves there is returned, or freed when the sheet answers zero.
PgLayoutSheetFn gSheet = nullptr;
}  // namespace

void pgSetLayoutSheet(PgLayoutSheetFn fn) { gSheet = fn; }
PgLayoutSheetFn pgGetLayoutSheet() { return gSheet; }

GmHandle pgNewWithLayout(HWND owner, GmHandle model, const char* title)
{
    GmHandle page = pgNewRecord(model);
    if (!page || !gSheet) return page;
    if (!gSheet(owner, title, &page)) {
        pgFree(page);
        return nullptr;
    }
    return page;
}
