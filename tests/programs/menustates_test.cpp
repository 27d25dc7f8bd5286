// The design program's menus in the states an author meets them: the
// sample opened with nothing selected; with a rectangle, a bitmap, an entry
// field or a text selected; with a rectangle locked through the menu; with a
// table cell open in table edit mode; with the caret in a text being typed;
// with a polygon's nodes being edited. In each state every item a user can
// reach (each popup opened as the system opens it) is compared with the table
// tests/programs/menustates.txt, one line per state and item, where every
// greyed line names the rule that greys it: a changed state fails until the
// table changes with it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "tests/programs/designstates.h"
#include "tests/programs/progsettings.h"

using namespace designstates;

namespace {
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

// Each state in a design program of its own; every reachable item as the
// table says.
void checkStates(std::initializer_list<StateDef> states)
{
    KeptPointer pointer;
    // Editing a text shows the text tools; the design program keeps where
    // its tool windows were when it ends, and the next start shows them again.
    progtest::KeptValue textTools("txtool_Win"), moreTools("motool_Win");
    for (const StateDef& d : states) {
        const DWORD began = GetTickCount();
        StateUser u("menustates");
        ASSERT_TRUE(u.open()) << d.name << ": " << u.why;
        ASSERT_TRUE(reach(u, d.state)) << d.name << ": " << u.why << u.openDialogs();
        Sleep(500);
        const std::vector<MenuItem> menu = u.menu();
        ASSERT_GT(menu.size(), 50u) << d.name;
        const std::string diff = compareWithTable(d.name, menu);
        EXPECT_TRUE(diff.empty()) << d.name << ":\n" << diff;
        if (const char* dir = getenv("QUILLVANE_SHOTS"))
            progtest::saveBmp(progtest::grabClient(u.frame), std::string(dir) + "\\menustates-" + d.name + ".bmp");
        u.closeBack();
        printf("[ state    ] %s: %lu ms\n", d.name, static_cast<unsigned long>(GetTickCount() - began));
    }
}
}  // namespace

// Every reachable item as the table says: nothing selected, a rectangle, a
// bitmap, an entry field.
TEST(ProgramMenuStates, SelectionsOfTheSampleAreAsTheTableSays)
{
    checkStates({{State::None, "none"}, {State::Rectangle, "rect"}, {State::Bitmap, "bitmap"}, {State::Field, "field"}});
}

// A new text selected, a locked rectangle, the caret in a text typed.
TEST(ProgramMenuStates, TextsAndALockedObjectAreAsTheTableSays)
{
    checkStates({{State::Text, "text"}, {State::Locked, "locked"}, {State::TextEdit, "textedit"}});
}

// A table cell open in table edit mode, a polygon's nodes edited.
TEST(ProgramMenuStates, TableAndNodeEditingAreAsTheTableSays)
{
    checkStates({{State::TableEdit, "tableedit"}, {State::Nodes, "nodes"}});
}
