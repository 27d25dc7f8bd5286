// The tool-window flags live in the frame's FrameData record.
#include "shell/mwtoolflags.h"
#include "foundation/mwrec.h"

// Reads and writes the tool flag bits in a frame's data record. A frame with no record reads as 0,
// and the first set creates the record.
uint16_t mwGetToolFlags(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? d.toolFlags : 0;
}

void mwSetToolFlags(HWND frame, uint16_t flags)
{
    FrameData d;
    if (!mwGetFrameData(frame, &d)) {
        mwCreateFrameData(frame, flags);
        return;
    }
    // The whole record is read, changed and put back, so its other fields keep their values.
    d.toolFlags = flags;
    mwPutFrameData(frame, d);
}

bool mwIsToolShown(HWND frame, uint16_t bit) { return (mwGetToolFlags(frame) & bit) != 0; }

void mwSetToolShown(HWND frame, uint16_t bit, bool on)
{
    if (mwIsToolShown(frame, bit) == on) return;
    uint16_t f = mwGetToolFlags(frame);
    mwSetToolFlags(frame, static_cast<uint16_t>(on ? f | bit : f & ~bit));
}

void mwFreeToolFlags(HWND frame) { mwFreeFrameData(frame); }
