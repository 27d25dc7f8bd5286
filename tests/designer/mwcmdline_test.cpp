// The frame's command line: Enter hands the typed line to the frame and
// empties the box; Esc does the same and then asks for the page view's
// focus; their characters never reach the edit; other keys type as usual.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "designer/mwcmdline.h"

namespace {
struct Notice {
    int id;
    LPARAM lp;
    std::string text;   // the line's text when the notice came
};
std::vector<Notice> g_notices;

std::string windowTextOf(HWND w)
{
    char buf[600] = "";
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

LRESULT CALLBACK parentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // The edit's own notices (EN_CHANGE ...) carry a code in the high word.
    if (msg == WM_COMMAND && HIWORD(wp) == 0) {
        HWND edit = GetDlgItem(w, kMwCmdTypedLine);
        g_notices.push_back({LOWORD(wp), lp, edit ? windowTextOf(edit) : std::string()});
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

struct CmdLine : testing::Test {
    HWND parent = nullptr, edit = nullptr;
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = parentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "cmdlineparent";
        RegisterClassA(&wc);
        parent = CreateWindowA("cmdlineparent", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(parent, nullptr);
        edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0,
                               0, 200, 20, parent, reinterpret_cast<HMENU>(kMwCmdTypedLine), wc.hInstance, nullptr);
        ASSERT_NE(edit, nullptr);
        mwSubclassCommandLine(edit);
        g_notices.clear();
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        UnregisterClassA("cmdlineparent", GetModuleHandleA(nullptr));
        g_notices.clear();
    }
};
}  // namespace

TEST_F(CmdLine, EnterAndEscRunTheLineThenEmptyIt)
{
    const struct {
        WPARAM key;
        std::vector<int> ids;
    } cases[] = {{VK_RETURN, {920}}, {VK_ESCAPE, {920, 918}}};
    for (const auto& c : cases) {
        g_notices.clear();
        SetWindowTextA(edit, "sizex 2");
        EXPECT_EQ(SendMessageA(edit, WM_KEYDOWN, c.key, 0), 0);
        ASSERT_EQ(g_notices.size(), c.ids.size()) << c.key;
        for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(g_notices[i].id, c.ids[i]) << c.key;
        // The frame reads the line while it is still there.
        EXPECT_EQ(g_notices[0].lp, reinterpret_cast<LPARAM>(edit));
        EXPECT_EQ(g_notices[0].text, "sizex 2");
        if (c.ids.size() > 1) EXPECT_EQ(g_notices[1].text, "");
        EXPECT_EQ(windowTextOf(edit), "");
    }
}

TEST_F(CmdLine, TheirCharactersAreSwallowedAndOtherKeysType)
{
    SetWindowTextA(edit, "ab");
    SendMessageA(edit, EM_SETSEL, 2, 2);
    EXPECT_EQ(SendMessageA(edit, WM_CHAR, '\r', 0), 0);
    EXPECT_EQ(SendMessageA(edit, WM_CHAR, 27, 0), 0);
    SendMessageA(edit, WM_CHAR, 'c', 0);
    EXPECT_EQ(windowTextOf(edit), "abc");
    EXPECT_TRUE(g_notices.empty());
    // Subclassing twice changes nothing.
    mwSubclassCommandLine(edit);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(g_notices.size(), 1u);
}
