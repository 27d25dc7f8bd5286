// Every menu item of zolt, enabled or greyed, in the states a user meets:
// no form; the order form fresh; the order form with its database holding a
// record; the DataView of that database open; View Mode; the form's report
// page. The probe opens each menu as the system does; every item's state is
// compared with the table tests/programs/zoltmenus.txt, one line an item and
// state, each greyed line naming the rule that greys it. A changed state
// fails until the table is changed with it; the lines as they are now are
// printed for that. Then every enabled item is chosen in these states and
// must show that it did something.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "tests/programs/progprobe.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace progtest;

namespace {
// "Database > Export > XML..." for an item.
std::string whereOf(const std::vector<MenuItem>& menu, const MenuItem& m)
{
    std::map<std::string, std::string> names;
    for (const MenuItem& i : menu) names[i.path] = i.text;
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t dot = m.path.find('.', from);
        std::string t = names[m.path.substr(0, dot)];
        t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
        const size_t bar = t.find('|');
        if (bar != std::string::npos) t.erase(bar);
        out += (out.empty() ? "" : " > ") + t;
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return out;
}

// The window list and the recent files change with what ran before.
bool menuStateIsListEntry(const MenuItem& m)
{
    std::string t = m.text;
    if (!t.empty() && t[0] == '&') t.erase(0, 1);
    if (t.size() < 2 || !isdigit(static_cast<unsigned char>(t[0]))) return false;
    return t[1] == ' ' || (t.size() > 2 && t[1] == '.' && t[2] == ' ');
}

// "state | where | on" or "state | where | grey" for every item the probe
// lists (items under a greyed popup are not opened, so not listed).
std::vector<std::string> menuStateLinesOf(const std::string& state, const std::vector<MenuItem>& menu)
{
    std::vector<std::string> out;
    for (const MenuItem& m : menu) {
        if (menuStateIsListEntry(m)) continue;
        out.push_back(state + " | " + whereOf(menu, m) + " | " + (m.grey ? "grey" : "on"));
    }
    return out;
}

std::string menuStateTrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

struct TableLine {
    std::string key;    // "state | where | on/grey"
    std::string rule;   // why it is greyed
};

// The table's lines: "#" comments and empty lines skipped; a greyed line
// carries its rule after a fourth bar.
std::vector<TableLine> menuStateReadTable(const std::string& path)
{
    std::vector<TableLine> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = menuStateTrim(line);
        if (line.empty() || line[0] == '#') continue;
        TableLine t;
        size_t bars = 0, at = 0;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '|' && ++bars == 3) at = i;
        t.key = menuStateTrim(bars >= 3 ? line.substr(0, at) : line);
        t.rule = bars >= 3 ? menuStateTrim(line.substr(at + 1)) : "";
        out.push_back(t);
    }
    return out;
}

std::string tablePath() { return std::string(SAMPLE_DIR) + "/../tests/programs/zoltmenus.txt"; }

// Keys typed until the frame took them and the condition holds.
bool menuStateTypeUntil(Zolt& z, const std::string& keys, const std::function<bool()>& done)
{
    return poll([&] {
        if (done()) return true;
        if (!typeKeys(z.frame, keys)) return false;
        return poll(done, 3000);
    });
}

bool itemChecked(Probe& probe, int id) { return itemOf(probe, id).checked; }

// The states reached from the order form open with its database, each by
// the menu as a user gets there, and how to tell the program is still in it.
// Database > Data View: the DataView of the database shown, the frame in
// front again.
bool toDataView(Zolt& z)
{
    HWND dv = nullptr;
    if (!menuStateTypeUntil(z, "alt+d v", [&] { return (dv = findTop(z.pid(), "kz_dataview")) != nullptr; }))
        return false;
    SetForegroundWindow(z.frame);
    return true;
}

// View > View Mode > View Mode, on once its item is checked.
bool toViewMode(Zolt& z, Probe& probe)
{
    return menuStateTypeUntil(z, "alt+v v v", [&] { return itemChecked(probe, 9235); });
}

bool onLastPage(Zolt& z)
{
    z.find();
    return windowTextOf(z.doc).find("Page 3 of 3") != std::string::npos;
}

// Go > Page > Last Page: the report page. The page turn then puts the focus
// in the page's first tab stop, the report table's first cell, open for
// typing (Select All comes on with it).
bool toReportPage(Zolt& z, Probe& probe)
{
    if (!menuStateTypeUntil(z, "alt+g p l", [&] { return onLastPage(z); })) return false;
    poll([&] { return !itemOf(probe, 215).grey; }, 5000);
    return true;
}
}  // namespace

TEST(ProgramMenus, ZoltMenuStatesFollowTheTable)
{
    Install in("menustate");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz");
    std::vector<std::string> now;
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.start()) << z.openDialogs();
        Probe probe;
        ASSERT_TRUE(probe.attach(z.frame));
        const std::vector<std::string> l = menuStateLinesOf("no form", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        probe.detach();
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(form)) << z.openDialogs();
        Probe probe;
        ASSERT_TRUE(probe.attach(z.frame));
        const std::vector<std::string> l = menuStateLinesOf("order fresh", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        probe.detach();
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }
    {
        ASSERT_TRUE(zoltdb::writeDatabase(form, in.file("order.xdb"), {{"Customer", "Harbour"}, {"Qty", "2"}}, "First"));
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(form)) << z.openDialogs();
        zoltpage::mouseAside(z);
        Probe probe;
        ASSERT_TRUE(probe.attach(z.frame));
        std::vector<std::string> l = menuStateLinesOf("order with database", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        // Database > Data View.
        ASSERT_TRUE(toDataView(z)) << z.openDialogs();
        HWND dv = findTop(z.pid(), "kz_dataview");
        l = menuStateLinesOf("dataview", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        PostMessageA(dv, WM_CLOSE, 0, 0);
        ASSERT_TRUE(poll([&] { return !IsWindow(dv); }));
        ASSERT_TRUE(toViewMode(z, probe)) << z.openDialogs();
        l = menuStateLinesOf("view mode", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        ASSERT_TRUE(menuStateTypeUntil(z, "alt+v v v", [&] { return !itemChecked(probe, 9235); })) << z.openDialogs();
        ASSERT_TRUE(toReportPage(z, probe)) << windowTextOf(z.doc) << z.openDialogs();
        l = menuStateLinesOf("report page", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        probe.detach();
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }

    const std::vector<TableLine> table = menuStateReadTable(tablePath());
    ASSERT_FALSE(table.empty()) << tablePath();
    std::set<std::string> want, have(now.begin(), now.end());
    std::string unruled;
    for (const TableLine& t : table) {
        want.insert(t.key);
        if (t.key.size() > 5 && t.key.compare(t.key.size() - 4, 4, "grey") == 0 && t.rule.empty())
            unruled += "  " + t.key + "\n";
    }
    EXPECT_TRUE(unruled.empty()) << "greyed lines without their rule:\n" << unruled;
    std::string missing, extra, all;
    for (const std::string& k : now) {
        all += k + "\n";
        if (!want.count(k)) extra += "  " + k + "\n";
    }
    for (const std::string& k : want)
        if (!have.count(k)) missing += "  " + k + "\n";
    EXPECT_TRUE(extra.empty() && missing.empty()) << "not in the table:\n"
                                                  << extra << "in the table, not shown:\n"
                                                  << missing << "the states now:\n"
                                                  << all;
}

namespace {
enum class MenuStateKind { NoForm, Fresh, WithDb, DataView, ViewMode, ReportPage };

// Items left out, with why: what they do lies outside the program, or ends
// it.
struct MenuStateListed {
    int id;
    const char* why;
};
const MenuStateListed kMenuStateListed[] = {
    {9110, "ends the program"},
    {800, "opens the help pages in the help viewer"},
    {802, "opens the help pages in the help viewer"},
    {807, "opens the help pages in the help viewer"},
    {808, "opens the help pages in the help viewer"},
    {1229, "opens the help pages in the help viewer"},
    {799, "opens the home page in the browser"},
};

bool listed(int id)
{
    for (const MenuStateListed& l : kMenuStateListed)
        if (l.id == id) return true;
    return false;
}

// zolt in one of the states above, started again whenever a command took it
// away from there (another document, a window more or less, another page,
// View Mode left, ended).
struct MenuRig {
    Install& in;
    std::string form;
    MenuStateKind state;
    std::unique_ptr<Zolt> z;
    std::unique_ptr<Probe> probe;
    std::multiset<std::string> home;
    bool left = false;   // a command switched off what the state shows

    std::vector<HWND> shownTops() const { return progtest::shownTopsOf(z->pid()); }
    std::multiset<std::string> topClasses() const
    {
        std::multiset<std::string> s;
        for (HWND w : shownTops()) s.insert(className(w));
        return s;
    }
    bool withDb() const { return state != MenuStateKind::NoForm && state != MenuStateKind::Fresh; }
    bool start()
    {
        probe.reset();
        if (z && z->running()) z->close();
        if (withDb()) {
            DeleteFileA(in.file("order.xdb").c_str());
            if (!zoltdb::writeDatabase(form, in.file("order.xdb"), {{"Customer", "Harbour"}, {"Qty", "2"}}, "First"))
                return false;
        }
        z.reset(new Zolt(in.exe));
        if (state == MenuStateKind::NoForm ? !z->start() : !z->open(form)) return false;
        zoltpage::mouseAside(*z);
        probe.reset(new Probe);
        if (!probe->attach(z->frame)) return false;
        left = false;
        if (state == MenuStateKind::DataView && !toDataView(*z)) return false;
        if (state == MenuStateKind::ViewMode && !toViewMode(*z, *probe)) return false;
        if (state == MenuStateKind::ReportPage && !toReportPage(*z, *probe)) return false;
        settled();
        home = topClasses();
        return true;
    }
    bool atHome()
    {
        if (left || !z || !z->running()) return false;
        z->find();
        if (!z->frame || z->docs().size() != (state == MenuStateKind::NoForm ? 0u : 1u) || topClasses() != home)
            return false;
        if (state == MenuStateKind::ViewMode) return itemChecked(*probe, 9235);
        if (state == MenuStateKind::ReportPage) return onLastPage(*z);
        return true;
    }
    std::string settled()
    {
        std::string last = probe->report(2);
        for (int i = 0; i < 40; ++i) {
            const std::string next = probe->report(2);
            if (next == last) return next;
            last = next;
        }
        return last;
    }
    // The states the program shows now with the files beside the form: a
    // blinking caret shows the same state in two looks, so every look seen
    // over more than one blink.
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
        return seen;
    }
    // The files beside the form with their sizes and times.
    std::string files() const
    {
        std::string s;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((in.dir + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return s;
        do {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
            s += std::string(fd.cFileName) + " " + std::to_string(fd.nFileSizeLow) + " " +
                 std::to_string(fd.ftLastWriteTime.dwLowDateTime) + "\n";
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return s;
    }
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
};

// The bar entry an item lies under, "Edit" for "Edit > Reset Page".
std::string barOf(const std::vector<MenuItem>& menu, const MenuItem& m)
{
    const std::string w = whereOf(menu, m);
    return w.substr(0, w.find(" > "));
}

// What the item did, chosen through the menu bar with the keyboard in the
// rig's state: "" when something, else why not.
std::string menuStateTryItem(MenuRig& rig, const std::vector<MenuItem>& menu, const MenuItem& m,
                             const std::string& keys)
{
    if (!rig.atHome() && !rig.start()) return "the program did not start again";
    std::set<std::string> before = rig.looks();
    // A command before may have greyed it (the focus moved on): from the
    // state as reached again.
    for (const MenuItem& now : parseMenu(*before.begin()))
        if (now.path == m.path && now.grey) {
            if (!rig.start()) return "the program did not start again";
            before = rig.looks();
        }
    const std::vector<HWND> tops = rig.shownTops();
    if (!chooseByKeys(rig.z->frame, keys)) return "the keys did not reach the frame";
    // The menu closes first; what it leaves on the screen is no effect.
    poll([&] { return !rig.z->running() || !rig.z->popupMenu(); }, 5000);
    // A busy machine may take a while to show what the command opens.
    std::string after, opened;
    auto lookForNew = [&] {
        for (HWND w : rig.shownTops())
            if (std::find(tops.begin(), tops.end(), w) == tops.end() && className(w) != "#32768")
                opened = className(w);
    };
    poll([&] {
        if (!rig.z->running()) return true;
        lookForNew();
        after = rig.settled() + rig.files();
        return !opened.empty() || !before.count(after) || m.checked;
    }, 5000);
    // A window shown while the state was read is cancelled too.
    if (rig.z->running()) lookForNew();
    if (!rig.z->running()) return "";
    if (!opened.empty()) return rig.cancelNew(tops) ? "" : "what it opened could not be cancelled";
    if (m.checked) {
        // A checked item switched off what it checks (the status row, the
        // tool bar), which the program keeps for its next start: chosen
        // again it comes back; else the next item starts the state again.
        chooseByKeys(rig.z->frame, keys);
        rig.left = !poll([&] {
            return rig.z->running() && !rig.z->popupMenu() && before.count(rig.settled() + rig.files());
        }, 5000);
        return "";
    }
    if (before.count(after)) return "does nothing (" + keys + ")";
    return "";
}

// Which items a test chooses: those under the named bar entries (all when
// none are named) and, with changed set, those on here that the order form
// with its database shows greyed.
struct Choice {
    std::set<std::string> bars;
    bool changed = false;
};

// Every enabled item chosen through the real menu must open a window,
// change what the program shows or the files beside the form, or end the
// program.
void everyEnabledItemDoesSomething(const char* tag, MenuStateKind state, const Choice& choice)
{
    Install in(tag);
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    MenuRig rig{in, in.file("order.qz"), state, nullptr, nullptr, {}};
    ASSERT_TRUE(rig.start()) << (rig.z ? rig.z->openDialogs() : "");
    const std::vector<MenuItem> menu = rig.probe->menu();
    ASSERT_GT(menu.size(), 20u);
    std::set<std::string> table;
    for (const TableLine& t : menuStateReadTable(tablePath())) table.insert(t.key);
    std::vector<std::string> silent;
    int chosen = 0;
    for (const MenuItem& m : menu) {
        if (m.popup || m.grey || menuStateIsListEntry(m) || listed(m.id)) continue;
        const bool under = choice.bars.empty() || choice.bars.count(barOf(menu, m));
        const bool changed = choice.changed && !table.count("order with database | " + whereOf(menu, m) + " | on");
        if (!under && !changed) continue;
        const std::string keys = menuKeys(menu, m);
        if (keys.empty()) continue;
        ++chosen;
        const std::string why = menuStateTryItem(rig, menu, m, keys);
        if (!why.empty()) silent.push_back(whereOf(menu, m) + " (" + std::to_string(m.id) + "): " + why);
    }
    std::string all;
    for (const std::string& s : silent) all += "  " + s + "\n";
    EXPECT_GE(chosen, 4);
    EXPECT_TRUE(silent.empty()) << silent.size() << " of " << chosen << " enabled items:\n" << all;
    if (rig.z && rig.z->running()) rig.z->close();
}
}  // namespace

// The order form fresh, and with its database holding a record: the File,
// Edit, View and Go menus; then the Database menu.
TEST(ProgramMenus, EveryEnabledZoltItemOfTheFreshOrderFormsFirstMenusDoesSomething)
{
    everyEnabledItemDoesSomething("menufresh1", MenuStateKind::Fresh, {{"File", "Edit", "View", "Go"}});
}

TEST(ProgramMenus, EveryEnabledZoltItemOfTheFreshOrderFormsDatabaseMenuDoesSomething)
{
    everyEnabledItemDoesSomething("menufresh2", MenuStateKind::Fresh, {{"Database"}});
}

TEST(ProgramMenus, EveryEnabledZoltItemOfTheOrderFormWithItsDatabaseDoesSomething)
{
    everyEnabledItemDoesSomething("menudb", MenuStateKind::WithDb, {{"Database"}});
}

// No form open: every enabled item, File to Project; then the rest.
TEST(ProgramMenus, EveryEnabledZoltItemWithoutAFormOfTheFirstMenusDoesSomething)
{
    everyEnabledItemDoesSomething("menunone1", MenuStateKind::NoForm,
                                  {{"File", "Edit", "View", "Go", "Database", "Text", "Project"}});
}

TEST(ProgramMenus, EveryEnabledZoltItemWithoutAFormOfTheLastMenusDoesSomething)
{
    everyEnabledItemDoesSomething("menunone2", MenuStateKind::NoForm, {{"Preference", "Window", "Help"}});
}

// The DataView, View Mode and the report page are reached from the order
// form with its database, and most of the frame's items act there as they
// do on the form itself, which the tests above choose. Here: the Edit, Go
// and Database menus, which act on the record, the page and the cell these
// states show, and every item on here that the form with its database shows
// greyed.
TEST(ProgramMenus, EveryEnabledZoltItemInTheDataViewOfEditGoAndTheChangedDoesSomething)
{
    everyEnabledItemDoesSomething("menudv1", MenuStateKind::DataView, {{"Edit", "Go"}, true});
}

TEST(ProgramMenus, EveryEnabledZoltItemInTheDataViewOfTheDatabaseMenuDoesSomething)
{
    everyEnabledItemDoesSomething("menudv2", MenuStateKind::DataView, {{"Database"}});
}

TEST(ProgramMenus, EveryEnabledZoltItemInViewModeDoesSomething)
{
    everyEnabledItemDoesSomething("menuview", MenuStateKind::ViewMode, {{"Edit", "Go", "Database"}, true});
}

TEST(ProgramMenus, EveryEnabledZoltItemOnTheReportPageOfEditGoAndTheChangedDoesSomething)
{
    everyEnabledItemDoesSomething("menurpt1", MenuStateKind::ReportPage, {{"Edit", "Go"}, true});
}

TEST(ProgramMenus, EveryEnabledZoltItemOnTheReportPageOfTheDatabaseMenuDoesSomething)
{
    everyEnabledItemDoesSomething("menurpt2", MenuStateKind::ReportPage, {{"Database"}});
}
