// Node editing and the pen as a new user works them: the Polyline tool's
// four clicks and a double click make a polyline; Enter opens node editing
// and its node marks show; a node dragged 720 twips shows its mark there; a
// right double click undoes it and the saved page records equal those of
// before byte for byte; the same drag again saves the node moved; the
// Curve tool's freehand stroke ending at its start makes a closed curve;
// the form opened again holds the same records.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
const uint32_t kNodesMark = 0x00007F;   // COLORREF 0x7F0000 read back as 0xRRGGBB
const uint32_t kSelectedMark = 0x7F007F;   // a selected node's filled mark (over white)

struct NodeUser : PageUser {
    NodeUser() : PageUser("nodes") {}
    void moveTo(POINT p) const { PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(p)); }
    void clickAt(POINT p) const
    {
        moveTo(p);
        progtest::postClick(pageView(), p);
    }
    void doubleClickAt(POINT p, progtest::Button b = progtest::Button::Left) const
    {
        moveTo(p);
        progtest::postDoubleClick(pageView(), p, b);
    }
    void dragFrom(POINT from, POINT to) const
    {
        moveTo(from);
        progtest::postDrag(pageView(), from, to);
    }
    bool saveAs(const std::string& path)
    {
        post(103);
        if (!answerFileDialog("Save As", path)) return false;
        return poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; });
    }
};

struct NodesSaved {
    int16_t type;
    std::vector<unsigned char> bytes;   // the links to the neighbours zeroed
    std::vector<PagePoint> points;      // page units
};

std::vector<NodesSaved> nodesSavedObjects(const std::string& path)
{
    std::vector<NodesSaved> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!r) continue;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(r.get());
        NodesSaved s{r->type, std::vector<unsigned char>(b, b + r->length), {}};
        if (s.bytes.size() >= 70) std::fill(s.bytes.begin() + 62, s.bytes.begin() + 70, 0);
        int16_t n = 0;
        const PagePoint* p = obPointList(r.get(), &n);
        for (int i = 0; p && i < n; ++i) s.points.push_back(PagePoint{p[i].x + r->cx, p[i].y + r->cy});
        out.push_back(s);
    }
    frmFree(form);
    return out;
}

// The node-mark pixels within 5 pixels of a point.
int marksNear(HWND view, POINT p, uint32_t colour = kNodesMark)
{
    const progtest::Shot s = progtest::grabClient(view);
    int n = 0;
    for (int y = p.y - 5; y <= p.y + 5; ++y)
        for (int x = p.x - 5; x <= p.x + 5; ++x)
            if (x >= 0 && y >= 0 && x < s.w && y < s.h && s.at(x, y) == colour) ++n;
    return n;
}

// The texts of the popup menu the program shows now (the probe reads them).
std::vector<std::string> shownPopup(progtest::Probe& probe)
{
    std::vector<std::string> out;
    poll([&] {
        out.clear();
        for (const progtest::MenuItem& m : progtest::parseMenu(probe.shownReport()))
            if (m.path.compare(0, 3, "o0.") == 0 && m.path.find('.', 3) == std::string::npos) out.push_back(m.text);
        return !out.empty();
    });
    return out;
}

int nodesCountOf(HWND view, uint32_t colour)
{
    const progtest::Shot s = progtest::grabClient(view);
    return static_cast<int>(std::count(s.px.begin(), s.px.end(), colour));
}
}  // namespace

TEST(ProgramNodes, APolylineIsDrawnNodeEditedUndoneAndACurveClosed)
{
    KeptPointer pointer;
    obkRegisterAll();
    NodeUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HWND view = u.pageView();
    // An inch is 96 pixels at 100 %: the points lie on the grid.
    auto at = [&](int x, int y) { return POINT{page.left + x, page.top + y}; };

    // The Polyline tool: four clicks and a double click.
    progtest::postCommand(view, 313);
    for (POINT p : {at(96, 96), at(192, 96), at(192, 192), at(96, 192)}) u.clickAt(p);
    u.doubleClickAt(at(144, 240));
    const std::string before = u.folder.file("before.qz");
    ASSERT_TRUE(poll([&] { return nodesCountOf(view, 0x000000) > 300; })) << u.openDialogs();
    ASSERT_TRUE(u.saveAs(before)) << u.failure;
    const std::vector<NodesSaved> s0 = nodesSavedObjects(before);
    ASSERT_EQ(s0.size(), 1u);
    EXPECT_EQ(s0[0].type, 14);
    ASSERT_EQ(s0[0].points.size(), 5u);

    // Enter opens node editing: the node marks show.
    u.front();
    ASSERT_TRUE(poll([&] { return progtest::typeKeys(u.frame, "enter"); }));
    EXPECT_TRUE(poll([&] { return nodesCountOf(view, kNodesMark) >= 5 * 8; })) << nodesCountOf(view, kNodesMark);

    // Node 1 dragged 48 pixels (720 twips) right: its mark shows there, the
    // mark of the selected node. (Saving discards the undo step, so the
    // drag is seen on the screen.)
    EXPECT_GT(marksNear(view, at(192, 96)), 0);
    u.dragFrom(at(192, 96), at(240, 96));
    EXPECT_TRUE(poll([&] {
        return marksNear(view, at(240, 96), kSelectedMark) > 0 && marksNear(view, at(192, 96)) == 0;
    }));

    // A right double click undoes it: the mark is back and the saved
    // records are those of before, byte for byte.
    u.doubleClickAt(at(400, 400), progtest::Button::Right);
    EXPECT_TRUE(poll([&] { return marksNear(view, at(192, 96)) > 0 && marksNear(view, at(240, 96)) == 0; }));
    const std::string undone = u.folder.file("undone.qz");
    ASSERT_TRUE(u.saveAs(undone)) << u.failure;
    const std::vector<NodesSaved> s2 = nodesSavedObjects(undone);
    ASSERT_EQ(s2.size(), 1u);
    EXPECT_EQ(s2[0].bytes, s0[0].bytes);

    // The same drag again, saved: the node 720 twips right, everything else
    // as it was.
    u.dragFrom(at(192, 96), at(240, 96));
    ASSERT_TRUE(poll([&] { return marksNear(view, at(240, 96), kSelectedMark) > 0; }));
    const std::string moved = u.folder.file("moved.qz");
    ASSERT_TRUE(u.saveAs(moved)) << u.failure;
    const std::vector<NodesSaved> s1 = nodesSavedObjects(moved);
    ASSERT_EQ(s1.size(), 1u);
    EXPECT_EQ(s1[0].type, 14);
    ASSERT_EQ(s1[0].points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s1[0].points[i].x, s0[0].points[i].x + (i == 1 ? 720 : 0)) << i;
        EXPECT_EQ(s1[0].points[i].y, s0[0].points[i].y) << i;
    }
    EXPECT_EQ(s1[0].bytes.size(), s0[0].bytes.size());

    // A double click ends node editing; the Curve tool's freehand stroke
    // that comes back to its start makes a closed curve.
    u.doubleClickAt(at(500, 60));
    progtest::postCommand(view, 316);
    const POINT c0 = at(300, 300);
    u.moveTo(c0);
    progtest::postPress(view, c0);
    POINT last = c0;
    for (POINT next : {at(420, 300), at(420, 420), at(300, 420), at(302, 301)}) {
        progtest::postMoves(view, last, next);
        last = next;
    }
    progtest::postRelease(view, last);
    const std::string curves = u.folder.file("curves.qz");
    ASSERT_TRUE(poll([&] {
        if (!u.saveAs(curves)) return false;
        return nodesSavedObjects(curves).size() == 2;
    })) << u.failure << u.openDialogs();
    const std::vector<NodesSaved> s4 = nodesSavedObjects(curves);
    ASSERT_EQ(s4.size(), 2u);
    EXPECT_EQ(s4[1].type, 19);
    ASSERT_GE(s4[1].points.size(), 4u);
    EXPECT_EQ(s4[1].points.front().x, s4[1].points.back().x);
    EXPECT_EQ(s4[1].points.front().y, s4[1].points.back().y);
    // The page as it looks now, kept in the build folder for a look.
    progtest::saveBmp(progtest::grabClient(view), std::string(PROGRAM_DIR) + "/nodes-shot.bmp");
    EXPECT_EQ(0u, u.close());

    // Opened again: the same records.
    ASSERT_TRUE(u.start("\"" + curves + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    const std::string copy = u.folder.file("copy.qz");
    ASSERT_TRUE(u.saveAs(copy)) << u.failure;
    const std::vector<NodesSaved> s5 = nodesSavedObjects(copy);
    ASSERT_EQ(s5.size(), s4.size());
    for (size_t i = 0; i < s4.size(); ++i) EXPECT_EQ(s5[i].bytes, s4[i].bytes) << "object " << i;
    EXPECT_EQ(0u, u.close());
}

// The node commands as a user meets them: node editing of a drawn polyline,
// "To &Bezier" chosen by its key from the reshape popup the palette's
// Reshape button shows, a node deleted and undone (the saved records equal
// those before) and deleted again (the same bytes as the first time); the
// form saved, opened again and saved: the same records.
TEST(ProgramNodes, ThePopupTurnsAPolylineIntoABezierAndADeleteIsUndone)
{
    KeptPointer pointer;
    obkRegisterAll();
    NodeUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HWND view = u.pageView();
    auto at = [&](int x, int y) { return POINT{page.left + x, page.top + y}; };

    progtest::postCommand(view, 313);
    for (POINT p : {at(96, 96), at(192, 96), at(192, 192), at(96, 192)}) u.clickAt(p);
    u.doubleClickAt(at(144, 240));
    ASSERT_TRUE(poll([&] { return nodesCountOf(view, 0x000000) > 300; })) << u.openDialogs();
    u.front();
    ASSERT_TRUE(poll([&] { return progtest::typeKeys(u.frame, "enter"); }));
    ASSERT_TRUE(poll([&] { return nodesCountOf(view, kNodesMark) >= 5 * 8; })) << nodesCountOf(view, kNodesMark);

    // The Reshape button's popup at a screen point: the polyline's entries;
    // B chooses "To &Bezier".
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(u.frame));
    POINT screen = at(300, 300);
    ClientToScreen(view, &screen);
    PostMessageA(view, WM_COMMAND, 210, MAKELPARAM(screen.x, screen.y));
    ASSERT_TRUE(poll([&] { return progtest::findTop(u.pid(), "#32768", nullptr, true) != nullptr; }));
    EXPECT_EQ(shownPopup(probe), (std::vector<std::string>{"&Insert Node", "&Append", "&Close", "&Thin",
                                                           "To &Bezier", "&Smooth Fit"}));
    ASSERT_TRUE(poll([&] {
        if (!progtest::findTop(u.pid(), "#32768", nullptr, true)) return true;
        progtest::typeKeys(u.frame, "b");
        return false;
    }));
    const std::string bezier = u.folder.file("bezier.qz");
    ASSERT_TRUE(poll([&] {
        if (!u.saveAs(bezier)) return false;
        const std::vector<NodesSaved> s = nodesSavedObjects(bezier);
        return s.size() == 1 && s[0].type == 18;
    })) << u.failure;
    const std::vector<NodesSaved> sb = nodesSavedObjects(bezier);
    ASSERT_EQ(sb[0].points.size(), 13u);

    // Anchor 3 (the second corner) clicked, deleted and undone: the saved
    // records are those of before, byte for byte. (A save clears the undo
    // step, so the undo comes first.)
    u.clickAt(at(192, 96));
    progtest::postCommand(view, 205);
    ASSERT_TRUE(poll([&] { return marksNear(view, at(192, 96), kNodesMark) == 0; }));
    progtest::postCommand(view, 200);
    ASSERT_TRUE(poll([&] { return marksNear(view, at(192, 96), kNodesMark) > 0; }));
    const std::string undone = u.folder.file("undone.qz");
    ASSERT_TRUE(u.saveAs(undone)) << u.failure;
    const std::vector<NodesSaved> su = nodesSavedObjects(undone);
    ASSERT_EQ(su.size(), 1u);
    EXPECT_EQ(su[0].bytes, sb[0].bytes);

    // The same delete again: the anchor goes with its two controls, the
    // neighbours joined by the outer controls; 24 bytes fewer.
    u.clickAt(at(192, 96));
    progtest::postCommand(view, 205);
    const std::string again = u.folder.file("again.qz");
    ASSERT_TRUE(poll([&] { return marksNear(view, at(192, 96), kNodesMark) == 0; }));
    ASSERT_TRUE(u.saveAs(again)) << u.failure;
    const std::vector<NodesSaved> sd = nodesSavedObjects(again);
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_EQ(sd[0].type, 18);
    std::vector<PagePoint> want = sb[0].points;
    want.erase(want.begin() + 2, want.begin() + 5);
    ASSERT_EQ(sd[0].points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(sd[0].points[i].x, want[i].x) << i;
        EXPECT_EQ(sd[0].points[i].y, want[i].y) << i;
    }
    EXPECT_EQ(sd[0].bytes.size(), sb[0].bytes.size() - 24);

    // Node editing ended; the page kept for a look.
    u.doubleClickAt(at(500, 60));
    ASSERT_TRUE(poll([&] { return nodesCountOf(view, kNodesMark) == 0; }));
    progtest::saveBmp(progtest::grabClient(view), std::string(PROGRAM_DIR) + "/nodecmds-shot.bmp");
    const std::string finalPath = u.folder.file("final.qz");
    ASSERT_TRUE(u.saveAs(finalPath)) << u.failure;
    const std::vector<NodesSaved> sf = nodesSavedObjects(finalPath);
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf[0].bytes, sd[0].bytes);
    EXPECT_EQ(0u, u.close());

    ASSERT_TRUE(u.start("\"" + finalPath + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    const std::string copy = u.folder.file("copy.qz");
    ASSERT_TRUE(u.saveAs(copy)) << u.failure;
    const std::vector<NodesSaved> sc = nodesSavedObjects(copy);
    ASSERT_EQ(sc.size(), 1u);
    EXPECT_EQ(sc[0].bytes, sf[0].bytes);
    EXPECT_EQ(0u, u.close());
}
