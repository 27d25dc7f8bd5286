// Reading and setting a table object's column widths and row heights in
// the size tests.
#pragma once
#include <string>
#include <vector>
#include "model/objgeom.h"
#include "tables/tbedit.h"
#include "tables/tbops.h"

// Reads column widths, row heights, defaults and raw bytes out of a table object, and stores new
// lengths in it. The readers lock the record and copy values out before the lock ends, because the
// areas point into it.
inline std::vector<int32_t> tbWidthsOf(GmHandle t)
{
    GmLock<ObjRec> r(t);
    TbAreas a;
    if (!tbAreasOf(r.get(), &a)) return {};
    return std::vector<int32_t>(a.widths, a.widths + a.head->columns);
}

inline std::vector<int32_t> tbHeightsOf(GmHandle t)
{
    GmLock<ObjRec> r(t);
    TbAreas a;
    if (!tbAreasOf(r.get(), &a)) return {};
    return std::vector<int32_t>(a.heights, a.heights + a.head->rows);
}

inline int32_t tbDefWidthOf(GmHandle t)
{
    GmLock<ObjRec> r(t);
    TbAreas a;
    // -1 tells a record whose areas cannot be found from a real length.
    return tbAreasOf(r.get(), &a) ? a.head->defColWidth : -1;
}

inline int32_t tbDefHeightOf(GmHandle t)
{
    GmLock<ObjRec> r(t);
    TbAreas a;
    return tbAreasOf(r.get(), &a) ? a.head->defRowHeight : -1;
}

// Stores the lengths through the edit table (the rectangle follows).
inline void tbStoreLengths(GmHandle t, const std::vector<int32_t>& widths, const std::vector<int32_t>& heights)
{
    if (!tbOpenEdit(t)) return;
    // The lists must not be longer than the table's columns and rows; a shorter list leaves the
    // remaining lengths alone.
    for (size_t i = 0; i < widths.size(); ++i) tbEditWidths()[i] = widths[i];
    for (size_t i = 0; i < heights.size(); ++i) tbEditHeights()[i] = heights[i];
    tbCalcExtent();
    tbFinishEdit(nullptr);
}

inline std::string tbRecordBytes(GmHandle t)
{
    // Copies exactly the record's own length, so two tables can be compared byte for byte.
    GmLock<ObjRec> r(t);
    return std::string(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
}
