// Both programs open a form named on the command line in a maximised
// document and paint its page; the design program alone starts "Untitled".
#include <gtest/gtest.h>
#include <windows.h>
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

// The top-level window of the class that belongs to the process: other
// copies of the programs may run beside this test.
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
HWND findFrame(DWORD pid, const char* cls)
{
    FindArgs a = {pid, cls, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

struct Program {
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, client = nullptr, doc = nullptr, view = nullptr;

    bool start(const char* exe, const char* frameClass, const std::string& args)
    {
        std::string cmd = "\"" + nativePath(std::string(PROGRAM_DIR) + "/" + exe) + "\"" + args;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        for (int i = 0; i < 400 && !view; ++i) {
            frame = findFrame(pi.dwProcessId, frameClass);
            if (frame) client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
            if (client) doc = FindWindowExA(client, nullptr, "xqzdoc", nullptr);
            if (doc) view = FindWindowExA(doc, nullptr, nullptr, nullptr);
            if (!view) Sleep(50);
        }
        return view != nullptr;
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

// The page view's pixels as 0x00RRGGBB, read from the screen.
std::vector<uint32_t> grab(HWND view)
{
    RECT r;
    GetClientRect(view, &r);
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    int w = r.right, h = r.bottom;
    std::vector<uint32_t> px;
    if (w <= 0 || h <= 0) return px;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    px.assign(p, p + w * h);
    for (uint32_t& v : px) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

bool shows(HWND view, uint32_t rgb)
{
    for (uint32_t v : grab(view))
        if (v == rgb) return true;
    return false;
}

// Waits until the page view shows the colour (or gives up).
bool waitFor(HWND view, uint32_t rgb, bool present = true)
{
    for (int i = 0; i < 200; ++i) {
        if (shows(view, rgb) == present) return true;
        Sleep(50);
    }
    return false;
}

const uint32_t kHeaderFill = 0xA0C8E0;   // (160, 200, 224)
const uint32_t kOrangeMark = 0xFF8040;   // (255, 128, 64)
const uint32_t kBox1Green = 0x80FF80;    // (128, 255, 128)

std::string windowText(HWND w)
{
    char buf[512] = {};
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

void checkSample(const char* exe, const char* frameClass)
{
    std::string sample = nativePath(std::string(SAMPLE_DIR) + "/sample.qz");
    Program p;
    ASSERT_TRUE(p.start(exe, frameClass, " \"" + sample + "\"")) << exe;
    // The page is painted once the document is made and shown.
    EXPECT_TRUE(waitFor(p.view, kHeaderFill)) << exe;
    EXPECT_TRUE(IsZoomed(p.doc));
    EXPECT_NE(windowText(p.doc).find("sample.qz"), std::string::npos) << windowText(p.doc);
    EXPECT_TRUE(waitFor(p.view, kOrangeMark)) << exe;
    EXPECT_FALSE(shows(p.view, kBox1Green)) << exe;
    PostMessageA(p.view, WM_COMMAND, 619, 1);
    EXPECT_TRUE(waitFor(p.view, kBox1Green)) << exe;
    EXPECT_TRUE(waitFor(p.view, kHeaderFill, false)) << exe;
    EXPECT_EQ(p.close(), 0u);
}
}  // namespace

TEST(ProgramViews, DesignProgramShowsTheSampleForm) { checkSample("qzedit.exe", "qzedit"); }

TEST(ProgramViews, RuntimeShowsTheSampleForm) { checkSample("zolt.exe", "Zolt"); }

TEST(ProgramViews, DesignProgramAloneStartsUntitled)
{
    Program p;
    ASSERT_TRUE(p.start("qzedit.exe", "qzedit", ""));
    // A new page is white: wait until it is shown.
    EXPECT_TRUE(waitFor(p.view, 0xFFFFFF));
    EXPECT_EQ(windowText(p.doc), "Untitled");
    EXPECT_TRUE(IsZoomed(p.doc));
    EXPECT_EQ(p.close(), 0u);
}
