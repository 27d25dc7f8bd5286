// Switching the menu language on a real MDI frame with a maximised
// document: the document's system menu and buttons and the window list move
// to the new menu, and the document's system menu survives the old menu.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/cfg.h"
#include "designer/mwframe.h"

namespace {
HWND g_client = nullptr;

LRESULT CALLBACK mdiFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefFrameProcA(w, g_client, msg, wp, lp);
}

int systemMenuItems(HMENU bar, HMENU system)
{
    int found = 0;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (GetSubMenu(bar, i) == system) ++found;
    return found;
}
}  // namespace

TEST(FrameMenuLanguage, AMaximisedDocumentKeepsItsSystemMenuAndTheWindowList)
{
    const std::string title = "Frame mdi test " + std::to_string(GetCurrentProcessId());
    cfgSetKeyNames("Quillvane Pro", title.c_str());
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA fc = {};
    fc.lpfnWndProc = mdiFrameProc;
    fc.hInstance = inst;
    fc.lpszClassName = "MenuLangMdiFrame";
    RegisterClassA(&fc);
    WNDCLASSA dc = {};
    dc.lpfnWndProc = DefMDIChildProcA;
    dc.hInstance = inst;
    dc.lpszClassName = "MenuLangMdiDoc";
    RegisterClassA(&dc);

    HMENU english = LoadMenuA(inst, "QZEDIT");
    ASSERT_NE(nullptr, english);
    const int plainCount = GetMenuItemCount(english);
    HWND frame = CreateWindowA("MenuLangMdiFrame", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr, english,
                               inst, nullptr);
    ASSERT_NE(nullptr, frame);
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = GetSubMenu(english, plainCount - 2);
    ccs.idFirstChild = 2010;
    g_client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 600, 400, frame,
                             nullptr, inst, &ccs);
    ASSERT_NE(nullptr, g_client);
    ShowWindow(frame, SW_SHOWNA);
    MDICREATESTRUCTA mc = {};
    mc.szClass = "MenuLangMdiDoc";
    mc.szTitle = "Untitled";
    mc.hOwner = inst;
    mc.x = mc.y = mc.cx = mc.cy = CW_USEDEFAULT;
    HWND doc = reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    ASSERT_NE(nullptr, doc);
    SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(doc), 0);
    ASSERT_TRUE(IsZoomed(doc));
    HMENU system = GetSystemMenu(doc, FALSE);
    ASSERT_NE(nullptr, system);
    ASSERT_EQ(1, systemMenuItems(GetMenu(frame), system));

    EXPECT_EQ(1, mwSetMenuLanguage(frame, 1920));
    HMENU taiwan = GetMenu(frame);
    ASSERT_NE(english, taiwan);
    EXPECT_TRUE(IsZoomed(doc));
    // The document's system menu is alive and sits in the new bar, which
    // also carries its buttons: more items than the plain menu.
    EXPECT_TRUE(IsMenu(system));
    EXPECT_EQ(system, GetSystemMenu(doc, FALSE));
    EXPECT_EQ(1, systemMenuItems(taiwan, system));
    EXPECT_GT(GetMenuItemCount(taiwan), plainCount);
    // The window list moved to the new Window popup.
    HMENU plainTaiwan = LoadMenuA(inst, "QZ_TAIWAN");
    ASSERT_NE(nullptr, plainTaiwan);
    HMENU windows = nullptr;
    for (int i = 0; i < GetMenuItemCount(taiwan); ++i) {
        HMENU sub = GetSubMenu(taiwan, i);
        if (sub && sub != system && GetMenuState(sub, 2010, MF_BYCOMMAND) != static_cast<UINT>(-1)) windows = sub;
    }
    EXPECT_NE(nullptr, windows);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(plainTaiwan, plainCount - 2)) + 2, GetMenuItemCount(windows));
    DestroyMenu(plainTaiwan);

    // Restored, the document gives its items back to the bar.
    SendMessageA(g_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(doc), 0);
    EXPECT_EQ(0, systemMenuItems(GetMenu(frame), system));
    EXPECT_EQ(plainCount, GetMenuItemCount(GetMenu(frame)));

    DestroyWindow(frame);
    g_client = nullptr;
    char key[300];
    if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
}
