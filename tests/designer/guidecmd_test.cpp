// The guide commands on the sample form's page view (Letter, 12240 x 15840
// twips): placing a guide inside the page only, once, with its undo step;
// deleting one by position or all of them after the question; snapping an
// object's nearer edge to a guide.
#include "tests/designer/paintprobe.h"
#include <string>
#include <vector>
#include "designer/guidecmd.h"
#include "designer/wspagecmd.h"
#include "editing/guide.h"
#include "editing/udstep.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "workspace/wsstate.h"

namespace {
const uint32_t kGuideDib = 0x404000;   // the colour 0x004040 as the DIB holds it

// Every test starts on a page without guides and with an empty undo record, so the positions and
// step kinds it compares come from its own commands alone.
struct GuideCmds : SampleView {
    void SetUp() override
    {
        SampleView::SetUp();
        pgSetGuides(wsGetCurPage(view), nullptr);
        udClear(view);
    }
    // Reads the current page's guides of one direction in index order. The same index picks a
    // guide in guideSnapObject and guideRunPopupChoice, so the place of a value in this list is
    // also the number to pass there.
    std::vector<int32_t> positions(int dir)
    {
        std::vector<int32_t> out;
        GmHandle g = pgGetGuidesOf(wsGetCurPage(view));
        {
            // The inner scope ends the lock before gmFree gives the block back. The block has to
            // be freed here, by the caller.
            GmLock<GuideBlock> b(g);
            for (int i = 0; i < guideCount(b.get(), dir); ++i) out.push_back(guideAt(b.get(), i, dir));
        }
        gmFree(g);
        return out;
    }
    // Answers 0 when the view holds no undo step. The tests below expect 23 after a guide was
    // added or deleted and 1 after an object was moved.
    int undoKind()
    {
        UndoStep s = {};
        return wsGetUndoStep(view, &s) ? s.kind : 0;
    }
};
}  // namespace

// Both page edges are outside the range: 0 and 12240 are refused for a vertical guide, while 1 and
// 12239 are taken. Horizontal guides follow the same rule with 15840.
TEST_F(GuideCmds, OnlyPositionsInsideThePageAreTaken)
{
    struct Case {
        int cmd;
        int32_t pos;
        int answer;
    } cases[] = {
        {2106, 0, 0},     {2106, 12240, 0}, {2106, -20, 0}, {2106, 13000, 0},
        {2107, 0, 0},     {2107, 15840, 0}, {2106, 1, 1},   {2106, 12239, 1},
        {2107, 1, 1},     {2107, 15839, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cmd << " at " << c.pos);
        // Without this, the case 2107 at 1 would find the step left by 2106 at 12239, and the
        // check of the kind would prove nothing.
        udClear(view);
        EXPECT_EQ(guideCmdAdd(view, c.pos, c.cmd == 2106 ? kGuideVert : kGuideHorz), c.answer);
        EXPECT_EQ(undoKind(), c.answer ? 23 : 0);
    }
    // The page is not reset between the cases, so the accepted positions add up and the refused
    // ones must be missing here.
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{1, 12239}));
    EXPECT_EQ(positions(kGuideHorz), (std::vector<int32_t>{1, 15839}));
}

TEST_F(GuideCmds, AddedGuideIsDrawnAndUndoTakesItAway)
{
    {
        GmLock<FormRec> f(wsGetForm(view));
        // Guides are switched off first, so that the flag found set below can only come from
        // adding the guide.
        f->viewOptions &= ~kFrmViewGuides;
    }
    // The position in twips travels in lParam; the command number gives the direction.
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{2880}));
    EXPECT_EQ(undoKind(), 23);
    {
        GmLock<FormRec> f(wsGetForm(view));
        EXPECT_EQ(f->viewOptions & kFrmViewGuides, kFrmViewGuides);
    }
    Dib32 shown(client().right, client().bottom);
    capture(shown);
    const POINT top = dev(2880, 0), bottom = dev(2880, 15840);
    // Counts a strip one pixel wide down the page. A dotted line sets only about every other
    // pixel, so the limit stays well below the page's height in pixels.
    EXPECT_GT(shown.countIn(kGuideDib, top.x, std::max<LONG>(0, top.y), top.x + 1, bottom.y), 60);
    // The same place again changes nothing and leaves no step.
    udClear(view);
    // Called directly rather than by message, to see the answer 0 for a position that is already
    // taken.
    EXPECT_EQ(guideCmdAdd(view, 2880, kGuideVert), 0);
    EXPECT_EQ(undoKind(), 0);
    SendMessageA(view, WM_COMMAND, 2106, 4320);
    // The record was cleared above, so the only step is the one for 4320. Undoing it must leave
    // the older guide at 2880 in place.
    SendMessageA(view, WM_COMMAND, kUdCmdUndo, 0);
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{2880}));
}

TEST_F(GuideCmds, DeleteByPositionNeedsAnExactGuide)
{
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    SendMessageA(view, WM_COMMAND, 2107, 1440);
    udClear(view);
    // One twip beside the guide is a miss: deleting has no tolerance, and a miss records no step.
    EXPECT_EQ(wsPageCommand(view, 2108, 2881), 0);
    EXPECT_EQ(undoKind(), 0);
    // 2880 exists only among the vertical guides, so the horizontal delete command must not find
    // it.
    EXPECT_EQ(wsPageCommand(view, 2109, 2880), 0);
    EXPECT_EQ(wsPageCommand(view, 2108, 2880), 1);
    EXPECT_EQ(undoKind(), 23);
    EXPECT_TRUE(positions(kGuideVert).empty());
    EXPECT_EQ(positions(kGuideHorz), (std::vector<int32_t>{1440}));
}

TEST_F(GuideCmds, DeleteAllAsksFirst)
{
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    SendMessageA(view, WM_COMMAND, 2107, 1440);
    MsgRecorder rec;
    // This answer serves the first question only; the second guideDeleteAll below goes through and
    // deletes.
    rec.answer(IDCANCEL);
    EXPECT_EQ(guideDeleteAll(view), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Are you sure you want to delete all the design guides?");
    // The mask drops the icon and default button bits, so only the set of buttons is compared.
    EXPECT_EQ(rec.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(positions(kGuideVert).size(), 1u);
    EXPECT_EQ(guideDeleteAll(view), 1);
    EXPECT_TRUE(positions(kGuideVert).empty());
    EXPECT_TRUE(positions(kGuideHorz).empty());
    EXPECT_EQ(undoKind(), 23);
    // A single undo brings back the guides of both directions, so deleting all is one step and not
    // one for each guide.
    SendMessageA(view, WM_COMMAND, kUdCmdUndo, 0);
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{2880}));
    EXPECT_EQ(positions(kGuideHorz), (std::vector<int32_t>{1440}));
}

// For the span 1000 to 3000 and a guide at 2880, the high edge is 120 away and the low edge 1880,
// so the offset is -120. At 2000 both are 1000 away and the low edge wins, giving +1000 and not
// -1000.
TEST(GuideSnapOffset, TheNearerEdgeMovesOntoTheGuide)
{
    struct Case {
        int32_t lo, hi, g, offset;
    } cases[] = {
        {1000, 3000, 2880, -120}, {1000, 3000, 1100, 100}, {1000, 3000, 2000, 1000},
        {1000, 3000, 900, -100},  {1000, 3000, 1000, 0},   {1000, 3000, 3200, 200},
    };
    for (const Case& c : cases) EXPECT_EQ(guideSnapOffset(c.lo, c.hi, c.g), c.offset) << c.g;
}

TEST_F(GuideCmds, SnapObjectMovesItsNearerEdgeWithAnUndoStep)
{
    GmHandle obj = pgGetFirstObj(wsGetCurPage(view));
    ASSERT_NE(obj, nullptr);
    PageRect r;
    obGetRect(obj, &r);
    // The guide lies 100 beyond the right edge, so the right edge is the nearer one whatever the
    // object's width.
    const int32_t g = r.right + 100;
    SendMessageA(view, WM_COMMAND, 2106, g);
    SendMessageA(view, WM_COMMAND, 2107, r.top - 50);
    EXPECT_EQ(guideSnapObject(view, obj, 0, kGuideVert), 1);
    EXPECT_EQ(undoKind(), 1);
    PageRect moved;
    obGetRect(obj, &moved);
    EXPECT_EQ(moved.right, g);
    // The left edge moves by the same 100: the object is shifted, not stretched.
    EXPECT_EQ(moved.left, r.left + 100);
    // The right edge now lies on the guide, the offset is 0, and the answer tells that nothing
    // moved.
    EXPECT_EQ(guideSnapObject(view, obj, 0, kGuideVert), 0);   // already there
    EXPECT_EQ(guideSnapObject(view, obj, 0, kGuideHorz), 1);
    obGetRect(obj, &moved);
    EXPECT_EQ(moved.top, r.top - 50);
    EXPECT_EQ(guideSnapObject(view, obj, 5, kGuideVert), 0);   // no such guide
}

TEST_F(GuideCmds, PopupChoicesRunOnTheGuidesHit)
{
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    SendMessageA(view, WM_COMMAND, 2106, 5760);
    SendMessageA(view, WM_COMMAND, 2107, 1440);
    // An index of -1 means that no guide of that direction was hit; with both at -1 there is
    // nothing to offer.
    EXPECT_EQ(guidePopupMenu(view, POINT{10, 10}, -1, -1), 0);
    // Index 1 is the second vertical guide, at 5760, so the one at 2880 stays.
    EXPECT_EQ(guideRunPopupChoice(view, kGuideCmdDelVert, 1, -1), 1);
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{2880}));
    EXPECT_EQ(guideRunPopupChoice(view, kGuideCmdDelHorz, -1, 0), 1);
    EXPECT_TRUE(positions(kGuideHorz).empty());
    wsSetSelObj(view, nullptr);
    // With no object selected the snap has nothing to move and answers 0, though the guide with
    // index 0 exists.
    EXPECT_EQ(guideRunPopupChoice(view, kGuideCmdSnap, 0, -1), 0);
}

namespace {
// What the guide popup offered, and the choice the user makes.
struct PopupSeen {
    std::vector<std::string> texts;
    std::vector<bool> grey;
    int answer = 0;
    int shown = 0;
};
// Global because the menu runner is a plain function pointer and can carry no state of its own.
// The test resets it before use.
PopupSeen g_popupSeen;
// Takes the place of the real menu: it notes the items and returns the prepared answer as the
// chosen command, 0 for none. The lists are cleared on each call and so describe the last popup,
// while shown keeps counting.
int answerPopup(HMENU menu, HWND, POINT)
{
    ++g_popupSeen.shown;
    g_popupSeen.texts.clear();
    g_popupSeen.grey.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char t[64] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), t, sizeof t, MF_BYPOSITION);
        g_popupSeen.texts.push_back(t);
        g_popupSeen.grey.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
    }
    return g_popupSeen.answer;
}
// The initializer installs answerPopup and keeps the former runner; the destructor puts that back
// even when a check ends the test early.
struct KeptRunner {
    GuideMenuRunFn old = guideSetMenuRunner(answerPopup);
    ~KeptRunner() { guideSetMenuRunner(old); }
};
}  // namespace

TEST_F(GuideCmds, ARightClickOnAGuideOpensItsPopup)
{
    KeptRunner runner;
    g_popupSeen = PopupSeen{};
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    SendMessageA(view, WM_COMMAND, 2107, 10080);
    // No selection, so that the snap item has to come up grey.
    wsSetSelObj(view, nullptr);
    // Points clear of the sample's objects.
    const POINT onVert = dev(2880, 12000), onHorz = dev(9000, 10080), clear = dev(9000, 12000);
    struct Case {
        POINT at;
        int answer;
        int shown;
    } cases[] = {{clear, 0, 0}, {onVert, 0, 1}, {onHorz, kGuideCmdDelHorz, 2}};
    // The shown counts are running totals: the click on clear page opens nothing, the vertical
    // guide makes it 1, the horizontal one 2. The first popup is answered with 0, so its guide
    // must survive.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        g_popupSeen.answer = c.answer;
        SendMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(c.at.x, c.at.y));
        SendMessageA(view, WM_RBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
        EXPECT_EQ(g_popupSeen.shown, c.shown);
        // The right click must not select anything, either on a guide or beside one.
        EXPECT_EQ(wsGetSelObj(view), nullptr);
    }
    EXPECT_EQ(g_popupSeen.texts,
              (std::vector<std::string>{"&Delete Guide", "Delete &All Guides", "&Snap Object to Guide"}));
    EXPECT_EQ(g_popupSeen.grey, (std::vector<bool>{false, false, true}));
    // The chosen Delete Guide took the horizontal guide clicked, not the other.
    EXPECT_TRUE(positions(kGuideHorz).empty());
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{2880}));
}
