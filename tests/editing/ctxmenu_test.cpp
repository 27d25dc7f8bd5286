// The context menus of the page view: which popup an object gets, how its
// items are enabled, the Fill popup's state, the tool windows' popup, and
// the hatch spacing (scaling, the "hthspacing" dialog, the Hatch commands).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/ctxmenu.h"
#include "editing/hatchcmd.h"
#include "editing/hatchscale.h"
#include "editing/edutil.h"
#include "editing/edwshooks.h"
#include "foundation/cfg.h"
#include "foundation/mnu.h"
#include "richtext/txtext.h"
#include "tests/editing/edtest_util.h"
#include "tests/editing/seltest_util.h"
#include "tests/support/dlgdriver.h"
#include "workspace/bl.h"
#include "workspace/doc.h"
#include "workspace/wsbase.h"
#include "workspace/wsedithooks.h"
#include "workspace/wspage.h"

namespace {
// What readMenu found in the latest menu. The count runs on from popup to popup while the other
// fields are replaced, so a test can tell a new popup from an old result.
struct Shown {
    int calls = 0;
    HWND owner = nullptr;
    std::string states;   // per position: 1 enabled, 0 grey, - separator; c after a checked one
    std::vector<int> ids;
    std::wstring first;   // the text of the first item
};
Shown g_shown;

// Takes the place of showing a popup, so no menu loop waits for a user. It reads a menu by
// position and can also be called directly on one that is not shown.
void readMenu(HMENU menu, HWND owner, POINT)
{
    ++g_shown.calls;
    g_shown.owner = owner;
    g_shown.states.clear();
    g_shown.ids.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Without the mask a submenu of eight items would set 0x0800, which is MF_SEPARATOR, and
        // be noted as a separator.
        if (GetSubMenu(menu, i)) state &= 0xFF;   // the high byte counts the submenu's items
        g_shown.states += (state & MF_SEPARATOR) ? '-' : ((state & MF_GRAYED) ? '0' : '1');
        if (state & MF_CHECKED) g_shown.states += 'c';
        // Separators give 0 here, and items that open a submenu give -1.
        g_shown.ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
    }
    wchar_t buf[64] = L"";
    // Read as wide characters, so that the Chinese text can be compared whatever the system's code
    // page is.
    GetMenuStringW(menu, 0, buf, 64, MF_BYPOSITION);
    g_shown.first = buf;
}

// The hatch byte holds the spacing in its high four bits and the style in its low four, so 0xA4 is
// style 4 with a spacing of 10.
uint8_t hatchOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->hatch : 0;
}

int32_t lengthOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->length : 0;
}

// Writes enable flags in the same 1 and 0 notation that readMenu uses, so both kinds of result
// compare with the same strings.
std::string statesOf(const int16_t* flags, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += flags[i] ? '1' : '0';
    return s;
}

struct CtxView : SelView {
    MnuPopupHook kept = nullptr;
    void SetUp() override
    {
        SelView::SetUp();
        // The tests change the menu language, so the settings go under a key of their own. The
        // process id keeps two runs at the same time apart, and TearDown deletes the key.
        cfgSetKeyNames("Quillvane Pro", ("Context menu test " + std::to_string(GetCurrentProcessId())).c_str());
        // Keeps the hook that was installed before, so that TearDown can put it back.
        kept = mnuSetPopupHook(readMenu);
        g_shown = Shown();
    }
    void TearDown() override
    {
        mnuSetPopupHook(kept);
        char key[300];
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        SelView::TearDown();
    }
    GmHandle hatched(int32_t left, int32_t top, uint8_t hatch)
    {
        GmHandle o = add(left, top, 1440, 720);
        GmLock<ObjRec> r(o);
        // Writes the fill into the record directly, so making the object leaves no fill command
        // behind as an undo step.
        r->fillKind = kFillHatch;
        r->hatch = hatch;
        return o;
    }
    // The right click at the object's middle (the first one selects it).
    void rightClick(POINT p)
    {
        moveTo(p);
        // Posted and not sent, so that press and release come through the message queue in order,
        // after the mouse has been moved to the point.
        PostMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, progtest::packedPoint(p));
        PostMessageA(view, WM_RBUTTONUP, 0, progtest::packedPoint(p));
        settle();
    }
};
}  // namespace

TEST(HatchSpacing, ScaledBytesKeepTheStyleBetweenTwoAndFifteen)
{
    // A spacing is scaled and kept between 2 and 15: 10 by 300 % stops at 15, and 15 by 0 % stops
    // at 2. Spacing 0 counts as 6, so 0x03 by 200 % becomes 12, or 0xC3. The case of 2000000000 %
    // overflows 32 bits if it is multiplied plainly.
    const struct {
        uint8_t hatch;
        int percent;
        uint8_t scaled;
    } cases[] = {
        {0xA4, 50, 0x54},  {0xA4, 15, 0x24}, {0xA4, 300, 0xF4}, {0x03, 200, 0xC3},
        {0x01, 100, 0x61}, {0xF5, 0, 0x25},  {0x72, 2000000000, 0xF2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scaled, hatchScaledByte(c.hatch, c.percent)) << int(c.hatch) << " by " << c.percent;
    EXPECT_EQ(6, hatchSpacingOf(0x05));
    EXPECT_EQ(10, hatchSpacingOf(0xA0));
}

// Zero has a result of its own, apart from text that is no number, so the dialog can give a
// message for it. A number too long for 64 bits still counts as large and ends at 15.
TEST(HatchSpacing, TheFieldsTextIsReadAsAnUnsignedNumberUpToFifteen)
{
    const struct {
        const char* text;
        HatchEntry entry;
        int spacing;
    } cases[] = {
        {"20", kHatchEntryOk, 15}, {"7", kHatchEntryOk, 7},    {"0", kHatchEntryZero, -1},
        {"00", kHatchEntryZero, -1}, {"x", kHatchEntryNotNumber, -1}, {"", kHatchEntryNotNumber, -1},
        {"-3", kHatchEntryNotNumber, -1}, {"99999999999999999999", kHatchEntryOk, 15},
    };
    for (const auto& c : cases) {
        // Set anew for each case; a refused text has to leave it at -1, which shows that the
        // output is written on success alone.
        int spacing = -1;
        EXPECT_EQ(c.entry, hatchReadSpacing(c.text, &spacing)) << c.text;
        EXPECT_EQ(c.spacing, spacing) << c.text;
    }
}

TEST(HatchSpacing, HatchScaleVisitsTheTreeAndLeavesOtherFillsAlone)
{
    // A group of a hatched rectangle and a solid one, with a hatched
    // attached object.
    GmHandle group = boxObj(kObtGroup, 1440, 1440, 2880, 2880);
    GmHandle a = boxObj(kObtRectangle, 720, 720, 720, 720, 0, kFillHatch);
    GmHandle solid = boxObj(kObtRectangle, 2160, 2160, 720, 720, 0, kFillSolid);
    GmHandle attached = boxObj(kObtEllipse, 1440, 1440, 720, 720, 0, kFillHatch);
    {
        GmLock<ObjRec> r(a);
        // Spacing 10, style 4; by 50 % this becomes 5, or 0x54.
        r->hatch = 0xA4;
    }
    {
        GmLock<ObjRec> r(attached);
        r->hatch = 0x03;
    }
    {
        // The tree is linked by hand: the group's first child is a, whose next sibling is the
        // solid rectangle, and the ellipse hangs on the group as attached. The scaling has to
        // follow all three links, and obFreeTree at the end frees the objects along the same ones.
        GmLock<ObjRec> g(group);
        g->firstChild = a;
        g->attached = attached;
        GmLock<ObjRec> r(a);
        r->nextSibling = solid;
        r->parent = group;
        GmLock<ObjRec> t(solid);
        t->parent = group;
    }
    hatchScale(group, 50);
    EXPECT_EQ(0x54, hatchOf(a));
    // The walk has to pass over the solid rectangle without turning it into a hatched one.
    EXPECT_EQ(kFillSolid, obGetFillKind(solid));
    EXPECT_EQ(0x33, hatchOf(attached));   // 6 by 50 %
    obFreeTree(group);
}

TEST_F(CtxView, TheSpacingDialogStoresFifteenForTwentyAndRefusesZero)
{
    // Style 4 with no spacing stored. The blocks below pass this byte on from one to the next.
    uint8_t hatch = 0x04;
    {
        // Control 100 is the spacing field and 101 its arrows. The 20 is cut to 15, which gives
        // 0xF4 with the style kept.
        DialogDriver d({dlgSetPress(100, "20", IDOK)});
        EXPECT_TRUE(hatchSpacingDlg(view, &hatch));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Hatch Line Spacing");
        EXPECT_EQ(0xF4, hatch);
    }
    {
        // The refused 0 leaves the dialog open, so a second step has to cancel it. The byte stays
        // at the 0xF4 of the block before.
        DialogDriver d({dlgSetPress(100, "0", IDOK), dlgPress(IDCANCEL)});
        EXPECT_FALSE(hatchSpacingDlg(view, &hatch));
        ASSERT_EQ(d.stepsRun(), 2u);
        EXPECT_TRUE(d.seen(0).after.open);
        ASSERT_EQ(boxes.realBoxes(), 1u);
        EXPECT_EQ(boxes.last().text, "Minimum interval is 1 point");
        EXPECT_EQ(0xF4, hatch);
    }
    {
        // The field starts at 15; the up arrow wraps to 2, the down arrow back.
        DialogDriver d({DlgStep().scroll(101, SB_LINEUP).press(0), DlgStep().scroll(101, SB_LINEDOWN).press(0),
                        dlgPress(IDCANCEL)});
        // The arrows run through 2 to 15 as a ring, so one step up from 15 arrives at 2, and one
        // step down from there at 15 again.
        EXPECT_FALSE(hatchSpacingDlg(view, &hatch));
        ASSERT_EQ(d.stepsRun(), 3u);
        EXPECT_EQ(d.seen(0).before.text(100), "2");
        EXPECT_EQ(d.seen(1).before.text(100), "15");
    }
    {
        uint8_t none = 0x02;   // spacing 0 shows 6
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_TRUE(hatchSpacingDlg(view, &none));
        EXPECT_EQ(d.seen(0).before.text(100), "6");
        // OK without an edit stores the spacing that was shown, so an implied 6 becomes a written
        // one.
        EXPECT_EQ(0x62, none);
    }
}

TEST_F(CtxView, HatchCrossDropsAPatternAndUndoBringsItBack)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    const unsigned char pattern[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    obSetPatternFill(r, pattern);
    ASSERT_EQ(kFillPattern, obGetFillKind(r));
    // Taken while the 24 pattern bytes are still part of the record. The hatch has to shorten it
    // by just that many, and undo has to bring the old length back.
    const int32_t patterned = lengthOf(r);
    selSwitchTo(view, r);
    command(539);
    EXPECT_EQ(kFillHatch, obGetFillKind(current()));
    // Style 4 with the spacing of 6. The object is fetched through current() again instead of
    // relying on r after the command.
    EXPECT_EQ(0x64, hatchOf(current()));
    EXPECT_EQ(patterned - 24, lengthOf(current()));
    EXPECT_EQ(kUdChange, undoKind());
    GmHandle back = undo();
    EXPECT_EQ(kFillPattern, obGetFillKind(back));
    EXPECT_EQ(patterned, lengthOf(back));
    // Without a selection the page's defaults take the hatch.
    selSwitchTo(view, nullptr);
    command(537);
    uint8_t kind = 0, hatch = 0;
    wsGetPageProp(view, kPgaFillKind, &kind);
    wsGetPageProp(view, kPgaHatch, &hatch);
    EXPECT_EQ(kFillHatch, kind);
    // Command 537 gives style 2. The high four bits are the spacing and are left out of the
    // comparison.
    EXPECT_EQ(2, hatch & 0x0F);
}

TEST_F(CtxView, TheSpacingCommandEditsTheHatchOfTheSelection)
{
    GmHandle r = hatched(1440, 1440, 0xA4);
    selSwitchTo(view, r);
    // The first step changes nothing; it is there to read the starting value, 10 from 0xA4. The
    // second stores 3 and leaves style 4 alone, which gives 0x34.
    DialogDriver d({DlgStep().press(0), dlgSetPress(100, "3", IDOK)});
    command(kHatchCmdSpacing);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.text(100), "10");
    EXPECT_EQ(0x34, hatchOf(current()));
    EXPECT_EQ(kUdChange, undoKind());
}

TEST(CtxPopups, WhichPopupEachObjectGets)
{
    // The type decides the popup, but a lock goes before the type: a locked entry field gets the
    // unlock popup and not the field one. No object at all means the page popup.
    const struct {
        int16_t type;
        bool locked;
        int popup;
    } cases[] = {
        {kObtRectangle, false, kCtxObject}, {kObtEllipse, false, kCtxObject},
        {kObtText, false, kCtxText},        {kObtEntry, false, kCtxField},
        {kObtListField, false, kCtxField},  {kObtEquationField, false, kCtxEqField},
        {kObtLabel, false, kCtxLabel},      {kObtBitmap, false, kCtxBitmap},
        {kObtImage, false, kCtxBitmap},     {kObtRectangle, true, kCtxUnlock},
        {kObtEntry, true, kCtxUnlock},
    };
    for (const auto& c : cases) {
        GmHandle o = boxObj(c.type, 720, 720, 720, 720);
        if (c.locked) obSetFlags(o, kObfLock, true);
        EXPECT_EQ(c.popup, ctxPopupOf(o)) << c.type << (c.locked ? " locked" : "");
        obFreeTree(o);
    }
    EXPECT_EQ(kCtxPage, ctxPopupOf(nullptr));
    const struct {
        int popup, count;
    } counts[] = {{kCtxText, 13}, {kCtxEqField, 5}, {kCtxLabel, 8}, {kCtxTable, 9}, {kCtxCurvedText, 10},
                  {kCtxBasePage, 8}, {kCtxPage, 11}, {kCtxObject, 5}, {kCtxField, 7}, {kCtxRptb, 5},
                  {kCtxPalette, 5}, {kCtxBitmap, 0}};
    // The counts are the numbers of enable flags that are worked out for a popup, so an array of
    // flags is filled just that far. The bitmap popup has none.
    for (const auto& c : counts) EXPECT_EQ(c.count, ctxEnableCount(c.popup)) << c.popup;
}

TEST_F(CtxView, TheTextPopupGreysFlowingForATextInsideTheMargins)
{
    GmHandle inside = boxObj(kObtText, 2880, 1800, 2880, 720);
    // Far below the page's margins, while the other text lies inside them. Neither is put on the
    // page, so the test frees both itself.
    GmHandle below = boxObj(kObtText, 2880, 200000, 2880, 720);
    int16_t flags[kCtxMaxItems] = {};
    EXPECT_EQ(13, ctxObjectFlags(view, inside, kCtxText, flags));
    // The two texts differ in the ninth and tenth items alone, grey inside the margins and enabled
    // outside. The leading 0 is Undo, which has no step to undo.
    EXPECT_EQ("0111110100111", statesOf(flags, 13));
    EXPECT_EQ(13, ctxObjectFlags(view, below, kCtxText, flags));
    EXPECT_EQ("0111110111111", statesOf(flags, 13));
    obFreeTree(inside);
    obFreeTree(below);
}

TEST_F(CtxView, ARightClickOnTheSelectedRectangleShowsTheObjectPopupInEitherLanguage)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    // The middle of the rectangle: 1440 + 720 across and 1440 + 360 down.
    const POINT mid = px(2160, 1800);
    rightClick(mid);
    EXPECT_EQ(r, current());
    EXPECT_EQ(0, g_shown.calls);   // the first click only selects
    rightClick(mid);
    ASSERT_EQ(1, g_shown.calls);
    EXPECT_EQ(view, g_shown.owner);
    EXPECT_EQ((std::vector<int>{200, 201, 202, 205, 406}), g_shown.ids);
    EXPECT_EQ("01111", g_shown.states);   // no undo step
    EXPECT_EQ(L"&Undo", g_shown.first);
    // After a change the Undo item follows the step.
    command(539);
    // The object is still selected after the hatch command, so a single right click is enough for
    // the popup.
    rightClick(mid);
    ASSERT_EQ(2, g_shown.calls);
    EXPECT_EQ("11111", g_shown.states);
    // The Traditional Chinese popup carries the same ids.
    ASSERT_TRUE(cfgSetInt("MenuLanguage_id", 2));
    // The language is read when a popup opens, so the setting just stored takes effect without
    // building the view again.
    rightClick(mid);
    ASSERT_EQ(3, g_shown.calls);
    EXPECT_EQ((std::vector<int>{200, 201, 202, 205, 406}), g_shown.ids);
    EXPECT_EQ(L"\u5fa9\u539f(&U)", g_shown.first);   // 復原(&U)
    EXPECT_STREQ("r_click_Taiwan", ctxObjectMenuName(2));
    EXPECT_STREQ("r_click", ctxObjectMenuName(1));
    EXPECT_STREQ("UTIL_MENU_TAIWAN", ctxUtilMenuName(2));
    EXPECT_STREQ("R_CLICK_BL", ctxToolWindowsMenuName(0));
}

TEST(CtxFill, EnabledAndCheckedItemsByTheSelection)
{
    // The last number of a state counts when nothing is selected: 2 checks item 2 in the first
    // case, while the polyline's 1 checks nothing. A group goes by what it holds, all five items
    // for a shape and the first two for a field.
    const struct {
        const char* what;
        CtxFillState s;
        const char* flags;
        int checked;
    } cases[] = {
        {"nothing selected", {false, 0, false, false, 0, 2}, "11111", 2},
        {"a hatch-filled rectangle", {true, kObtRectangle, false, false, kFillHatch, 0}, "11111", 4},
        {"a polyline", {true, kObtPolyline, false, false, 0, 1}, "10000", -1},
        {"a Bezier curve", {true, kObtBezier, false, false, 0, 1}, "10000", -1},
        {"an entry field", {true, kObtEntry, false, false, kFillSolid, 0}, "11000", 1},
        {"a chart", {true, kObtPieChart, false, false, kFillNone, 0}, "11000", 0},
        {"a group holding a shape", {true, kObtGroup, true, false, 0, 0}, "11111", -1},
        {"a group holding a field", {true, kObtGroup, false, true, 0, 0}, "11000", -1},
        {"a text", {true, kObtText, false, false, 1, 0}, "00000", -1},
    };
    for (const auto& c : cases) {
        int16_t flags[kCtxFillItems] = {};
        // Starts at a value that is no result, so a function that left it untouched could not pass
        // for "no item checked", which is -1.
        int checked = -9;
        ctxFillFlags(c.s, flags, &checked);
        EXPECT_EQ(c.flags, statesOf(flags, kCtxFillItems)) << c.what;
        EXPECT_EQ(c.checked, checked) << c.what;
    }
}

TEST_F(CtxView, TheFillPopupFollowsTheSelectionAndTheToolWindowsPopupHasSixItems)
{
    HMENU util = ctxUtilMenu();
    ASSERT_TRUE(util);
    HMENU fill = GetSubMenu(util, 1);
    ASSERT_TRUE(fill);
    EXPECT_EQ(531u, GetMenuItemID(fill, 0));
    selSwitchTo(view, hatched(1440, 1440, 0x62));
    ctxFillPopupInit(view, fill);
    // ctxFillPopupInit sets the items but shows nothing, so the reader is called by hand with the
    // same menu.
    readMenu(fill, view, POINT{});
    // The check lies on the fifth item, the hatch, in agreement with the 4 that ctxFillFlags gives
    // for a hatched rectangle.
    EXPECT_EQ("11111c", g_shown.states);
    selSwitchTo(view, addLine(kObtPolyline, {0, 0}, {1440, 1440}));
    ctxFillPopupInit(view, fill);
    readMenu(fill, view, POINT{});
    EXPECT_EQ("10000", g_shown.states);
    // Destroying the utility menu also destroys its Fill popup, so both reads have to come first.
    DestroyMenu(util);
    // The tool windows' popup: six items for the frame.
    ctxToolWindowsPopup(view, MAKELPARAM(10, 10));
    EXPECT_EQ((std::vector<int>{25, 607, 750, 919, 749, 2241}), g_shown.ids);
    EXPECT_EQ(GetAncestor(view, GA_ROOT), g_shown.owner);
}


namespace {
// What the popup hook saw, item by item: ids, texts and states.
struct Seen {
    int calls = 0;
    HWND owner = nullptr;
    // Kept for comparing handles, to tell the frame's own popup from another one with the same
    // items.
    HMENU menu = nullptr;
    POINT at = {};
    std::vector<int> ids;
    std::vector<std::string> texts;
    std::string states;   // 1 enabled, 0 grey, - separator; c after a checked one
};
Seen g_seen;

// The fuller reader for the tool buttons and the page view: besides the states it keeps each text,
// the menu's handle and the position asked for. The lists are emptied on each call while the
// number of calls runs on.
void readItems(HMENU menu, HWND owner, POINT at)
{
    ++g_seen.calls;
    g_seen.owner = owner;
    g_seen.menu = menu;
    g_seen.at = at;
    g_seen.ids.clear();
    g_seen.texts.clear();
    g_seen.states.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Drops the submenu's item count from the high byte; the Page popup has such an item.
        if (GetSubMenu(menu, i)) state &= 0xFF;
        g_seen.states += (state & MF_SEPARATOR) ? '-' : ((state & MF_GRAYED) ? '0' : '1');
        if (state & MF_CHECKED) g_seen.states += 'c';
        g_seen.ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
        char text[80] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        g_seen.texts.push_back(text);
    }
}

// The states a popup of these plain commands shows: every one enabled.
std::string allEnabled(const std::vector<int>& ids) { return std::string(ids.size(), '1'); }

// Gives 0 for a separator and -1 for an item with a submenu, like readItems, so the two lists can
// be compared directly.
std::vector<int> idsOf(HMENU menu)
{
    std::vector<int> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) out.push_back(static_cast<int>(GetMenuItemID(menu, i)));
    return out;
}

// A frame menu bar with the Page popup (its first item 601) and its
// "Create &New Page" popup; the frame's own menu in the design program.
struct PageBar {
    // The popups hang below this bar, so destroying it destroys them too. There is no destructor:
    // once SetMenu has given the bar to the frame, the fixture's TearDown detaches and destroys
    // it.
    HMENU bar = CreateMenu();
    HMENU page = CreatePopupMenu();
    HMENU create = CreatePopupMenu();
    PageBar()
    {
        // Put in front of the Page popup, so that Page is not the first one and has to be found in
        // the bar.
        HMENU edit = CreatePopupMenu();
        AppendMenuA(edit, MF_STRING, 200, "&Undo");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
        AppendMenuA(create, MF_STRING, 612, "Insert &After");
        AppendMenuA(create, MF_STRING, 613, "Insert &Before");
        AppendMenuA(create, MF_STRING, 615, "&Append to Last");
        AppendMenuA(page, MF_STRING, 601, "&Layout...");
        AppendMenuA(page, MF_STRING, 596, "&Background...");
        AppendMenuA(page, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(page, MF_POPUP, reinterpret_cast<UINT_PTR>(create), "Create &New Page");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(page), "Pa&ge");
    }
    // The bar's text of the popup the hook was handed ("" when none of its).
    std::string barTextOf(HMENU popup) const
    {
        // Compares handles and not texts, so a popup with equal items from elsewhere gives the
        // empty string.
        for (int i = 0; i < GetMenuItemCount(bar); ++i)
            if (GetSubMenu(bar, i) == popup) {
                char text[80] = "";
                GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                return text;
            }
        return "";
    }
};

// The active page view of a frame with its records, as the tool buttons'
// popups find it; the popup hook reads what would be shown.
struct CtxTools : ActiveView {
    MnuPopupHook kept = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        cfgSetKeyNames("Quillvane Pro", ("Context tools test " + std::to_string(GetCurrentProcessId())).c_str());
        kept = mnuSetPopupHook(readItems);
        g_seen = Seen();
    }
    void TearDown() override
    {
        mnuSetPopupHook(kept);
        char key[300];
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        // A window destroys the menu assigned to it, so the bar is taken off the frame before it
        // is destroyed; otherwise it would be destroyed twice.
        if (HMENU bar = GetMenu(frame)) {
            SetMenu(frame, nullptr);
            DestroyMenu(bar);
        }
        ActiveView::TearDown();
    }
};
}  // namespace

TEST_F(CtxTools, TheRotateDisplayAndFieldButtonsOpenTheirItemsAtTheButton)
{
    const struct {
        int tool;
        std::vector<int> ids;
        std::vector<std::string> texts;
    } cases[] = {
        {217, {213, 214}, {"Use &Mouse", "Use &Dialog..."}},
        {744, {416, 417, 419, 740, 418}, {"&Shadow", "&Transparent", "&Lock", "&Hide", "&No Print"}},
        {1390, {319, 1391, 1392, 1902}, {"Entry Field", "Equation Field", "List Field", "Help..."}},
    };
    // Runs through all the cases, because the hook's count is not reset between them. Each button
    // has to add exactly one popup.
    int calls = 0;
    for (const auto& c : cases) {
        // A result of 1 means that the popup opened. The point is packed into one value, and the
        // hook has to get it back as 300 and 200.
        EXPECT_EQ(1, ctxToolPopup(frame, c.tool, MAKELPARAM(300, 200))) << c.tool;
        ASSERT_EQ(++calls, g_seen.calls) << c.tool;
        EXPECT_EQ(frame, g_seen.owner) << c.tool;
        EXPECT_EQ(300, g_seen.at.x) << c.tool;
        EXPECT_EQ(200, g_seen.at.y) << c.tool;
        EXPECT_EQ(c.ids, g_seen.ids) << c.tool;
        EXPECT_EQ(c.texts, g_seen.texts) << c.tool;
        // Plain commands: nothing checked, nothing grey.
        EXPECT_EQ(allEnabled(c.ids), g_seen.states) << c.tool;
    }
}

TEST_F(CtxTools, TheScaleAndScrollButtonsTakeTheirPopupsOfTheUtilityMenu)
{
    HMENU util = ctxUtilMenu();
    ASSERT_TRUE(util);
    char name[40] = "";
    // The names are checked first, so that the ids taken from positions 0 and 3 are certain to
    // belong to Scale and Scroll.
    GetMenuStringA(util, 0, name, sizeof name, MF_BYPOSITION);
    EXPECT_STREQ("Scale", name);
    GetMenuStringA(util, 3, name, sizeof name, MF_BYPOSITION);
    EXPECT_STREQ("Scroll", name);
    const std::vector<int> scale = idsOf(GetSubMenu(util, 0)), scroll = idsOf(GetSubMenu(util, 3));
    DestroyMenu(util);
    // Two empty lists would compare as equal, so each has to hold something before it serves as
    // the expectation.
    ASSERT_FALSE(scale.empty());
    ASSERT_FALSE(scroll.empty());
    EXPECT_EQ(1, ctxToolPopup(frame, 191, MAKELPARAM(40, 50)));
    ASSERT_EQ(1, g_seen.calls);
    EXPECT_EQ(scale, g_seen.ids);
    EXPECT_EQ(frame, g_seen.owner);
    EXPECT_EQ(1, ctxToolPopup(frame, 1225, MAKELPARAM(40, 50)));
    ASSERT_EQ(2, g_seen.calls);
    EXPECT_EQ(scroll, g_seen.ids);
    // With the document minimised only the Scroll popup still opens.
    ShowWindow(doc, SW_MINIMIZE);
    // Makes sure that the document really is minimised; otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(wsIsDocIconic(view));
    // A refused popup returns 0 and does not reach the hook, so the count stays at 2 until Scroll
    // is asked for.
    EXPECT_EQ(0, ctxToolPopup(frame, 217, MAKELPARAM(40, 50)));
    EXPECT_EQ(0, ctxToolPopup(frame, 191, MAKELPARAM(40, 50)));
    EXPECT_EQ(2, g_seen.calls);
    EXPECT_EQ(1, ctxToolPopup(frame, 1225, MAKELPARAM(40, 50)));
    EXPECT_EQ(3, g_seen.calls);
    ShowWindow(doc, SW_RESTORE);
}

TEST_F(CtxTools, ThePageButtonsOpenTheFramesPageAndNewPagePopups)
{
    PageBar menus;
    SetMenu(frame, menus.bar);
    EXPECT_EQ(1, ctxToolPopup(frame, 599, MAKELPARAM(120, 80)));
    ASSERT_EQ(1, g_seen.calls);
    // The very handle from the frame's bar, so the button shows the live menu and not a copy.
    EXPECT_EQ(menus.page, g_seen.menu);
    EXPECT_EQ("Pa&ge", menus.barTextOf(g_seen.menu));
    EXPECT_EQ(frame, g_seen.owner);
    EXPECT_EQ(120, g_seen.at.x);
    EXPECT_EQ(80, g_seen.at.y);
    EXPECT_EQ(1, ctxToolPopup(frame, 1200, MAKELPARAM(120, 80)));
    ASSERT_EQ(2, g_seen.calls);
    // Tool 1200 opens the popup nested inside Page, which is not an entry of the bar itself.
    EXPECT_EQ(menus.create, g_seen.menu);
    EXPECT_EQ((std::vector<int>{612, 613, 615}), g_seen.ids);
    EXPECT_EQ(frame, g_seen.owner);
}

TEST_F(CtxTools, ARightClickOnAToolWindowShowsTheSixToolWindowItemsForTheFrame)
{
    const std::vector<int> ids = {25, 607, 750, 919, 749, 2241};
    const std::vector<std::string> english = {"&Switch Color Style", "&Status", "&General Edit Tools",
                                              "&Command", "&Text, Special Effect", "Image &Link Manager..."};
    RECT r;
    GetWindowRect(view, &r);
    // The language number is also the number of popups so far, 1 and then 2, so it serves as the
    // expected count.
    for (int language : {1, 2}) {
        ASSERT_TRUE(cfgSetInt("MenuLanguage_id", language));
        edUtilityMenu(view, POINT{r.left + 30, r.top + 20});
        ASSERT_EQ(language, g_seen.calls);
        EXPECT_EQ(ids, g_seen.ids) << language;
        EXPECT_EQ(allEnabled(ids), g_seen.states) << language;
        EXPECT_EQ(frame, g_seen.owner) << language;
        EXPECT_EQ(r.left + 30, g_seen.at.x) << language;
        EXPECT_EQ(r.top + 20, g_seen.at.y) << language;
        // English is compared word for word. For language 2 it is enough that the first text
        // differs while the ids stay the same.
        if (language == 1) EXPECT_EQ(english, g_seen.texts);
        else EXPECT_NE(english[0], g_seen.texts[0]);
    }
}

TEST_F(CtxTools, ARightClickBesideAToolPalettesButtonsOpensTheToolWindowsPopup)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA known;
    // The class is registered here if no earlier code has done so, and the same flag decides at
    // the end whether it is removed again.
    const bool ownClass = !GetClassInfoA(inst, "qz_btnlist", &known);
    if (ownClass) blRegisterClass(inst);
    const WsEditHooks saved = wsGetEditHooks();
    // The palette hands its right click on through the editing hooks, so they have to be in place
    // for the popup to come. The former set is put back below.
    edInstallWsHooks();
    RECT r = {0, 0, 200, 30};
    HWND list = blCreate(frame, nullptr, 2, &r, 0x0001, nullptr, 0, 24, 24, true);
    ASSERT_NE(list, nullptr);
    // The message carries client coordinates while a popup is placed in screen coordinates, so the
    // expected point is converted below.
    SendMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(100, 10));
    EXPECT_EQ(1, g_seen.calls);
    EXPECT_EQ((std::vector<int>{25, 607, 750, 919, 749, 2241}), g_seen.ids);
    EXPECT_EQ(frame, g_seen.owner);
    POINT screen = {100, 10};
    ClientToScreen(list, &screen);
    EXPECT_EQ(screen.x, g_seen.at.x);
    EXPECT_EQ(screen.y, g_seen.at.y);
    // The window goes before its class, since Windows does not unregister a class that still has a
    // window.
    DestroyWindow(list);
    wsSetEditHooks(&saved);
    if (ownClass) UnregisterClassA("qz_btnlist", inst);
}

namespace {
// The page view in selection mode with the frame's menu bar; the hook reads
// the popups item by item.
struct CtxPageView : CtxView {
    void SetUp() override
    {
        CtxView::SetUp();
        // The base fixture has already kept the hook from before, and its TearDown restores that
        // one, so replacing the reader needs no saving here.
        mnuSetPopupHook(readItems);
        g_seen = Seen();
    }
    void TearDown() override
    {
        // Goes back to the first page when a test ends on the base page, so the base TearDown
        // finds the view on an ordinary page.
        if (wsGetCurPageIndex(view) == kWsBasePage) wsSetCurPageIndex(wsGetState(view), 0);
        if (HMENU bar = GetMenu(frame)) {
            SetMenu(frame, nullptr);
            DestroyMenu(bar);
        }
        CtxView::TearDown();
    }
    GmHandle text(bool curved)
    {
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Courier New");
        TxFormat f;
        txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
        // The flag is the sole difference between the two texts, so a different popup can be due
        // to nothing else.
        if (curved) f.flags |= kTxfCurve;
        const int32_t colors[3] = {0, 0, 0xFFFFFF};
        // The middle of this frame is 3000, 2250, the point where the test clicks.
        const PageRect rc = {1500, 1500, 4500, 3000};
        GmHandle h = txCreateObj(&rc, colors, &f, "around");
        wsAppendObj(view, h);
        return h;
    }
    // The popup at that position of "r_click": its name and ids.
    static std::string popupName(int position)
    {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "r_click");
        char name[40] = "";
        GetMenuStringA(menu, static_cast<UINT>(position), name, sizeof name, MF_BYPOSITION);
        DestroyMenu(menu);
        return name;
    }
    static std::vector<int> popupIds(int position)
    {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "r_click");
        // Read before the menu is destroyed, because the popup goes with it.
        std::vector<int> ids = idsOf(GetSubMenu(menu, position));
        DestroyMenu(menu);
        return ids;
    }
};
}  // namespace

TEST_F(CtxPageView, ARightClickOnEmptySpaceShowsTheFramesPagePopupAndOnTheBasePageItsOwn)
{
    PageBar menus;
    SetMenu(frame, menus.bar);
    add(1440, 1440, 1440, 720);
    // Clear of the rectangle, which ends at 2880 across and 2160 down.
    const POINT empty = px(6000, 6000);
    rightClick(empty);
    ASSERT_EQ(1, g_seen.calls);
    EXPECT_EQ(menus.page, g_seen.menu);
    EXPECT_EQ("Pa&ge", menus.barTextOf(g_seen.menu));
    EXPECT_EQ(frame, g_seen.owner);
    POINT screen = empty;
    ClientToScreen(view, &screen);
    EXPECT_EQ(screen.x, g_seen.at.x);
    EXPECT_EQ(screen.y, g_seen.at.y);
    EXPECT_EQ(nullptr, current());
    // While the base page is edited: the "BASEPAGE" popup, the frame as owner.
    ASSERT_TRUE(wsBaseCreate(wsGetState(view)));
    ASSERT_EQ(kWsBasePage, wsGetCurPageIndex(view));
    rightClick(empty);
    ASSERT_EQ(2, g_seen.calls);
    EXPECT_NE(menus.page, g_seen.menu);
    // The 0 is a separator. It counts as a position, so the item that returns to the main page is
    // the eighth, at index 7.
    EXPECT_EQ((std::vector<int>{601, 596, 595, 1192, 1193, 1198, 0, 1199}), g_seen.ids);
    EXPECT_EQ("&Layout...", g_seen.texts[0]);
    EXPECT_EQ("&Return to Main Page", g_seen.texts[7]);
    EXPECT_EQ(frame, g_seen.owner);
    EXPECT_EQ(screen.x, g_seen.at.x);
}

TEST_F(CtxPageView, ARightClickOnCurvedTextShowsCurvedTextAndOnPlainTextText)
{
    EXPECT_EQ("Text", popupName(kCtxText));
    EXPECT_EQ("Curved Text", popupName(kCtxCurvedText));
    // Ids from the menu resource itself are the expectation. The sizes asserted next, 13 and 10,
    // match the numbers of flags that ctxEnableCount gives for these two popups.
    const std::vector<int> plainIds = popupIds(kCtxText), curvedIds = popupIds(kCtxCurvedText);
    ASSERT_EQ(13u, plainIds.size());
    ASSERT_EQ(10u, curvedIds.size());
    const struct {
        bool curved;
        std::vector<int> ids;
    } cases[] = {{true, curvedIds}, {false, plainIds}};
    int calls = 0;
    for (const auto& c : cases) {
        GmHandle t = text(c.curved);
        // Selected beforehand, because a right click on an object that is not selected just
        // selects it and shows nothing.
        selSwitchTo(view, t);
        settle();
        ASSERT_EQ(t, current());
        const POINT mid = px(3000, 2250);
        rightClick(mid);
        ASSERT_EQ(++calls, g_seen.calls) << c.curved;
        EXPECT_EQ(c.ids, g_seen.ids) << c.curved;
        EXPECT_EQ(view, g_seen.owner) << c.curved;
        EXPECT_EQ("&Undo", g_seen.texts[0]) << c.curved;
        EXPECT_EQ('0', g_seen.states[0]) << c.curved;   // no undo step
        // Drops the selection before the next round, whose text is put on the same place while
        // this one stays on the page.
        selSwitchTo(view, nullptr);
        settle();
    }
}
