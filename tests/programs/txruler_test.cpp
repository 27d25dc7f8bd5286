// The fixed-frame paragraph of the sample of texts narrowed with the
// horizontal ruler as a new user does it: qzedit opens the sample, a click
// selects the paragraph and Edit Text opens it; the real mouse drags the
// ruler's right marker half an inch (720 twips, 48 pixels at 100 %) to the
// left. The paragraph wraps again on the screen (its last word moves down a
// line); ended and saved, the record reads back 720 twips narrower with its
// far stop moved in as much.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "editing/edcmds.h"
#include "editor/txanywnd.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

struct TextRulerUser : RulerUser {
    TextRulerUser() : RulerUser("txruler") {}
    bool editing() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        return GetGUIThreadInfo(tid, &gi) && gi.hwndCaret == pageView();
    }
};

// Black pixels in the area.
int ink(const Shot& s, const RECT& area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) n += s.at(x, y) == 0;
    return n;
}

// The saved record of the named text: its width and tab stops.
struct RulerSavedText {
    int32_t width = -1;
    std::vector<int32_t> stops;
};

RulerSavedText rulerSavedText(const std::string& path, const char* name)
{
    RulerSavedText out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = GmLock<ObjRec>(h)->next) {
        char n[32];
        obGetName(h, n);
        if (strcmp(n, name) != 0) continue;
        PageRect r;
        obGetRect(h, &r);
        out.width = r.right - r.left;
        GmLock<ObjRec> rec(h);
        const TxFormat* f = txFormatOf(rec.get());
        const int32_t* stops = txStopsOf(rec.get());
        if (f && stops) out.stops.assign(stops, stops + f->tabCount);
    }
    frmFree(form);
    return out;
}

std::string rulerText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
}  // namespace

TEST(ProgramTextRuler, TheRulersRightMarkerDraggedNarrowsTheEditedParagraphWhichWrapsAndSavesSo)
{
    KeptPointer pointer;
    TextRulerUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    const RulerSavedText before = rulerSavedText(path, "Wrapped");
    ASSERT_EQ(3000, before.width);
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    // The sample keeps its rulers hidden: the Ruler dialog shows them.
    PostMessageA(u.frame, WM_COMMAND, 606, 0);
    HWND ruler = u.waitDialog("Ruler");
    ASSERT_NE(nullptr, ruler) << u.openDialogs();
    SendMessageA(GetDlgItem(ruler, 102), BM_SETCHECK, BST_CHECKED, 0);
    progtest::press(ruler, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(ruler); }));
    ASSERT_TRUE(u.findRulers());
    // The sample snaps to sixteenths of an inch; the drag here is free
    // (Preference, Snap to Grid).
    PostMessageA(u.frame, WM_COMMAND, 608, 0);
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(96, dpi);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const POINT a = m.client(l, t), z = m.client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    };
    // Six lines of 270 from (4320, 720); a seventh would start at 2340.
    const RECT seventh = area(4320, 2340, 7320, 2610);
    const RECT sixth = area(4320, 2070, 7320, 2340);
    const Shot shown = grabClient(u.pageView());
    ASSERT_GT(ink(shown, sixth), 0) << "no last line at " << rulerText(sixth);
    ASSERT_EQ(0, ink(shown, seventh));

    // Selected by a click, opened by Edit Text.
    const POINT inside = m.client(5000, 1000);
    PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(inside));
    progtest::postClick(u.pageView(), inside);
    Sleep(300);
    progtest::postCommand(u.pageView(), kEdCmdEditText);
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no edit";

    // The right marker stands at the frame's right edge, 7320: the tip of
    // the last navy triangle on the ruler, where a user aims.
    const int expected = m.client(7320, 0).x;
    int tip = -1;
    ASSERT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        // Drawn afresh, as the view's mapping stands now.
        RedrawWindow(u.hRuler, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Sleep(100);
        const Shot r = grabClient(u.hRuler);
        tip = -1;
        for (int y = 2; y < 12 && y < r.h; ++y)
            for (int x = std::max(0, expected - 6); x < r.w && x <= expected + 6; ++x)
                if (r.at(x, y) == 0x000080) tip = std::max(tip, x);
        return tip >= 0;
    })) << "no marker near " << expected;
    POINT press = {tip, 7};
    ClientToScreen(u.hRuler, &press);
    // Released over 6600: 2040 twips (136 pixels) left of the ruler's
    // 6-inch tick (8640, clear of the markers), a whole-inch tick being a
    // shadow-coloured pixel of the ruler's row 6.
    int six = -1;
    {
        const Shot r = grabClient(u.hRuler);
        const uint32_t shadow = progtest::rgbOf(GetSysColor(COLOR_BTNSHADOW));
        const int near6 = m.client(8640, 0).x;
        for (int x = std::max(0, near6 - 4); x < r.w && x <= near6 + 4 && r.h > 6; ++x)
            if (r.at(x, 6) == shadow) six = x;
    }
    ASSERT_GE(six, 0);
    POINT to = {six - 136, 7};
    ClientToScreen(u.hRuler, &to);
    u.front();
    u.moveAside();
    SetCursorPos(press.x, press.y);
    Sleep(100);
    u.button(true);
    Sleep(100);
    u.moveAlong(press, to);
    Sleep(100);
    u.button(false);

    // The paragraph wraps again: its last word moves down to a seventh line.
    Shot after;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        after = grabClient(u.pageView());
        return ink(after, seventh) > 0;
    })) << "nothing on a seventh line at " << rulerText(seventh);

    // Ended (the edit sends the view 701), saved, and read back.
    PostMessageA(u.pageView(), kTxMsgEndEdit, 0, 0);
    EXPECT_TRUE(poll([&] { return !u.editing(); }));
    progtest::postCommand(u.pageView(), 102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_EQ(0u, u.close());
    const RulerSavedText saved = rulerSavedText(path, "Wrapped");
    EXPECT_EQ(3000 - 720, saved.width);
    EXPECT_EQ(std::vector<int32_t>({0, 720, 1440, 2160, 2280}), saved.stops);
}
