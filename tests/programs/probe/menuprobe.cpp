// A look from inside a program under test: a message hook that the program
// test sets on the program's window thread (the system loads this library
// into the program for it). A registered message "QuillvaneProbe" posted to
// the frame asks for a report, written as a text file in the temporary
// folder, "qzprobe<pid>-<n>.txt", n from the message's lParam, named only
// once complete:
//   wParam 1: the frame's menu as a user meets it: every popup is opened
//     the way the system opens it (WM_INITMENU, then WM_INITMENUPOPUP for
//     each popup whose entry is enabled), then every item is listed;
//   wParam 2: the state a command may change: every window of the process
//     (class, shown, enabled, place, text, scroll bars) and the menu as
//     above, a digest of the frame's pixels on the screen (read with the
//     blinking caret hidden) and where the caret stands;
//   wParam 3: the menus as they show now, nothing opened or set up again:
//     the bar's entries with their screen boxes ("B <pos> <l,t,r,b>"), the
//     bar's items, and the items of every popup menu window shown (path
//     "o<n>.<pos>"), texts in UTF-8, the item the menu has marked now
//     flagged h.
// Lines: "M <path> <id> <flags> <text>" for menu items (path: positions from
// the bar, "2.8.1"; flags: g grey, c checked, p popup), "W <depth> <class>
// <v><e> <l,t,r,b> <scroll> <text>" for windows, "P <digest>", "C <x,y>".
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
const int kReportMenus = 1, kReportState = 2, kReportShown = 3;

std::string clean(const char* s)
{
    std::string out;
    for (; *s; ++s) out += (*s == '\n' || *s == '\r') ? ' ' : (*s == '\t' ? '|' : *s);
    return out;
}

void listMenu(HWND frame, HMENU menu, const std::string& path, std::string& out)
{
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char text[256] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // Separators, and the bitmaps a maximised document adds to the bar
        // (its system menu and its buttons), are no commands of the program.
        if (info.fType & (MFT_SEPARATOR | MFT_BITMAP)) continue;
        HMENU sub = info.hSubMenu;
        const std::string at = path.empty() ? std::to_string(i) : path + "." + std::to_string(i);
        const bool grey = (info.fState & MFS_GRAYED) != 0;
        std::string flags;
        if (grey) flags += 'g';
        if (info.fState & MFS_CHECKED) flags += 'c';
        if (sub) flags += 'p';
        if (flags.empty()) flags = "-";
        out += "M " + at + " " + std::to_string(sub ? -1 : static_cast<int>(info.wID)) + " " + flags + " " +
               clean(text) + "\n";
        if (sub && !grey) {
            SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(i, FALSE));
            listMenu(frame, sub, at, out);
        }
    }
}

std::string utf8Of(HMENU menu, int pos)
{
    wchar_t w[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(pos), w, 256, MF_BYPOSITION);
    char text[768] = "";
    WideCharToMultiByte(CP_UTF8, 0, w, -1, text, sizeof text, nullptr, nullptr);
    return clean(text);
}

// The items as they are, sub-menus included, without opening anything.
void listShown(HMENU menu, const std::string& path, std::string& out, int depth = 0)
{
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n && depth < 4; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if (info.fType & MFT_BITMAP) continue;
        const std::string at = path + "." + std::to_string(i);
        std::string flags;
        if (info.fType & MFT_SEPARATOR) flags += 's';
        if (info.fState & MFS_GRAYED) flags += 'g';
        if (info.fState & MFS_CHECKED) flags += 'c';
        if (info.hSubMenu) flags += 'p';
        if (info.fState & MFS_HILITE) flags += 'h';
        if (flags.empty()) flags = "-";
        out += "M " + at + " " + std::to_string(info.hSubMenu ? -1 : static_cast<int>(info.wID)) + " " + flags + " " +
               utf8Of(menu, i) + "\n";
        if (info.hSubMenu) listShown(info.hSubMenu, at, out, depth + 1);
    }
}

struct PopupWalk {
    DWORD pid;
    int count;
    std::string* out;
};

BOOL CALLBACK shownPopup(HWND w, LPARAM lp)
{
    PopupWalk* walk = reinterpret_cast<PopupWalk*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (pid != walk->pid || !IsWindowVisible(w) || strcmp(cls, "#32768") != 0) return TRUE;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(w, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (menu) listShown(menu, "o" + std::to_string(walk->count++), *walk->out);
    return TRUE;
}

void shownReport(HWND frame, std::string& out)
{
    HMENU bar = GetMenu(frame);
    for (int i = 0, n = bar ? GetMenuItemCount(bar) : 0; i < n; ++i) {
        RECT r = {};
        if (!GetMenuItemRect(frame, bar, static_cast<UINT>(i), &r)) continue;
        char line[96];
        snprintf(line, sizeof line, "B %d %ld,%ld,%ld,%ld\n", i, r.left, r.top, r.right, r.bottom);
        out += line;
    }
    if (bar) listShown(bar, "b", out);
    PopupWalk walk = {GetCurrentProcessId(), 0, &out};
    EnumWindows(shownPopup, reinterpret_cast<LPARAM>(&walk));
}

void menuReport(HWND frame, std::string& out)
{
    HMENU bar = GetMenu(frame);
    if (!bar) return;
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    listMenu(frame, bar, "", out);
}

std::string scrollText(HWND w, int bar)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(w, bar, &si)) return "-";
    char t[64];
    snprintf(t, sizeof t, "%d:%d:%u:%d", si.nMin, si.nMax, si.nPage, si.nPos);
    return t;
}

void windowLine(HWND w, int depth, std::string& out)
{
    char cls[64] = "", text[128] = "";
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, text, sizeof text);
    RECT r = {};
    GetWindowRect(w, &r);
    char head[160];
    snprintf(head, sizeof head, "W %d %s %c%c %ld,%ld,%ld,%ld ", depth, cls, IsWindowVisible(w) ? 'v' : '-',
             IsWindowEnabled(w) ? 'e' : '-', r.left, r.top, r.right, r.bottom);
    out += head + scrollText(w, SB_HORZ) + "/" + scrollText(w, SB_VERT) + " " + clean(text) + "\n";
}

void listChildren(HWND parent, int depth, std::string& out)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        windowLine(c, depth, out);
        listChildren(c, depth + 1, out);
    }
}

struct TopWalk {
    DWORD pid;
    std::string* out;
};

BOOL CALLBACK topWindow(HWND w, LPARAM lp)
{
    TopWalk* walk = reinterpret_cast<TopWalk*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != walk->pid) return TRUE;
    windowLine(w, 0, *walk->out);
    listChildren(w, 1, *walk->out);
    return TRUE;
}

// FNV-1a over the frame's pixels as the screen shows them.
std::string pixelDigest(HWND frame)
{
    RECT r = {};
    GetWindowRect(frame, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return "0";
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
    unsigned long long hash = 1469598103934665603ULL;
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const unsigned* p = static_cast<const unsigned*>(bits);
        for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
            hash ^= p[i] & 0xFFFFFF;
            hash *= 1099511628211ULL;
        }
        SelectObject(mem, old);
    }
    if (bmp) DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    char t[32];
    snprintf(t, sizeof t, "%016llx", hash);
    return t;
}

void writeReport(HWND frame, WPARAM kind, LPARAM n)
{
    std::string out;
    if (kind == kReportState) {
        TopWalk walk = {GetCurrentProcessId(), &out};
        EnumWindows(topWindow, reinterpret_cast<LPARAM>(&walk));
        // The caret blinks: the pixels are read with it hidden, and where it
        // stands is its own line.
        POINT caret = {};
        const bool hasCaret = GetCaretPos(&caret) && HideCaret(nullptr);
        out += "P " + pixelDigest(frame) + "\n";
        if (hasCaret) {
            ShowCaret(nullptr);
            out += "C " + std::to_string(caret.x) + "," + std::to_string(caret.y) + "\n";
        }
    }
    if (kind == kReportShown)
        shownReport(frame, out);
    else
        menuReport(frame, out);
    char dir[MAX_PATH] = "", part[MAX_PATH + 64], done[MAX_PATH + 64];
    GetTempPathA(sizeof dir, dir);
    snprintf(done, sizeof done, "%sqzprobe%lu-%ld.txt", dir, GetCurrentProcessId(), static_cast<long>(n));
    snprintf(part, sizeof part, "%s.part", done);
    FILE* f = fopen(part, "wb");
    if (!f) return;
    fwrite(out.data(), 1, out.size(), f);
    fclose(f);
    MoveFileExA(part, done, MOVEFILE_REPLACE_EXISTING);
}
}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK probeHook(int code, WPARAM wp, LPARAM lp)
{
    static const UINT request = RegisterWindowMessageA("QuillvaneProbe");
    MSG* m = reinterpret_cast<MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && m && m->message == request) {
        writeReport(m->hwnd, m->wParam, m->lParam);
        m->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
