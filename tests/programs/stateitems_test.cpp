// Every enabled item of the design program's menus does something a user can
// see in each state an author selects something in (designstates.h): a
// rectangle, a bitmap, an entry field, a text, a locked rectangle, a table
// cell open in table edit mode, the caret in a text being typed, a polygon's
// nodes being edited.
//
// Which items are chosen: in each state the items that act on the selection
// or on the state. That is every enabled item whose line in the menus'
// table (tests/programs/menustates.txt) differs from its line with nothing
// selected (it is greyed there, or not reachable there), and every enabled
// item under the bar's entries that act on objects: Modify, Attribute,
// Text, Paragraph, Field, Cell and Table. The items of File, View, Page,
// Preference, Window and Help, and the Edit items that are offered alike
// with nothing selected, do not depend on the selection: the menus test
// chooses them with nothing selected.
//
// Each item is chosen through the menu bar with the keyboard and must open
// a window (cancelled at once), change what the program shows (windows,
// their places, texts and scroll bars, menu marks, pixels of the frame) or
// the files of the form's folder, or be on the short list below. Before
// each item the state is looked at again (the menus' enabled items, the
// document's caption, the windows shown): when the item before took the
// program away from it, the program is started again and the state reached
// again. An item that seems to do nothing is chosen once more in a state
// reached afresh before it counts as doing nothing. The state must stand
// still before the first item (the blinking caret is no change), else
// every item would seem to act.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "tests/programs/designstates.h"
#include "tests/programs/progsettings.h"

using namespace designstates;
using progtest::topOf;

namespace {
// The items the test does not choose, and why; "" for every state.
struct StateItemsListed {
    const char* state;
    int id;
    const char* why;
};
const StateItemsListed kListed[] = {
    {"", 203, "waits for the click on the page that pastes (offered when the clipboard holds something)"},
    {"rect", 436, "the header band is centred across the page already"},
    {"rect", 438, "the header band lies on the grid already"},
    {"bitmap", 438, "the bitmap lies on the grid already"},
    {"field", 438, "the entry field lies on the grid already"},
    {"tableedit", 459, "the text at the caret is plain already"},
    {"textedit", 459, "the text at the caret is plain already"},
    {"tableedit", 482, "no indent is typed inside a table cell"},
    {"tableedit", 665, "the table's tab sequence runs left to right already (the item is checked)"},
    {"tableedit", 678, "the open cell is no entry cell"},
    {"bitmap", 1242, "the bitmap has no transparent colour to remove"},
    {"nodes", 251, "the triangle is a polygon, closed already: closing is for open lines and curves"},
    {"locked", 414, "the Cover's objects are drawn in the order of their places already, and the lock marked the form "
                    "changed before"},
};

const char* stateItemsListedWhy(const std::string& state, int id)
{
    for (const StateItemsListed& l : kListed)
        if (l.id == id && (!*l.state || state == l.state)) return l.why;
    return nullptr;
}

// The bar's entries whose items act on objects.
bool actsOnObjects(const std::string& name)
{
    const std::string top = name.substr(0, name.find(" > "));
    for (const char* t : {"Modify", "Attribute", "Text", "Paragraph", "Field", "Cell", "Table"})
        if (top == t) return true;
    return false;
}

// A state's items are chosen in parts, each in a test of its own, so that a
// test stays well within the watchdog's time: the items under the bar's
// entries before the one named, or those from it on; all of them when no
// entry is named.
struct Part {
    const char* from;
    bool later;
};
const Part kAll = {nullptr, false};

bool inPart(const std::vector<MenuItem>& menu, const MenuItem& m, Part part)
{
    if (!part.from) return true;
    int split = -1;
    for (const MenuItem& i : menu) {
        std::string t = i.text;
        t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
        if (i.path.find('.') == std::string::npos && t == part.from) split = topOf(i);
    }
    // An entry not found chooses nothing, which the test reports.
    return split >= 0 && (topOf(m) >= split) == part.later;
}

// The items of the state to choose, in the menus' order.
std::vector<MenuItem> itemsToChoose(const std::string& state, const std::vector<MenuItem>& menu, Part part)
{
    std::map<std::string, std::string> withNothing;
    for (const Row& r : readTable())
        if (r.state == "none") withNothing[r.name + " (" + r.id + ")"] = r.on;
    std::vector<MenuItem> out;
    for (const MenuItem& m : menu) {
        if (m.popup || m.grey || isListEntry(m) || stateItemsListedWhy(state, m.id)) continue;
        const std::string name = nameOf(menu, m);
        if (!inPart(menu, m, part)) continue;
        const auto none = withNothing.find(name + " (" + std::to_string(m.id) + ")");
        if (actsOnObjects(name) || none == withNothing.end() || none->second != "on") out.push_back(m);
    }
    return out;
}


// Undo and Paste are offered once an item stored an undo step or copied
// something: the state is the same.
bool followsEarlierItems(int id) { return id == 200 || id == 203; }

// The design program in one state, started again and the state reached
// again whenever an item took it away.
class StateRig {
public:
    explicit StateRig(const StateDef& d) : def_(d) {}
    ~StateRig() { stop(); }

    // Started, the state reached; why not in why().
    bool begin()
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            stop();
            u_.reset(new StateUser("stateitems"));
            if (!u_->open() || !reach(*u_, def_.state)) {
                why_ = u_->why + u_->openDialogs();
                continue;
            }
            Sleep(500);
            menu_ = u_->menu();
            home_ = signature(menu_);
            known_.clear();
            ++starts_;
            return true;
        }
        return false;
    }

    void stop()
    {
        if (!u_) return;
        u_->closeBack();
        u_.reset();
    }

    StateUser& user() { return *u_; }
    const std::vector<MenuItem>& menu() const { return menu_; }
    const std::string& why() const { return why_; }
    int starts() const { return starts_; }

    std::vector<HWND> shownTops() const { return progtest::shownTopsOf(u_->pid()); }

    // What tells the state: the menus' enabled items, the document's caption
    // and the kinds of windows shown.
    std::string signature(const std::vector<MenuItem>& menu) const
    {
        // The caption's mark of unsaved changes aside: an item that changed
        // the selected object leaves the object selected.
        std::string caption = windowTextOf(u_->activeDoc());
        if (caption.size() > 2 && caption.compare(caption.size() - 2, 2, " *") == 0) caption.resize(caption.size() - 2);
        std::string s = caption + "\n" + std::to_string(u_->docs().size()) + "\n";
        for (const MenuItem& m : menu)
            if (!followsEarlierItems(m.id)) s += m.path + (m.grey ? "g " : " ");
        std::multiset<std::string> tops;
        for (HWND w : shownTops()) tops.insert(className(w));
        for (const std::string& t : tops) s += "\n" + t;
        return s;
    }

    // Still running, in the state as it was reached.
    bool inState()
    {
        left_.clear();
        if (!u_ || !u_->running()) return false;
        const std::string now = signature(u_->menu());
        if (now == home_) return true;
        // What differs, for the log: the first place the two part.
        size_t at = 0;
        while (at < now.size() && at < home_.size() && now[at] == home_[at]) ++at;
        const size_t from = at > 20 ? at - 20 : 0;
        left_ = now.substr(from, 40) + " / " + home_.substr(from, 40);
        for (char& c : left_)
            if (c == '\n') c = ';';
        return false;
    }
    // How the state differed at the last look.
    const std::string& left() const { return left_; }

    // The program's state once two reports in a row agree, with the files of
    // the form's folder; kept until something acts on the program.
    std::string state()
    {
        if (known_.empty()) known_ = settled();
        return known_;
    }
    std::string settled()
    {
        std::string last = u_->probe.report(2);
        for (int i = 0; i < 40; ++i) {
            const std::string next = u_->probe.report(2);
            if (next == last) break;
            last = next;
        }
        known_ = last + files();
        return known_;
    }
    void forget() { known_.clear(); }

    std::string files() const
    {
        std::string s;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((u_->folder.dir + "\\*").c_str(), &fd);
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
    StateDef def_;
    std::unique_ptr<StateUser> u_;
    std::vector<MenuItem> menu_;
    std::string home_, known_, why_, left_;
    int starts_ = 0;
};

// The first line of the state that differs, for the log.
std::string firstChange(const std::string& before, const std::string& after)
{
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    const size_t from = before.rfind('\n', at) == std::string::npos ? 0 : before.rfind('\n', at) + 1;
    const std::string line = after.substr(from, after.find('\n', from) - from);
    return line.size() > 100 ? line.substr(0, 100) : line;
}

// What the item did, chosen through the menu bar with the keyboard: "" when
// something (in *what, what changed), else why not.
std::string stateItemsTryItem(StateRig& rig, const MenuItem& m, std::string* what = nullptr)
{
    StateUser& u = rig.user();
    const std::vector<HWND> tops = rig.shownTops();
    const std::string before = rig.state();
    const std::string keys = progtest::menuKeys(rig.menu(), m);
    u.front();
    if (keys.empty())
        u.post(m.id);
    else if (!progtest::chooseByKeys(u.frame, keys))
        return "the keys " + keys + " did not reach the frame";
    // The menu the keys walked closes after the choice: it is no window the
    // item opened.
    auto menuShown = [&] {
        for (HWND w : rig.shownTops())
            if (className(w) == "#32768") return true;
        return false;
    };
    poll([&] { return !menuShown(); }, 3000);
    std::string after;
    bool opened = false;
    poll([&] {
        if (!u.running()) return true;
        for (HWND w : rig.shownTops())
            if (std::find(tops.begin(), tops.end(), w) == tops.end() && className(w) != "#32768") opened = true;
        after = rig.settled();
        return opened || after != before;
    }, 5000);
    // A box may come up while the state is being read: it is cancelled too.
    for (HWND w : rig.shownTops())
        if (std::find(tops.begin(), tops.end(), w) == tops.end() && className(w) != "#32768") opened = true;
    std::string said;
    if (!what) what = &said;
    if (!u.running()) {
        *what = "ended the program";
        return "";
    }
    if (opened) {
        *what = "opened a window";
        return rig.cancelNew(tops) ? "" : "what it opened could not be cancelled";
    }
    if (after == before) return "does nothing (" + keys + ")";
    // A page painted again passes through other pixels on its way back to
    // the same: what the item did must last.
    Sleep(500);
    after = rig.settled();
    if (after == before) return "does nothing lasting (" + keys + ")";
    *what = firstChange(before, after);
    return "";
}

// Every item of the state that acts on the selection or the state, chosen in
// turn; those that do nothing are listed.
void everyItemActs(const StateDef& d, Part part = kAll)
{
    KeptPointer pointer;
    progtest::KeptValue textTools("txtool_Win"), moreTools("motool_Win");
    const DWORD began = GetTickCount();
    StateRig rig(d);
    ASSERT_TRUE(rig.begin()) << d.name << ": " << rig.why();
    const std::vector<MenuItem> menu = rig.menu();
    ASSERT_GT(menu.size(), 50u) << d.name;
    const std::vector<MenuItem> items = itemsToChoose(d.name, menu, part);
    // Unless the state stands still, every item would seem to act.
    const std::string still = rig.settled();
    Sleep(1500);
    ASSERT_EQ(still, rig.settled()) << d.name << ": the state does not stand still";
    std::string silent;
    int failures = 0;
    for (const MenuItem& m : items) {
        const DWORD at = GetTickCount();
        if (!rig.inState()) {
            printf("[ again    ] %s\n", rig.left().c_str());
            ASSERT_TRUE(rig.begin()) << d.name << " before " << nameOf(menu, m) << ": " << rig.why();
        }
        std::string what, why = stateItemsTryItem(rig, m, &what);
        if (!why.empty()) {
            // Chosen again in the state reached afresh: what earlier items
            // did to the selection may have hidden what this one does.
            printf("[ retry    ] %s | %s (%d): %s\n", d.name, nameOf(menu, m).c_str(), m.id, why.c_str());
            ASSERT_TRUE(rig.begin()) << d.name << " before " << nameOf(menu, m) << ": " << rig.why();
            why = stateItemsTryItem(rig, m, &what);
        }
        printf("[ item     ] %s | %s (%d): %s %lu ms\n", d.name, nameOf(menu, m).c_str(), m.id,
               why.empty() ? what.c_str() : why.c_str(), static_cast<unsigned long>(GetTickCount() - at));
        if (why.empty()) continue;
        ++failures;
        silent += "  " + nameOf(menu, m) + " (" + std::to_string(m.id) + "): " + why + "\n";
    }
    rig.stop();
    EXPECT_GE(items.size(), 4u) << d.name;
    EXPECT_EQ(0, failures) << d.name << ": " << failures << " of " << items.size() << " items:\n" << silent;
    printf("[ state    ] %s: %zu items, %d starts, %lu ms\n", d.name, items.size(), rig.starts(),
           static_cast<unsigned long>(GetTickCount() - began));
}
}  // namespace

TEST(ProgramStateItems, ItemsBeforeAttributeActOnARectangle)
{
    everyItemActs({State::Rectangle, "rect"}, {"Attribute", false});
}

TEST(ProgramStateItems, ItemsFromAttributeOnActOnARectangle)
{
    everyItemActs({State::Rectangle, "rect"}, {"Attribute", true});
}

TEST(ProgramStateItems, ItemsBeforeAttributeActOnABitmap)
{
    everyItemActs({State::Bitmap, "bitmap"}, {"Attribute", false});
}

TEST(ProgramStateItems, ItemsFromAttributeOnActOnABitmap)
{
    everyItemActs({State::Bitmap, "bitmap"}, {"Attribute", true});
}

TEST(ProgramStateItems, ItemsBeforeAttributeActOnAnEntryField)
{
    everyItemActs({State::Field, "field"}, {"Attribute", false});
}

TEST(ProgramStateItems, ItemsFromAttributeOnActOnAnEntryField)
{
    everyItemActs({State::Field, "field"}, {"Attribute", true});
}

TEST(ProgramStateItems, ItemsBeforeAttributeActOnAText) { everyItemActs({State::Text, "text"}, {"Attribute", false}); }

TEST(ProgramStateItems, ItemsFromAttributeOnActOnAText) { everyItemActs({State::Text, "text"}, {"Attribute", true}); }

TEST(ProgramStateItems, ItemsBeforeAttributeActOnALockedRectangle)
{
    everyItemActs({State::Locked, "locked"}, {"Attribute", false});
}

TEST(ProgramStateItems, ItemsFromAttributeOnActOnALockedRectangle)
{
    everyItemActs({State::Locked, "locked"}, {"Attribute", true});
}

TEST(ProgramStateItems, ItemsBeforeParagraphActInTableEditMode)
{
    everyItemActs({State::TableEdit, "tableedit"}, {"Paragraph", false});
}

TEST(ProgramStateItems, ItemsFromParagraphOnActInTableEditMode)
{
    everyItemActs({State::TableEdit, "tableedit"}, {"Paragraph", true});
}

TEST(ProgramStateItems, EveryItemActsWhileATextIsTyped) { everyItemActs({State::TextEdit, "textedit"}); }

TEST(ProgramStateItems, EveryItemActsWhileNodesAreEdited) { everyItemActs({State::Nodes, "nodes"}); }

// The check can fail: View > Redraw paints the page again as it was.
TEST(ProgramStateItems, AnItemThatChangesNothingShownIsSeen)
{
    KeptPointer pointer;
    StateRig rig({State::None, "none"});
    ASSERT_TRUE(rig.begin()) << rig.why();
    const MenuItem* redraw = nullptr;
    for (const MenuItem& m : rig.menu())
        if (m.id == 216) redraw = &m;
    ASSERT_NE(redraw, nullptr);
    ASSERT_FALSE(redraw->grey);
    const MenuItem m = *redraw;
    std::string what;
    const std::string got = stateItemsTryItem(rig, m, &what);
    EXPECT_EQ(0u, got.find("does nothing")) << "acts: " << what;
    rig.stop();
}

