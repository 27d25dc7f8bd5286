// A program under test as one process: started (the built program, or a
// copy in a folder of its own), its frame, MDI client, first document and
// page view found by its process, closed as a user closes it, and ended in
// every case: a run still going at teardown is terminated.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progwindows.h"

namespace progtest {

// The two programs: file, frame class, frame title, page view class.
struct ProgramKind {
    const char* exe;
    const char* frameClass;
    const char* title;
    const char* viewClass;
};
const ProgramKind kDesign = {"qzedit.exe", "qzedit", "Quillvane Pro", "vxqz_ws"};
const ProgramKind kRuntime = {"zolt.exe", "Zolt", "Zolt", "vxkz_ws"};

inline HWND viewOf(HWND doc, const ProgramKind& kind = kDesign)
{
    return doc ? FindWindowExA(doc, nullptr, kind.viewClass, nullptr) : nullptr;
}

class Program {
public:
    ProgramKind kind;
    std::string exe;   // the program file run
    std::string dir;   // its working folder; empty: the test's
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, client = nullptr, doc = nullptr, view = nullptr;

    explicit Program(const ProgramKind& k = kDesign, const std::string& workDir = "", const std::string& file = "")
        : kind(k), exe(file.empty() ? builtFile(k.exe) : file), dir(workDir)
    {
    }
    ~Program() { end(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD pid() const { return pi.dwProcessId; }
    bool running() const { return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }

    // Starts the program with the arguments and waits until ready answers
    // true, by default until a document shows its page view; false when it
    // could not be started or did not get ready.
    bool start(const std::string& args = "", const std::function<bool()>& ready = nullptr)
    {
        std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.empty() ? nullptr : dir.c_str(),
                            &si, &pi))
            return false;
        return poll([&] {
            find();
            return ready ? ready() : view != nullptr;
        });
    }

    // The same, ready once the frame has its MDI client (a frame is findable
    // while its creation still runs).
    bool startFrame(const std::string& args = "")
    {
        return start(args, [&] { return client != nullptr; });
    }

    // One look for the frame, its MDI client, the first document and its view.
    void find()
    {
        frame = findTop(pid(), kind.frameClass, kind.title);
        client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
        doc = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
        view = viewOf(doc, kind);
    }

    std::vector<HWND> docs() const { return docsOf(client); }

    // The first document, waited for up to limit ms (0: one look).
    HWND waitDoc(DWORD limit = kPatience)
    {
        poll([&] {
            find();
            return doc != nullptr;
        }, limit);
        return doc;
    }

    void post(int id, LPARAM lp = 0) const { PostMessageA(frame, WM_COMMAND, id, lp); }

    // The exit code once the process has ended, or 1001 when it has not
    // within the limit.
    DWORD waitExit(DWORD limit = kPatience) const
    {
        DWORD code = 1001;
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, limit) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }

    // Closes the frame as a user would; the exit code, or 1001 when the
    // program had to be ended.
    DWORD close()
    {
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        const DWORD code = waitExit();
        end();
        return code;
    }

    // Ends a run that still goes and lets go of the process.
    void end()
    {
        if (running()) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 10000);
        }
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
        pi = {};
    }
};

}  // namespace progtest
