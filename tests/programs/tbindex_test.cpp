// Cell indexing as a new user numbers cells: qzedit opens a copy of the
// sample form on its "Tables" page; a real double click on A2 opens the
// 3 x 4 table's cells, a real drag from A4 up to A2 selects the three
// cells, and the Table menu, opened and walked on the real keyboard, runs
// Indexing. The dialog, answered with the prefix "No.", width 3 and zero
// padding, shows the sample "No.001"; the three cells then draw labels
// that differ only in their last digit. Saved and read back, A2 to A4 hold
// "No.001" to "No.003" and the rest of the table is as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/sampletable.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using sampletable::Mapping;
using sampletable::TableUser;

// The saved table's texts, row by row; empty when it was not found.
std::vector<std::string> savedTexts(const std::string& path)
{
    std::vector<std::string> out;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        if (a.head->columns != 3 || a.head->rows != 4) return;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) out.push_back(sampletable::cellText(a, c, r));
    });
    return out;
}

// The real mouse: the pointer moved in steps the program sees, the left
// button pressed and released on the spot.
void button(bool down)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

void moveAlong(POINT from, POINT to)
{
    const int steps = std::max<int>(1, std::max<int>(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 8);
    for (int i = 1; i <= steps; ++i) {
        SetCursorPos(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        Sleep(15);
    }
}

void doubleClick(POINT screen) { progtest::clickScreenAt(screen, progtest::Button::Left, 2); }

// Dark pixels (text) of an area, row by row.
std::vector<bool> darkMask(const progtest::Shot& s, const RECT& area)
{
    std::vector<bool> mask;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t p = x >= 0 && y >= 0 && x < s.w && y < s.h ? s.at(x, y) : 0xFFFFFF;
            mask.push_back(((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80);
        }
    return mask;
}

// The box of the dark pixels in the area; false without any.
bool darkBox(const progtest::Shot& s, const RECT& area, RECT* box)
{
    *box = RECT{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x) {
            const uint32_t p = s.at(x, y);
            if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) {
                box->left = std::min<LONG>(box->left, x);
                box->top = std::min<LONG>(box->top, y);
                box->right = std::max<LONG>(box->right, x + 1);
                box->bottom = std::max<LONG>(box->bottom, y + 1);
            }
        }
    return box->right > box->left;
}

// The three labels drawn alike but for their last digits: boxes of one size
// whose first two thirds hold the same pixels and whose last digits differ.
bool labelsAlike(const progtest::Shot& s, const RECT (&cells)[3], std::string* why)
{
    RECT box[3];
    for (int i = 0; i < 3; ++i) {
        const RECT inner = {cells[i].left + 4, cells[i].top + 3, cells[i].right - 4, cells[i].bottom - 3};
        if (!darkBox(s, inner, &box[i])) {
            *why = "no text in A" + std::to_string(i + 2);
            return false;
        }
    }
    const LONG w = box[0].right - box[0].left;
    for (int i = 1; i < 3; ++i)
        if (box[i].left != box[0].left || box[i].right - box[i].left != w) {
            *why = "labels of other places or widths: A" + std::to_string(i + 2) + " " +
                   std::to_string(box[i].left) + "+" + std::to_string(box[i].right - box[i].left) + ", A2 " +
                   std::to_string(box[0].left) + "+" + std::to_string(w);
            return false;
        }
    const LONG common = w * 2 / 3;
    // From each label's top, over the first label's height.
    auto part = [&](int i, bool head) {
        const RECT r = head ? RECT{box[i].left, box[i].top, box[i].left + common, box[i].top + (box[0].bottom - box[0].top)}
                            : RECT{box[i].left + common, box[i].top, box[i].right, box[i].top + (box[0].bottom - box[0].top)};
        return darkMask(s, r);
    };
    if (part(0, true) != part(1, true) || part(1, true) != part(2, true)) {
        *why = "the labels begin differently";
        return false;
    }
    if (part(0, false) == part(1, false) || part(1, false) == part(2, false)) {
        *why = "the last digits are the same";
        return false;
    }
    return true;
}

// The keys that walk the Table menu from its first item to the item of the
// id: "down" once for every item before it (separators are passed over);
// empty when the menu has no such item.
std::string walkTo(const std::vector<progtest::MenuItem>& menu, int id, std::string* title)
{
    auto it = std::find_if(menu.begin(), menu.end(), [&](const progtest::MenuItem& m) { return m.id == id; });
    if (it == menu.end()) return "";
    const std::string parent = it->path.substr(0, it->path.find('.'));
    for (const progtest::MenuItem& m : menu)
        if (m.path == parent) *title = m.text;
    std::string keys = "home";
    for (auto m = menu.begin(); m != it; ++m)
        if (m->path.rfind(parent + ".", 0) == 0 && m->path.find('.', parent.size() + 1) == std::string::npos)
            keys += " down";
    return keys;
}

// The access key of a menu title ("Ta&ble": 'b').
char accessKey(const std::string& title)
{
    const size_t amp = title.find('&');
    return amp + 1 < title.size() ? static_cast<char>(tolower(static_cast<unsigned char>(title[amp + 1]))) : 0;
}

// The program's open menu (a popup window of class "#32768").
bool menuOpen(DWORD pid)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) return true;
    }
    return false;
}
}  // namespace

TEST(ProgramCellIndexing, TableIndexingLabelsTheSelectedCellsAndTheyAreSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbindex");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    const std::vector<std::string> before = savedTexts(path);
    ASSERT_EQ(before.size(), 12u);
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT alt = {};
    ASSERT_TRUE(u.steadyBand(&alt, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(alt);
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) { return m.area(l, t, r, b); };
    auto onScreen = [&](int32_t x, int32_t y) {
        POINT p = m.client(x, y);
        ClientToScreen(u.pageView(), &p);
        return p;
    };
    // Column A from x 720 to 2160; rows of 480 from y 720: A2 at 1200.
    const RECT cells[3] = {area(720, 1200, 2160, 1680), area(720, 1680, 2160, 2160), area(720, 2160, 2160, 2640)};

    // A click selects the table, a double click on A2 opens its cells.
    u.front();
    const POINT a2 = onScreen(1440, 1440), a4 = onScreen(1440, 2400);
    SetCursorPos(a2.x, a2.y);
    Sleep(50);
    button(true);
    button(false);
    Sleep(GetDoubleClickTime() + 200);
    doubleClick(a2);
    ASSERT_TRUE(poll([&] { return u.caretIn(cells[0]); })) << "no cell opened " << u.openDialogs();

    // A drag from A4 up to A2 (a press inside the open A2 would select its
    // text) selects the three cells: no text stays open.
    Sleep(GetDoubleClickTime() + 200);
    SetCursorPos(a4.x, a4.y);
    Sleep(50);
    button(true);
    moveAlong(a4, a2);
    button(false);
    ASSERT_TRUE(poll([&] { return !u.caretIn(area(720, 720, 5040, 2640)); })) << "a text stayed open";

    // Table > Indexing on the real keyboard: the Table menu's access key,
    // then down to the item and Enter.
    std::vector<progtest::MenuItem> menu;
    {
        progtest::Probe probe;
        ASSERT_TRUE(probe.attach(u.frame));
        menu = probe.menu();
    }
    std::string title;
    const std::string walk = walkTo(menu, 758, &title);
    ASSERT_FALSE(walk.empty()) << "no Indexing in the menus";
    EXPECT_EQ(title, "Ta&ble");
    const auto indexing = std::find_if(menu.begin(), menu.end(), [](const progtest::MenuItem& i) { return i.id == 758; });
    EXPECT_EQ(indexing->text, "&Indexing...");
    EXPECT_FALSE(indexing->grey);
    ASSERT_TRUE(u.keys(std::string("alt+") + accessKey(title)));
    ASSERT_TRUE(poll([&] { return menuOpen(u.pid()); })) << "the Table menu did not open";
    ASSERT_TRUE(progtest::typeKeys(u.frame, walk + " enter"));
    HWND dlg = u.waitDialog("Indexing");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();

    // The dialog: base 1, increment 1, width 3, zero padding, prefix "No.";
    // its sample follows.
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "1"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 101), "1"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 120), "3"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 110), "No."));
    SendMessageA(GetDlgItem(dlg, 200), BM_CLICK, 0, 0);
    EXPECT_TRUE(poll([&] { return windowTextOf(GetDlgItem(dlg, 130)) == "No.001"; }))
        << windowTextOf(GetDlgItem(dlg, 130));
    progtest::press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // The cells draw their labels: the same "No.00" from the same left
    // edge, then a last digit of their own.
    std::string why;
    const bool alike = poll([&] { return labelsAlike(grabClient(u.pageView()), cells, &why); });
    if (!alike) progtest::saveBmp(grabClient(u.pageView()), "/tmp/tbindex.bmp");
    EXPECT_TRUE(alike) << why;

    // Saved and read back.
    std::vector<std::string> after;
    ASSERT_TRUE(u.save(path, [&] { return (after = savedTexts(path)).size() == 12 && after[3] == "No.001"; }))
        << u.openDialogs() << (after.size() > 3 ? after[3] : "");
    std::vector<std::string> want = before;
    want[3] = "No.001";
    want[6] = "No.002";
    want[9] = "No.003";
    EXPECT_EQ(after, want);
    EXPECT_EQ(u.close(), 0u);
}
