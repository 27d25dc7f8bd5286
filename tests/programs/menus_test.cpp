// Every command a menu of either program offers does something a user can
// see. Each program is started on a copy of the sample form; the probe reads
// its menus from inside, opened as a user opens them; then every enabled
// item is chosen in turn and must open a window (a dialog, a message, a
// popup), change what the program shows (windows, their places, texts and
// scroll bars, menu marks, pixels of the frame) or the files of the form's
// folder, or end the program; or be on the short list below. Whatever
// opened is cancelled; a program left away from its first state (another
// document, a window more, ended) is started again before the next item.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "tests/programs/progprobe.h"
#include "tests/programs/progrun.h"

using namespace progtest;

namespace {
// The commands the test does not choose, and why.
struct Listed {
    int id;
    const char* why;
};
const Listed kDesignListed[] = {
    {109, "ends the program"},
    {102, "writes the form once it has changes (the copy has none)"},
    {216, "repaints the page (nothing is stale)"},
    {203, "waits for the click on the page that pastes (offered when the clipboard holds something)"},
    {95, "starts zolt on the sample menu"},
    {603, "starts zolt"},
    {1123, "starts zolt on the form"},
    {800, "opens the help pages in the help viewer"},
    {802, "opens the help pages in the help viewer"},
};
const Listed kRuntimeListed[] = {
    {9110, "ends the program"},
    {95, "opens the sample menu"},
    {800, "opens the help pages in the help viewer"},
    {802, "opens the help pages in the help viewer"},
    {807, "opens the help pages in the help viewer"},
    {808, "opens the help pages in the help viewer"},
    {1229, "opens the help pages in the help viewer"},
    {799, "opens the home page in the browser"},
};
// Besides: the entries of the recent-file list and of the window list
// ("&1 ...") bring forward the form already in front, and a checked choice
// is the one already made.

template <size_t N>
const char* listedWhy(const Listed (&list)[N], int id)
{
    for (const Listed& l : list)
        if (l.id == id) return l.why;
    return nullptr;
}

bool isListEntry(const MenuItem& m) { return m.text.size() > 2 && m.text[0] == '&' && isdigit(m.text[1]) && m.text[2] == ' '; }

struct TopQuery {
    DWORD pid;
    std::vector<HWND>* out;
};
BOOL CALLBACK shownTop(HWND w, LPARAM lp)
{
    TopQuery* q = reinterpret_cast<TopQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == q->pid && IsWindowVisible(w)) q->out->push_back(w);
    return TRUE;
}

// A program on a copy of the sample, with the probe in it.
class Rig {
public:
    explicit Rig(const ProgramKind& kind) : kind_(kind), folder_(std::string("menus") + kind.exe) {}

    bool start()
    {
        prog_.reset();
        probe_.reset();
        if (!folder_.addSample()) return false;
        if (exe_.empty()) exe_ = folder_.addProgram(kind_.exe);
        prog_.reset(new Program(kind_, folder_.dir, exe_));
        if (!prog_->start("\"" + folder_.file("sample.qz") + "\"")) return false;
        probe_.reset(new Probe);
        if (!probe_->attach(prog_->frame)) return false;
        settled();
        home_ = topClasses();
        return true;
    }

    Program& prog() { return *prog_; }
    Probe& probe() { return *probe_; }

    std::vector<HWND> shownTops() const
    {
        std::vector<HWND> all;
        TopQuery q = {prog_->pid(), &all};
        EnumWindows(shownTop, reinterpret_cast<LPARAM>(&q));
        return all;
    }

    std::multiset<std::string> topClasses() const
    {
        std::multiset<std::string> s;
        for (HWND w : shownTops()) s.insert(className(w));
        return s;
    }

    // As it was started: running, the one form, the same windows.
    bool atHome()
    {
        if (!prog_ || !prog_->running()) return false;
        prog_->find();
        return prog_->frame && prog_->docs().size() == 1 && topClasses() == home_;
    }

    // The program's state once two reports in a row agree.
    std::string settled()
    {
        std::string last = probe_->report(2);
        for (int i = 0; i < 40; ++i) {
            std::string next = probe_->report(2);
            if (next == last) return next;
            last = next;
        }
        return last;
    }

    // The files of the form's folder with their sizes and times.
    std::string files() const
    {
        std::string s;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder_.dir + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return s;
        do {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
            s += std::string(fd.cFileName) + " " + std::to_string(fd.nFileSizeLow) + " " +
                 std::to_string(fd.ftLastWriteTime.dwLowDateTime) + "\n";
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return s;
    }

    // Cancels every window shown that was not there before; false when one
    // stays.
    bool cancelNew(const std::vector<HWND>& before)
    {
        for (int round = 0; round < 10; ++round) {
            std::vector<HWND> extra;
            for (HWND w : shownTops())
                if (std::find(before.begin(), before.end(), w) == before.end()) extra.push_back(w);
            if (extra.empty()) return true;
            for (HWND w : extra) {
                const std::string cls = className(w);
                if (cls == "#32770")
                    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                else if (cls == "#32768")
                    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
                else
                    PostMessageA(w, WM_CLOSE, 0, 0);
            }
            poll([&] {
                for (HWND w : extra)
                    if (IsWindow(w) && IsWindowVisible(w)) return false;
                return true;
            }, 5000);
        }
        return false;
    }

private:
    ProgramKind kind_;
    UserFolder folder_;
    std::string exe_;
    std::unique_ptr<Program> prog_;
    std::unique_ptr<Probe> probe_;
    std::multiset<std::string> home_;
};

// "File > Export > General Export..." for an item.
std::string where(const std::vector<MenuItem>& menu, const MenuItem& m)
{
    std::map<std::string, std::string> names;
    for (const MenuItem& i : menu) names[i.path] = i.text;
    std::string out, prefix;
    size_t from = 0;
    while (true) {
        const size_t dot = m.path.find('.', from);
        prefix = m.path.substr(0, dot);
        std::string t = names[prefix];
        t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
        const size_t bar = t.find('|');
        if (bar != std::string::npos) t.erase(bar);
        out += (out.empty() ? "" : " > ") + t;
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return out + " (" + std::to_string(m.id) + ")";
}

// What the item did: "" when something, else why not.
std::string tryItem(Rig& rig, const MenuItem& m)
{
    if (!rig.atHome() && !rig.start()) return "the program did not start again";
    const std::vector<HWND> tops = rig.shownTops();
    const std::string before = rig.settled() + rig.files();
    rig.prog().post(m.id);
    const std::string after = rig.prog().running() ? rig.settled() + rig.files() : "";
    if (!rig.prog().running()) return "";
    bool opened = false;
    for (HWND w : rig.shownTops())
        if (std::find(tops.begin(), tops.end(), w) == tops.end()) opened = true;
    if (opened) return rig.cancelNew(tops) ? "" : "what it opened could not be cancelled";
    if (after != before) return "";
    if (m.checked) return "";
    return "does nothing";
}

// The items under the bar's entries fromTop .. toTop (positions; the design
// program's items are tried in two halves, each in a program of its own, to
// keep a test within the watchdog's time).
template <size_t N>
void everyItemDoesSomething(const ProgramKind& kind, const Listed (&listed)[N], int fromTop = 0, int toTop = 99)
{
    Rig rig(kind);
    ASSERT_TRUE(rig.start());
    const std::vector<MenuItem> menu = rig.probe().menu();
    ASSERT_GT(menu.size(), 20u);
    std::vector<std::string> silent;
    int chosen = 0;
    for (const MenuItem& m : menu) {
        if (m.popup || m.grey || isListEntry(m) || listedWhy(listed, m.id)) continue;
        if (topOf(m) < fromTop || topOf(m) > toTop) continue;
        ++chosen;
        const std::string why = tryItem(rig, m);
        if (!why.empty()) silent.push_back(where(menu, m) + ": " + why);
    }
    std::string all;
    for (const std::string& s : silent) all += "  " + s + "\n";
    EXPECT_GE(chosen, 8);
    EXPECT_TRUE(silent.empty()) << silent.size() << " of " << chosen << " enabled items:\n" << all;
    if (rig.prog().running()) rig.prog().close();
}
}  // namespace

// File, Edit and View; then Modify to Help. (A maximised document's system
// menu takes position 0.)
TEST(ProgramMenus, EveryEnabledDesignItemOfFileEditViewDoesSomething)
{
    everyItemDoesSomething(kDesign, kDesignListed, 0, 3);
}

TEST(ProgramMenus, EveryEnabledDesignItemOfTheOtherMenusDoesSomething)
{
    everyItemDoesSomething(kDesign, kDesignListed, 4, 99);
}

TEST(ProgramMenus, EveryEnabledRuntimeItemDoesSomething) { everyItemDoesSomething(kRuntime, kRuntimeListed); }
