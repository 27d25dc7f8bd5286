// Every command a menu of either program offers does something a user can
// see. And the design program's menus, status window and view commands
// follow what a new user does on the sample form. Each program is started on a copy of the sample form; the probe reads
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
#include "model/frm.h"
#include "model/pfile.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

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
    {1193, "turns the page's use of the base page over (the copy has no base page to show)"},
    {800, "opens the help pages in the help viewer"},
    {802, "opens the help pages in the help viewer"},
    {475, "with nothing selected, turns the background of new texts over (nothing to see)"},
    {465, "with nothing selected, sets the alignment of new texts (nothing to see)"},
    {466, "with nothing selected, sets the alignment of new texts (nothing to see)"},
    {483, "with nothing selected, sets the alignment of new texts (nothing to see)"},
    {503, "acts on the object an earlier item selected, which is no closed shape (nothing to do)"},
    {505, "acts on the object an earlier item selected, which has no line ends (a beep)"},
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

// "&1 name" in the window list, "&1. path" in the recent-file list (whose
// entries may name forms that earlier tests saved and removed).
bool menusIsListEntry(const MenuItem& m)
{
    std::string t = m.text;
    if (!t.empty() && t[0] == '&') t.erase(0, 1);
    if (t.size() < 2 || !isdigit(static_cast<unsigned char>(t[0]))) return false;
    return t[1] == ' ' || (t.size() > 2 && t[1] == '.' && t[2] == ' ');
}


// A program on a copy of the sample, with the probe in it.
class Rig {
public:
    explicit Rig(const ProgramKind& kind) : kind_(kind), folder_(std::string("menus") + kind.exe) {}

    bool start()
    {
        prog_.reset();
        probe_.reset();
        known_.clear();
        if (!folder_.addSample()) return false;
        if (exe_.empty()) exe_ = folder_.addProgram(kind_.exe);
        prog_.reset(new Program(kind_, folder_.dir, exe_));
        if (!prog_->start("\"" + folder_.file("sample.qz") + "\"")) return false;
        probe_.reset(new Probe);
        if (!probe_->attach(prog_->frame)) return false;
        settled();
        home_ = topClasses();
        homeGreys_ = greys();
        return true;
    }

    Program& prog() { return *prog_; }
    Probe& probe() { return *probe_; }

    std::vector<HWND> shownTops() const { return progtest::shownTopsOf(prog_->pid()); }

    std::multiset<std::string> topClasses() const
    {
        std::multiset<std::string> s;
        for (HWND w : shownTops()) s.insert(className(w));
        return s;
    }

    // Which items are greyed, in the menus' order.
    std::string greys()
    {
        std::string s;
        for (const MenuItem& m : probe_->menu())
            if (!menusIsListEntry(m)) s += m.path + (m.grey ? "g " : " ");
        return s;
    }

    // As it was started: running, the one form, the same windows, the same
    // items greyed.
    bool atHome()
    {
        if (!prog_ || !prog_->running()) return false;
        prog_->find();
        // The same items greyed: nothing selected still (an item may have
        // selected an object), on the same page.
        return prog_->frame && prog_->docs().size() == 1 && topClasses() == home_ && greys() == homeGreys_;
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

    // The settled state with the folder's files. A state read after the last
    // command stays good until something else acts on the program (a
    // restart, a window cancelled), so the next command's "before" reuses it:
    // every report walks all menus and windows and digests the frame's pixels.
    std::string state()
    {
        if (known_.empty()) known_ = settled() + files();
        return known_;
    }
    std::string stateAfterCommand()
    {
        known_ = settled() + files();
        return known_;
    }
    // Every state seen over more than one blink of a caret: a blinking caret
    // shows one state in two looks.
    std::set<std::string> looks()
    {
        std::set<std::string> seen;
        const DWORD until = GetTickCount() + 1500;
        // A look every quarter second sees both phases of a blink (half a
        // second each) and leaves the machine to the other tests between.
        do {
            seen.insert(settled() + files());
            Sleep(250);
        } while (GetTickCount() < until);
        known_.clear();
        return seen;
    }
    HWND popupMenu() const { return findTop(prog_->pid(), "#32768", nullptr, true); }

    // Cancels every window shown that was not there before; false when one
    // stays.
    bool cancelNew(const std::vector<HWND>& before)
    {
        known_.clear();
        for (int round = 0; round < 10; ++round) {
            std::vector<HWND> extra;
            for (HWND w : shownTops())
                if (std::find(before.begin(), before.end(), w) == before.end()) extra.push_back(w);
            if (extra.empty()) return true;
            for (HWND w : extra) {
                const std::string cls = className(w);
                // A box whose only button is OK (it may not take Escape) gets OK.
                if (cls == "#32770")
                    PostMessageA(w, WM_COMMAND, GetDlgItem(w, IDOK) && !GetDlgItem(w, IDCANCEL) ? IDOK : IDCANCEL, 0);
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
    std::string homeGreys_;
    std::string known_;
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

// What the item did, chosen through the menu bar with the keyboard: "" when
// something, else why not.
std::string tryItem(Rig& rig, const std::vector<MenuItem>& menu, const MenuItem& m)
{
    if (!rig.atHome() && !rig.start()) return "the program did not start again";
    // Where the keys leave the pointer, before the state is read.
    parkPointer();
    const std::set<std::string> before = rig.looks();
    const std::vector<HWND> tops = rig.shownTops();
    const std::string keys = menuKeys(menu, m);
    if (keys.empty())
        rig.prog().post(m.id);   // a bar entry without an access key: no key path reaches it
    else if (!chooseByKeys(rig.prog().frame, keys))
        return "the keys " + keys + " did not reach the frame";
    // The menu closes first; what it leaves on the screen is no effect.
    poll([&] { return !rig.prog().running() || !rig.popupMenu(); }, 5000);
    // A busy machine may take a while to show what the command opens.
    std::string after;
    bool opened = false;
    auto lookForNew = [&] {
        for (HWND w : rig.shownTops())
            if (std::find(tops.begin(), tops.end(), w) == tops.end() && className(w) != "#32768") opened = true;
    };
    poll([&] {
        if (!rig.prog().running()) return true;
        lookForNew();
        after = rig.stateAfterCommand();
        return opened || !before.count(after) || m.checked;
    }, 5000);
    // A window shown while the state was read is cancelled too.
    if (rig.prog().running()) lookForNew();
    if (!rig.prog().running()) return "";
    if (opened) return rig.cancelNew(tops) ? "" : "what it opened could not be cancelled";
    if (m.checked) {
        // A checked item switched off what it checks (a bar, the status
        // window), which the program keeps for its next start: chosen again
        // it comes back.
        if (!keys.empty()) chooseByKeys(rig.prog().frame, keys);
        poll([&] { return !rig.prog().running() || (!rig.popupMenu() && before.count(rig.stateAfterCommand())); },
             5000);
        return "";
    }
    if (!before.count(after)) return "";
    return "does nothing (" + keys + ")";
}

// The items under the bar's entries fromTop .. toTop (positions), in their
// order (an item may need what the one before it did), in a program of
// their own.
template <size_t N>
void everyItemDoesSomething(const ProgramKind& kind, const Listed (&listed)[N], int fromTop, int toTop)
{
    // The tool grids an item opens are remembered at exit: the next test's
    // program must not find them over its view.
    KeptValue moreTools("motool_Win"), textTools("txtool_Win");
    Rig rig(kind);
    ASSERT_TRUE(rig.start());
    const std::vector<MenuItem> menu = rig.probe().menu();
    ASSERT_GT(menu.size(), 20u);
    std::vector<std::string> silent;
    int chosen = 0;
    for (const MenuItem& m : menu) {
        if (m.popup || m.grey || menusIsListEntry(m) || listedWhy(listed, m.id)) continue;
        if (topOf(m) < fromTop || topOf(m) > toTop) continue;
        ++chosen;
        const std::string why = tryItem(rig, menu, m);
        if (!why.empty()) silent.push_back(where(menu, m) + ": " + why);
    }
    std::string all;
    for (const std::string& s : silent) all += "  " + s + "\n";
    EXPECT_GE(chosen, 4);
    EXPECT_TRUE(silent.empty()) << silent.size() << " of " << chosen << " enabled items:\n" << all;
    if (rig.prog().running()) rig.prog().close();
}
}  // namespace

// Each program's items are tried in parts, each in a program of its own, so
// that a test stays well within the watchdog's time on a busy machine. The
// design program: File, Edit and View; then the next three menus; then the
// next three; then the rest to Help. (A maximised document's system menu
// takes position 0.)
TEST(ProgramMenus, EveryEnabledDesignItemOfFileEditViewDoesSomething)
{
    everyItemDoesSomething(kDesign, kDesignListed, 0, 3);
}

TEST(ProgramMenus, EveryEnabledDesignItemOfTheMiddleMenusDoesSomething)
{
    everyItemDoesSomething(kDesign, kDesignListed, 4, 6);
}

TEST(ProgramMenus, EveryEnabledDesignItemOfParagraphFieldTableDoesSomething)
{
    everyItemDoesSomething(kDesign, kDesignListed, 7, 9);
}

TEST(ProgramMenus, EveryEnabledDesignItemOfTheLastMenusDoesSomething)
{
    everyItemDoesSomething(kDesign, kDesignListed, 10, 99);
}

// The runtime: the first six positions (File to Database); then the rest.
TEST(ProgramMenus, EveryEnabledRuntimeItemOfTheFirstMenusDoesSomething)
{
    everyItemDoesSomething(kRuntime, kRuntimeListed, 0, 5);
}

TEST(ProgramMenus, EveryEnabledRuntimeItemOfTheLastMenusDoesSomething)
{
    everyItemDoesSomething(kRuntime, kRuntimeListed, 6, 99);
}

namespace {
const uint32_t kMenusGuideShown = 0x404000;   // a guide's dots, 0x004040 on the screen

// The design program on a copy of the sample form, its status window and
// rulers found, its other top-level windows moved off the page.
struct MenusUser : designuser::PageUser {
    MenusUser() : PageUser("menus66") {}
    HWND status() const { return frame ? FindWindowExA(frame, nullptr, "qz_msg", nullptr) : nullptr; }
    std::string field(int id) const { return windowTextOf(GetDlgItem(status(), id)); }
    HWND corner() const { return doc ? FindWindowExA(doc, nullptr, "qz_rulerbtn", nullptr) : nullptr; }
    HWND topRuler() const
    {
        for (HWND c = doc ? GetWindow(doc, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            GetClientRect(c, &r);
            if (className(c) == "qz_ruler" && r.right > r.bottom) return c;
        }
        return nullptr;
    }
    // Pixels of the colour in the view's column x.
    int inColumn(int x, uint32_t rgb) const
    {
        const Shot s = grabClient(pageView());
        int n = 0;
        for (int y = 0; x >= 0 && x < s.w && y < s.h; ++y) n += s.at(x, y) == rgb;
        return n;
    }
    static void button(bool down)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof in);
    }
    static void moveAlong(POINT from, POINT to)
    {
        const int steps = std::max<int>(1, std::max<int>(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 8);
        for (int i = 1; i <= steps; ++i) {
            SetCursorPos(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            Sleep(15);
        }
    }
};

POINT menusOnScreen(HWND w, POINT p)
{
    ClientToScreen(w, &p);
    return p;
}

const MenuItem* menusItemOf(const std::vector<MenuItem>& menu, int id)
{
    for (const MenuItem& m : menu)
        if (m.id == id) return &m;
    return nullptr;
}

bool readsInches(const std::string& text, double x, double y)
{
    double a = 0, b = 0;
    char open = 0, comma = 0;
    return sscanf(text.c_str(), " %c%lf %c%lf", &open, &a, &comma, &b) == 4 && open == '(' && comma == ',' &&
           std::abs(a - x) < 0.05 && std::abs(b - y) < 0.05;
}
}  // namespace

TEST(ProgramMenus, TheDesignMenusStatusWindowAndViewCommandsFollowTheUser)
{
    designuser::KeptPointer pointer;
    MenusUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    {
        // The sample shows its guides.
        GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
        ASSERT_NE(form, nullptr);
        GmLock<FormRec> f(form);
        ASSERT_TRUE(f);
        EXPECT_EQ(0x10, f->viewOptions & 0x10);
        frmFree(form);
    }
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // At 100 %, once the header stands still.
    const int headerWidth = MulDiv(10080, dpi, 1440);
    RECT header = {}, last = {};
    int zooms = 0, still = 0;
    ASSERT_TRUE(poll([&] {
        if (zooms++ % 40 == 0) {
            SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
            SendMessageA(u.pageView(), WM_COMMAND, 185, 0);
        }
        u.front();
        u.moveAside();
        header = boxOf(grabClient(u.pageView()), kHeaderFill);
        const bool shown = header.right > header.left && std::abs((header.right - header.left) - headerWidth) <= 3;
        still = shown && EqualRect(&header, &last) ? still + 1 : 0;
        last = header;
        return still >= 10;
    })) << "no header at 100 %";
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{1080, 720}, POINT{header.left - 1, header.top - 1});
    ASSERT_NE(u.status(), nullptr);

    // A click on the header: the status window names it and its layer.
    PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, packedPoint(m.client(6120, 1080)));
    postClick(u.pageView(), m.client(6120, 1080));
    EXPECT_TRUE(poll([&] { return u.field(514) == "Header"; })) << u.field(514);
    EXPECT_EQ("[1]", u.field(3001));

    // The real pointer over the page: its place in inches.
    const POINT over = menusOnScreen(u.pageView(), m.client(2880, 2160));
    SetCursorPos(over.x - 4, over.y);
    SetCursorPos(over.x, over.y);
    EXPECT_TRUE(poll([&] { return readsInches(u.field(3003), 2.0, 1.5); })) << u.field(3003);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

    // The menus as they open with the header selected.
    Probe probe;
    ASSERT_TRUE(probe.attach(u.frame));
    const std::vector<MenuItem> menu = probe.menu();
    // Cut, Copy, Delete and Clone are offered for the header.
    for (int id : {201, 202, 205, 212}) {
        const MenuItem* it = menusItemOf(menu, id);
        ASSERT_NE(it, nullptr) << id;
        EXPECT_FALSE(it->grey) << id;
    }
    const MenuItem* insert = menusItemOf(menu, 206);
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(insert->grey);
    const MenuItem* option = menusItemOf(menu, 880);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ("Op&tion...", option->text);
    probe.detach();

    // Status: the status window and the standard tool bar go, and come back.
    HWND bar = GetDlgItem(u.frame, 1024);
    ASSERT_TRUE(IsWindowVisible(u.status()));
    RECT area;
    GetWindowRect(u.status(), &area);
    MapWindowPoints(nullptr, u.frame, reinterpret_cast<POINT*>(&area), 2);
    auto areaShot = [&] {
        const Shot s = grabClient(u.frame);
        std::vector<uint32_t> px;
        for (int y = area.top; y < area.bottom && y < s.h; ++y)
            for (int x = area.left; x < area.right && x < s.w; ++x) px.push_back(s.at(x, y));
        return px;
    };
    const std::vector<uint32_t> shown = areaShot();
    u.post(607);
    EXPECT_TRUE(poll([&] { return !IsWindowVisible(u.status()) && (!bar || !IsWindowVisible(bar)); }));
    EXPECT_TRUE(poll([&] {
        u.front();
        return areaShot() != shown;
    })) << "the status area looks the same";
    u.post(607);
    EXPECT_TRUE(poll([&] { return IsWindowVisible(u.status()) && (!bar || IsWindowVisible(bar)); }));
    EXPECT_TRUE(poll([&] {
        u.front();
        return areaShot() == shown;
    })) << "the status area did not come back";

    // A guide pulled from the rulers' corner to 2 inches, then 1231 hides it.
    HWND corner = u.corner(), ruler = u.topRuler();
    ASSERT_TRUE(corner && ruler);
    const int x = m.client(2880, 0).x;
    u.front();
    u.moveAside();
    const POINT press = menusOnScreen(corner, POINT{8, 8});
    SetCursorPos(press.x, press.y);
    MenusUser::button(true);
    const POINT along = menusOnScreen(ruler, POINT{40, 8}), into = menusOnScreen(u.pageView(), POINT{x, 150});
    MenusUser::moveAlong(press, along);
    MenusUser::moveAlong(along, into);
    int nudge = 0;
    poll([&] {
        SetCursorPos(into.x, into.y + (++nudge & 1));
        return nudge > 20;
    }, 3000);
    MenusUser::button(false);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    int dots = 0;
    EXPECT_TRUE(poll([&] { return (dots = u.inColumn(x, kMenusGuideShown)) > 50; })) << dots;
    u.post(1231);
    EXPECT_TRUE(poll([&] { return u.inColumn(x, kMenusGuideShown) == 0; })) << u.inColumn(x, kMenusGuideShown);

    // 189 fits the whole page in the window: the header narrows.
    u.post(189);
    RECT fitted = {};
    EXPECT_TRUE(poll([&] {
        u.front();
        fitted = boxOf(grabClient(u.pageView()), kHeaderFill);
        return fitted.right > fitted.left && fitted.right - fitted.left < headerWidth - 20;
    })) << fitted.left << "-" << fitted.right;

    // Saved and read back: the guides are off in the form's options.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 1 of 5 Cover"; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_EQ(0u, u.closeBack());
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    ASSERT_NE(form, nullptr);
    {
        GmLock<FormRec> f(form);
        ASSERT_TRUE(f);
        EXPECT_EQ(0, f->viewOptions & 0x10);
    }
    frmFree(form);
}
