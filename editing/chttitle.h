// The title texts of a chart object (the chart title, the axis titles), for
// the dialogs that show them.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// A new block holding the text of the chart's title entry of the tag
// (kGrfTagTop, kGrfTagLeft, ...), NUL-terminated; none when the object is
// no chart or the entry is absent. The caller frees it.
GmHandle chartGetTitle(GmHandle obj, uint32_t tag);
