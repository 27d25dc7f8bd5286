// The design program started as a new user would: a copy of the built
// program in a folder of its own (its home folder, so the set-up file is
// fresh), found by its own process id, and ended in every case: a run that
// has not exited by teardown is terminated, and the folder is removed.
#pragma once
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace freshdesign {

inline std::string nativePath(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

// Polls for up to 30 s; never a fixed wait before a check.
inline bool waitFor(const std::function<bool()>& done, int tenths = 300)
{
    for (int i = 0; i < tenths; ++i) {
        if (done()) return true;
        Sleep(100);
    }
    return done();
}

inline std::string text(HWND w)
{
    char t[512] = "";
    if (w) GetWindowTextA(w, t, sizeof t);
    return t;
}

inline std::string className(HWND w)
{
    char t[64] = "";
    if (w) GetClassNameA(w, t, sizeof t);
    return t;
}

// The document windows of an MDI client, topmost first.
inline std::vector<HWND> docsOf(HWND client)
{
    std::vector<HWND> docs;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (className(c) == "xqzdoc") docs.push_back(c);
    return docs;
}

// A visible top-level window of the process with the class, and a caption
// starting with the given text (any caption when null).
struct TopQuery {
    DWORD pid;
    const char* cls;
    const char* caption;
    HWND found;
};

inline BOOL CALLBACK matchTop(HWND w, LPARAM lp)
{
    TopQuery* q = reinterpret_cast<TopQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != q->pid || !IsWindowVisible(w) || className(w) != q->cls) return TRUE;
    if (q->caption && text(w).compare(0, strlen(q->caption), q->caption) != 0) return TRUE;
    q->found = w;
    return FALSE;
}

inline HWND findTop(DWORD pid, const char* cls, const char* caption)
{
    TopQuery q = {pid, cls, caption, nullptr};
    EnumWindows(matchTop, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

inline HWND waitTop(DWORD pid, const char* cls, const char* caption, int tenths = 300)
{
    HWND w = nullptr;
    waitFor([&] { return (w = findTop(pid, cls, caption)) != nullptr; }, tenths);
    return w;
}

// The texts of a box's static controls, joined by newlines.
inline std::string staticTexts(HWND box)
{
    std::string all;
    for (HWND c = box ? GetWindow(box, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::string t = text(c);
        if (className(c) == "Static" && !t.empty()) all += (all.empty() ? "" : "\n") + t;
    }
    return all;
}

inline void removeTree(const std::string& dir)
{
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &f);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = f.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "\\" + name;
            if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(h, &f));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

class FreshDesign {
public:
    PROCESS_INFORMATION pi = {};
    std::string dir, exe;
    HWND frame = nullptr, client = nullptr;

    // tag keeps the folders of the tests of one process apart.
    explicit FreshDesign(const char* tag)
    {
        char base[MAX_PATH] = "";
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + "fresh" + std::to_string(GetCurrentProcessId()) + tag;
        removeTree(dir);
        CreateDirectoryA(dir.c_str(), nullptr);
        exe = dir + "\\qzedit.exe";
        if (!CopyFileA(nativePath(std::string(PROGRAM_DIR) + "/qzedit.exe").c_str(), exe.c_str(), FALSE)) return;
        std::string cmd = "\"" + exe + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi)) return;
        // Ready once start-up's "Untitled" document is there.
        waitFor([&] {
            frame = findTop(pi.dwProcessId, "qzedit", "Quillvane Pro");
            client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            std::vector<HWND> docs = docsOf(client);
            return !docs.empty() && text(docs[0]).compare(0, 8, "Untitled") == 0;
        });
        if (!client) frame = nullptr;
    }

    FreshDesign(const FreshDesign&) = delete;
    FreshDesign& operator=(const FreshDesign&) = delete;

    ~FreshDesign()
    {
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 20000);
        }
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
        removeTree(dir);
    }

    bool running() const { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }

    // The exit code, or 1001 when the program has not ended within 30 s.
    DWORD waitExit()
    {
        DWORD code = 1001;
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }

    HWND box(const char* caption = nullptr, int tenths = 300) const
    {
        return waitTop(pi.dwProcessId, "#32770", caption, tenths);
    }

    std::vector<HWND> docs() const { return docsOf(client); }
};

}  // namespace freshdesign
