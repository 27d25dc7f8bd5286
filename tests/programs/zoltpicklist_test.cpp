// Pick lists in zolt as a user meets them with "Use drop-down for list
// selection" ticked in the Environment sheet: a click on a box's list button
// drops its items down under the box in place of the Select dialog; on the
// order form Colour offers Red and Blue (the part of each item before
// "::"), Blue chosen shows in the box and Red runs its command, turning to
// the Summary page. On a form of the test's own a list of 30 items drops
// down 12 lines high with a scroll bar, one of 3 items 3 lines high, a list
// source "lists.txt,Sizes" offers that section of the file beside the form,
// and a field whose list comes from a data-source query drops down nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/formlogic/fldmake.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const int kPickListCmdEnvironment = 656;
const int kDropListBox = 1008;
const int kPickListLeft = 2160, kPickListRight = 7200;
const RECT kPickListColour = {kPickListLeft + 2400, 10080, kPickListRight, 10560};

void realClickAt(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void pickListRealClick(const Zolt& z, POINT at)
{
    ClientToScreen(z.view, &at);
    realClickAt(at);
}

// Ticks "Use drop-down for list selection" on the sheet's Option page and
// presses OK.
bool tickDropDowns(const Zolt& z, std::string* why)
{
    z.post(kPickListCmdEnvironment);
    HWND sheet = progtest::waitTop(z.pid(), "#32770", "Environment");
    if (!sheet) {
        *why = "no Environment sheet: " + z.openDialogs();
        return false;
    }
    HWND page = nullptr;
    if (!poll([&] {
            page = progtest::childHolding(sheet, kDropListBox);
            return page && IsWindowVisible(page);
        })) {
        *why = "no Option page: " + progtest::describe(sheet);
        return false;
    }
    HWND box = GetDlgItem(page, kDropListBox);
    if (windowTextOf(box) != "Use drop-down for list selection") {
        *why = "no drop-down box: " + progtest::describe(page);
        return false;
    }
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    press(sheet, IDOK);
    return poll([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); });
}

// The drop-down list the program shows now.
HWND droppedList(const Zolt& z) { return progtest::findTop(z.pid(), "ComboLBox", nullptr, true); }

// The list's items (asked in wide characters: the list belongs to another
// process, whose narrow answers come back unconverted).
std::vector<std::string> itemsOf(HWND list)
{
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = L"";
        if (SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 255)
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        std::string item;
        for (const wchar_t* c = text; *c; ++c) item += static_cast<char>(*c < 128 ? *c : '?');
        out.push_back(item);
    }
    return out;
}

// Clicks the item of the dropped list with the real mouse.
bool clickItem(HWND list, const std::string& item)
{
    const std::vector<std::string> items = itemsOf(list);
    int at = -1;
    for (size_t i = 0; i < items.size() && at < 0; ++i)
        if (items[i] == item) at = static_cast<int>(i);
    if (at < 0) return false;
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
    RECT r = {};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return false;
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    realClickAt(p);
    return true;
}

// Whether the list box shows the text left of its list button: the ink
// inside its frames less the button's 16 pixels (and its edge) against the
// text drawn at the page's scale.
bool textLeftOfButton(const Zolt& z, const Layout& l, const RECT& box, const std::string& text, std::string* why)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    RECT in = insideFrames(px, w, h, l, box);
    in.right -= 20;
    if (in.right <= in.left || in.bottom <= in.top) {
        *why = "no frame found around the box";
        return false;
    }
    const Ink shown = inkOf(px, w, in.left, in.top, in.right, in.bottom);
    const int inch = static_cast<int>(l.scale * 1440 + 0.5);
    for (int d : {0, 1, -1, 2, -2})
        if (sameInk(shown, drawnInk(text, inch + d))) return true;
    *why = "shown " + inkText(shown) + "drawn " + inkText(drawnInk(text, inch));
    return false;
}

int pickListTitlePage(const Zolt& z)
{
    const std::string t = windowTextOf(z.doc);
    const size_t at = t.find(" - Page ");
    return at == std::string::npos ? 0 : atoi(t.c_str() + at + 8);
}

// The form of lists: one page of four text fields, each 5040 wide and 480
// high, 720 apart: Many (items "Item 01" to "Item 30"), Few (One, Two,
// Three), Sizes (list source "lists.txt,Sizes") and Query (a data-source
// query, property 1).
bool writeListsForm(const std::string& path)
{
    std::string many;
    for (int i = 1; i <= 30; ++i) {
        char item[16];
        snprintf(item, sizeof item, "Item %02d", i);
        many += std::string(i > 1 ? "\r\n" : "") + item;
    }
    struct Row {
        const char* name;
        uint32_t tag;
        std::string text;
    } rows[] = {{"Many", kFpListItems, many},
                {"Few", kFpListItems, "One\r\nTwo\r\nThree"},
                {"Sizes", kFpListSource, "lists.txt,Sizes"},
                {"Query", kFpListOptions, "select Name from People"}};
    GmHandle page = pgNewRecord(nullptr);
    if (!page) return false;
    int32_t top = 1440;
    for (const Row& r : rows) {
        GmHandle f = makeField(kObtEntry, 1, 0, -240, PageRect{2160, top, 7200, top + 480}, r.name);
        dataIn<EntryFieldData>(f)->maxChars = -1;
        f = fldSetProp(f, r.tag, r.text.c_str(), static_cast<int32_t>(r.text.size()) + 1);
        if (!f) return false;
        pgAppendObj(page, f);
        top += 720;
    }
    page = pgSetTitle(page, "Lists");
    GmHandle form = frmNew();
    if (!form || !page) return false;
    frmAddPage(form, page);
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    const bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}

// The list buttons of the page's list fields top to bottom, found from the
// red input frames: each field's rows of red, the button just right of the
// rightmost red (the frame stops at the button).
std::vector<POINT> listButtons(const Zolt& z)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    std::vector<POINT> out;
    // The frames are dotted: a field ends after a few rows without red.
    int first = -1, last = -1, right = -1;
    for (int y = 0; y <= h; ++y) {
        int rowRight = -1;
        for (int x = 0; y < h && x < w; ++x)
            if (px[y * w + x] == kRed) rowRight = x;
        if (rowRight >= 0) {
            if (first < 0) first = y;
            last = y;
            right = std::max(right, rowRight);
        } else if (first >= 0 && (y - last > 4 || y == h)) {
            POINT p = {right + 8, (first + last) / 2};
            ClientToScreen(z.view, &p);
            out.push_back(p);
            first = last = right = -1;
        }
    }
    return out;
}

// The lines the dropped list shows: its client height in item heights.
double linesShown(HWND list)
{
    RECT c;
    GetClientRect(list, &c);
    const LRESULT item = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    return item > 0 ? double(c.bottom - c.top) / double(item) : 0;
}

bool hasScrollBar(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0; }
}  // namespace

TEST(ZoltPickList, ColourDropsDownItsItemsAndTheChoiceShows)
{
    Install in("picklist");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    std::string why;
    mouseAside(z);
    // The layout is read before the sheet: the page keeps its place.
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    ASSERT_TRUE(tickDropDowns(z, &why)) << why;

    // The list button: the items drop down under the box, no dialog.
    pickListRealClick(z, l.at(kPickListColour.right - 120, (kPickListColour.top + kPickListColour.bottom) / 2));
    HWND list = nullptr;
    ASSERT_TRUE(poll([&] { return (list = droppedList(z)) != nullptr; })) << z.openDialogs();
    EXPECT_EQ((std::vector<std::string>{"Red", "Blue"}), itemsOf(list));
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Select"));
    RECT shown;
    GetWindowRect(list, &shown);
    POINT boxBottom = l.at(kPickListColour.left, kPickListColour.bottom);
    ClientToScreen(z.view, &boxBottom);
    // The list's top: the box's bottom edge, below the combo's own border.
    EXPECT_GE(shown.top, boxBottom.y - 2);
    EXPECT_LE(shown.top, boxBottom.y + 8);
    EXPECT_NEAR(boxBottom.x, shown.left, 3);

    EXPECT_NEAR(2, linesShown(list), 0.5);
    ASSERT_TRUE(clickItem(list, "Blue"));
    EXPECT_TRUE(poll([&] { return droppedList(z) == nullptr; }));
    mouseAside(z);
    EXPECT_TRUE(poll([&] { return textLeftOfButton(z, l, kPickListColour, "Blue", &why); })) << why;
    EXPECT_EQ(1, pickListTitlePage(z));

    // Red's command turns to the Summary page.
    pickListRealClick(z, l.at(kPickListColour.right - 120, (kPickListColour.top + kPickListColour.bottom) / 2));
    ASSERT_TRUE(poll([&] { return (list = droppedList(z)) != nullptr; })) << z.openDialogs();
    ASSERT_TRUE(clickItem(list, "Red"));
    EXPECT_TRUE(poll([&] { return pickListTitlePage(z) == 2; })) << windowTextOf(z.doc);
    EXPECT_TRUE(dialogsOf(z.pid()).empty()) << z.openDialogs();
    z.end();
}

TEST(ZoltPickList, ListsDropDownTwelveLinesAtMostAndReadTheirSource)
{
    Install in("picklists");
    ASSERT_TRUE(writeListsForm(in.file("lists.qz")));
    {
        std::ofstream f(in.file("lists.txt"), std::ios::binary);
        f << "[Colours]\r\nRed\r\nGreen\r\n[Sizes]\r\nSmall\r\nMedium\r\nLarge\r\n[Shapes]\r\nRound\r\n";
    }
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("lists.qz"))) << z.openDialogs();
    std::string why;
    mouseAside(z);
    std::vector<POINT> buttons;
    ASSERT_TRUE(poll([&] {
        Sleep(100);
        buttons = listButtons(z);
        return buttons.size() == 4 && listButtons(z).size() == 4;
    })) << buttons.size() << " fields with red frames";
    ASSERT_TRUE(tickDropDowns(z, &why)) << why;

    const struct {
        const char* field;
        std::vector<std::string> items;
        double lines;
        bool scrolls;
    } cases[] = {
        {"Many", {"Item 01", "Item 02"}, 12, true},
        {"Few", {"One", "Two", "Three"}, 3, false},
        {"Sizes", {"Small", "Medium", "Large"}, 3, false},
    };
    // Each choice moves on to the next field, whose edit opens: a click on
    // that field's list button still drops its list.
    for (size_t i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        realClickAt(buttons[i]);
        HWND list = nullptr;
        ASSERT_TRUE(poll([&] { return (list = droppedList(z)) != nullptr; })) << c.field << " " << z.openDialogs();
        const std::vector<std::string> items = itemsOf(list);
        if (i == 0) {
            ASSERT_EQ(30u, items.size());
            EXPECT_EQ("Item 30", items.back());
        }
        for (size_t k = 0; k < c.items.size(); ++k) EXPECT_EQ(c.items[k], items[k]) << c.field;
        EXPECT_NEAR(c.lines, linesShown(list), 0.5) << c.field;
        EXPECT_EQ(c.scrolls, hasScrollBar(list)) << c.field;
        ASSERT_TRUE(clickItem(list, c.items.back())) << c.field;
        EXPECT_TRUE(poll([&] { return droppedList(z) == nullptr; })) << c.field;
        mouseAside(z);
    }
    // The query's list: nothing drops down and no dialog comes (a wait meant
    // to run out).
    realClickAt(buttons[3]);
    EXPECT_FALSE(poll([&] { return droppedList(z) != nullptr || !dialogsOf(z.pid()).empty(); }, 1500))
        << z.openDialogs();
    z.end();
}
