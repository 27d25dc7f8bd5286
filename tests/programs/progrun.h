// A program under test as one process: started (the built program, or a
// copy in a folder of its own), its frame, MDI client, first document and
// page view found by its process, closed as a user closes it, and ended in
// every case: a run still going at teardown is terminated.
#pragma once
#include <windows.h>
#include <cstdio>
#include <functional>
#include <memory>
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

    // Without a program file, start runs a copy in a folder of its own: the
    // set-up file, lists and logs a program keeps in its folder are then a
    // new user's, not what a program of another test (or of a test process
    // running at the same time) left in the build folder.
    explicit Program(const ProgramKind& k = kDesign, const std::string& workDir = "", const std::string& file = "")
        : kind(k), exe(file), dir(workDir)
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
        if (exe.empty()) {
            static int serial = 0;
            own_.reset(new UserFolder(std::string("own") + kind.exe + std::to_string(++serial)));
            exe = own_->addInstall(kind.exe);
            if (exe.empty()) return false;
        }
        std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.empty() ? nullptr : dir.c_str(),
                            &si, &pi))
            return false;
        return poll([&] {
            find();
            answerFirstPage();
            return ready ? ready() : view != nullptr;
        });
    }

    // The same, ready once the frame shows with its MDI client (a frame is
    // findable while its creation still runs) and, for the design program
    // started without a file, once its start-up's new document (or another
    // dialog, such as the welcome) is there.
    bool startFrame(const std::string& args = "")
    {
        const bool waitsForNew = args.empty() && std::string(kind.exe) == kDesign.exe;
        return start(args, [&] {
            if (!client || !IsWindowVisible(frame)) return false;
            return !waitsForNew || view != nullptr || otherDialog();
        });
    }

    // The design program's New lays the first page out in the page layout
    // sheet: a start without a file (start-up posts New) answers it with OK.
    // Before it, the welcome dialog of a start without a file is answered
    // with "Create New Page" (its button 100), as a new user would.
    bool answerFirstPage() const
    {
        if (std::string(kind.exe) != kDesign.exe || !pid()) return false;
        if (HWND hello = findTop(pid(), "#32770", "Welcome to Quillvane Pro", true))
            PostMessageA(hello, WM_COMMAND, 100, 0);
        HWND sheet = findTop(pid(), "#32770", "Create the First Page of the New File", true);
        if (sheet) PostMessageA(sheet, WM_COMMAND, IDOK, 0);
        return sheet != nullptr;
    }
    // A visible dialog of the program other than that sheet.
    bool otherDialog() const
    {
        HWND d = findTop(pid(), "#32770", nullptr, true);
        return d && windowTextOf(d).compare(0, 37, "Create the First Page of the New File") != 0 &&
               windowTextOf(d).compare(0, 11, "Welcome to ") != 0;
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
    HWND waitDoc(DWORD limit = kPatience, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        poll([&] {
            find();
            return doc != nullptr;
        }, limit, file, line);
        return doc;
    }

    void post(int id, LPARAM lp = 0) const { PostMessageA(frame, WM_COMMAND, id, lp); }

    // Waits for a dialog or message box of the program that answers true.
    HWND waitDialogWhere(const std::function<bool(HWND)>& match, DWORD limit = kPatience,
                         const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        HWND found = nullptr;
        poll(
            [&] {
                for (HWND d : dialogsOf(pid()))
                    if (match(d)) found = d;
                // A program that has ended shows nothing more.
                return found != nullptr || !running();
            },
            limit, file, line);
        return found;
    }

    // Waits for a dialog or message box of the program with that caption.
    HWND waitDialog(const std::string& caption, DWORD limit = kPatience, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE()) const
    {
        return waitDialogWhere([&](HWND d) { return windowTextOf(d) == caption; }, limit, file, line);
    }

    // Waits for a message box of the program showing that text.
    HWND waitBox(const std::string& text, DWORD limit = kPatience, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE()) const
    {
        return waitDialogWhere([&](HWND d) { return showsText(d, text); }, limit, file, line);
    }

    // Every dialog the program shows now, described, for failure messages.
    std::string openDialogs() const { return dialogsText(pid()); }

    // Why a program may not have ended: its dialogs, every window it shows,
    // and whether its frame still answers messages (a frame that does not
    // is busy or blocked; one that does took the close and kept running).
    std::string stuckText() const
    {
        std::string s = "dialogs: " + openDialogs() + "; shown windows:";
        for (HWND w : shownTopsOf(pid())) s += " [" + className(w) + " \"" + windowTextOf(w) + "\"]";
        DWORD_PTR answer = 0;
        const bool answers = frame && IsWindow(frame) &&
                             SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) != 0;
        s += frame && IsWindow(frame) ? (answers ? "; the frame answers messages" : "; the frame does not answer")
                                      : "; the frame is gone";
        return s;
    }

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
        // What kept the program from ending shows in the failure's output.
        if (code == 1001) fprintf(stderr, "program still running after close; %s\n", stuckText().c_str());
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

private:
    std::unique_ptr<UserFolder> own_;   // the folder of a copy run by start
};

}  // namespace progtest
