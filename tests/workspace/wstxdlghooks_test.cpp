// The page view's services for the editor's dialogs are installed with the
// editor's hooks.
#include <gtest/gtest.h>
#include "editor/txdlghooks.h"
#include "editor/txhost.h"
#include "workspace/hypdlg.h"
#include "workspace/wstxhooks.h"

namespace {

TEST(WsTxDlgHooks, TheEditorHooksBringTheDialogServices)
{
    const TxHostHooks kept = txGetHostHooks();
    txSetDlgHooks(nullptr);
    wsRegisterEditorHooks();
    const TxDlgHooks& h = txGetDlgHooks();
    EXPECT_EQ(&hypCommandDlg, h.commandDlg);
    EXPECT_NE(nullptr, h.formFolder);
    EXPECT_NE(nullptr, h.chooseColor);
    EXPECT_NE(nullptr, h.borderDlg);
    // A window that is no page view has no folder.
    char folder[MAX_PATH] = "x";
    EXPECT_FALSE(txHostFormFolder(GetDesktopWindow(), folder));
    EXPECT_STREQ("", folder);
    txSetDlgHooks(nullptr);
    txSetHostHooks(&kept);
}

}  // namespace
