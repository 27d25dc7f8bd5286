// Thin version: the flags live in a window property of the frame.
#include "designer/mwtoolflags.h"

namespace {
// Keeps 16 bits of tool state in a property of the frame window, so every call needs only the
// frame and mwFreeToolFlags removes the state.
const char kFlagsProp[] = "QvToolFlags";
// This bit lies above the flags, so even flags 0 store a non-null handle; 0x10005 reads back as 5.
const uintptr_t kHasRecord = 0x10000;
}  // namespace

uint16_t mwGetToolFlags(HWND frame)
{
    uintptr_t v = frame ? reinterpret_cast<uintptr_t>(GetPropA(frame, kFlagsProp)) : 0;
    return static_cast<uint16_t>(v & 0xFFFF);
}

void mwSetToolFlags(HWND frame, uint16_t flags)
{
    if (frame && IsWindow(frame)) SetPropA(frame, kFlagsProp, reinterpret_cast<HANDLE>(kHasRecord | flags));
}

bool mwIsToolShown(HWND frame, uint16_t bit) { return (mwGetToolFlags(frame) & bit) != 0; }

void mwSetToolShown(HWND frame, uint16_t bit, bool on)
{
    if (mwIsToolShown(frame, bit) == on) return;
    uint16_t f = mwGetToolFlags(frame);
    mwSetToolFlags(frame, static_cast<uint16_t>(on ? f | bit : f & ~bit));
}

void mwFreeToolFlags(HWND frame)
{
    if (frame) RemovePropA(frame, kFlagsProp);
}
