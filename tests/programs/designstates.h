// The states an author meets the design program in, reached as an author
// reaches them on a copy of the sample form: nothing selected; a rectangle,
// a bitmap, an entry field or a text selected; a rectangle locked through
// the menu; a table cell open in table edit mode; the caret in a text being
// typed; a polygon's nodes being edited. And the table of the menus' items
// in those states (tests/programs/menustates.txt), one line per state and
// item.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

namespace designstates {

using namespace designuser;
using progtest::MenuItem;
using progtest::Probe;

// "Modify > Snap To Page > Left" for an item of a full menu report.
inline std::string nameOf(const std::vector<MenuItem>& menu, const MenuItem& m)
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
inline bool isListEntry(const MenuItem& m)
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

inline std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

inline std::vector<Row> readTable()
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
    // The caret of the page view; empty when the view shows none.
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
    bool caretShown() const
    {
        const RECT c = caret();
        return c.bottom > c.top;
    }
    // Types the strokes on the real keyboard, the frame in front.
    bool keys(const std::string& strokes) const
    {
        front();
        return progtest::typeKeys(frame, strokes);
    }
    // The view's pixels of that colour.
    int pixelsOf(uint32_t rgb) const
    {
        const progtest::Shot s = progtest::grabClient(pageView());
        return static_cast<int>(std::count(s.px.begin(), s.px.end(), rgb));
    }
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
inline bool nextPageUntil(StateUser& u, const std::string& page)
{
    for (int n = 0; n < 6; ++n) {
        const std::string caption = windowTextOf(u.activeDoc());
        if (caption.find(page) != std::string::npos) return u.steadyShown();
        u.front();
        if (!progtest::typeKeys(u.frame, "alt+g x")) return u.fail("the frame took no keys");
        const std::string before = caption;
        poll([&] { return windowTextOf(u.activeDoc()) != before; }, 5000);
    }
    return u.fail("no " + page + ": " + windowTextOf(u.activeDoc()));
}

// Each state as an author reaches it: a click on the Cover's empty left
// margin; a click on the Cover's header band, a rectangle; on the Pictures
// page (Page > Next twice) a click on its first bitmap; on the Fields page
// (Page > Next three times) a click on its first entry field. Below the
// Cover's group the Text tool's drag opens a new text that takes a typed
// word (the text being edited), and Esc ends the edit, the text selected.
// The header band selected and then Attribute > Display > Lock on the keys.
// On the Tables page (Page > Next four times) a click selects the table and
// a double click opens its cell B2 (table edit mode). Below the Cover's
// group the Polygon tool's clicks and double click draw a triangle, and
// Enter opens node editing on it.
enum class State { None, Rectangle, Bitmap, Field, Text, Locked, TableEdit, TextEdit, Nodes };

struct StateDef {
    State state;
    const char* name;
};

constexpr int kTextTool = 318, kPolygonTool = 314;
constexpr int kCmdLock = 419;
// A node's mark, COLORREF 0x7F0000 read back as 0xRRGGBB.
constexpr uint32_t kNodeMark = 0x00007F;
// The sample table's alternate-row colour.
constexpr uint32_t kAltRow = 0xE0F0FF;

// Whether the frame's menu item of that id shows checked.
inline bool checkedItem(StateUser& u, int id) { return progtest::itemOf(u.probe, id).checked; }

// A new text below the Cover's group, opened with the Text tool's drag,
// with a word typed into it; the caret stays in it.
inline bool typeNewText(StateUser& u)
{
    u.front();
    progtest::postCommand(u.pageView(), kTextTool);
    Sleep(300);
    const POINT from = u.at(720, 6840), to = u.at(5040, 7560);
    u.hoverAt(from);
    progtest::postDrag(u.pageView(), from, to);
    if (!poll([&] { return u.caretShown(); })) return u.fail("the Text tool's drag opened no text");
    const LONG before = u.caret().left;
    if (!poll([&] { return u.keys("M e n u"); })) return u.fail("the frame took no keys");
    if (!poll([&] { return u.caretShown() && u.caret().left > before; }))
        return u.fail("the typed word did not move the caret");
    return true;
}

inline bool reach(StateUser& u, State s)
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
    case State::TextEdit: return typeNewText(u);
    case State::Text:
        if (!typeNewText(u)) return false;
        if (!poll([&] { return u.keys("esc"); })) return u.fail("the frame took no Esc");
        return poll([&] { return !u.caretShown(); }) || u.fail("Esc left the text open");
    case State::Locked:
        u.clickAt(u.at(6120, 1080));
        Sleep(300);
        if (checkedItem(u, kCmdLock)) return u.fail("the header band was locked before");
        if (!poll([&] { return u.keys("alt+a d l"); })) return u.fail("the frame took no keys");
        return poll([&] { return checkedItem(u, kCmdLock); }) || u.fail("Lock did not take");
    case State::TableEdit: {
        if (!nextPageUntil(u, "Page 5 of 5 Tables")) return false;
        // The table's alternate rows 1 and 3 span (720, 1200) to (5040,
        // 2640) on the page; cells are 1440 x 480, so B2 holds (2880, 1440).
        RECT band = {};
        if (!poll([&] {
                return progtest::boxOf(progtest::grabClient(u.pageView()), kAltRow, 0, &band) &&
                       band.right - band.left > 100;
            }))
            return u.fail("no table rows seen");
        const int w = band.right - band.left, h = band.bottom - band.top;
        const POINT b2 = {band.left + MulDiv(2880 - 720, w, 4320), band.top + MulDiv(1440 - 1200, h, 1440)};
        u.clickAt(b2);
        Sleep(GetDoubleClickTime() + 100);
        u.hoverAt(b2);
        progtest::postDoubleClick(u.pageView(), b2);
        return poll([&] {
                   const RECT c = u.caret();
                   return u.caretShown() && c.top >= band.top - 2 && c.top < band.top + h / 3;
               }) ||
               u.fail("the double click opened no cell in row 2");
    }
    case State::Nodes: {
        u.front();
        progtest::postCommand(u.pageView(), kPolygonTool);
        Sleep(300);
        for (POINT p : {u.at(1440, 6840), u.at(4320, 6840)}) {
            u.clickAt(p);
            Sleep(100);
        }
        const POINT last = u.at(2880, 8280);
        u.hoverAt(last);
        progtest::postDoubleClick(u.pageView(), last);
        Sleep(500);
        const int before = u.pixelsOf(kNodeMark);
        if (!poll([&] { return u.keys("enter"); })) return u.fail("the frame took no Enter");
        return poll([&] { return u.pixelsOf(kNodeMark) >= before + 3 * 8; }) ||
               u.fail("Enter showed no node marks: " + std::to_string(u.pixelsOf(kNodeMark)));
    }
    }
    return false;
}

}  // namespace designstates
