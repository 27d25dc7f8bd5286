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

namespace designuser {

const DWORD kPatience = 30000;

// Calls done until it answers true or the time is up; the last answer.
inline bool poll(const std::function<bool()>& done, DWORD limit = kPatience)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        if (done()) return true;
        Sleep(50);
    }
    return done();
}

inline std::string nativePath(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

inline std::string builtFile(const char* name) { return nativePath(std::string(PROGRAM_DIR) + "/" + name); }
inline std::string sampleFile(const char* name) { return nativePath(std::string(SAMPLE_DIR) + "/" + name); }

inline bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void removeTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

// A folder of its own for one test, removed with everything in it.
struct UserFolder {
    std::string dir;
    explicit UserFolder(const char* tag)
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + "qzuser" + std::to_string(GetCurrentProcessId()) + tag;
        removeTree(dir);
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    ~UserFolder() { removeTree(dir); }
    std::string file(const char* name) const { return dir + "\\" + name; }
    bool copyIn(const std::string& from, const char* name) const
    {
        return CopyFileA(from.c_str(), file(name).c_str(), FALSE) != 0;
    }
    bool writeText(const char* name, const std::string& text) const
    {
        HANDLE f = CreateFileA(file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return false;
        DWORD done = 0;
        const bool ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
        CloseHandle(f);
        return ok;
    }
    // The sample form and the pictures it links, under the sample's own name
    // or another.
    bool addSample(const char* name = "sample.qz") const
    {
        return copyIn(sampleFile("sample.qz"), name) && copyIn(sampleFile("sample-link.png"), "sample-link.png") &&
               copyIn(sampleFile("sample-link.jpg"), "sample-link.jpg");
    }
};

inline std::string windowText(HWND w)
{
    char t[1024] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

inline std::string className(HWND w)
{
    char t[64] = "";
    GetClassNameA(w, t, sizeof t);
    return t;
}

// A control's own text, asked of the control (its window text as the system
// keeps it lags behind what an edit holds).
inline std::string controlText(HWND w)
{
    char t[1024] = "";
    DWORD_PTR got = 0;
    if (!w || !SendMessageTimeoutA(w, WM_GETTEXT, sizeof t, reinterpret_cast<LPARAM>(t), SMTO_ABORTIFHUNG, 5000, &got))
        return "";
    return t;
}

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
inline BOOL CALLBACK collectChild(HWND w, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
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

inline std::vector<HWND> childrenOf(HWND w)
{
    std::vector<HWND> all;
    EnumChildWindows(w, detail::collectChild, reinterpret_cast<LPARAM>(&all));
    return all;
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

class DesignUser {
public:
    UserFolder folder;
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, client = nullptr;

    explicit DesignUser(const char* tag) : folder(tag) {}
    ~DesignUser() { end(); }

    DWORD pid() const { return pi.dwProcessId; }

    // Copies the program in and starts it with those arguments; true once its
    // frame shows a document.
    bool start(const std::string& args = "")
    {
        const std::string exe = folder.file("qzedit.exe");
        if (!exists(exe) && !folder.copyIn(builtFile("qzedit.exe"), "qzedit.exe")) return false;
        std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.dir.c_str(), &si, &pi))
            return false;
        return poll([&] {
            frame = findOwnFrame(pi.dwProcessId, "qzedit", "Quillvane Pro");
            client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            return client && !docs().empty() && view(docs().front());
        });
    }

    bool running() const { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }

    void post(int id, LPARAM lp = 0) const { PostMessageA(frame, WM_COMMAND, id, lp); }

    std::vector<HWND> docs() const
    {
        std::vector<HWND> out;
        for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
            if (className(c) == "xqzdoc") out.push_back(c);
        return out;
    }

    HWND activeDoc() const
    {
        DWORD_PTR active = 0;
        if (!client ||
            !SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
            return nullptr;
        return reinterpret_cast<HWND>(active);
    }

    static HWND view(HWND doc) { return doc ? FindWindowExA(doc, nullptr, "vxqz_ws", nullptr) : nullptr; }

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
    void end()
    {
        if (pi.hProcess && running()) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 10000);
        }
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
        pi = {};
    }
};

// The page view's pixels as 0x00RRGGBB, read from the screen.
inline std::vector<uint32_t> grab(HWND view, int* width = nullptr, int* height = nullptr)
{
    RECT r = {};
    GetClientRect(view, &r);
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    const int w = r.right, h = r.bottom;
    if (width) *width = w;
    if (height) *height = h;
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
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        px.assign(p, p + static_cast<size_t>(w) * h);
        for (uint32_t& v : px) v &= 0xFFFFFF;
        SelectObject(mem, old);
    }
    if (bmp) DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

}  // namespace designuser
