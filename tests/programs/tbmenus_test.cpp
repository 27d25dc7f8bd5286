// The table menus as a new user meets them: qzedit opens a copy of the
// sample form on its "Tables" page and a double click opens the 3 x 4 table
// for its cells. With one plain cell (B2) open, the Table menu opened by a
// real click on the menu bar shows Join greyed and reading "&Join"; with
// the joined header A1 it reads "&Unjoin"; after the Traditional Chinese
// menu is chosen (1920) the same item reads 分開. A drag selects A2:B3 and
// a right click inside the selection opens the block menu of nine items.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progsettings.h"
#include "tests/programs/sampletable.h"
#include "tests/programs/userinput.h"

using namespace designuser;
using sampletable::Mapping;
using sampletable::TableUser;

namespace {
// Keeps a design setting and puts it back.
struct KeptSetting {
    const char* name;
    std::string value;
    explicit KeptSetting(const char* n) : name(n), value(progtest::setting(n)) {}
    ~KeptSetting()
    {
        if (value.empty())
            progtest::clearSetting(name);
        else
            progtest::setSetting(name, value);
    }
};

// The items of a shown popup menu, in order (separators included).
using TbMenusItems = std::vector<progtest::MenuItem>;

// Per position: 1 enabled, 0 grey, - separator.
std::string states(const TbMenusItems& items)
{
    std::string s;
    for (const progtest::MenuItem& m : items) s += m.separator ? '-' : (m.grey ? '0' : '1');
    return s;
}

// The item of that id; an empty one when none.
progtest::MenuItem tbMenusItemOf(const TbMenusItems& items, int id)
{
    for (const progtest::MenuItem& m : items)
        if (m.id == id) return m;
    return progtest::MenuItem{};
}

// The direct items under a path ("o0", "b.8") of a report of the menus as
// shown.
TbMenusItems tbMenusItemsUnder(const std::string& report, const std::string& path)
{
    TbMenusItems out;
    for (const progtest::MenuItem& m : progtest::parseMenu(report)) {
        if (m.path.compare(0, path.size() + 1, path + ".") != 0) continue;
        if (m.path.find('.', path.size() + 1) != std::string::npos) continue;
        out.push_back(m);
    }
    return out;
}

std::wstring wide(const std::string& utf8)
{
    wchar_t w[256] = L"";
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w, 256);
    return w;
}

struct MenuUser : TableUser {
    MenuUser() : TableUser("tbmenus") {}
    progtest::Probe probe;
    std::string why;

    // The popup menu window the program shows now.
    HWND popupWindow() const { return progtest::findTop(pid(), "#32768", nullptr, true); }

    static void click(POINT screen, bool right = false)
    {
        progtest::clickScreenAt(screen, right ? progtest::Button::Right : progtest::Button::Left);
    }

    // The items of the popup menu shown now, read from inside the program.
    TbMenusItems shownPopup()
    {
        TbMenusItems out;
        poll([&] {
            out = tbMenusItemsUnder(probe.shownReport(), "o0");
            return !out.empty();
        });
        return out;
    }

    // Opens the bar's popup whose first item is that id with a real click on
    // its entry; its items as shown (empty when it did not open).
    TbMenusItems openBarMenu(int firstId)
    {
        if (!probe.attach(frame)) {
            why = "no probe";
            return {};
        }
        const std::string report = probe.shownReport();
        int pos = -1;
        for (const progtest::MenuItem& m : progtest::parseMenu(report)) {
            const size_t dot = m.path.find('.', 2);
            if (m.id == firstId && dot != std::string::npos && m.path.substr(dot) == ".0")
                pos = atoi(m.path.c_str() + 2);
        }
        RECT box = {};
        why = "entry " + std::to_string(pos);
        if (pos < 0 || !progtest::barBox(report, pos, &box)) return {};
        front();
        click(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        if (!poll([&] { return popupWindow() != nullptr; })) {
            why += " no popup window";
            return {};
        }
        return shownPopup();
    }

    // Escape until no popup shows.
    bool closeMenus()
    {
        return poll([&] {
            if (!popupWindow()) return true;
            keys("esc");
            Sleep(200);
            return !popupWindow();
        });
    }
};
}  // namespace

TEST(ProgramTableMenus, JoinFollowsTheCellsInBothLanguagesAndTheRightClickMenuOpensInTheSelection)
{
    KeptPointer pointer;
    KeptSetting lang("MenuLanguage"), langId("MenuLanguage_id");
    progtest::clearSetting("MenuLanguage");
    progtest::clearSetting("MenuLanguage_id");
    obkRegisterAll();
    MenuUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT band = {};
    ASSERT_TRUE(u.steadyBand(&band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(band);
    // Columns of 1440 from 720, rows of 480 from 720; A1 spans row 0.
    const RECT b2 = m.area(2160, 1200, 3600, 1680), a1 = m.area(720, 720, 5040, 1200);

    // A click selects the table, a double click on B2 opens that cell.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    ASSERT_TRUE(poll([&] { return u.caretIn(b2); })) << "no cell opened " << u.openDialogs();

    // One plain cell: Join greyed, "&Join".
    TbMenusItems table = u.openBarMenu(631);
    ASSERT_EQ(table.size(), 17u) << "no Table menu opened " << u.why;
    progtest::MenuItem join = tbMenusItemOf(table, 671);
    EXPECT_TRUE(join.grey);
    EXPECT_EQ(wide(join.text), L"&Join");
    EXPECT_EQ(states(table), "101-111-101011-11");
    ASSERT_TRUE(u.closeMenus());

    // The joined header A1: "&Unjoin", enabled.
    u.clickAt(m.client(1440, 960));
    ASSERT_TRUE(poll([&] { return u.caretIn(a1); })) << "A1 did not open";
    table = u.openBarMenu(631);
    ASSERT_EQ(table.size(), 17u) << u.why;
    join = tbMenusItemOf(table, 671);
    EXPECT_FALSE(join.grey);
    EXPECT_EQ(wide(join.text), L"&Unjoin");
    EXPECT_EQ(states(table), "101-110-101111-11");
    ASSERT_TRUE(u.closeMenus());

    // The Traditional Chinese menu: the same item reads 分開.
    u.post(1920);
    ASSERT_TRUE(poll([&] { return progtest::setting("MenuLanguage_id") == "2"; }));
    table = u.openBarMenu(631);
    ASSERT_EQ(table.size(), 17u) << u.why;
    join = tbMenusItemOf(table, 671);
    EXPECT_FALSE(join.grey);
    EXPECT_EQ(wide(join.text), L"\u5206\u958b");   // 分開
    ASSERT_TRUE(u.closeMenus());
    u.post(1922);
    ASSERT_TRUE(poll([&] { return progtest::setting("MenuLanguage_id") == "1"; }));

    // A drag from A2 to B3 selects a range; a right click outside the table
    // opens nothing, one inside the selection the block menu.
    progtest::postDrag(u.pageView(), m.client(1440, 1440), m.client(2880, 1920));
    // The range is selected once Join comes on for plain cells; the right
    // click goes to the frame once it is in front (a click that only brings
    // it forward opens nothing).
    ASSERT_TRUE(poll([&] {
        const progtest::MenuItem j = progtest::itemOf(u.probe, 671);
        return !j.grey && wide(j.text) == L"&Join";
    })) << "the drag selected no range";
    const POINT inRange = m.client(2160, 1680);
    u.front();
    ASSERT_TRUE(poll([&] { return GetForegroundWindow() == u.frame; })) << "the frame did not come forward";
    MenuUser::click(onScreen(u.pageView(), inRange.x, inRange.y), true);
    ASSERT_TRUE(poll([&] { return u.popupWindow() != nullptr; })) << "no block menu";
    const TbMenusItems block = u.shownPopup();
    EXPECT_EQ(block.size(), 9u);
    EXPECT_EQ(states(block), "0-111-111");
    EXPECT_EQ(wide(tbMenusItemOf(block, 671).text), L"&Join");
    ASSERT_TRUE(u.closeMenus());
    EXPECT_EQ(u.close(), 0u);
}
