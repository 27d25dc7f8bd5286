// The design program's menus in the states an author meets them (so far
// four: the sample opened with nothing selected, with a rectangle, a
// bitmap or an entry field selected). In each state every item a user can reach (each popup opened
// as the system opens it) is compared with the table
// tests/programs/menustates.txt, one line per state and item, where every
// greyed line names the rule that greys it: a changed state fails until the
// table changes with it.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;
using progtest::MenuItem;
using progtest::Probe;

namespace {
// "Modify > Snap To Page > Left" for an item of a full menu report.
std::string nameOf(const std::vector<MenuItem>& menu, const MenuItem& m)
{
    std::map<std::string, std::string> texts;
    for (const MenuItem& i : menu) texts[i.path] = i.text;
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t dot = m.path.find('.', from);
        std::string t = texts[m.path.substr(0, dot)];
        t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
        const size_t bar = t.find('|');
        if (bar != std::string::npos) t.erase(bar);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        out += (out.empty() ? "" : " > ") + t;
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return out;
}

// "&1 name" in the window list, "&1. path" in the recent-file list: they
// name files of the machine, not commands.
bool isListEntry(const MenuItem& m)
{
    std::string t = m.text;
    if (!t.empty() && t[0] == '&') t.erase(0, 1);
    if (t.size() < 2 || !isdigit(static_cast<unsigned char>(t[0]))) return false;
    return t[1] == ' ' || (t.size() > 2 && t[1] == '.' && t[2] == ' ');
}

// One line of the table: "state | name | id | on" or "... | grey | rule".
struct Row {
    std::string state, name, id, on, rule;
};

std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::vector<Row> readTable()
{
    std::vector<Row> rows;
    std::ifstream in(progtest::nativePath(MENUSTATE_TABLE));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ls(line);
        std::string part;
        while (std::getline(ls, part, '|')) f.push_back(trim(part));
        if (f.size() < 4) continue;
        rows.push_back(Row{f[0], f[1], f[2], f[3], f.size() > 4 ? f[4] : ""});
    }
    return rows;
}

std::string lineOf(const std::string& state, const std::string& name, const MenuItem& m)
{
    return state + " | " + name + " | " + std::to_string(m.id) + " | " + (m.grey ? "grey" : "on");
}

// The items a user can reach, compared with the table's lines of the state.
// What differs is listed; empty when the menus are as the table says.
std::string compareWithTable(const std::string& state, const std::vector<MenuItem>& menu)
{
    std::map<std::string, Row> want;
    for (const Row& r : readTable())
        if (r.state == state) want[r.name + " (" + r.id + ")"] = r;
    std::string out, seen;
    std::set<std::string> met;
    for (const MenuItem& m : menu) {
        if (isListEntry(m)) continue;
        const std::string name = nameOf(menu, m);
        const std::string key = name + " (" + std::to_string(m.id) + ")";
        seen += lineOf(state, name, m) + "\n";
        met.insert(key);
        auto it = want.find(key);
        if (it == want.end()) {
            out += "  not in the table: " + lineOf(state, name, m) + "\n";
            continue;
        }
        const std::string on = m.grey ? "grey" : "on";
        if (it->second.on != on) out += "  now " + on + ", the table says " + it->second.on + ": " + key + "\n";
        if (on == "grey" && it->second.rule.empty()) out += "  a greyed line names no rule: " + key + "\n";
    }
    for (const auto& w : want)
        if (!met.count(w.first)) out += "  in the table, not in the menus: " + w.first + "\n";
    // The menus as seen, for the table's upkeep.
    FILE* f = fopen(progtest::nativePath(std::string(PROGRAM_DIR) + "/menustates-" + state + ".txt").c_str(), "wb");
    if (f) {
        fwrite(seen.data(), 1, seen.size(), f);
        fclose(f);
    }
    return out;
}

// The design program on a copy of the sample, the probe in it, the page
// seen at 100 % from its upper left.
struct StateUser : PageUser {
    explicit StateUser(const char* tag) : PageUser(tag) {}
    Probe probe;
    RECT page = {};
    int dpi = 96;
    std::string why;

    bool open()
    {
        if (!folder.addSample()) return fail("no sample");
        if (!start("\"" + folder.file("sample.qz") + "\"")) return fail("no start " + openDialogs());
        WaitForInputIdle(pi.hProcess, 10000);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        if (!steadyPage(&page)) return fail(steadyWhy);
        if (!probe.attach(frame)) return fail("no probe");
        return true;
    }
    bool fail(const std::string& w)
    {
        why = w;
        return false;
    }
    // A page point (twips from the page's upper left) in the view's client.
    POINT at(int x, int y) const { return POINT{page.left + MulDiv(x, dpi, 1440), page.top + MulDiv(y, dpi, 1440)}; }
    std::vector<MenuItem> menu() { return probe.menu(); }
    // The page shown, as it is, steady for five looks (steadyPage scrolls
    // to the form's top, which is its first page).
    bool steadyShown()
    {
        int still = 0;
        RECT last = {};
        const bool steady = poll([&] {
            front();
            moveAside();
            page = progtest::boxOf(progtest::grabClient(pageView()), 0xFFFFFF);
            still = page.right - page.left > 300 && EqualRect(&page, &last) ? still + 1 : 0;
            last = page;
            return still >= 5;
        });
        return steady || fail("the page shown is not steady");
    }
};

// Page > Next on the keyboard until the caption names that page.
bool nextPageUntil(StateUser& u, const std::string& page)
{
    for (int n = 0; n < 6; ++n) {
        const std::string caption = windowText(u.activeDoc());
        if (caption.find(page) != std::string::npos) return u.steadyShown();
        u.front();
        if (!progtest::typeKeys(u.frame, "alt+g x")) return u.fail("the frame took no keys");
        const std::string before = caption;
        poll([&] { return windowText(u.activeDoc()) != before; }, 5000);
    }
    return u.fail("no " + page + ": " + windowText(u.activeDoc()));
}

// Each state as an author reaches it: a click on the Cover's empty left
// margin; a click on the Cover's header band, a rectangle; on the Pictures
// page (Page > Next twice) a click on its first bitmap; on the Fields page
// (Page > Next three times) a click on its first entry field.
enum class State { None, Rectangle, Bitmap, Field };

struct StateDef {
    State state;
    const char* name;
};
const StateDef kStates[] = {
    {State::None, "none"}, {State::Rectangle, "rect"}, {State::Bitmap, "bitmap"}, {State::Field, "field"}};

bool reach(StateUser& u, State s)
{
    switch (s) {
    case State::None: u.clickAt(u.at(360, 5760)); Sleep(300); return true;
    case State::Rectangle: u.clickAt(u.at(6120, 1080)); Sleep(300); return true;
    case State::Bitmap:
        if (!nextPageUntil(u, "Page 3 of 5 Pictures")) return false;
        u.clickAt(u.at(1800, 1440));
        Sleep(300);
        return true;
    case State::Field:
        if (!nextPageUntil(u, "Page 4 of 5 Fields")) return false;
        u.clickAt(u.at(1800, 1080));
        Sleep(300);
        return true;
    }
    return false;
}
}  // namespace

// Every reachable item of every state as the table says.
TEST(ProgramMenuStates, EveryItemInEveryStateIsAsTheTableSays)
{
    KeptPointer pointer;
    for (const StateDef& d : kStates) {
        StateUser u("menustates");
        ASSERT_TRUE(u.open()) << u.why;
        ASSERT_TRUE(reach(u, d.state)) << d.name << ": " << u.why;
        Sleep(500);
        const std::vector<MenuItem> menu = u.menu();
        ASSERT_GT(menu.size(), 50u) << d.name;
        const std::string diff = compareWithTable(d.name, menu);
        EXPECT_TRUE(diff.empty()) << d.name << ":\n" << diff;
        if (const char* dir = getenv("QUILLVANE_SHOTS"))
            progtest::saveBmp(progtest::grabClient(u.frame), std::string(dir) + "\\menustates-" + d.name + ".bmp");
        u.closeBack();
    }
}

