// The design program as a new user drives it: a copy of qzedit.exe in a
// folder of its own (so that folder is its home and working folder),
// commands posted to its frame, and the common file dialogs, message boxes
// and dialogs of its own process answered by filling in and pressing their
// controls. Everything waits by polling with a generous limit; nothing is
// left running: the process is ended in teardown whatever state it is in.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"

namespace designuser {

using progtest::childrenOf;
using progtest::className;
using progtest::controlText;
using progtest::describe;
using progtest::dialogsOf;
using progtest::exists;
using progtest::fileNameBox;
using progtest::kPatience;
using progtest::nativePath;
using progtest::poll;
using progtest::press;
using progtest::removeTree;
using progtest::sampleFile;
using progtest::showsText;
using progtest::builtFile;
using progtest::UserFolder;
using progtest::windowTextOf;
using progtest::writeTime;

inline bool setControlText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

// The controls of a dialog with their ids and classes.
inline std::string describeIds(HWND dlg)
{
    std::string s = "[" + windowTextOf(dlg) + "]";
    for (HWND c : childrenOf(dlg))
        s += " " + std::to_string(GetDlgCtrlID(c)) + ":" + className(c) + ":\"" + windowTextOf(c) + "\"";
    return s;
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
        if (!Program::start(args, [&] { return client && !docs().empty() && view(docs().front()); })) return false;
        // The readiness test looks at the windows again after the last
        // look that set the handles: the view may have come between the
        // two, so the handles are looked up until they hold it too.
        return poll([&] {
            find();
            return Program::view != nullptr;
        });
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

// The pointer goes back where it was when the test ends.
struct KeptPointer {
    POINT at = {0, 0};
    KeptPointer() { GetCursorPos(&at); }
    ~KeptPointer() { SetCursorPos(at.x, at.y); }
    KeptPointer(const KeptPointer&) = delete;
    KeptPointer& operator=(const KeptPointer&) = delete;
};

// The design program's page view worked as a user works it: the frame in
// front, the program's other top-level windows over the view (a floating
// tool list an earlier start left shown) moved aside and back before the
// program closes, so it keeps their places for later starts; the pointer
// moved over a point before it is pressed there.
class PageUser : public DesignUser {
public:
    explicit PageUser(const char* tag) : DesignUser(tag) {}
    HWND pageView() const { return Program::view; }
    void front() const
    {
        SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (GetForegroundWindow() != frame) SetForegroundWindow(frame);
    }
    virtual ~PageUser() = default;
    // The screen area kept clear: the page view's.
    virtual RECT watched() const
    {
        RECT v = {};
        GetWindowRect(pageView(), &v);
        return v;
    }
    // The program's visible top-level windows, but the frame, over that area.
    std::vector<HWND> overView() const
    {
        std::vector<HWND> out;
        const RECT v = watched();
        RECT r, both;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid() && w != frame && IsWindowVisible(w) && GetWindowRect(w, &r) &&
                IntersectRect(&both, &r, &v))
                out.push_back(w);
        }
        return out;
    }
    void moveAside()
    {
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        for (HWND w : overView()) {
            RECT r;
            GetWindowRect(w, &r);
            moved_.push_back({w, r});
            SetWindowPos(w, nullptr, sw - 16, sh - 16, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    DWORD closeBack()
    {
        for (const auto& m : moved_)
            if (IsWindow(m.first))
                SetWindowPos(m.first, nullptr, m.second.left, m.second.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        moved_.clear();
        return close();
    }
    // The page at 100 % scrolled to its upper left, steady for ten looks:
    // its white area in the view's client pixels.
    bool steadyPage(RECT* page)
    {
        int n = 0, still = 0;
        RECT last = {};
        const bool steady = poll([&] {
            if (n++ % 40 == 0) {
                SendMessageA(pageView(), WM_COMMAND, 185, 0);   // 100 %
                SendMessageA(pageView(), WM_COMMAND, 2100, 0);  // to the upper left
                SendMessageA(pageView(), WM_VSCROLL, SB_TOP, 0);
            }
            front();
            moveAside();
            *page = progtest::boxOf(progtest::grabClient(pageView()), 0xFFFFFF);
            still = page->right - page->left > 300 && EqualRect(page, &last) ? still + 1 : 0;
            last = *page;
            return still >= 10;
        }, 2 * progtest::kPatience);  // a loaded machine paints the first page slowly
        if (!steady)
            steadyWhy = "the page last seen at " + std::to_string(page->left) + "," + std::to_string(page->top) + "-" +
                        std::to_string(page->right) + "," + std::to_string(page->bottom) + ", steady " +
                        std::to_string(still) + " times" + progtest::screenState(pageView()) + openDialogs();
        return steady;
    }
    // Why steadyPage last failed.
    std::string steadyWhy;
    void hoverAt(POINT p) const { PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(p)); }
    void clickAt(POINT p, WPARAM keys = 0) const
    {
        hoverAt(p);
        progtest::postClick(pageView(), p, progtest::Button::Left, keys);
    }

private:
    std::vector<std::pair<HWND, RECT>> moved_;
};

// The frame's colour bar, waited for.
inline HWND colourBar(HWND frame)
{
    HWND bar = nullptr;
    poll([&] { return (bar = FindWindowExA(frame, nullptr, "qz_clrmenu", nullptr)) != nullptr; });
    return bar;
}

// A click on the colour bar at a client point.
inline void clickBar(HWND bar, int x, int y)
{
    PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A cell of the colour bar's palette: cells run in columns of two after the
// swatches, cell 1 black, cell 9 yellow, cell 13 red.
inline void clickCell(HWND bar, int cell)
{
    RECT c;
    GetClientRect(bar, &c);
    const int half = c.bottom / 2;
    clickBar(bar, 65 + (cell / 2) * 16 + 8, cell % 2 ? half + 1 + half / 2 : half / 2);
}

// The bar's swatches: the foreground's upper left corner, the background's
// upper right one (the colour a cell click gives goes to the active one).
inline void chooseForeground(HWND bar) { clickBar(bar, 6, 6); }
inline void chooseBackground(HWND bar) { clickBar(bar, 42, 4); }

// The drag's navy line NOT-XORed onto the white page while a guide is
// pulled.
const uint32_t kGuideDragLine = 0x000080;

// A drag of the real mouse between two client points of the window, in
// steps the program sees.
inline void realDrag(HWND w, POINT from, POINT to)
{
    ClientToScreen(w, &from);
    ClientToScreen(w, &to);
    SetCursorPos(from.x, from.y);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    const int steps = std::max<int>(1, std::max<int>(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 8);
    for (int i = 1; i <= steps; ++i) {
        SetCursorPos(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        Sleep(15);
    }
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

// A click of the real mouse at a client point of the window.
inline void realClick(HWND w, POINT at)
{
    ClientToScreen(w, &at);
    SetCursorPos(at.x, at.y);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

// A client point of a window on the screen.
inline POINT onScreen(HWND w, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(w, &p);
    return p;
}

// The page view with its rulers: the corner box guides are pulled from and
// the top ruler, both kept clear with the view; the real mouse's button and
// moves for drags from them.
struct RulerUser : PageUser {
    HWND corner = nullptr, hRuler = nullptr;
    explicit RulerUser(const char* name) : PageUser(name) {}

    // The rulers of the active document, once shown.
    bool findRulers()
    {
        return poll([&] {
            find();
            corner = doc ? FindWindowExA(doc, nullptr, "qz_rulerbtn", nullptr) : nullptr;
            hRuler = nullptr;
            for (HWND c = doc ? GetWindow(doc, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r;
                GetClientRect(c, &r);
                if (className(c) == "qz_ruler" && r.right > r.bottom) hRuler = c;
            }
            return pageView() && corner && hRuler && IsWindowVisible(hRuler);
        });
    }
    bool open(const std::string& path) { return start("\"" + path + "\"") && findRulers(); }
    RECT watched() const override
    {
        RECT v = PageUser::watched(), h = {};
        GetWindowRect(hRuler, &h);
        UnionRect(&v, &v, &h);
        return v;
    }
    void button(bool down) const
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof in);
    }
    // Moves the pointer from one screen point to another in steps of 8
    // pixels, each step a move the program sees.
    void moveAlong(POINT from, POINT to) const
    {
        const int steps = std::max<int>(1, std::max<int>(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 8);
        for (int i = 1; i <= steps; ++i) {
            SetCursorPos(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            Sleep(15);
        }
    }
    // Pixels of the colour in the view's column x.
    int inColumn(int x, uint32_t rgb) const
    {
        const progtest::Shot s = progtest::grabClient(pageView());
        int n = 0;
        for (int y = 0; x >= 0 && x < s.w && y < s.h; ++y) n += s.at(x, y) == rgb;
        return n;
    }
    // Pressed on the corner box (which inverts while held), along the top
    // ruler, down into the page at view x until the drag's line shows
    // there, released. False, with the stage that failed, when the corner
    // took no press or no line showed.
    bool pullGuide(int x) const
    {
        front();
        const progtest::Shot cornerBefore = progtest::grabClient(corner);
        const POINT press = onScreen(corner, 8, 8);
        SetCursorPos(press.x, press.y);
        button(true);
        if (!poll([&] { return progtest::grabClient(corner).px != cornerBefore.px; }, 10000)) {
            button(false);
            stage = "the corner took no press";
            return false;
        }
        const POINT along = onScreen(hRuler, 40, 8), into = onScreen(pageView(), x, 150);
        moveAlong(press, along);
        moveAlong(along, into);
        int nudge = 0;
        const bool line = poll([&] {
            SetCursorPos(into.x, into.y + (++nudge & 1));
            return inColumn(x, kGuideDragLine) > 20;
        }, 10000);
        button(false);
        stage = line ? "" : "no drag line at " + std::to_string(x);
        return line;
    }
    mutable std::string stage;
};

}  // namespace designuser
