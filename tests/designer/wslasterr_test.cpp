// The page view's last import failure: kept as a string id and told in an
// error box with that string's text.
#include <gtest/gtest.h>
#include <windows.h>
#include "tests/support/msgrecorder.h"
#include "workspace/wslasterr.h"

TEST(WsLastError, KeptIdIsToldOnceAsked)
{
    MsgRecorder boxes;
    wsSetLastError(0);
    EXPECT_EQ(wsLastError(), 0);
    EXPECT_EQ(wsShowLastError(nullptr), 0);
    EXPECT_EQ(boxes.count(), 0u);
    // Any id of the shared string tables serves.
    char expected[256] = "";
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 950, expected, sizeof expected), 0);
    wsSetLastError(950);
    EXPECT_EQ(wsLastError(), 950);
    EXPECT_EQ(wsShowLastError(nullptr), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, expected);
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONSTOP));
    wsSetLastError(0);
}
