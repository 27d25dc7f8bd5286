// Thin version: the tool-window flags live in a window property of the frame.
#include "runtime/rmwframe.h"
#include "designer/cofile.h"
#include "designer/envsetup.h"

namespace {
const char kFlagsProp[] = "QvRtToolFlags";
// The property holds the flags plus this bit, so a stored 0 is still a record.
const uintptr_t kHasRecord = 0x10000;
}  // namespace

int16_t rmwGetToolFlags(HWND frame)
{
    uintptr_t v = frame ? reinterpret_cast<uintptr_t>(GetPropA(frame, kFlagsProp)) : 0;
    return static_cast<int16_t>(v & 0xFFFF);
}

void rmwSetToolFlags(HWND frame, int16_t flags)
{
    if (!frame || !GetPropA(frame, kFlagsProp)) return;
    SetPropA(frame, kFlagsProp, reinterpret_cast<HANDLE>(kHasRecord | static_cast<uint16_t>(flags)));
}

void rmwSetToolFlag(HWND frame, int16_t bit, bool on)
{
    int16_t f = rmwGetToolFlags(frame);
    rmwSetToolFlags(frame, static_cast<int16_t>(on ? f | bit : f & ~bit));
}

bool rmwHasToolFlag(HWND frame, int16_t bit) { return (rmwGetToolFlags(frame) & bit) != 0; }

int rmwOnCreate(HWND frame)
{
    if (!frame) return 0;
    SetPropA(frame, kFlagsProp, reinterpret_cast<HANDLE>(kHasRecord));
    int noMenu1 = 0, noMenu2 = 0, toolBar = 0, msgLine = 0;
    const bool custom = coGetOptions(&noMenu1, &noMenu2, &toolBar, &msgLine);
    uint16_t flags = envGetToolFlags();
    if (custom) {
        flags = static_cast<uint16_t>(toolBar ? flags | kRmwFlagToolBar : flags & ~kRmwFlagToolBar);
        flags = static_cast<uint16_t>(msgLine ? flags | kRmwFlagMsgLine : flags & ~kRmwFlagMsgLine);
    }
    envSetToolFlags(flags);
    rmwSetToolFlags(frame, static_cast<int16_t>(flags));
    // An installation's file with bit 0x1 set and 0x2 clear takes the menu bar away.
    if (custom && !noMenu1 && !noMenu2) {
        HMENU menu = GetMenu(frame);
        if (menu) {
            SetMenu(frame, nullptr);
            DestroyMenu(menu);
        }
    }
    return 1;
}

void rmwFreeRecord(HWND frame)
{
    if (frame) RemovePropA(frame, kFlagsProp);
}
