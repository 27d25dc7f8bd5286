// Every menu item of zolt, enabled or greyed, in the states a user meets:
// no form; the order form fresh; the order form with its database holding a
// record; the DataView of that database open; View Mode; the form's report
// page. The probe opens each menu as the system does; every item's state is
// compared with the table tests/programs/zoltmenus.txt, one line an item and
// state, each greyed line naming the rule that greys it. A changed state
// fails until the table is changed with it; the lines as they are now are
// printed for that.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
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
bool isListEntry(const MenuItem& m)
{
    std::string t = m.text;
    if (!t.empty() && t[0] == '&') t.erase(0, 1);
    if (t.size() < 2 || !isdigit(static_cast<unsigned char>(t[0]))) return false;
    return t[1] == ' ' || (t.size() > 2 && t[1] == '.' && t[2] == ' ');
}

// "state | where | on" or "state | where | grey" for every item the probe
// lists (items under a greyed popup are not opened, so not listed).
std::vector<std::string> linesOf(const std::string& state, const std::vector<MenuItem>& menu)
{
    std::vector<std::string> out;
    for (const MenuItem& m : menu) {
        if (isListEntry(m)) continue;
        out.push_back(state + " | " + whereOf(menu, m) + " | " + (m.grey ? "grey" : "on"));
    }
    return out;
}

std::string trim(std::string s)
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
std::vector<TableLine> readTable(const std::string& path)
{
    std::vector<TableLine> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        TableLine t;
        size_t bars = 0, at = 0;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '|' && ++bars == 3) at = i;
        t.key = trim(bars >= 3 ? line.substr(0, at) : line);
        t.rule = bars >= 3 ? trim(line.substr(at + 1)) : "";
        out.push_back(t);
    }
    return out;
}

std::string tablePath() { return std::string(SAMPLE_DIR) + "/../tests/programs/zoltmenus.txt"; }

// Keys typed until the frame took them and the condition holds.
bool typeUntil(Zolt& z, const std::string& keys, const std::function<bool()>& done)
{
    return poll([&] {
        if (done()) return true;
        if (!typeKeys(z.frame, keys)) return false;
        return poll(done, 3000);
    });
}

bool itemChecked(Probe& probe, int id) { return itemOf(probe, id).checked; }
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
        const std::vector<std::string> l = linesOf("no form", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        probe.detach();
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(form)) << z.openDialogs();
        Probe probe;
        ASSERT_TRUE(probe.attach(z.frame));
        const std::vector<std::string> l = linesOf("order fresh", probe.menu());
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
        std::vector<std::string> l = linesOf("order with database", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        // Database > Data View.
        HWND dv = nullptr;
        ASSERT_TRUE(typeUntil(z, "alt+d v", [&] { return (dv = findTop(z.pid(), "kz_dataview")) != nullptr; }))
            << z.openDialogs();
        SetForegroundWindow(z.frame);
        l = linesOf("dataview", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        PostMessageA(dv, WM_CLOSE, 0, 0);
        ASSERT_TRUE(poll([&] { return !IsWindow(dv); }));
        // View > View Mode > View Mode.
        ASSERT_TRUE(typeUntil(z, "alt+v v v", [&] { return itemChecked(probe, 9235); })) << z.openDialogs();
        l = linesOf("view mode", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        ASSERT_TRUE(typeUntil(z, "alt+v v v", [&] { return !itemChecked(probe, 9235); })) << z.openDialogs();
        // Go > Page > Last Page: the report page.
        ASSERT_TRUE(typeUntil(z, "alt+g p l", [&] { return windowText(z.doc).find("Page 3 of 3") != std::string::npos; }))
            << windowText(z.doc) << z.openDialogs();
        // The page turn then puts the focus in the page's first tab stop, the
        // report table's first cell, open for typing.
        poll([&] { return !itemOf(probe, 215).grey; }, 5000);
        l = linesOf("report page", probe.menu());
        now.insert(now.end(), l.begin(), l.end());
        probe.detach();
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }

    const std::vector<TableLine> table = readTable(tablePath());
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
BOOL CALLBACK shownTopOf(HWND w, LPARAM lp)
{
    auto* q = reinterpret_cast<std::pair<DWORD, std::vector<HWND>*>*>(lp);
    DWORD p = 0;
    GetWindowThreadProcessId(w, &p);
    if (p == q->first && IsWindowVisible(w)) q->second->push_back(w);
    return TRUE;
}

// zolt in one of the states above, started again whenever a command took it
// away from there (another document, a window more, ended).
struct StateRig {
    Install& in;
    std::string form;
    bool withDb;
    std::unique_ptr<Zolt> z;
    std::unique_ptr<Probe> probe;
    std::multiset<std::string> home;

    std::vector<HWND> shownTops() const
    {
        std::vector<HWND> all;
        std::pair<DWORD, std::vector<HWND>*> query(z->pid(), &all);
        EnumWindows(shownTopOf,
            reinterpret_cast<LPARAM>(&query));
        return all;
    }
    std::multiset<std::string> topClasses() const
    {
        std::multiset<std::string> s;
        for (HWND w : shownTops()) s.insert(className(w));
        return s;
    }
    bool start()
    {
        probe.reset();
        if (z && z->running()) z->close();
        if (withDb) {
            DeleteFileA(in.file("order.xdb").c_str());
            if (!zoltdb::writeDatabase(form, in.file("order.xdb"), {{"Customer", "Harbour"}, {"Qty", "2"}}, "First"))
                return false;
        }
        z.reset(new Zolt(in.exe));
        if (!z->open(form)) return false;
        zoltpage::mouseAside(*z);
        probe.reset(new Probe);
        if (!probe->attach(z->frame)) return false;
        settled();
        home = topClasses();
        return true;
    }
    bool atHome()
    {
        if (!z || !z->running()) return false;
        z->find();
        return z->frame && z->docs().size() == 1 && topClasses() == home;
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

// Every enabled item under the bar entries fromTop .. toTop chosen through
// the real menu must open a window, change what the program shows or the
// files beside the form, or end the program.
void everyEnabledItemDoesSomething(const char* tag, bool withDb, int fromTop, int toTop)
{
    Install in(tag);
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    StateRig rig{in, in.file("order.qz"), withDb, nullptr, nullptr, {}};
    ASSERT_TRUE(rig.start()) << (rig.z ? rig.z->openDialogs() : "");
    const std::vector<MenuItem> menu = rig.probe->menu();
    ASSERT_GT(menu.size(), 20u);
    std::vector<std::string> silent;
    int chosen = 0;
    for (const MenuItem& m : menu) {
        if (m.popup || m.grey || isListEntry(m) || m.id == 9110) continue;
        if (topOf(m) < fromTop || topOf(m) > toTop) continue;
        const std::string keys = menuKeys(menu, m);
        if (keys.empty()) continue;
        ++chosen;
        if (!rig.atHome() && !rig.start()) {
            silent.push_back(whereOf(menu, m) + ": the program did not start again");
            continue;
        }
        const std::vector<HWND> tops = rig.shownTops();
        const std::string before = rig.settled();
        if (!chooseByKeys(rig.z->frame, keys)) {
            silent.push_back(whereOf(menu, m) + ": the keys did not reach the frame");
            continue;
        }
        if (!rig.z->running()) continue;
        // A busy machine may take a while to show what the command opens.
        std::string after;
        bool opened = false;
        poll([&] {
            if (!rig.z->running()) return true;
            for (HWND w : rig.shownTops())
                if (std::find(tops.begin(), tops.end(), w) == tops.end()) opened = true;
            after = rig.settled();
            return opened || after != before || m.checked;
        }, 5000);
        if (!rig.z->running()) continue;
        if (opened) {
            if (!rig.cancelNew(tops)) silent.push_back(whereOf(menu, m) + ": what it opened could not be cancelled");
            continue;
        }
        if (after == before && !m.checked) silent.push_back(whereOf(menu, m) + " (" + keys + "): does nothing");
    }
    std::string all;
    for (const std::string& s : silent) all += "  " + s + "\n";
    EXPECT_GE(chosen, 4);
    EXPECT_TRUE(silent.empty()) << silent.size() << " of " << chosen << " enabled items:\n" << all;
    if (rig.z && rig.z->running()) rig.z->close();
}
}  // namespace

// The order form fresh, and with its database holding a record: the File,
// Edit, View and Go menus; then Database and the menus after it.
TEST(ProgramMenus, EveryEnabledZoltItemOfTheFreshOrderFormsFirstMenusDoesSomething)
{
    everyEnabledItemDoesSomething("menufresh1", false, 0, 3);
}

TEST(ProgramMenus, EveryEnabledZoltItemOfTheFreshOrderFormsDatabaseMenuDoesSomething)
{
    everyEnabledItemDoesSomething("menufresh2", false, 4, 4);
}

TEST(ProgramMenus, EveryEnabledZoltItemOfTheOrderFormWithItsDatabaseDoesSomething)
{
    everyEnabledItemDoesSomething("menudb", true, 4, 4);
}
