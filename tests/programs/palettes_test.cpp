// The design program's palettes at work on the sample form: a tip after the
// pointer rests on "Rectangle" (the screen put back after it), "Select Page"
// dropping the page list at its button, and the arrangement strip and the
// two tool grids coming and going on their commands.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::string nativePath(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

struct FindArgs {
    DWORD pid;
    const char* cls;
    const char* title;
    HWND found;
};
BOOL CALLBACK matchWindow(HWND w, LPARAM lp)
{
    FindArgs* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char name[64] = {}, text[64] = {};
    GetClassNameA(w, name, sizeof name);
    GetWindowTextA(w, text, sizeof text);
    if (pid == a->pid && strcmp(name, a->cls) == 0 && (!a->title || strcmp(text, a->title) == 0)) {
        a->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND topWindow(DWORD pid, const char* cls, const char* title)
{
    FindArgs a = {pid, cls, title, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

struct Designer {
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, view = nullptr, pageEdit = nullptr;

    bool start()
    {
        std::string sample = nativePath(std::string(SAMPLE_DIR) + "/sample.qz");
        std::string cmd = "\"" + nativePath(std::string(PROGRAM_DIR) + "/qzedit.exe") + "\" \"" + sample + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
        for (int i = 0; i < 400 && !(view && pageEdit); ++i) {
            frame = topWindow(pi.dwProcessId, "qzedit", nullptr);
            HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            HWND doc = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
            view = doc ? FindWindowExA(doc, nullptr, "vxqz_ws", nullptr) : nullptr;
            for (HWND c = doc ? GetWindow(doc, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
                if (GetDlgItem(c, 110)) pageEdit = GetDlgItem(c, 110);
            if (!(view && pageEdit)) Sleep(50);
        }
        return view && pageEdit;
    }
    DWORD close()
    {
        DWORD code = 1001;
        if (frame) {
            PostMessageA(frame, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        }
        if (code >= 1000 && pi.hProcess) TerminateProcess(pi.hProcess, 1);
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
        pi = {};
        return code;
    }
    ~Designer()
    {
        if (pi.hProcess) close();
    }
};

// The screen's pixels of a rectangle, 0x00RRGGBB.
std::vector<uint32_t> grabScreen(const RECT& r)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> px(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + w * h);
    for (uint32_t& v : px) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

int countColour(const std::vector<uint32_t>& px, COLORREF c)
{
    uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    int n = 0;
    for (uint32_t v : px) n += v == rgb;
    return n;
}

std::string text(HWND w)
{
    char buf[128] = {};
    SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}

template <class F>
bool waitFor(F&& ok, int tries = 200)
{
    for (int i = 0; i < tries; ++i) {
        if (ok()) return true;
        Sleep(50);
    }
    return false;
}
}  // namespace

// Program tests run side by side on one display and one pointer: another
// test's window may take the front or the focus for a moment, so the probes
// below try again a few times.
TEST(ProgramPalettes, TipAfterTwoTicksOverRectangleAndTheScreenRestored)
{
    Designer p;
    ASSERT_TRUE(p.start());
    HWND draw = GetDlgItem(p.frame, 2);
    ASSERT_NE(draw, nullptr);
    // "Rectangle" is the tenth button of 22 x 22, centred in the row.
    RECT client;
    GetClientRect(draw, &client);
    int top = (client.bottom - 22 + 1) / 2;
    RECT item = {9 * 22, top, 10 * 22, top + 22};
    POINT centre = {item.left + 11, item.top + 11};
    // Where the tip hangs below the item, on the screen.
    POINT tipAt = {item.left, item.bottom + (11 / 7) * 7};
    ClientToScreen(draw, &tipAt);
    RECT probe = {tipAt.x, tipAt.y, tipAt.x + 120, tipAt.y + 30};
    POINT away = {5, 5};
    ClientToScreen(p.view, &away);
    POINT screen = centre;
    ClientToScreen(draw, &screen);
    COLORREF tipBack = GetSysColor(COLOR_INFOBK);
    bool shown = false, restored = false;
    for (int attempt = 0; attempt < 4 && !(shown && restored); ++attempt) {
        SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(p.frame);
        waitFor([&] { return GetForegroundWindow() == p.frame; }, 40);
        SetCursorPos(away.x, away.y);
        Sleep(300);
        std::vector<uint32_t> before = grabScreen(probe);
        int backBefore = countColour(before, tipBack);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(draw, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        // Two ticks of 500 ms on the same button.
        shown = waitFor(
            [&] {
                std::vector<uint32_t> now = grabScreen(probe);
                int changed = 0;
                for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
                return changed > 100 && countColour(now, tipBack) > backBefore;
            },
            60);
        // Any other message ends the tip and the pixels under it come back.
        PostMessageA(draw, WM_NULL, 0, 0);
        SetCursorPos(away.x, away.y);
        restored = waitFor([&] { return grabScreen(probe) == before; }, 60);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(restored);
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramPalettes, SelectPageDropsThePageListAtTheButton)
{
    Designer p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(waitFor([&] { return text(p.pageEdit) == "1 of 5"; }));
    HWND bar = GetDlgItem(p.frame, 1024);
    ASSERT_NE(bar, nullptr);
    // "Select Page" is the seventh button of 24 x 24 on a wide screen.
    RECT client;
    GetClientRect(bar, &client);
    POINT press = {6 * 24 + 12, (client.bottom - 24 + 1) / 2 + 12};
    POINT screen = press;
    ClientToScreen(bar, &screen);
    bool dropped = false, found = false, shown = false;
    for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
        PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        HWND combo = nullptr;
        if (!waitFor([&] { return (combo = GetDlgItem(p.view, 960)) != nullptr; }, 100)) continue;
        RECT r;
        GetWindowRect(combo, &r);
        dropped = r.left == screen.x && r.top == screen.y;
        // The search text crosses to the other process; the answer is an index.
        LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("2. Details"));
        found = at == 1;
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        SendMessageA(p.view, WM_COMMAND, MAKEWPARAM(960, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
        shown = waitFor([&] { return text(p.pageEdit) == "2 of 5"; }, 100);
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(found);
    EXPECT_TRUE(shown) << text(p.pageEdit);
    EXPECT_TRUE(waitFor([&] { return GetDlgItem(p.view, 960) == nullptr; }));
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramPalettes, ArrangementStripAndToolGridsComeAndGo)
{
    Designer p;
    ASSERT_TRUE(p.start());
    DWORD pid = p.pi.dwProcessId;
    HWND client = FindWindowExA(p.frame, nullptr, "MDICLIENT", nullptr);
    RECT wide;
    // A first start shows the strip: it goes first.
    if (GetDlgItem(p.frame, 32)) {
        RECT before;
        GetWindowRect(client, &before);
        PostMessageA(p.frame, WM_COMMAND, 750, 0);
        EXPECT_TRUE(waitFor([&] {
            GetWindowRect(client, &wide);
            return !GetDlgItem(p.frame, 32) && wide.right > before.right;
        }));
    }
    GetWindowRect(client, &wide);
    PostMessageA(p.frame, WM_COMMAND, 750, 0);
    HWND strip = nullptr;
    ASSERT_TRUE(waitFor([&] { return (strip = GetDlgItem(p.frame, 32)) != nullptr; }));
    RECT narrow, s;
    EXPECT_TRUE(waitFor([&] {
        GetWindowRect(client, &narrow);
        return narrow.right < wide.right;
    }));
    GetWindowRect(strip, &s);
    EXPECT_EQ(narrow.right, s.left);
    PostMessageA(p.frame, WM_COMMAND, 750, 0);
    EXPECT_TRUE(waitFor([&] { return GetDlgItem(p.frame, 32) == nullptr; }));

    PostMessageA(p.frame, WM_COMMAND, 749, 0);
    HWND textTool = nullptr;
    // The grid is named before it is placed and shown.
    ASSERT_TRUE(waitFor([&] {
        textTool = topWindow(pid, "qz_btnlist", "Text Tool");
        return textTool && IsWindowVisible(textTool);
    }));
    RECT c;
    GetClientRect(textTool, &c);
    EXPECT_EQ(c.right, 7 * 25);
    EXPECT_EQ(c.bottom, 25);
    PostMessageA(p.frame, WM_COMMAND, 749, 0);
    EXPECT_TRUE(waitFor([&] { return topWindow(pid, "qz_btnlist", "Text Tool") == nullptr; }));

    PostMessageA(p.frame, WM_COMMAND, 331, MAKELPARAM(100, 120));
    HWND more = nullptr;
    ASSERT_TRUE(waitFor([&] { return (more = topWindow(pid, "qz_btnlist", "More Objects")) != nullptr; }));
    GetClientRect(more, &c);
    EXPECT_EQ(c.right, 200);
    EXPECT_EQ(c.bottom, 100);
    EXPECT_EQ(p.close(), 0u);
}
