// The property sheets of the chart objects: "Data", "Parameters", "Labels"
// and "Extended Properties" pages of the XY plot (134), bar chart (135), TS
// plot (136) and pie chart (137). Dialog templates in
// resources/dialogs/grfsheet.rc.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Opens the sheet of the chart's kind on *obj. The pages edit copies; on OK
// the fixed part, the titles and the data are stored (all or nothing: a
// failure of memory leaves the record as it was and answers 0) and the
// handle, which may move, is written back. Answers greater than 0 on OK, 0
// on Cancel, for another kind, a damaged record or while another chart
// sheet is open.
int grfPropSheet(HWND window, GmHandle* obj);
