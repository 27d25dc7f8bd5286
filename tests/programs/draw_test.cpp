// Drawing as a new user draws: qzedit starts with "Untitled", the Rectangle,
// Ellipse and Line tools are chosen and dragged on the page with the
// pointer's messages posted to the page view, the rectangle is dragged
// aside and Ctrl+Z typed on the keyboard puts it back; the form saved as
// test.qz and opened again holds the three objects with the same records,
// and they show on its page.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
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
using progtest::Shot;

const uint32_t kDrawBlack = 0x000000;
const uint32_t kDrawWhite = 0xFFFFFF;

struct DrawUser : PageUser {
    DrawUser() : PageUser("draw") {}
    void dragFrom(POINT from, POINT to) const
    {
        PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
        progtest::postDrag(pageView(), from, to);
    }
};

struct Saved {
    int16_t type;
    std::vector<unsigned char> bytes;
};

// The objects of the saved form's first page, their records byte for byte.
std::vector<Saved> savedObjects(const std::string& path)
{
    std::vector<Saved> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!r) continue;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(r.get());
        out.push_back({r->type, std::vector<unsigned char>(b, b + r->length)});
    }
    frmFree(form);
    return out;
}

// The black pixels inside the page, kept clear of its edge.
RECT drawBlackIn(HWND view, const RECT& page)
{
    const Shot s = grabClient(view);
    RECT r = {s.w, s.h, -1, -1};
    for (int y = page.top + 8; y < page.bottom - 8 && y < s.h; ++y)
        for (int x = page.left + 8; x < page.right - 8 && x < s.w; ++x)
            if (x >= 0 && y >= 0 && s.at(x, y) == kDrawBlack) {
                r.left = x < r.left ? x : r.left;
                r.top = y < r.top ? y : r.top;
                r.right = x + 1 > r.right ? x + 1 : r.right;
                r.bottom = y + 1 > r.bottom ? y + 1 : r.bottom;
            }
    if (r.right < 0) r = {0, 0, 0, 0};
    return r;
}
int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }
}  // namespace

TEST(ProgramDraw, ThreeShapesAreDrawnMovedPutBackSavedAndOpenedAgain)
{
    KeptPointer pointer;
    obkRegisterAll();
    DrawUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }))
        << windowTextOf(u.activeDoc());
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    ASSERT_EQ(width(drawBlackIn(u.pageView(), page)), 0) << "the empty page shows black";

    // Rectangle, Ellipse and Line, each dragged out on the page.
    const POINT o = {page.left + 60, page.top + 60};
    struct Tool {
        int command;
        POINT from, to;
    } tools[] = {{306, {o.x, o.y}, {o.x + 120, o.y + 80}},
                 {309, {o.x + 180, o.y}, {o.x + 300, o.y + 80}},
                 {301, {o.x, o.y + 140}, {o.x + 300, o.y + 140}}};
    for (const Tool& t : tools) {
        progtest::postCommand(u.pageView(), t.command);
        u.dragFrom(t.from, t.to);
    }
    RECT drawn = {};
    EXPECT_TRUE(poll([&] {
        drawn = drawBlackIn(u.pageView(), page);
        // (Only the three shapes: a tip or the frame of a drag passing over
        // the page may show black for a moment.)
        return width(drawn) >= 295 && width(drawn) <= 310 && height(drawn) >= 135 && height(drawn) <= 150;
    })) << drawn.left << "," << drawn.top << "-" << drawn.right << "," << drawn.bottom << u.openDialogs();
    // The rectangle's left edge shows near where it was drawn (the corners
    // snap to the grid).
    const Shot shot = grabClient(u.pageView());
    int edge = -1;
    for (int x = o.x - 12; x <= o.x + 12 && edge < 0; ++x)
        if (shot.at(x, o.y + 40) == kDrawBlack) edge = x;
    ASSERT_GE(edge, 0) << "no rectangle edge";

    // Its left edge dragged 100 pixels down: the edge moves; Ctrl+Z puts it back.
    progtest::postCommand(u.pageView(), 400);
    u.dragFrom(POINT{edge, o.y + 40}, POINT{edge, o.y + 140});
    EXPECT_TRUE(poll([&] {
        const Shot s = grabClient(u.pageView());
        return s.at(edge, o.y + 20) == kDrawWhite && s.at(edge, o.y + 120) == kDrawBlack;
    })) << u.openDialogs();
    // (The edge is probed away from its middle, where the selected
    // rectangle's handle sits.)
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        const Shot s = grabClient(u.pageView());
        return typed && s.at(edge, o.y + 20) == kDrawBlack && s.at(edge, o.y + 120) == kDrawWhite;
    })) << "typed " << typed;

    // Saved as test.qz.
    const std::string path = u.folder.file("test.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    const std::vector<Saved> saved = savedObjects(path);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].type, 7);
    EXPECT_EQ(saved[1].type, 10);
    EXPECT_EQ(saved[2].type, 2);
    EXPECT_EQ(0u, u.close());

    // Opened again: the same records, shown on the page.
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    RECT shown = {};
    EXPECT_TRUE(poll([&] {
        shown = drawBlackIn(u.pageView(), page2);
        return width(shown) == width(drawn) && height(shown) == height(drawn);
    })) << width(shown) << "x" << height(shown) << " drawn " << width(drawn) << "x" << height(drawn);
    const std::string copy = u.folder.file("u.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", copy)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(copy, 0) == 0; }));
    const std::vector<Saved> reread = savedObjects(copy);
    ASSERT_EQ(reread.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(reread[i].type, saved[i].type);
        ASSERT_EQ(reread[i].bytes.size(), saved[i].bytes.size()) << "object " << i;
        // Equal byte for byte but for the links to the neighbours (offsets 62
        // to 69), which are this process's handles of the page it read.
        std::vector<unsigned char> a = saved[i].bytes, b = reread[i].bytes;
        ASSERT_GE(a.size(), 70u);
        std::fill(a.begin() + 62, a.begin() + 70, 0);
        std::fill(b.begin() + 62, b.begin() + 70, 0);
        EXPECT_EQ(a, b) << "object " << i;
    }
    EXPECT_EQ(0u, u.close());
}
