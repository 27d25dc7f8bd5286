// The sample form's "Header" handled as a new user handles it, with the
// pointer's messages posted to the page view and real keys typed: a click
// selects it (its corner handles show), a drag of 720 page units moves it
// (its fill follows), a drag of its right handle widens it, the Right arrow
// key nudges it one snap step (90 page units: inches in 16 parts), Ctrl+click
// on the group and a double click make a chain of the two, Ctrl+Z undoes
// that, and the form saved and read back holds the header where it was left.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::boxOf;
using progtest::grabClient;
using progtest::kHeaderFill;
using progtest::PageMapping;
using progtest::Shot;

const uint32_t kSelectHandleGrey = 0x7F7F7F;   // the handle colour NOT-XORed onto the white page
const uint32_t kSelectWhite = 0xFFFFFF;

struct SelectUser : PageUser {
    SelectUser() : PageUser("select") {}

    void dragFrom(POINT from, POINT to) const
    {
        hoverAt(from);
        progtest::postDrag(pageView(), from, to);
    }
};

// The page's first object named "Header" in the saved form; an empty
// rectangle when there is none.
PageRect savedHeader(const std::string& path)
{
    PageRect out = {0, 0, 0, 0};
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char name[32];
        obGetName(h, name);
        if (std::string(name) == "Header") {
            obGetRect(h, &out);
            break;
        }
    }
    frmFree(form);
    return out;
}

uint32_t selectPixelAt(HWND view, POINT p)
{
    const Shot s = grabClient(view);
    return p.x >= 0 && p.y >= 0 && p.x < s.w && p.y < s.h ? s.at(p.x, p.y) : 0xFFFFFFFF;
}
}  // namespace

TEST(ProgramSelect, TheHeaderIsSelectedMovedWidenedNudgedChainedAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    SelectUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    u.front();
    u.moveAside();
    // The real pointer stays off the view: only the posted moves reach it.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT header = {};
    auto headerShows = [&] {
        u.front();
        u.moveAside();
        header = boxOf(grabClient(u.pageView()), kHeaderFill);
        return header.right > header.left;
    };
    // At 100 % the header, 10080 page units wide, takes 672 pixels at 96 an
    // inch; it must stay put for half a second while the start settles.
    const int headerWidth = MulDiv(10080, dpi, 1440);
    int zooms = 0, still = 0;
    RECT last = {};
    ASSERT_TRUE(poll([&] {
        if (zooms++ % 40 == 0) {
            SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
            SendMessageA(u.pageView(), WM_COMMAND, 185, 0);
        }
        const bool shown = headerShows() && std::abs((header.right - header.left) - headerWidth) <= 3;
        still = shown && EqualRect(&header, &last) ? still + 1 : 0;
        last = header;
        return still >= 10;
    })) << "no header at 100 %";
    // The header's fill starts just inside its edge at (1080, 720).
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{1080, 720}, POINT{header.left - 1, header.top - 1});
    const int step = MulDiv(720, dpi, 1440);
    // Just outside the header's corners, where the handle squares reach.
    auto outside = [&](int32_t x, int32_t y, int dx, int dy) {
        POINT p = m.client(x, y);
        return POINT{p.x + dx, p.y + dy};
    };
    const POINT topLeft = outside(1080, 720, -2, -2), bottomRight = outside(11160, 1440, 2, 2);
    ASSERT_EQ(selectPixelAt(u.pageView(), topLeft), kSelectWhite);
    ASSERT_EQ(selectPixelAt(u.pageView(), bottomRight), kSelectWhite);

    // A click selects it: its corner handles show.
    u.clickAt(m.client(6120, 1080));
    EXPECT_TRUE(poll([&] {
        return selectPixelAt(u.pageView(), topLeft) == kSelectHandleGrey &&
               selectPixelAt(u.pageView(), bottomRight) == kSelectHandleGrey;
    })) << std::hex << selectPixelAt(u.pageView(), topLeft) << " " << selectPixelAt(u.pageView(), bottomRight);

    // Dragged 720 page units to the right: the centre at x 6840; the fill
    // follows, and the handles with it.
    u.dragFrom(m.client(6120, 1080), m.client(6840, 1080));
    RECT moved = {};
    EXPECT_TRUE(poll([&] {
        moved = boxOf(grabClient(u.pageView()), kHeaderFill);
        return moved.left == header.left + step && moved.right == header.right + step;
    })) << moved.left << "-" << moved.right << " from " << header.left << "-" << header.right;
    EXPECT_TRUE(poll([&] { return selectPixelAt(u.pageView(), outside(11880, 1440, 2, 2)) == kSelectHandleGrey; }));

    // Its right handle dragged 720 further: it is 720 wider.
    u.dragFrom(m.client(11880, 1080), m.client(12600, 1080));
    RECT wide = {};
    EXPECT_TRUE(poll([&] {
        wide = boxOf(grabClient(u.pageView()), kHeaderFill);
        return wide.left == moved.left && wide.right == moved.right + step;
    })) << wide.left << "-" << wide.right;

    // The Right arrow on the keyboard: one snap step, 90 page units.
    bool typed = false;
    RECT nudged = {};
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "right");
        nudged = boxOf(grabClient(u.pageView()), kHeaderFill);
        return typed && nudged.left == wide.left + MulDiv(90, dpi, 1440);
    })) << "typed " << typed << ", left " << nudged.left;

    // Ctrl+click on the group: both are listed in multiple selection, each
    // marked at the corners of its extents (the group's bottom left at
    // 1792, 6488). A double click makes them a chain, whose handles stand
    // round both, the middle of its left side among them (1792, 3600).
    const POINT groupCorner = outside(1792, 6488, -2, 2), chainSide = outside(1792, 3600, -2, 0);
    EXPECT_EQ(selectPixelAt(u.pageView(), groupCorner), kSelectWhite);
    EXPECT_EQ(selectPixelAt(u.pageView(), chainSide), kSelectWhite);
    u.clickAt(m.client(3000, 3000), MK_CONTROL);
    EXPECT_TRUE(poll([&] { return selectPixelAt(u.pageView(), groupCorner) == kSelectHandleGrey; }))
        << std::hex << selectPixelAt(u.pageView(), groupCorner);
    EXPECT_EQ(selectPixelAt(u.pageView(), chainSide), kSelectWhite);
    progtest::postDoubleClick(u.pageView(), m.client(3000, 9000));
    EXPECT_TRUE(poll([&] { return selectPixelAt(u.pageView(), chainSide) == kSelectHandleGrey; }))
        << std::hex << selectPixelAt(u.pageView(), chainSide);

    // Ctrl+Z: the chain goes again and nothing is selected.
    typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        return typed && selectPixelAt(u.pageView(), chainSide) == kSelectWhite &&
               selectPixelAt(u.pageView(), groupCorner) == kSelectWhite;
    })) << "typed " << typed;

    // Saved, and read back: the header at its new place and width.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 1 of 5 Cover"; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_EQ(0u, u.closeBack());
    const PageRect saved = savedHeader(path);
    EXPECT_EQ(saved.left, 1890);
    EXPECT_EQ(saved.top, 720);
    EXPECT_EQ(saved.right, 12690);
    EXPECT_EQ(saved.bottom, 1440);
}
