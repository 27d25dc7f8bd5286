// A design guide pulled onto the sample form's page as a user pulls one:
// the real mouse pressed on the rulers' corner box, dragged out along the
// top ruler and down into the page to 2 inches (2880 twips) from the page's
// left edge, and released. The page view shows the dotted guide in the
// colour 0x004040 there; Save writes it with the page, the saved page's
// guide block reads back byte for byte through the page-file reader, and
// the form opened again shows the guide.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"

using namespace designuser;

namespace {
using progtest::boxOf;
using progtest::grabClient;
using progtest::kHeaderFill;
using progtest::rgbOf;
using progtest::Shot;

const uint32_t kGuideShown = 0x404000;    // the colour 0x004040 on the screen (red, green, blue)

// The design program on a copy of the sample form, with its rulers.
struct GuideUser : RulerUser {
    GuideUser() : RulerUser("guides") {}
    // The pointer over the view clear of the ticks read below: the rulers'
    // tracking line follows it and would hide a tick under it.
    void pointerAside() const
    {
        const POINT p = onScreen(pageView(), 20, 150);
        SetCursorPos(p.x, p.y);
    }
    // The view's client x of page x = 2880 at 100 %: the 2-inch tick of
    // the top ruler (whole-inch ticks are the shadow-coloured pixels of the
    // ruler's row 6), found beside the page edge that the sample's header,
    // 0.75 inch in, gives. -1 until both show.
    int twoInches() const
    {
        const RECT header = boxOf(grabClient(pageView()), kHeaderFill);
        if (header.right <= 0) return -1;
        const int estimate = header.left - 1 - 72 + 192;
        const Shot s = grabClient(hRuler);
        const uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
        for (int d : {0, -1, 1, -2, 2}) {
            const int x = estimate + d;
            if (x >= 0 && x < s.w && s.h > 6 && s.at(x, 6) == shadow) return x;
        }
        return -1;
    }
    // What twoInches saw, for failure messages.
    std::string seen() const
    {
        const RECT header = boxOf(grabClient(pageView()), kHeaderFill);
        std::string t = "header at " + std::to_string(header.left) + ", ticks at";
        const Shot s = grabClient(hRuler);
        const uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
        for (int x = 2; x < s.w && s.h > 6; ++x)
            if (s.at(x, 6) == shadow) t += " " + std::to_string(x);
        t += ", caption " + windowTextOf(activeDoc());
        for (HWND w : overView()) t += "; over the view: " + className(w) + " \"" + windowTextOf(w) + "\"";
        return t;
    }
};

// The bytes of the saved form's first page's guide block, read through the
// page-file reader; empty when it has none or cannot be read.
std::vector<uint8_t> savedGuides(const std::string& path)
{
    std::vector<uint8_t> out;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return out;
    PageEntry e = {};
    if (PageEntry* d = frmLockPgd(form)) {
        e = d[0];
        frmUnlockPgd(form);
    }
    frmFree(form);
    HANDLE f = flOpenReadQuiet(path.c_str());
    if (f == INVALID_HANDLE_VALUE) return out;
    int32_t left = e.size;
    GmHandle page = flSeek(f, static_cast<uint32_t>(e.offset)) ? qzfReadPage(f, &left) : nullptr;
    flClose(f);
    GmHandle g = pgGetGuidesOf(page);
    {
        GmLock<uint8_t> p(g);
        int32_t length = 0;
        if (p) memcpy(&length, p.get(), 4);
        if (p && length > 0 && static_cast<uint32_t>(length) <= gmSize(g)) out.assign(p.get(), p.get() + length);
    }
    gmFree(g);
    pgFree(page);
    return out;
}
}  // namespace

TEST(ProgramGuides, AGuidePulledFromTheRulerShowsAndIsSavedWithThePage)
{
    // The pointer goes back where it was: later tests read hover-free faces.
    KeptPointer pointer;
    GuideUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.open(path));
    u.front();
    SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
    SendMessageA(u.pageView(), WM_COMMAND, 185, 0);   // 100 %
    u.moveAside();
    u.pointerAside();
    int x = -1;
    ASSERT_TRUE(poll([&] {
        u.moveAside();
        return (x = u.twoInches()) >= 0;
    })) << "no 2-inch tick; " << u.seen();
    EXPECT_EQ(u.inColumn(x, kGuideShown), 0);

    // Pressed on the corner box (which inverts while held), out to the
    // right along the ruler, then down into the page to the 2-inch mark:
    // the drag's line crosses the page there.
    EXPECT_TRUE(u.pullGuide(x)) << u.stage;

    // The dotted guide, and only in its column.
    int dots = 0;
    EXPECT_TRUE(poll([&] { return (dots = u.inColumn(x, kGuideShown)) > 50; })) << dots;
    const Shot view = grabClient(u.pageView());
    EXPECT_LT(dots, view.h - 20) << "solid, not dotted";
    EXPECT_EQ(u.inColumn(x - 3, kGuideShown) + u.inColumn(x + 3, kGuideShown), 0);
    EXPECT_NE(windowTextOf(u.activeDoc()).find(" *"), std::string::npos) << windowTextOf(u.activeDoc());

    // Save, then the saved page's guide block: one vertical guide at 2880.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 1 of 5 Cover"; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_EQ(0u, u.closeBack());
    std::vector<uint8_t> want(42, 0);
    const int32_t head[] = {42, 0, 1, 0}, at2880 = 2880;
    memcpy(&want[0], &head[0], 4);
    memcpy(&want[6], &head[2], 4);
    memcpy(&want[10], &head[3], 4);
    memcpy(&want[34], &at2880, 4);
    EXPECT_EQ(savedGuides(path), want);

    // Opened again, the page shows the guide at the same place.
    ASSERT_TRUE(u.open(path));
    u.front();
    SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
    SendMessageA(u.pageView(), WM_COMMAND, 185, 0);
    u.moveAside();
    u.pointerAside();
    int again = -1;
    EXPECT_TRUE(poll([&] {
        u.moveAside();
        return (again = u.twoInches()) >= 0 && u.inColumn(again, kGuideShown) > 50;
    }))
        << again << ": " << (again >= 0 ? u.inColumn(again, kGuideShown) : -1) << "; " << u.seen();
    EXPECT_EQ(0u, u.closeBack());
}
