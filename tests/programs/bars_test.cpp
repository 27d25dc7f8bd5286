// The document bars of both programs on the sample form: the navigator reads
// the page, the bars scroll the page, a typed page is shown, the wheel with
// Ctrl zooms, fit window centres the page and the continuous view shows the
// next page below the first.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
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
    HWND found;
};
BOOL CALLBACK matchWindow(HWND w, LPARAM lp)
{
    FindArgs* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char name[64];
    if (pid == a->pid && GetClassNameA(w, name, sizeof name) && strcmp(name, a->cls) == 0) {
        a->found = w;
        return FALSE;
    }
    return TRUE;
}

struct Program {
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, doc = nullptr, view = nullptr, bottom = nullptr, right = nullptr;

    bool start(const char* exe, const char* frameClass, const char* viewClass)
    {
        std::string sample = nativePath(std::string(SAMPLE_DIR) + "/sample.qz");
        std::string cmd = "\"" + nativePath(std::string(PROGRAM_DIR) + "/" + exe) + "\" \"" + sample + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        for (int i = 0; i < 400 && !(view && bottom && right); ++i) {
            FindArgs a = {pi.dwProcessId, frameClass, nullptr};
            EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&a));
            frame = a.found;
            HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            doc = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
            view = doc ? FindWindowExA(doc, nullptr, viewClass, nullptr) : nullptr;
            bottom = right = nullptr;
            for (HWND c = doc ? GetWindow(doc, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (GetDlgItem(c, 110)) bottom = c;
                if (GetDlgItem(c, 800)) right = c;
            }
            if (!(view && bottom && right)) Sleep(50);
        }
        return view && bottom && right;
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
    ~Program()
    {
        if (pi.hProcess) close();
    }
};

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Shot grab(HWND view)
{
    Shot s;
    RECT r;
    GetClientRect(view, &r);
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    s.w = r.right;
    s.h = r.bottom;
    if (s.w <= 0 || s.h <= 0) return s;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = s.w;
    bi.bmiHeader.biHeight = -s.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, s.w, s.h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    s.px.assign(p, p + s.w * s.h);
    for (uint32_t& v : s.px) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return s;
}

// The bounding box of the pixels of a colour; empty when none.
RECT boxOf(const Shot& s, uint32_t rgb)
{
    RECT b = {s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.at(x, y) == rgb) {
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    if (b.right < 0) b = RECT{0, 0, 0, 0};
    return b;
}

// Waits until the box of the colour satisfies the test.
template <class F>
RECT waitBox(HWND view, uint32_t rgb, F&& ok)
{
    RECT b = {0, 0, 0, 0};
    for (int i = 0; i < 600; ++i) {
        b = boxOf(grab(view), rgb);
        if (ok(b)) return b;
        Sleep(50);
    }
    return b;
}

std::string text(HWND w)
{
    char buf[128] = {};
    SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}

bool waitText(HWND w, const char* want)
{
    for (int i = 0; i < 200; ++i) {
        if (text(w) == want) return true;
        Sleep(50);
    }
    return false;
}

const uint32_t kOrangeMark = 0xFF8040;
const uint32_t kBox1Green = 0x80FF80;
}  // namespace

TEST(ProgramBars, DesignProgramScrollsZoomsAndTurnsPages)
{
    Program p;
    ASSERT_TRUE(p.start("qzedit.exe", "qzedit", "vxqz_ws"));
    HWND edit = GetDlgItem(p.bottom, 110);
    EXPECT_TRUE(waitText(edit, "1 of 5")) << text(edit);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.bottom, 200)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.right, 800)));
    EXPECT_TRUE(IsWindowVisible(p.right));

    // A line to the left moves the mark 24 pixels to the right.
    // Other programs run beside this test on the same display: keep this
    // one on top while the screen is read.
    SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The zoom a former run left in the set-up file is not this test's.
    SendMessageA(p.view, WM_COMMAND, 185, 0);
    SendMessageA(p.view, WM_COMMAND, 440, 0);
    // Wait until the mark is painted and stays where it is.
    RECT mark = {0, 0, 0, 0};
    for (int i = 0; i < 100; ++i) {
        RECT b = waitBox(p.view, kOrangeMark, [](const RECT& r) { return r.right > 0; });
        if (b.right > 0 && EqualRect(&b, &mark)) break;
        mark = b;
        Sleep(200);
    }
    ASSERT_GT(mark.right, 0);
    PostMessageA(p.bottom, WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(p.bottom, 200)));
    RECT moved = waitBox(p.view, kOrangeMark, [&](const RECT& b) { return b.right > 0 && b.right != mark.right; });
    EXPECT_EQ(moved.right - mark.right, 24);
    EXPECT_EQ(moved.top, mark.top);

    // Ctrl + wheel about a point of the view: 110 %.
    RECT wr;
    GetWindowRect(p.view, &wr);
    int w0 = moved.right - moved.left;
    PostMessageA(p.view, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(wr.left + 200, wr.top + 150));
    RECT zoomed = waitBox(p.view, kOrangeMark, [&](const RECT& b) { return b.right > 0 && b.right - b.left != w0; });
    EXPECT_NEAR((zoomed.right - zoomed.left) * 100.0 / w0, 110.0, 6.0);

    // Fit window: the whole page centred.
    PostMessageA(p.view, WM_COMMAND, 189, 0);
    Sleep(300);
    Shot s;
    uint32_t bg = 0;
    for (int i = 0; i < 100; ++i) {
        s = grab(p.view);
        bg = s.at(0, s.h / 2);
        if (s.at(s.w - 1, s.h / 2) == bg && s.at(s.w / 2, s.h / 2) != bg) break;
        Sleep(50);
    }
    int left = 0, right = s.w - 1;
    while (left < s.w && s.at(left, s.h / 2) == bg) ++left;
    while (right > 0 && s.at(right, s.h / 2) == bg) --right;
    // The sheet's shadow falls to the right of the page: not part of it.
    const uint32_t shadow = s.at(right, s.h / 2);
    if (left < s.w && shadow != s.at(left, s.h / 2))
        while (right > 0 && s.at(right, s.h / 2) == shadow) --right;
    EXPECT_NEAR(left, s.w - 1 - right, 3);
    EXPECT_GT(left, 0);

    // "2" and Enter shows page 2.
    PostMessageA(p.view, WM_COMMAND, 185, 0);   // back to 100 %
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2"));
    SendMessageA(edit, WM_CHAR, 13, 0);
    RECT green = waitBox(p.view, kBox1Green, [](const RECT& b) { return b.right > 0; });
    EXPECT_GT(green.right, 0);
    EXPECT_TRUE(waitText(edit, "2 of 5"));

    // Back on page 1 at 25 %, the continuous view draws page 2 below it.
    PostMessageA(p.view, WM_COMMAND, 619, 0);
    EXPECT_TRUE(waitText(edit, "1 of 5"));
    PostMessageA(p.view, WM_COMMAND, 440, 0);   // one page at a time first
    PostMessageA(p.view, WM_COMMAND, 188, 0);
    RECT small = waitBox(p.view, kOrangeMark, [&](const RECT& b) { return b.right > 0 && b.right - b.left < w0 / 2; });
    EXPECT_EQ(waitBox(p.view, kBox1Green, [](const RECT& b) { return b.right == 0; }).right, 0);
    PostMessageA(p.view, WM_COMMAND, 442, 0);
    RECT below = waitBox(p.view, kBox1Green, [](const RECT& b) { return b.right > 0; });
    EXPECT_GT(below.top, small.bottom);
    EXPECT_EQ(text(edit), "1 of 5");
    PostMessageA(p.view, WM_COMMAND, 185, 0);
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramBars, RuntimeShowsTheBars)
{
    Program p;
    ASSERT_TRUE(p.start("zolt.exe", "Zolt", "vxkz_ws"));
    EXPECT_TRUE(waitText(GetDlgItem(p.bottom, 110), "1 of 5"));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.bottom, 200)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.right, 800)));
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramBars, DesignProgramShowsItsPalettesAndTheRuntimeNone)
{
    Program p;
    ASSERT_TRUE(p.start("qzedit.exe", "qzedit", "vxqz_ws"));
    for (int area : {2, 8, 1024}) {
        HWND list = GetDlgItem(p.frame, area);
        ASSERT_NE(list, nullptr) << area;
        char cls[32] = {};
        GetClassNameA(list, cls, sizeof cls);
        EXPECT_STREQ(cls, "qz_btnlist");
        EXPECT_TRUE(IsWindowVisible(list)) << area;
    }
    EXPECT_EQ(p.close(), 0u);
    Program r;
    ASSERT_TRUE(r.start("zolt.exe", "Zolt", "vxkz_ws"));
    EXPECT_EQ(FindWindowExA(r.frame, nullptr, "qz_btnlist", nullptr), nullptr);
    EXPECT_EQ(r.close(), 0u);
}
