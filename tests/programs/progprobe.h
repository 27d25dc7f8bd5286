// The test's side of the probe library (tests/programs/probe/menuprobe.cpp):
// hooks the probe into a started program's window thread and asks it for
// reports: the frame's menu as a user meets it, and the state a command
// may change. Menus of another process cannot be read from outside, so the
// program reads them for the test.
#pragma once
#include <windows.h>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"

namespace progtest {

// One menu item as the probe lists it.
struct MenuItem {
    std::string path;   // positions from the bar: "2.8.1"
    int id = 0;         // -1 for a popup
    bool grey = false, checked = false, popup = false;
    bool separator = false;   // in the report of the menus as shown
    bool marked = false;      // the item an open menu has marked now (same report)
    std::string text;   // a tab shows as '|'
};

inline std::vector<MenuItem> parseMenu(const std::string& report)
{
    std::vector<MenuItem> items;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != 'M') continue;
        std::istringstream l(line.substr(2));
        MenuItem m;
        std::string flags;
        l >> m.path >> m.id >> flags;
        std::getline(l, m.text);
        if (!m.text.empty() && m.text[0] == ' ') m.text.erase(0, 1);
        m.grey = flags.find('g') != std::string::npos;
        m.checked = flags.find('c') != std::string::npos;
        m.popup = flags.find('p') != std::string::npos;
        m.separator = flags.find('s') != std::string::npos;
        m.marked = flags.find('h') != std::string::npos;
        items.push_back(m);
    }
    return items;
}

// The screen box of the bar's entry at that position in a report of the
// menus as shown; false when the report has none.
inline bool barBox(const std::string& report, int pos, RECT* out)
{
    std::istringstream in(report);
    std::string line;
    const std::string head = "B " + std::to_string(pos) + " ";
    while (std::getline(in, line)) {
        if (line.compare(0, head.size(), head) != 0) continue;
        RECT r = {};
        if (sscanf(line.c_str() + head.size(), "%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4) return false;
        *out = r;
        return true;
    }
    return false;
}

// The top-level menu entry an item lies under (its first path position).
inline int topOf(const MenuItem& m) { return atoi(m.path.c_str()); }

// The keys that choose the item through the menu bar: Alt and the bar
// entry's letter open its popup with the first item marked; Down walks the
// items (separators are passed over, greyed items are not), Right opens a
// sub-menu at its first item, Enter chooses.
inline std::string menuKeys(const std::vector<MenuItem>& menu, const MenuItem& m)
{
    std::vector<int> at;
    for (size_t from = 0;;) {
        const size_t dot = m.path.find('.', from);
        at.push_back(atoi(m.path.c_str() + from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    std::string bar;
    for (const MenuItem& i : menu)
        if (i.path == std::to_string(at[0])) bar = i.text;
    const size_t amp = bar.find('&');
    if (amp == std::string::npos || amp + 1 >= bar.size()) return "";
    std::string keys = std::string("alt+") + static_cast<char>(tolower(static_cast<unsigned char>(bar[amp + 1])));
    std::string parent = std::to_string(at[0]);
    for (size_t level = 1; level < at.size(); ++level) {
        if (level > 1) keys += " right";
        int before = 0;
        for (const MenuItem& i : menu) {
            const size_t dot = i.path.rfind('.');
            if (dot == std::string::npos || i.path.substr(0, dot) != parent) continue;
            if (atoi(i.path.c_str() + dot + 1) < at[level]) ++before;
        }
        for (int k = 0; k < before; ++k) keys += " down";
        parent += "." + std::to_string(at[level]);
    }
    return keys + " enter";
}

// Chooses an item with the keys menuKeys gives: Alt and the bar entry's
// letter first, then, once the popup is on the screen, the walk to the item
// (a busy machine may still be opening the popup when the next keys come).
// The mouse pointer in the screen's lower right corner, away from where the
// bar's popups open: a popup that opens under the pointer highlights the
// item there, and the keys would walk from that item instead of the first.
inline void parkPointer()
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

inline bool chooseByKeys(HWND frame, const std::string& keys)
{
    parkPointer();
    const size_t space = keys.find(' ');
    if (space == std::string::npos) return typeKeys(frame, keys);
    if (!typeKeys(frame, keys.substr(0, space))) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    poll([&] { return findTop(pid, "#32768", nullptr, true) != nullptr; }, 5000);
    // The open menu holds the keyboard: the rest goes straight in.
    return typeHere(keys.substr(space + 1));
}

class Probe {
public:
    Probe() = default;
    ~Probe()
    {
        detach();
        if (dll_) FreeLibrary(dll_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Hooks the probe into the thread of the frame; false when it could not.
    bool attach(HWND frame)
    {
        detach();
        frame_ = frame;
        if (!dll_) dll_ = LoadLibraryA(nativePath(MENUPROBE_DLL).c_str());
        HOOKPROC proc = dll_ ? reinterpret_cast<HOOKPROC>(GetProcAddress(dll_, "probeHook@12")) : nullptr;
        if (!proc && dll_) proc = reinterpret_cast<HOOKPROC>(GetProcAddress(dll_, "probeHook"));
        DWORD pid = 0;
        const DWORD tid = frame ? GetWindowThreadProcessId(frame, &pid) : 0;
        pid_ = pid;
        hook_ = proc && tid ? SetWindowsHookExA(WH_GETMESSAGE, proc, dll_, tid) : nullptr;
        return hook_ != nullptr;
    }

    void detach()
    {
        if (hook_) UnhookWindowsHookEx(hook_);
        hook_ = nullptr;
    }

    // The report of that kind (1 menus, 2 state); empty when none came within
    // the limit (a program busy in a modal loop still answers).
    std::string report(int kind, DWORD limit = kPatience)
    {
        if (!hook_) return "";
        const long n = ++seq_;
        char dir[MAX_PATH] = "", path[MAX_PATH + 64];
        GetTempPathA(sizeof dir, dir);
        snprintf(path, sizeof path, "%sqzprobe%lu-%ld.txt", dir, pid_, n);
        static const UINT request = RegisterWindowMessageA("QuillvaneProbe");
        PostMessageA(frame_, request, static_cast<WPARAM>(kind), n);
        std::string text;
        poll([&] {
            HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
            if (f == INVALID_HANDLE_VALUE) return false;
            char buf[8192];
            DWORD got = 0;
            while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) text.append(buf, got);
            CloseHandle(f);
            return true;
        }, limit);
        DeleteFileA(path);
        return text;
    }

    std::vector<MenuItem> menu() { return parseMenu(report(1)); }
    // The menus as they show now (report 3): bar items under "b.<pos>",
    // the shown popup menus' under "o<n>.<pos>", texts in UTF-8.
    std::string shownReport() { return report(3); }

private:
    HMODULE dll_ = nullptr;
    HHOOK hook_ = nullptr;
    HWND frame_ = nullptr;
    DWORD pid_ = 0;
    long seq_ = 0;
};

// The frame's menu item of that id as the program shows it when its popup
// opens; an empty item (id 0) when the menu has none.
inline MenuItem itemOf(Probe& probe, int id)
{
    for (const MenuItem& m : probe.menu())
        if (m.id == id) return m;
    return MenuItem{};
}

}  // namespace progtest
