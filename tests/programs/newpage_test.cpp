// A new page made as a new user makes one, on a copy of the sample form:
// on page 5 (the last) the Next tool opens "Create New Page"; A4 and
// Landscape chosen with the sheet's own controls and OK make "Page 6 of 6",
// 16833 twips wide. At 100 % from the page's upper left corner a guide is
// pulled from the rulers' corner onto the new page at 2 inches (2880); it
// shows; Ctrl+Z takes it away; pulled again it stays. An entry field drawn
// on the page shows as a box in field-properties mode ("HL-Fields" in the
// status window) and a double click leaves the mode. Saved, the sixth page
// reads back with its size, its guide block and its field.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::boxOf;
using progtest::grabClient;
using progtest::PageMapping;
using progtest::rgbOf;
using progtest::Shot;

const uint32_t kNewPageGuideShown = 0x404000;   // 0x004040 on the screen
const uint32_t kNewPageWhite = 0xFFFFFF;
const uint32_t kBoxFrame = 0xFF0000;     // the input boxes' dotted frames, 0x0000FF on the screen
const int16_t kTypeEntry = 41;

struct NewPageUser : RulerUser {
    NewPageUser() : RulerUser("newpage") {}
    // The page's white area, steady for a while; at home the view is put
    // at 100 % and at its view origin (To Upper Left) first.
    bool steadyPage(RECT* page, bool home)
    {
        int n = 0, still = 0;
        RECT last = {};
        return poll([&] {
            if (home && n++ % 40 == 0) {
                SendMessageA(pageView(), WM_COMMAND, 185, 0);
                SendMessageA(pageView(), WM_VSCROLL, SB_TOP, 0);
                SendMessageA(pageView(), WM_COMMAND, 2100, 0);
            }
            front();
            moveAside();
            *page = boxOf(grabClient(pageView()), kNewPageWhite);
            still = page->right - page->left > 100 && page->bottom - page->top > 100 && EqualRect(page, &last)
                        ? still + 1
                        : 0;
            last = *page;
            return still >= 10;
        });
    }
    // The first column (row) from `from` on whose pixels across the page are
    // mostly not white: the left (top) margin's dotted line on an empty page.
    // -1 for none.
    static int marginLine(const Shot& s, const RECT& page, int from, bool rows)
    {
        const int end = rows ? std::min<int>(page.bottom, s.h) : std::min<int>(page.right, s.w);
        const int lo = rows ? std::max<int>(0, page.left) : std::max<int>(0, page.top);
        const int hi = rows ? std::min<int>(page.right, s.w) : std::min<int>(page.bottom, s.h);
        for (int i = std::max(0, from); i < end; ++i) {
            int ink = 0;
            for (int j = lo; j < hi; ++j) ink += (rows ? s.at(j, i) : s.at(i, j)) != kNewPageWhite;
            if (ink * 4 > hi - lo) return i;
        }
        return -1;
    }
    // The paper's left (top) edge: its black frame just before the white,
    // when drawn, else the white's first column (row).
    static int paperEdge(const Shot& s, const RECT& page, bool rows)
    {
        const int edge = rows ? page.top : page.left;
        const int lo = rows ? std::max<int>(0, page.left) : std::max<int>(0, page.top);
        const int hi = rows ? std::min<int>(page.right, s.w) : std::min<int>(page.bottom, s.h);
        int black = 0;
        for (int j = lo; edge > 0 && j < hi; ++j) black += (rows ? s.at(j, edge - 1) : s.at(edge - 1, j)) == 0;
        return black * 2 > hi - lo ? edge - 1 : edge;
    }
    // The client pixel of the page's upper left corner at the view origin.
    // The origin a page keeps may lie inside it, so each edge is brought into
    // sight a line at a time and carried back by the margin line's shift.
    bool pageCorner(POINT* out)
    {
        int at[2] = {0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            const bool rows = axis == 1;
            RECT home = {}, r = {};
            if (!steadyPage(&home, true)) return false;
            const int m0 = marginLine(grabClient(pageView()), home, rows ? home.top : home.left, rows);
            r = home;
            for (int k = 0; k < 40 && (rows ? r.top : r.left) <= 0; ++k) {
                SendMessageA(pageView(), rows ? WM_VSCROLL : WM_HSCROLL, SB_LINEUP, 0);
                if (!steadyPage(&r, false)) return false;
            }
            const Shot s = grabClient(pageView());
            const int edge = paperEdge(s, r, rows), m1 = marginLine(s, r, edge + 1, rows);
            stage += std::string(rows ? " y" : " x") + ": margin " + std::to_string(m0) + ", edge " +
                     std::to_string(edge) + " margin " + std::to_string(m1);
            if (m0 < 0 || m1 < 0 || (rows ? r.top : r.left) <= 0) return false;
            at[axis] = m0 - (m1 - edge);
        }
        RECT home = {};
        if (!steadyPage(&home, true)) return false;
        *out = POINT{at[0], at[1]};
        return true;
    }
    // The edit state the status window shows.
    std::string statusMode() const
    {
        HWND status = FindWindowExA(frame, nullptr, "qz_msg", nullptr);
        return status ? windowTextOf(GetDlgItem(status, 3001)) : "<no status window>";
    }
    int inArea(const RECT& r, uint32_t rgb) const
    {
        const Shot s = grabClient(pageView());
        int n = 0;
        for (int y = std::max<int>(0, r.top); y < r.bottom && y < s.h; ++y)
            for (int x = std::max<int>(0, r.left); x < r.right && x < s.w; ++x) n += s.at(x, y) == rgb;
        return n;
    }
};

// The saved form's page n: its width, its guide block's bytes and its
// objects' types and the first one's rectangle.
bool newPageSavedPage(const std::string& path, int n, int32_t* width, std::vector<uint8_t>* guides,
               std::vector<int16_t>* types, PageRect* first)
{
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return false;
    PageEntry e = {};
    const bool has = frmGetPageCount(form) > n;
    if (PageEntry* d = has ? frmLockPgd(form) : nullptr) {
        e = d[n];
        frmUnlockPgd(form);
    }
    frmFree(form);
    if (!has) return false;
    HANDLE f = flOpenReadQuiet(path.c_str());
    if (f == INVALID_HANDLE_VALUE) return false;
    int32_t left = e.size;
    GmHandle page = flSeek(f, static_cast<uint32_t>(e.offset)) ? qzfReadPage(f, &left) : nullptr;
    flClose(f);
    if (!page) return false;
    {
        GmLock<ObjRec> r(page);
        *width = r ? r->width : 0;
    }
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) types->push_back(obGetType(h));
    if (GmHandle h = pgGetFirstObj(page)) obGetRect(h, first);
    GmHandle g = pgGetGuidesOf(page);
    {
        GmLock<uint8_t> p(g);
        int32_t length = 0;
        if (p) memcpy(&length, p.get(), 4);
        if (p && length > 0 && static_cast<uint32_t>(length) <= gmSize(g)) guides->assign(p.get(), p.get() + length);
    }
    gmFree(g);
    pgFree(page);
    return true;
}
}  // namespace

TEST(ProgramNewPage, NextOnTheLastPageMakesAnA4LandscapePageThatKeepsItsGuide)
{
    KeptPointer pointer;
    NewPageUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.open(path));
    u.front();
    PostMessageA(u.pageView(), WM_COMMAND, 619, MAKELPARAM(4, 0));
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find("Page 5 of 5") != std::string::npos; }))
        << windowTextOf(u.activeDoc());

    // The Next tool on the last page asks for the new page.
    u.post(618);
    HWND sheet = progtest::waitTop(u.pid(), "#32770", "Create New Page");
    ASSERT_NE(sheet, nullptr);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    ASSERT_NE(page, nullptr);
    HWND paper = GetDlgItem(page, 122);
    const LRESULT a4 = SendMessageA(paper, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("A4 210 x 297 mm"));
    ASSERT_NE(a4, CB_ERR);
    SendMessageA(paper, CB_SETCURSEL, a4, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(122, CBN_SELCHANGE), reinterpret_cast<LPARAM>(paper));
    SendMessageA(GetDlgItem(page, 105), BM_CLICK, 0, 0);
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(sheet); }));
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find("Page 6 of 6") != std::string::npos; }))
        << windowTextOf(u.activeDoc());

    // A guide pulled to 2 inches on the new page; Ctrl+Z takes it away.
    SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
    POINT origin = {};
    ASSERT_TRUE(u.pageCorner(&origin)) << u.stage;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(96, dpi);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, origin);
    const int x = m.client(2880, 0).x;
    u.moveAside();
    EXPECT_TRUE(u.pullGuide(x)) << u.stage << " at " << x;
    EXPECT_TRUE(poll([&] { return u.inColumn(x, kNewPageGuideShown) > 50; })) << u.inColumn(x, kNewPageGuideShown);
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        return u.inColumn(x, kNewPageGuideShown) == 0;
    })) << u.inColumn(x, kNewPageGuideShown);
    u.moveAside();
    EXPECT_TRUE(u.pullGuide(x)) << u.stage << " at " << x;
    EXPECT_TRUE(poll([&] { return u.inColumn(x, kNewPageGuideShown) > 50; })) << u.inColumn(x, kNewPageGuideShown);

    // An entry field drawn from (4320, 2880) to (7200, 3600), then a click
    // on the empty page leaves nothing selected.
    const POINT from = m.client(4320, 2880), to = m.client(7200, 3600), empty = m.client(10080, 8640);
    // Field-properties mode writes the box's name at its upper left
    // corner, where the field itself shows none.
    const RECT nameArea = {from.x + 4, from.y + 3, from.x + 40, from.y + 14};
    progtest::postCommand(u.pageView(), 319);
    u.hoverAt(from);
    progtest::postDrag(u.pageView(), from, to);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") != std::string::npos; }));
    u.clickAt(empty);
    EXPECT_TRUE(poll([&] { return u.inColumn(from.x, kBoxFrame) > 10; })) << "no field at " << from.x;
    EXPECT_EQ(u.inArea(nameArea, kBoxFrame), 0);
    const std::string plain = u.statusMode();
    EXPECT_EQ(plain.find("HL-Fields"), std::string::npos) << plain;

    // Field-properties mode shows the field's input box, a double click
    // outside it leaves.
    u.post(712);
    EXPECT_TRUE(poll([&] { return u.statusMode().find(" HL-Fields") != std::string::npos; })) << u.statusMode();
    EXPECT_TRUE(poll([&] { return u.inArea(nameArea, kBoxFrame) > 10; })) << u.inArea(nameArea, kBoxFrame);
    progtest::postDoubleClick(u.pageView(), empty);
    EXPECT_TRUE(poll([&] { return u.statusMode() == plain; })) << u.statusMode();
    EXPECT_TRUE(poll([&] { return u.inArea(nameArea, kBoxFrame) == 0; })) << u.inArea(nameArea, kBoxFrame);

    // Saved, the sixth page reads back A4 landscape with its one vertical
    // guide at 2880 and its entry field.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    int32_t width = 0;
    std::vector<uint8_t> guides;
    std::vector<int16_t> types;
    PageRect drawn = {};
    ASSERT_TRUE(newPageSavedPage(path, 5, &width, &guides, &types, &drawn));
    EXPECT_EQ(width, 16833);
    EXPECT_EQ(types, (std::vector<int16_t>{kTypeEntry}));
    EXPECT_EQ(drawn.left, 4320);
    EXPECT_EQ(drawn.top, 2880);
    EXPECT_EQ(drawn.right, 7200);
    EXPECT_EQ(drawn.bottom, 3600);
    ASSERT_EQ(guides.size(), 42u);
    int32_t length = 0, vertical = 0, horizontal = 0, at = 0;
    memcpy(&length, &guides[0], 4);
    memcpy(&vertical, &guides[6], 4);
    memcpy(&horizontal, &guides[10], 4);
    memcpy(&at, &guides[34], 4);
    EXPECT_EQ(length, 42);
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(at, 2880);
}
