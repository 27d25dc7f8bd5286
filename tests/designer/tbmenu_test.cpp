// The Table popup of the design frame while no table is edited: its flags
// per position for each selection (a table of cases), and the popup and its
// sub-menus of the real menu greyed on a page view with nothing or another
// object selected.
#include "tests/designer/paintprobe.h"
#include <string>
#include <vector>
#include "designer/menustate.h"
#include "editing/selcur.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "tables/tbops.h"
#include "tests/graphics/grtest_util.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "tests/designer/menutest_help.h"

namespace {
std::string shownFlags(const std::vector<int16_t>& f)
{
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) s += std::string(i && i % 5 == 0 ? " " : "") + (f[i] ? '1' : '0');
    return s;
}

const char* const kAllGrey = "000-000-000000-00";
}  // namespace

TEST(TableMenuFlags, ByTheObjectSelected)
{
    // Positions: Frame, Edit Corner, Tab Sequence, -, Column Width | Row
    // Height, Insert, -, Switch, Fill | Clear, Join, Indexing, Set Entry, - |
    // Database Interface, Data Commit.
    struct Case {
        const char* what;
        bool view;
        int16_t type;
        int frame;
        const char* flags;
    } cases[] = {
        {"no page view", false, kObtTable, 0, "00000 00000 00000 00"},
        {"nothing selected", true, 0, -1, "00000 00000 00000 00"},
        {"a rectangle", true, kObtRectangle, -1, "00000 00000 00000 00"},
        {"a table, square frame", true, kObtTable, 0, "10101 10000 00000 11"},
        {"a table, rounded frame", true, kObtTable, 3, "11101 10000 00000 11"},
        {"a report table, square frame", true, kObtReport, 1, "10000 00000 00000 10"},
        {"a report table, rounded frame", true, kObtReport, 3, "11000 00000 00000 10"},
    };
    for (const Case& c : cases) {
        MenuView v;
        v.view = c.view;
        v.mode = 2;
        v.selType = c.type;
        v.tableFrame = c.frame;
        EXPECT_EQ(c.flags, shownFlags(menuTableFlags(v))) << c.what;
    }
}

// The real menu's Table popup on a page view of the sample form.
struct TableMenuOnView : SampleView {
    HMENU bar = nullptr, table = nullptr;
    void SetUp() override
    {
        SampleView::SetUp();
        bar = LoadMenuA(GetModuleHandleA(nullptr), "QZEDIT");
        ASSERT_NE(bar, nullptr);
        table = popupOf(bar, 631);
        ASSERT_NE(table, nullptr);
        wsSetModeWord(view, 2);
    }
    void TearDown() override
    {
        selSetCurrent(view, nullptr);
        DestroyMenu(bar);
        SampleView::TearDown();
    }
    GmHandle putTable(int16_t type, int16_t frame, uint8_t tabSeq)
    {
        TbSpec s;
        s.type = type;
        s.frameStyle = frame;
        GmHandle t = tbMakeTable(s);
        {
            GmLock<ObjRec> r(t);
            TbAreas a;
            if (r && tbAreasOf(r.get(), &a)) a.head->tabSeq = tabSeq;
        }
        pgAppendObj(wsGetCurPage(view), t);
        return t;
    }
    // The sub-menus of the Table popup by position.
    HMENU sub(int pos) const { return GetSubMenu(table, pos); }
};

TEST_F(TableMenuOnView, WithoutATableEveryItemIsGrey)
{
    // Enabled as loaded, so each grey item was greyed by the menu state.
    EXPECT_EQ("111-111-111111-11", states(table));
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 1440, 720, 0, kFillSolid);
    pgAppendObj(wsGetCurPage(view), rect);
    for (GmHandle selected : {static_cast<GmHandle>(nullptr), rect}) {
        selSetCurrent(view, selected);
        menuInitTable(view, table);
        EXPECT_EQ(kAllGrey, states(table)) << (selected ? "a rectangle" : "nothing");
        // Tab Sequence, Column Width, Row Height, Switch, Fill, Set Entry.
        for (int pos : {2, 4, 5, 8, 9, 13}) {
            HMENU m = sub(pos);
            ASSERT_NE(m, nullptr) << pos;
            mnuEnableAll(m);
            menuInitTable(view, m);
            for (int i = 0; i < GetMenuItemCount(m); ++i) EXPECT_TRUE(grey(m, i)) << pos << "." << i;
        }
        EXPECT_FALSE(checked(sub(2), 665));
        EXPECT_FALSE(checked(sub(2), 666));
    }
    // The same with no page view at all.
    mnuEnableAll(table);
    menuInitTable(nullptr, table);
    EXPECT_EQ(kAllGrey, states(table));
}

TEST_F(TableMenuOnView, ATableSelectedAsAnObject)
{
    const struct {
        const char* what;
        int16_t type, frame;
        uint8_t tabSeq;
        const char* table;
        bool tabSeqOn, across, down, sizesOn;
    } cases[] = {
        {"table, square, along the rows", kObtTable, 1, 1, "101-110-000000-11", true, true, false, true},
        {"table, rounded, down the columns", kObtTable, 3, 0, "111-110-000000-11", true, false, true, true},
        {"report table, rounded", kObtReport, 3, 1, "110-000-000000-10", false, false, false, false},
    };
    for (const auto& c : cases) {
        selSetCurrent(view, putTable(c.type, c.frame, c.tabSeq));
        menuInitTable(view, table);
        EXPECT_EQ(c.table, states(table)) << c.what;
        HMENU tabs = sub(2);
        menuInitTable(view, tabs);
        EXPECT_EQ(!c.tabSeqOn, grey(tabs, 0)) << c.what;
        EXPECT_EQ(c.across, checked(tabs, 665)) << c.what;
        EXPECT_EQ(c.down, checked(tabs, 666)) << c.what;
        for (int pos : {4, 5}) {
            menuInitTable(view, sub(pos));
            EXPECT_EQ(!c.sizesOn, grey(sub(pos), 0)) << c.what << " " << pos;
        }
        // Switch, Fill and Set Entry act on cells.
        for (int pos : {8, 9, 13}) {
            mnuEnableAll(sub(pos));
            menuInitTable(view, sub(pos));
            EXPECT_TRUE(grey(sub(pos), 0)) << c.what << " " << pos;
        }
    }
}

TEST_F(TableMenuOnView, InTableEditModeWhatWasGreyedComesBack)
{
    // Column Width is one of the sub-menus the table's own state leaves
    // alone in table edit mode.
    HMENU widths = sub(4);
    menuInitTable(view, widths);
    ASSERT_TRUE(grey(widths, 0));
    wsSetModeWord(view, 21);
    menuInitTable(view, widths);
    EXPECT_FALSE(grey(widths, 0));
    EXPECT_FALSE(grey(widths, 1));
    wsSetModeWord(view, 2);
}

// The frame's dispatcher knows the Table popup and its sub-menus by their
// first items; with no document every item of them is grey.
TEST(TableMenuPopups, WithoutADocument)
{
    ASSERT_EQ(mwGetActiveWs(), nullptr);
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "QZEDIT");
    ASSERT_NE(bar, nullptr);
    HMENU table = popupOf(bar, 631);
    ASSERT_NE(table, nullptr);
    menuOnInitPopup(table);
    EXPECT_EQ(kAllGrey, states(table));
    for (int pos : {2, 4, 5, 8, 9, 13}) {
        HMENU m = GetSubMenu(table, pos);
        ASSERT_NE(m, nullptr) << pos;
        menuOnInitPopup(m);
        for (int i = 0; i < GetMenuItemCount(m); ++i) EXPECT_TRUE(grey(m, i)) << pos << "." << i;
    }
    DestroyMenu(bar);
}
