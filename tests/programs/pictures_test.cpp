// The sample form's pictures page, read back from the file the sample tool
// wrote: each picture paints in the program's page view where the page
// places it, the linked ones from their files beside the form.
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
    HWND frame = nullptr, view = nullptr;

    // Started in the form's folder: linked picture names resolve there.
    bool start(const char* exe, const char* frameClass, const std::string& args, const std::string& dir)
    {
        std::string cmd = "\"" + nativePath(std::string(PROGRAM_DIR) + "/" + exe) + "\"" + args;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
            return false;
        for (int i = 0; i < 400 && !view; ++i) {
            FindArgs a = {pi.dwProcessId, frameClass, nullptr};
            EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&a));
            frame = a.found;
            HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            HWND doc = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
            view = doc ? FindWindowExA(doc, nullptr, nullptr, nullptr) : nullptr;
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

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;   // 0x00RRGGBB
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

bool closeTo(uint32_t a, uint32_t b, int tol)
{
    for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)) > tol) return false;
    return true;
}

// The box of the pixels near the colour; false when there are none.
bool boxOf(const Shot& s, uint32_t rgb, int tol, RECT* out)
{
    RECT r = {s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (closeTo(s.px[y * s.w + x], rgb, tol)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    *out = r;
    return r.right > r.left;
}

bool waitFor(HWND view, uint32_t rgb, int tol)
{
    RECT r;
    for (int i = 0; i < 200; ++i) {
        if (boxOf(grab(view), rgb, tol, &r)) return true;
        Sleep(50);
    }
    return false;
}

struct Picture {
    const char* name;
    uint32_t rgb;
    int tol;
    int column, row;   // place on the page: 2880 page units apart across, 2160 down
                       // (pictures 2160 x 1440)
};
const Picture kPictures[] = {
    {"bitmap", 0xC82828, 0, 0, 0},     {"linked PNG", 0x28C828, 0, 1, 0},
    {"linked JPEG", 0x2828C8, 24, 2, 0}, {"stored PNG", 0xC8C828, 0, 3, 0},
    {"metafile", 0x7828A0, 0, 0, 1},   {"enhanced metafile", 0x28A0A0, 0, 1, 1},
};

void checkPictures(const char* exe, const char* frameClass)
{
    std::string dir = nativePath(std::string(SAMPLE_DIR));
    Program p;
    ASSERT_TRUE(p.start(exe, frameClass, " \"" + dir + "\\sample.qz\"", dir)) << exe;
    // Command 619 turns to the page of that index: the pictures are the third.
    PostMessageA(p.view, WM_COMMAND, 619, 2);
    // The whole page in the view, whatever size the frame was left at and
    // wherever the view's origin starts.
    PostMessageA(p.view, WM_COMMAND, 189, 0);
    ASSERT_TRUE(waitFor(p.view, kPictures[0].rgb, 0)) << exe;
    // Pictures are decoded as the page paints: wait until every one shows
    // whole (two grabs alike).
    Shot s;
    RECT boxes[6], last[6] = {};
    bool settled = false;
    for (int round = 0; round < 100 && !settled; ++round) {
        Sleep(200);
        s = grab(p.view);
        bool all = true;
        // Whole means 3 : 2; anything laid over the view for a moment (the
        // page indicator after a turn) cuts a picture.
        for (int i = 0; i < 6; ++i)
            all = boxOf(s, kPictures[i].rgb, kPictures[i].tol, &boxes[i]) &&
                  std::abs((boxes[i].right - boxes[i].left) * 2 - (boxes[i].bottom - boxes[i].top) * 3) <= 9 && all;
        settled = all && memcmp(boxes, last, sizeof boxes) == 0;
        memcpy(last, boxes, sizeof boxes);
    }
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(boxOf(s, kPictures[i].rgb, kPictures[i].tol, &boxes[i])) << exe << ": " << kPictures[i].name;
    // Every picture is 2160 x 1440 page units: 3 : 2 on the screen as well,
    // and they keep the page's order and spacing.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kPictures[i].name);
        long w = boxes[i].right - boxes[i].left, h = boxes[i].bottom - boxes[i].top;
        EXPECT_NEAR(w * 2.0 / 3.0, h, 3.0);
        long dx = boxes[i].left - boxes[0].left, dy = boxes[i].top - boxes[0].top;
        long unitW = boxes[0].right - boxes[0].left;   // 2160 page units
        EXPECT_NEAR(dx, kPictures[i].column * unitW * 4 / 3, 3);
        EXPECT_NEAR(dy, kPictures[i].row * unitW, 3);
    }
    // The missing link shows the placeholder's grey frame in its place,
    // two columns right of the metafile.
    long unitW = boxes[0].right - boxes[0].left;
    long mx = boxes[4].left + 2 * unitW * 4 / 3, my = boxes[4].top;
    int grey = 0;
    for (long y = my; y < my + unitW * 2 / 3 && y < s.h; ++y)
        for (long x = mx; x < mx + unitW && x < s.w; ++x) grey += s.px[y * s.w + x] == 0x808080;
    EXPECT_GT(grey, 20) << exe;
    EXPECT_EQ(p.close(), 0u);
}
}  // namespace

TEST(ProgramPictures, DesignProgramPaintsThePicturesPage) { checkPictures("qzedit.exe", "qzedit"); }

TEST(ProgramPictures, RuntimePaintsThePicturesPage) { checkPictures("zolt.exe", "Zolt"); }
