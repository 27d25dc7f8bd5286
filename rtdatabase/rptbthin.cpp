// Thin version: the report-table rebuild repaints the page only.
#include "rtdatabase/rptbthin.h"

void rptbRebuildViews(HWND page)
{
    if (page && IsWindow(page)) InvalidateRect(page, nullptr, FALSE);
}
