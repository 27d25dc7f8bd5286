// The runtime as a new user drives it: a copy of zolt.exe in a folder of its
// own (so that folder is its home folder), its frame, MDI client, document
// and page window found by its process, keys typed on the real keyboard
// with the frame in front, the message boxes of its own process read and
// answered by pressing their buttons, and the page window's pixels grabbed
// from the screen. Everything waits by polling with a generous limit;
// nothing is left running: the process is ended in teardown whatever state
// it is in.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"

namespace zoltuser {

using progtest::dialogsOf;
using progtest::fileNameBox;
using progtest::kPatience;
using progtest::poll;
using progtest::press;
using progtest::sampleFile;
using progtest::showsText;
using progtest::UserFolder;
using progtest::windowTextOf;

// A copy of zolt.exe in a folder of its own: that folder is its home folder.
struct Install : UserFolder {
    std::string exe;
    explicit Install(const std::string& tag = "rtframe") : UserFolder(tag), exe(addProgram("zolt.exe")) {}
};

struct Zolt : progtest::Program {
    explicit Zolt(const std::string& file) : Program(progtest::kRuntime, "", file) {}
    // Ready once the frame is shown with its MDI client.
    bool start(const std::string& args = "")
    {
        return Program::start(args, [&] { return client && IsWindowVisible(frame); });
    }
    // Started without waiting for a frame.
    bool launch(const std::string& args) { return Program::start(args, [] { return true; }); }
    // Started on a form; ready once its document shows the page window.
    bool open(const std::string& form)
    {
        return Program::start("\"" + form + "\"", [&] { return view && IsWindowVisible(frame); });
    }

    // Types the key with Ctrl held, the frame brought to the front first
    // (other programs share the display, so it is retried until the frame
    // is in front when the keys go).
    bool pressCtrl(WORD key) const
    {
        return poll([&] {
            SetForegroundWindow(frame);
            if (GetForegroundWindow() != frame) return false;
            INPUT keys[4] = {};
            const WORD vks[4] = {VK_CONTROL, key, key, VK_CONTROL};
            for (int i = 0; i < 4; ++i) {
                keys[i].type = INPUT_KEYBOARD;
                keys[i].ki.wVk = vks[i];
                keys[i].ki.wScan = static_cast<WORD>(MapVirtualKeyA(vks[i], 0));
                keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
            }
            return SendInput(4, keys, sizeof(INPUT)) == 4;
        }, 10000);
    }

    // The message box showing that text, answered with the button; false
    // when none came.
    bool answerBox(const std::string& text, int button) const
    {
        HWND box = waitBox(text);
        if (!box) return false;
        press(box, button);
        return poll([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    }

    // A popup menu the program shows now.
    HWND popupMenu() const { return progtest::findTop(pid(), "#32768", nullptr, true); }

    // The page window's pixels as 0x00RRGGBB, read from the screen.
    std::vector<uint32_t> grab(int* width = nullptr, int* height = nullptr) const
    {
        progtest::Shot s = progtest::grabClient(view);
        if (width) *width = s.w;
        if (height) *height = s.h;
        return s.px;
    }
};

// The database chosen in the form's Database Manager ("Database Manager for
// <form file name>"): selected from its list, or added through "Add File
// To List..." when the list does not hold it yet; then Select.
inline bool selectDatabase(const Zolt& z, const std::string& formTitle, const std::string& db)
{
    HWND mgr = z.waitDialog("Database Manager for " + formTitle);
    if (!mgr) return false;
    HWND lb = GetDlgItem(mgr, 101);
    const int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n && progtest::controlText(GetDlgItem(mgr, 102)) != db; ++i) {
        SendMessageA(lb, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        PostMessageA(mgr, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), reinterpret_cast<LPARAM>(lb));
        poll([&] { return progtest::controlText(GetDlgItem(mgr, 102)) == db; }, 2000);
    }
    if (progtest::controlText(GetDlgItem(mgr, 102)) != db) {
        press(mgr, 110);
        HWND dlg = z.waitDialog("Select a Database");
        HWND box = nullptr;
        if (!dlg || !poll([&] { return (box = fileNameBox(dlg)) != nullptr; })) return false;
        DWORD_PTR got = 0;
        if (!SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(db.c_str()), SMTO_ABORTIFHUNG, 5000,
                                 &got))
            return false;
        press(dlg, IDOK);
        if (!poll([&] { return !IsWindow(dlg); })) return false;
        if (!poll([&] { return progtest::controlText(GetDlgItem(mgr, 102)) == db; })) return false;
    }
    press(mgr, IDOK);
    return poll([&] { return !IsWindow(mgr); });
}

// The command window (Project > Command Window), opened when it is not
// shown, runs the line: typed into its edit, then Enter.
inline bool runCommand(const Zolt& z, const char* line)
{
    auto shown = [&] {
        for (HWND c = GetWindow(z.frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (progtest::className(c) == "#32770" && GetDlgItem(c, 100) && IsWindowVisible(c)) return c;
        return static_cast<HWND>(nullptr);
    };
    HWND win = shown();
    if (!win) {
        z.post(9430);
        if (!poll([&] { return (win = shown()) != nullptr; })) return false;
    }
    HWND edit = GetDlgItem(win, 100);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line));
    PostMessageA(edit, WM_CHAR, VK_RETURN, 0);
    return true;
}

}  // namespace zoltuser
