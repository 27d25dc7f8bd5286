// The shell's default font: face and size in page units, made like every
// other font.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "foundation/mwfont.h"
#include "foundation/map.h"

TEST(DefaultFont, IsArialNinePointsInPageUnits)
{
    HFONT f = mwCreateDefaultFont();
    ASSERT_NE(f, nullptr);
    LOGFONTA lf = {};
    ASSERT_EQ(GetObjectA(f, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -180);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    DeleteObject(f);

    // Made like every other font: smooth text reaches it.
    fntSetSmoothText(1);
    f = mwCreateDefaultFont();
    fntSetSmoothText(0);
    ASSERT_NE(f, nullptr);
    GetObjectA(f, sizeof lf, &lf);
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
    DeleteObject(f);
}
