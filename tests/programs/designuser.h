// The design program as a new user drives it: a copy of qzedit.exe in a
// folder of its own (so that folder is its home and working folder),
// commands posted to its frame, and the common file dialogs, message boxes
// and dialogs of its own process answered by filling in and pressing their
// controls. Everything waits by polling with a generous limit; nothing is
// left running: the process is ended in teardown whatever state it is in.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "tests/programs/ownframe.h"
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"

namespace designuser {

using progtest::childrenOf;
using progtest::className;
using progtest::controlText;
using progtest::exists;
using progtest::kPatience;
using progtest::nativePath;
using progtest::poll;
using progtest::removeTree;
using progtest::sampleFile;
using progtest::builtFile;
using progtest::UserFolder;
using progtest::windowText;

inline bool setControlText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

// Presses a button of a dialog as a click would report it.
inline void press(HWND dlg, int id)
{
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

namespace detail {
struct Collect {
    DWORD pid;
    std::vector<HWND> found;
};
inline BOOL CALLBACK collectDialog(HWND w, LPARAM lp)
{
    Collect* c = reinterpret_cast<Collect*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == c->pid && IsWindowVisible(w) && className(w) == "#32770") c->found.push_back(w);
    return TRUE;
}
}  // namespace detail

// The visible dialogs and message boxes of a process.
inline std::vector<HWND> dialogsOf(DWORD pid)
{
    detail::Collect c = {pid, {}};
    EnumWindows(detail::collectDialog, reinterpret_cast<LPARAM>(&c));
    return c.found;
}

// Whether any control of the dialog shows exactly that text.
inline bool showsText(HWND dlg, const std::string& text)
{
    for (HWND c : childrenOf(dlg))
        if (windowText(c) == text) return true;
    return false;
}

// The caption and the texts of a dialog's controls, for failure messages.
inline std::string describe(HWND dlg)
{
    std::string s = "[" + windowText(dlg) + "]";
    for (HWND c : childrenOf(dlg)) {
        const std::string t = windowText(c);
        if (!t.empty()) s += " \"" + t + "\"";
    }
    return s;
}

// The controls of a dialog with their ids and classes.
inline std::string describeIds(HWND dlg)
{
    std::string s = "[" + windowText(dlg) + "]";
    for (HWND c : childrenOf(dlg))
        s += " " + std::to_string(GetDlgCtrlID(c)) + ":" + className(c) + ":\"" + windowText(c) + "\"";
    return s;
}

// The file-name box of a common file dialog: the edit inside the explorer
// style's name combo (an extended combo box under Wine, its edit two levels
// down), or the edit of the older style.
inline HWND fileNameBox(HWND dlg)
{
    if (HWND combo = GetDlgItem(dlg, 0x47C)) {
        if (className(combo) == "Edit") return combo;
        for (HWND c : childrenOf(combo))
            if (className(c) == "Edit") return c;
    }
    return GetDlgItem(dlg, 0x480);
}

class DesignUser : public progtest::Program {
public:
    UserFolder folder;

    explicit DesignUser(const char* tag) : Program(progtest::kDesign), folder(tag) { dir = folder.dir; }
    ~DesignUser() { end(); }

    // Copies the program in and starts it with those arguments; true once its
    // frame shows a document.
    bool start(const std::string& args = "")
    {
        exe = folder.file("qzedit.exe");
        if (!exists(exe) && !folder.copyIn(builtFile("qzedit.exe"), "qzedit.exe")) return false;
        return Program::start(args, [&] { return client && !docs().empty() && view(docs().front()); });
    }

    HWND activeDoc() const
    {
        DWORD_PTR active = 0;
        if (!client ||
            !SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
            return nullptr;
        return reinterpret_cast<HWND>(active);
    }

    static HWND view(HWND doc) { return progtest::viewOf(doc, progtest::kDesign); }

    // Waits for a dialog or message box of the program with that caption.
    HWND waitDialog(const std::string& caption, DWORD limit = kPatience) const
    {
        HWND found = nullptr;
        poll(
            [&] {
                for (HWND d : dialogsOf(pid()))
                    if (windowText(d) == caption) found = d;
                return found != nullptr;
            },
            limit);
        return found;
    }

    // Waits for a message box of the program showing that text.
    HWND waitBox(const std::string& text, DWORD limit = kPatience) const
    {
        HWND found = nullptr;
        poll(
            [&] {
                for (HWND d : dialogsOf(pid()))
                    if (showsText(d, text)) found = d;
                return found != nullptr;
            },
            limit);
        return found;
    }

    // Every dialog the program shows now, described, for failure messages.
    std::string openDialogs() const
    {
        std::string s;
        for (HWND d : dialogsOf(pid())) s += describe(d) + "\n";
        return s.empty() ? "(no dialog)" : s;
    }

    // Answers the common file dialog of that caption as a user would: the
    // path typed into its file-name box and the default button pressed. The
    // proposal the box held before is kept in *proposed.
    bool answerFileDialog(const std::string& caption, const std::string& path, std::string* proposed = nullptr) const
    {
        HWND dlg = waitDialog(caption);
        if (!dlg) return failed("no dialog \"" + caption + "\"");
        HWND box = nullptr;
        if (!poll([&] { return (box = fileNameBox(dlg)) != nullptr; }, 5000))
            return failed("no file name box in " + describeIds(dlg));
        if (proposed) *proposed = controlText(box);
        // An empty path keeps the proposal.
        if (!path.empty() && !setControlText(box, path)) return failed("the file name box took no text");
        press(dlg, IDOK);
        // The dialog goes away once it took the name.
        if (!poll([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }))
            return failed("the dialog stayed: " + openDialogs() + " box: " + controlText(box));
        return true;
    }

    // Closes the program; boxes asking about unsaved work are answered No.
    // The exit code, or 1001 when it had to be ended.
    DWORD close()
    {
        if (!pi.hProcess) return 1001;
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        const DWORD start = GetTickCount();
        while (running() && GetTickCount() - start < kPatience) {
            for (HWND d : dialogsOf(pid()))
                if (GetDlgItem(d, IDNO)) press(d, IDNO);
            WaitForSingleObject(pi.hProcess, 100);
        }
        DWORD code = 1001;
        if (!running()) GetExitCodeProcess(pi.hProcess, &code);
        end();
        return code;
    }

    // Why the last answering step failed.
    mutable std::string failure;

private:
    bool failed(const std::string& why) const
    {
        failure = why;
        return false;
    }
};

// The page view's pixels as 0x00RRGGBB, read from the screen.
inline std::vector<uint32_t> grab(HWND view, int* width = nullptr, int* height = nullptr)
{
    progtest::Shot s = progtest::grabClient(view);
    if (width) *width = s.w;
    if (height) *height = s.h;
    return s.px;
}

}  // namespace designuser
