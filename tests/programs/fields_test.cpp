// The sample form's fields page, read back from the file the sample tool
// wrote, painted by the design program: frames, cell dividers, rules, check
// marks and radio dots where the page places them. Positions come from two
// backgrounds: the pink of the first rectangle field (from (3600, 720)) and
// the cyan of the entry reference (to (8640, 11520)); each probe is taken
// from the nearer one. Colours are the sample's: lines navy, backgrounds
// grey, rules red, marks green.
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


const uint32_t kNavy = 0x000080, kGrey = 0xE0E0E0, kPink = 0xFFC0C0, kCyan = 0xC0FFFF, kRed = 0xFF0000,
               kGreen = 0x008000;

struct Mapping {
    double ox = 0, oy = 0, sx = 0, sy = 0;   // pixel = origin + (page - anchor) * scale
    int32_t ax = 0, ay = 0;
    int x(int32_t page) const { return static_cast<int>(ox + (page - ax) * sx + 0.5); }
    int y(int32_t page) const { return static_cast<int>(oy + (page - ay) * sy + 0.5); }
};

// Pixels of the colour in the page rectangle, shrunk by inset pixels.
int countIn(const Shot& sh, const Mapping& m, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t rgb, int inset)
{
    int n = 0;
    for (int y = std::max(0, m.y(t) + inset); y < std::min(sh.h, m.y(b) - inset); ++y)
        for (int x = std::max(0, m.x(l) + inset); x < std::min(sh.w, m.x(r) - inset); ++x)
            n += sh.px[y * sh.w + x] == rgb ? 1 : 0;
    return n;
}

// Whether the colour is within r pixels of the page point.
bool nearColour(const Shot& sh, const Mapping& m, int32_t px, int32_t py, uint32_t rgb, int r = 3)
{
    const int cx = m.x(px), cy = m.y(py);
    for (int y = std::max(0, cy - r); y <= std::min(sh.h - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(sh.w - 1, cx + r); ++x)
            if (sh.px[y * sh.w + x] == rgb) return true;
    return false;
}
}  // namespace

TEST(ProgramFields, DesignProgramPaintsTheFieldsPage)
{
    std::string dir = nativePath(std::string(SAMPLE_DIR));
    Program p;
    ASSERT_TRUE(p.start("qzedit.exe", "qzedit", " \"" + dir + "\\sample.qz\"", dir));
    PostMessageA(p.view, WM_COMMAND, 619, 3);   // the fourth page
    PostMessageA(p.view, WM_COMMAND, 189, 0);   // the whole page in the view
    Shot sh;
    RECT pink = {}, cyan = {}, last = {1, 1, 1, 1};
    bool settled = false;
    for (int round = 0; round < 150 && !settled; ++round) {
        Sleep(200);
        sh = grab(p.view);
        settled = boxOf(sh, kPink, 0, &pink) && pink.right - pink.left > 20 && boxOf(sh, kCyan, 0, &cyan) &&
                  memcmp(&pink, &last, sizeof pink) == 0;
        last = pink;
    }
    ASSERT_TRUE(settled);
    Mapping top;
    top.sx = (cyan.right - pink.left) / 5040.0;
    top.sy = (cyan.bottom - pink.top) / 10800.0;
    top.ox = pink.left;
    top.oy = pink.top;
    top.ax = 3600;
    top.ay = 720;
    Mapping bottom = top;
    bottom.ox = cyan.right;
    bottom.oy = cyan.bottom;
    bottom.ax = 8640;
    bottom.ay = 11520;
    Mapping m = top;
    // Rectangle frame round the pink field; none round kind 0.
    EXPECT_TRUE(nearColour(sh, m, 3600, 1080, kNavy));
    EXPECT_EQ(countIn(sh, m, 720, 720, 2880, 1440, kNavy, 3), 0);
    EXPECT_GT(countIn(sh, m, 720, 720, 2880, 1440, kGrey, 3), 20);
    // Kind 7: neither background nor frame.
    EXPECT_EQ(countIn(sh, m, 9360, 1800, 11520, 2520, kGrey, 3), 0);
    EXPECT_EQ(countIn(sh, m, 9360, 1800, 11520, 2520, kNavy, 3), 0);
    // Kind 8: dividers every 432, no background; kind 9: background and base line.
    EXPECT_TRUE(nearColour(sh, m, 720 + 432, 3240, kNavy));
    EXPECT_TRUE(nearColour(sh, m, 720 + 864, 3240, kNavy));
    EXPECT_EQ(countIn(sh, m, 720, 2880, 2880, 3600, kGrey, 3), 0);
    EXPECT_GT(countIn(sh, m, 3600, 2880, 5760, 3600, kGrey, 3), 20);
    EXPECT_TRUE(nearColour(sh, m, 4680, 3600, kNavy));
    // Kind 32: a grey arrow without an outline, the corners left white.
    EXPECT_TRUE(nearColour(sh, m, 7560, 4320, kGrey, 1));
    EXPECT_EQ(countIn(sh, m, 6480, 3960, 8640, 4680, kNavy, 3), 0);
    EXPECT_FALSE(nearColour(sh, m, 6480 + 100, 3960 + 60, kGrey, 1));
    // Red rules across the ruled field.
    int rows = 0;
    for (int y = m.y(6120); y < m.y(7560); ++y) {
        int n = 0;
        for (int x = m.x(1080); x < m.x(4680); ++x) n += sh.px[y * sh.w + x] == kRed ? 1 : 0;
        rows += n > (m.x(4680) - m.x(1080)) / 2 ? 1 : 0;
    }
    EXPECT_GE(rows, 2);
    m = bottom;
    // Check marks: in the checked 3-D boxes, not in the unchecked ones.
    for (int i = 0; i < 3; ++i) {
        const int32_t x = 720 + i * 1800;
        EXPECT_GT(countIn(sh, m, x, 8280, x + 360, 8640, kGreen, 0), 0) << i;
        EXPECT_EQ(countIn(sh, m, x, 9000, x + 360, 9360, kGreen, 0), 0) << i;
    }
    // Flat boxes (the mark 210 units from x + 10, centred on the row): a
    // cross, a check sign or a circle inside the checked ones, nothing inside
    // the outline of the unchecked ones.
    for (int i = 3; i < 6; ++i) {
        const int32_t x = 720 + i * 1800;
        EXPECT_GT(countIn(sh, m, x + 40, 8395, x + 190, 8525, kGreen, 0), 0) << i;
        EXPECT_EQ(countIn(sh, m, x + 60, 9130, x + 160, 9230, kGreen, 0), 0) << i;
        EXPECT_TRUE(nearColour(sh, m, x + 10, 9180, kGreen, 2)) << i;   // its outline
    }
    // Radio dots: the checked flat one has its dot, the unchecked one none.
    EXPECT_TRUE(nearColour(sh, m, 3280, 10440, kGreen, 1));
    EXPECT_FALSE(nearColour(sh, m, 3280, 10980, kGreen, 1));
    EXPECT_TRUE(nearColour(sh, m, 3280 - 210, 10980, kGreen, 2));   // its circle
    // Group box top line, counter and entry reference frames.
    EXPECT_TRUE(nearColour(sh, m, 3600, 9816, kNavy));
    EXPECT_TRUE(nearColour(sh, m, 5760, 10080, kNavy));
    EXPECT_GT(countIn(sh, m, 5760, 9720, 8640, 10440, kGrey, 4), 20);
    EXPECT_TRUE(nearColour(sh, m, 5760, 11160, kNavy));
    EXPECT_EQ(p.close(), 0u);
}
