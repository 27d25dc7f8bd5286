// A page window and a main frame whose menu commands are recorded instead
// of run, for the dispatcher's and the executor's tests: a command sent to
// either shows as "send page 9094 0", one posted as "post frame 9110 0";
// a text block in lParam shows as its text (and is freed, as the receiver
// would). Programs, help and the frame's hand-over are fakes.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "foundation/mwrec.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdstate.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wspage.h"

namespace rcmdtest {
// Commands whose lParam carries a text block.
inline bool carriesBlock(WPARAM id)
{
    return id == 160 || id == 159 || id == 680 || id == 9710 || id == 9108 || id == 9109 || id == 9310 || id == 9104 ||
           id == 9105 || id == 9122 || id == 9189 || id == 9442 || id == 9443 || id == 9115 || id == 9116 ||
           id == 9128 || id == 9129 || id == 9141 || id == 9450 || id == 9428 || id == 9261;
}

struct Log {
    std::vector<std::string> lines;
    HWND page = nullptr;
    HWND frame = nullptr;
    WNDPROC pageProc = nullptr;
    // Set: command 138 (Close All) destroys the page window.
    bool closeAllCloses = false;
    int16_t updateResult = 1;

    std::string nameOf(HWND w) const { return w == frame ? "frame" : w == page ? "page" : "other"; }
    void add(const char* how, HWND w, WPARAM id, LPARAM lp)
    {
        std::string arg = lp && reinterpret_cast<HWND>(lp) == page ? "page" : std::to_string(static_cast<long>(lp));
        if (carriesBlock(LOWORD(id)) && lp) {
            GmHandle block = reinterpret_cast<GmHandle>(lp);
            {
                GmLock<char> t(block);
                arg = t ? std::string("\"") + t.get() + "\"" : "?";
            }
            gmFree(block);
        }
        lines.push_back(std::string(how) + " " + nameOf(w) + " " + std::to_string(LOWORD(id)) + " " + arg);
    }
    // The posted commands waiting in the queue, taken out and logged.
    void drain()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            if (m.hwnd == page || m.hwnd == frame) add("post", m.hwnd, m.wParam, m.lParam);
        while (PeekMessageA(&m, nullptr, 1025, 1025, PM_REMOVE))
            if (m.hwnd == page) lines.push_back("post page end-mode");
    }
    std::string take()
    {
        drain();
        std::string out;
        for (const std::string& l : lines) out += (out.empty() ? "" : "; ") + l;
        lines.clear();
        return out;
    }
};

inline Log*& currentLog()
{
    static Log* log = nullptr;
    return log;
}

inline LRESULT CALLBACK recordPage(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Log* log = currentLog();
    if (msg == WM_COMMAND && log) {
        log->add("send", w, wp, lp);
        if (LOWORD(wp) == 9094) fisSetCmdResult(w, log->updateResult);
        return 0;
    }
    return CallWindowProcA(log ? log->pageProc : DefWindowProcA, w, msg, wp, lp);
}

inline LRESULT CALLBACK recordFrame(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Log* log = currentLog();
    if (msg == WM_COMMAND && log) {
        log->add("send", w, wp, lp);
        if (LOWORD(wp) == 138 && log->closeAllCloses && IsWindow(log->page)) DestroyWindow(log->page);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// The frame's hand-over, kept here.
struct FakeHandOver {
    std::string formFile, targetFile, commands;
    bool stored = false;
    int clears = 0;
    std::string fileForTexts;   // what the frame's record names as its target
};
inline FakeHandOver& handOver()
{
    static FakeHandOver h;
    return h;
}
inline std::string takeText(GmHandle h)
{
    std::string s;
    {
        GmLock<char> t(h);
        if (t) s = t.get();
    }
    gmFree(h);
    return s;
}
inline void fakeSetHandOver(HWND, GmHandle form, GmHandle map, GmHandle image, GmHandle target, const FisHandOver*,
                            GmHandle commands)
{
    FakeHandOver& h = handOver();
    h.formFile = takeText(form);
    gmFree(map);
    gmFree(image);
    h.targetFile = takeText(target);
    h.commands = takeText(commands);
    h.stored = true;
}
inline GmHandle fakeGetHandOver(HWND, FisHandOver* data)
{
    if (data) *data = FisHandOver{};
    // A copy each time: the fake keeps its own.
    return handOver().stored ? gmFromStr(handOver().commands.c_str()) : nullptr;
}
inline void fakeClearHandOver(HWND)
{
    handOver().stored = false;
    ++handOver().clears;
}
inline GmHandle fakeHandOverFile(HWND) { return nullptr; }
inline void fakeSetHandOverFile(HWND, GmHandle file) { handOver().targetFile = takeText(file); }
// An open request written as a text: "path [page]" or "path #index"; none
// for a name holding "missing" (a file that cannot be used).
inline GmHandle fakeOpenRequest(const char* path, const char* page, int16_t index)
{
    const std::string p = path ? path : "";
    if (p.find("missing") != std::string::npos) return nullptr;
    const std::string where = page && *page ? " [" + std::string(page) + "]" : " #" + std::to_string(index);
    return gmFromStr((p + where).c_str());
}

inline std::vector<std::string>& launches()
{
    static std::vector<std::string> l;
    return l;
}
inline intptr_t fakeLauncher(const WndLaunch& what)
{
    launches().push_back(what.commandLine ? what.commandLine : what.target ? what.target : "");
    return 42;
}
inline HWND fakeHelp(HWND, const char*, unsigned, uintptr_t) { return nullptr; }

inline std::vector<int32_t>& dbTests()
{
    static std::vector<int32_t> t;
    return t;
}
inline int fakeDbTest(HWND, int32_t count)
{
    dbTests().push_back(count);
    return 1;
}

// A 3-page form in a hidden page window named C:\forms\order.qz, its
// menu commands recorded, a main frame recorded too.
struct Recorded : ibtest::PageBoxesTest {
    Log log;
    HWND previousFrame = nullptr;
    WndLauncherFn previousLauncher = nullptr;
    HelpViewerFn previousHelp = nullptr;
    MsgRecorder boxes;

    void SetUp() override
    {
        PageBoxesTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASSA c = {};
            c.lpfnWndProc = recordFrame;
            c.hInstance = GetModuleHandleA(nullptr);
            c.lpszClassName = "rcmdtest_frame";
            registered = RegisterClassA(&c) != 0;
        }
        log.frame = CreateWindowA("rcmdtest_frame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        log.page = view;
        log.pageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordPage)));
        currentLog() = &log;
        previousFrame = mwGetFrame();
        mwSetFrame(log.frame);
        wsSetFileName(view, "C:\\forms\\order.qz");
        FisHooks h = fisDesignHooks();
        h.dbtSaveTestRecords = fakeDbTest;
        fisSetHooks(&h);
        RcmdHost host = {};
        host.setHandOver = fakeSetHandOver;
        host.getHandOver = fakeGetHandOver;
        host.clearHandOver = fakeClearHandOver;
        host.getHandOverFile = fakeHandOverFile;
        host.setHandOverFile = fakeSetHandOverFile;
        host.newOpenRequest = fakeOpenRequest;
        rcmdSetHost(&host);
        handOver() = FakeHandOver{};
        launches().clear();
        dbTests().clear();
        previousLauncher = wndSetLauncher(fakeLauncher);
        previousHelp = hlpSetViewer(fakeHelp);
        log.take();
    }
    void TearDown() override
    {
        log.take();
        rcmdSetHost(nullptr);
        wndSetLauncher(previousLauncher);
        hlpSetViewer(previousHelp);
        mwSetFrame(previousFrame);
        if (IsWindow(view)) rcmdFreeState(view);
        if (IsWindow(log.frame)) DestroyWindow(log.frame);
        PageBoxesTest::TearDown();
        currentLog() = nullptr;
    }
};
}  // namespace rcmdtest
