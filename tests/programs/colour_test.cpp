// The design program's colour bar on the sample form, started from a folder
// of its own (so that folder is the home folder): the bar shows the default
// palette, a cell click changes the foreground swatch, the style switches to
// the classic palette and back, and after Reset and exit the home folder
// holds the palette of fifty colours.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/ownframe.h"

namespace {
std::string native(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// The pixel at a client point of a window, as 0xRRGGBB, read off the screen.
uint32_t pixelAt(HWND w, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(w, &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

bool waitPixel(HWND w, int x, int y, uint32_t rgb)
{
    for (int i = 0; i < 200; ++i) {
        if (pixelAt(w, x, y) == rgb) return true;
        Sleep(50);
    }
    return false;
}

HWND waitChild(HWND parent, const char* cls)
{
    for (int i = 0; i < 200; ++i) {
        if (HWND w = FindWindowExA(parent, nullptr, cls, nullptr)) return w;
        Sleep(50);
    }
    return nullptr;
}
}  // namespace

TEST(Programs, DesignProgramColourBarSwitchesAndKeepsItsPalette)
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    const std::string dir = std::string(base) + "colour" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string exe = dir + "\\qzedit.exe", pal = dir + "\\quvane.pal";
    DeleteFileA(pal.c_str());
    ASSERT_TRUE(CopyFileA(native(std::string("Z:") + PROGRAM_DIR + "/qzedit.exe").c_str(), exe.c_str(), FALSE));
    std::string cmd = "\"" + exe + "\" \"" + native(std::string("Z:") + SAMPLE_DIR + "/sample.qz") + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
    HWND frame = nullptr, view = nullptr;
    for (int i = 0; i < 400 && !view; ++i) {
        frame = findOwnFrame(pi.dwProcessId, "qzedit", "Quillvane Pro");
        HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
        HWND doc = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
        view = doc ? GetWindow(doc, GW_CHILD) : nullptr;
        if (!view) Sleep(50);
    }
    ASSERT_NE(nullptr, frame);
    HWND bar = waitChild(frame, "qz_clrmenu");
    ASSERT_NE(nullptr, bar);
    RECT c;
    GetClientRect(bar, &c);
    const int half = c.bottom / 2;
    // Cell 0 above cell 1 in the first column after the swatches and the arrow.
    EXPECT_TRUE(waitPixel(bar, 65 + 8, half / 2, 0xFFFFFF));
    EXPECT_TRUE(waitPixel(bar, 65 + 8, half + 1 + half / 2, 0x000000));
    EXPECT_TRUE(waitPixel(bar, 10, 8, 0x000000));   // the foreground swatch starts black

    // Cell 13 (red) into the foreground swatch.
    PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(65 + 6 * 16 + 8, half + 1 + half / 2));
    PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(65 + 6 * 16 + 8, half + 1 + half / 2));
    EXPECT_TRUE(waitPixel(bar, 10, 8, 0xFF0000));

    // "&Switch Style" posts 25: the classic palette with its four buttons.
    PostMessageA(frame, WM_COMMAND, 25, 0);
    HWND classic = waitChild(frame, "qz_color2");
    ASSERT_NE(nullptr, classic);
    EXPECT_FALSE(IsWindow(bar));
    HWND tools = waitChild(classic, "qz_btnlist");
    ASSERT_NE(nullptr, tools);
    PostMessageA(frame, WM_COMMAND, 25, 0);
    bar = waitChild(frame, "qz_clrmenu");
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(waitPixel(bar, 10, 8, 0xFF0000));
    EXPECT_TRUE(waitPixel(bar, 65 + 8, half / 2, 0xFFFFFF));

    // Reset, then exit: the palette goes into the home folder.
    PostMessageA(frame, WM_COMMAND, 623, 0);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD code = 1001;
    if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(0u, code);
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    ASSERT_TRUE(GetFileAttributesExA(pal.c_str(), GetFileExInfoStandard, &info));
    EXPECT_EQ(246u, info.nFileSizeLow);
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((dir + "\\" + fd.cFileName).c_str());
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}
