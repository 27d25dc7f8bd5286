// Reading the DataView's layout file without a window: what a sound file
// gives back (the rest of the instance stays the view's own).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "rtdatabase/dvinst.h"

struct DvLayout {
    LOGFONTA font;            // face NUL-terminated
    int32_t charWidth, lineHeight, numberWidth, nameWidth, defaultWidth, headerHeight, rowHeight, minWidth;
    uint16_t flags;           // 0x8000, 0x0010 and 0x0020 cleared
    GmHandle columnBlock;     // new block (the caller frees it), none without one
};

// 1 for a sound file of this FormID and program version (none: any
// version); 0 for any fault (the caller deletes the file). Metrics are
// handed back as stored; the caller range-checks them.
int dvParseLayout(const uint8_t* p, uint32_t n, GmHandle formId, const char* version, DvLayout* out);
// The 232 bytes a view writes: run-only flags (0x8000, 0x0010, 0x0020)
// cleared, handles 0, the column handle 1 when a column list exists.
void dvLayoutInstanceBytes(const DvInstance* d, uint8_t* out);
