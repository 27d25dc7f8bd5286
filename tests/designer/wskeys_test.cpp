// The page view's arrow keys: each key with its modifiers names one command,
// posted to the view (the size steps with Ctrl and Shift+Ctrl).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "designer/wsproc.h"

namespace {
// The command posted for the key with those modifiers held; 0 for none.
int commandOf(int key, bool ctrl, bool shift)
{
    HWND w = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    memcpy(state, saved, sizeof state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    wsOnKeyDown(w, key);
    SetKeyboardState(saved);
    int id = 0;
    MSG m;
    while (PeekMessageA(&m, w, 0, 0, PM_REMOVE))
        if (m.message == WM_COMMAND) id = LOWORD(m.wParam);
    DestroyWindow(w);
    return id;
}
}  // namespace

TEST(WsKeys, ArrowsWithCtrlOrShiftCtrlAreTheSizeSteps)
{
    struct Case {
        int key;
        bool ctrl, shift;
        int id;
    } cases[] = {
        {VK_RIGHT, true, false, 771}, {VK_LEFT, true, false, 772},  {VK_DOWN, true, false, 775},
        {VK_UP, true, false, 776},    {VK_LEFT, true, true, 773},   {VK_RIGHT, true, true, 774},
        {VK_UP, true, true, 777},     {VK_DOWN, true, true, 778},   {VK_RIGHT, false, false, 760},
        {VK_UP, false, true, 832},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id, commandOf(c.key, c.ctrl, c.shift)) << c.key << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : "");
}
