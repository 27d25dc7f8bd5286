// A page view that closes takes the open entry-field property sheet with it.
#include <gtest/gtest.h>
#include <windows.h>
#include "formlogic/fldpropwnd.h"
#include "tests/designer/dview_util.h"
#include "workspace/wsview.h"

// Closing a page view must destroy the window registered through fldPropSetWnd and clear the
// registration; a plain STATIC popup serves as the sheet.
TEST(StartSheet, ClosingThePageViewClosesTheSheet)
{
    appSetRuntime(0);
    HWND host = newHost();
    ASSERT_NE(nullptr, host);
    HWND view = newView(host);
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(wsAttachForm(view, formWith(1), 0));
    drainPosted(view);
    // Owned by the host and not by the view, the popup would outlive the view unless the close
    // handling destroys it.
    HWND sheet = CreateWindowA("STATIC", "sheet", WS_POPUP, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, sheet);
    fldPropSetWnd(sheet);
    SendMessageA(view, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(nullptr, fldPropWnd());
    DestroyWindow(host);
}
