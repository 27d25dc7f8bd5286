// Finding the windows of a program under test and waiting for them: every
// wait polls with a limit, never a fixed pause before a check. Windows are
// looked for by process, since programs of other tests run beside this one.
#pragma once
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace progtest {

const DWORD kPatience = 30000;

// Calls done until it answers true or the time (ms) is up; the last answer.
// With QUILLVANE_POLL_LOG set, every wait that runs out says where it was
// called from (the waits a run spends its time on).
inline bool poll(const std::function<bool()>& done, DWORD limit = kPatience, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE())
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        if (done()) return true;
        Sleep(50);
    }
    const bool last = done();
    if (!last && getenv("QUILLVANE_POLL_LOG"))
        fprintf(stderr, "[poll] ran out after %lu ms at %s:%d\n", static_cast<unsigned long>(limit), file, line);
    return last;
}

inline std::string windowTextOf(HWND w)
{
    char t[1024] = "";
    if (w) GetWindowTextA(w, t, sizeof t);
    return t;
}

inline std::string className(HWND w)
{
    char t[64] = "";
    if (w) GetClassNameA(w, t, sizeof t);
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

namespace detail {
struct TopQuery {
    DWORD pid;
    const char* cls;
    const char* caption;
    bool visibleOnly;
    HWND found;
};
inline BOOL CALLBACK matchTop(HWND w, LPARAM lp)
{
    TopQuery* q = reinterpret_cast<TopQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != q->pid || (q->visibleOnly && !IsWindowVisible(w)) || className(w) != q->cls) return TRUE;
    if (q->caption && windowTextOf(w).compare(0, strlen(q->caption), q->caption) != 0) return TRUE;
    q->found = w;
    return FALSE;
}
inline BOOL CALLBACK collectChild(HWND w, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}
struct DialogQuery {
    DWORD pid;
    std::vector<HWND> found;
};
inline BOOL CALLBACK collectDialog(HWND w, LPARAM lp)
{
    DialogQuery* q = reinterpret_cast<DialogQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == q->pid && IsWindowVisible(w) && className(w) == "#32770") q->found.push_back(w);
    return TRUE;
}
inline BOOL CALLBACK collectShown(HWND w, LPARAM lp)
{
    DialogQuery* q = reinterpret_cast<DialogQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == q->pid && IsWindowVisible(w)) q->found.push_back(w);
    return TRUE;
}
}  // namespace detail

// A top-level window of the process with the class and a caption starting
// with the given text (any caption when null): a maximised document adds
// its own title after the program's.
inline HWND findTop(DWORD pid, const char* cls, const char* caption = nullptr, bool visibleOnly = false)
{
    detail::TopQuery q = {pid, cls, caption, visibleOnly, nullptr};
    EnumWindows(detail::matchTop, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// Waits for a visible one.
inline HWND waitTop(DWORD pid, const char* cls, const char* caption = nullptr, DWORD limit = kPatience)
{
    HWND w = nullptr;
    poll([&] { return (w = findTop(pid, cls, caption, true)) != nullptr; }, limit);
    return w;
}

// The page layout sheet that New ("Create the First Page of the New File")
// and a new page ("Create New Page") show: answered with the button (OK
// takes the page as the sheet shows it). False when it did not show.
inline bool answerPageSheet(DWORD pid, const char* caption, int button = IDOK)
{
    HWND sheet = waitTop(pid, "#32770", caption);
    if (!sheet) return false;
    PostMessageA(sheet, WM_COMMAND, button, 0);
    return poll([&] { return !IsWindow(sheet); });
}

// The document windows of an MDI client, topmost first.
inline std::vector<HWND> docsOf(HWND client)
{
    std::vector<HWND> docs;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (className(c) == "xqzdoc") docs.push_back(c);
    return docs;
}

inline std::vector<HWND> childrenOf(HWND w)
{
    std::vector<HWND> all;
    EnumChildWindows(w, detail::collectChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

// The last direct child of the window that holds a control with the id
// (the bars of a document window are found by their controls).
inline HWND childHolding(HWND parent, int id)
{
    HWND found = nullptr;
    for (HWND c = parent ? GetWindow(parent, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgItem(c, id)) found = c;
    return found;
}

// A child's window rectangle in its parent's client coordinates.
inline RECT rectIn(HWND parent, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The visible dialogs and message boxes of a process.
inline std::vector<HWND> dialogsOf(DWORD pid)
{
    detail::DialogQuery q = {pid, {}};
    EnumWindows(detail::collectDialog, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// Every visible top-level window of a process.
inline std::vector<HWND> shownTopsOf(DWORD pid)
{
    detail::DialogQuery q = {pid, {}};
    EnumWindows(detail::collectShown, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// Whether any control of the dialog shows exactly that text.
inline bool showsText(HWND dlg, const std::string& text)
{
    for (HWND c : childrenOf(dlg))
        if (windowTextOf(c) == text) return true;
    return false;
}

// The caption and the texts of a dialog's controls, for failure messages.
inline std::string describe(HWND dlg)
{
    std::string s = "[" + windowTextOf(dlg) + "]";
    for (HWND c : childrenOf(dlg)) {
        const std::string t = windowTextOf(c);
        if (!t.empty()) s += " \"" + t + "\"";
    }
    return s;
}

// Every dialog the process shows now, described, for failure messages.
inline std::string dialogsText(DWORD pid)
{
    std::string s;
    for (HWND d : dialogsOf(pid)) s += describe(d) + "\n";
    return s.empty() ? "(no dialog)" : s;
}

// The visible top-level windows of any process in front of the window's own
// top-level one and over the window, for failure messages: what a grab of
// the window's pixels from the screen shows instead.
inline std::string windowsOver(HWND w)
{
    RECT mine = {};
    if (!GetWindowRect(w, &mine)) return "(the window is gone)";
    HWND top = GetAncestor(w, GA_ROOT);
    std::string s;
    for (HWND t = GetTopWindow(nullptr); t && t != top; t = GetWindow(t, GW_HWNDNEXT)) {
        RECT r, both;
        if (!IsWindowVisible(t) || !GetWindowRect(t, &r) || !IntersectRect(&both, &r, &mine)) continue;
        DWORD pid = 0;
        GetWindowThreadProcessId(t, &pid);
        char one[96];
        snprintf(one, sizeof one, " process %lu at %ld,%ld,%ld,%ld]", static_cast<unsigned long>(pid), r.left, r.top,
                 r.right, r.bottom);
        s += "[" + className(t) + " \"" + windowTextOf(t) + "\"" + one;
    }
    return s.empty() ? "(nothing over the window)" : "over the window: " + s;
}

// Presses a button of a dialog as a click would report it.
inline void press(HWND dlg, int id)
{
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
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

}  // namespace progtest
