// Check boxes and radio buttons in data entry: radios of a group exclude
// each other, a radio alone or outside any group stands by itself, check
// boxes toggle and run their own or their object's commands, the moves
// inside a group wrap, the state texts, and the press that posts the toggle.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibcheck.h"
#include "fillin/ibgroup.h"
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "tests/fillin/ibtest_util.h"
#include "workspace/wsview.h"

using namespace fistest;
using namespace ibtest;

namespace {
std::vector<std::string>& checkScripts()
{
    static std::vector<std::string> s;
    return s;
}

int16_t recordCheckScript(HWND, int16_t box, GmHandle text)
{
    std::string s;
    {
        GmLock<char> t(text);
        if (t) s = t.get();
    }
    gmFree(text);
    checkScripts().push_back(std::to_string(box) + ":" + s);
    return 1;
}

PageRect rect(int32_t l, int32_t t, int32_t r, int32_t b) { return PageRect{l, t, r, b}; }

struct IbCheck : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        host = newHost();
        FisHooks h = fisDesignHooks();
        h.rcmdRunScript = recordCheckScript;
        fisSetHooks(&h);
        checkScripts().clear();
    }
    void TearDown() override
    {
        fisSetHooks(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Group Ship (Sea, Air), group One (Solo), radios Left and Right outside
    // any group, check box Gift.
    void showOrderPage(GmHandle gift = nullptr)
    {
        GmHandle ship = control(kObtGroupBox, "Ship", rect(360, 360, 5000, 2000));
        GmHandle sea = control(kObtRadioButton, "Sea", at(720, 720));
        GmHandle air = control(kObtRadioButton, "Air", at(720, 1440));
        GmHandle one = control(kObtGroupBox, "One", rect(360, 2400, 5000, 3400));
        GmHandle solo = control(kObtRadioButton, "Solo", at(720, 2700));
        GmHandle left = control(kObtRadioButton, "Left", at(6000, 720));
        GmHandle right = control(kObtRadioButton, "Right", at(6000, 1440));
        if (!gift) gift = control(kObtCheckbox, "Gift", at(6000, 2700));
        view = pageWindow(host, formOf({{ship, sea, air, one, solo, left, right, gift}}));
        fisBuildPage(view, -1, false);
        fisEnterPage(view);
    }
    int16_t boxNamed(const char* name)
    {
        const Names n = shownNames(view);
        for (size_t i = 0; i < n.size(); ++i)
            if (n[i] == name) return static_cast<int16_t>(i);
        ADD_FAILURE() << "no box " << name;
        return -1;
    }
    int16_t state(const char* name)
    {
        InputBoxRec* b = ibLockBox(view, boxNamed(name));
        const int16_t s = b ? ibGetState(b) : -1;
        ibUnlockList(view);
        return s;
    }
    void setState(const char* name, int16_t s)
    {
        InputBoxRec* b = ibLockBox(view, boxNamed(name));
        if (b) ibSetState(b, s);
        ibUnlockList(view);
    }
    std::string states()
    {
        std::string out;
        for (const char* n : {"Sea", "Air", "Solo", "Left", "Right"}) out += std::to_string(state(n));
        return out;
    }
};
}  // namespace

TEST_F(IbCheck, GroupsAreBuiltWithThePage)
{
    showOrderPage();
    // Reading order, each group's members right after it.
    EXPECT_EQ(Names({"Ship", "Sea", "Air", "Left", "Right", "One", "Solo", "Gift"}), shownNames(view));
    InputBoxRec* b = ibLockList(view);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(0, b[1].group);
    EXPECT_EQ(0, b[2].group);
    EXPECT_EQ(5, b[6].group);
    EXPECT_EQ(-1, b[3].group);
    EXPECT_EQ(-1, b[4].group);
    EXPECT_EQ(-1, b[7].group);
    ibUnlockList(view);
}

TEST_F(IbCheck, RadiosOfAGroupExcludeEachOther)
{
    showOrderPage();
    setState("Air", 1);
    wsClearModified(view);
    // Sea is off: Air goes off, Sea on; the page changed.
    EXPECT_EQ(1, ibSelectRadio(view, boxNamed("Sea")));
    EXPECT_EQ("10000", states());
    EXPECT_TRUE(wsIsModified(view));
    // Sea is on already: nothing changes, the form stays unmodified.
    wsClearModified(view);
    EXPECT_EQ(0, ibSelectRadio(view, boxNamed("Sea")));
    EXPECT_EQ("10000", states());
    EXPECT_FALSE(wsIsModified(view));
    // Back to Air.
    EXPECT_EQ(1, ibSelectRadio(view, boxNamed("Air")));
    EXPECT_EQ("01000", states());
}

TEST_F(IbCheck, OneMemberGroupAndRadiosOutsideGroups)
{
    showOrderPage();
    const struct {
        const char* radio;
        const char* after;
    } cases[] = {
        {"Solo", "00100"},    // a one-member group always changes
        {"Solo", "00100"},    // ... also when it is on already
        {"Left", "00110"},    // outside any group: independent
        {"Right", "00111"},   // Left stays on
        {"Right", "00111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        wsClearModified(view);
        EXPECT_EQ(1, ibSelectRadio(view, boxNamed(c.radio)));
        EXPECT_TRUE(wsIsModified(view));
        EXPECT_EQ(c.after, states());
    }
    // Not a radio button: nothing.
    EXPECT_EQ(0, ibSelectRadio(view, boxNamed("Gift")));
    EXPECT_EQ(0, ibSelectRadio(view, 40));
}

TEST_F(IbCheck, MovesInsideAGroupWrap)
{
    showOrderPage();
    int16_t n = 0;
    GmHandle h = fisGetCurBoxes(view, &n);
    GmLock<InputBoxRec> b(h);
    const struct {
        int16_t group, from, next, prev;
    } cases[] = {
        {0, 1, 2, 2},     // Sea -> Air both ways in a group of two
        {0, 2, 1, 1},     // Right on the last member wraps to the first
        {5, 6, 6, 6},     // alone in its group: itself
        {0, 3, -1, -1},   // Left is no member of Ship
        {3, 3, -1, -1},   // Left is no group box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(c.next, ibNextInGroup(b.get(), n, c.group, c.from));
        EXPECT_EQ(c.prev, ibPrevInGroup(b.get(), n, c.group, c.from));
    }
    EXPECT_EQ(-1, ibNextInGroup(nullptr, n, 0, 1));
}

TEST_F(IbCheck, CheckBoxTogglesAndRunsItsCommands)
{
    GmHandle gift = control(kObtCheckbox, "Gift", at(6000, 2700));
    GmHandle pair = cmdPairMake(nullptr, "put Note yes", "put Note no");
    gift = ctlSetCommands(gift, pair);
    showOrderPage(gift);
    const int16_t n = boxNamed("Gift");
    wsClearModified(view);
    EXPECT_EQ(1, ibToggleCheckBox(view, n));
    EXPECT_EQ(1, state("Gift"));
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(1, ibToggleCheckBox(view, n));
    EXPECT_EQ(0, state("Gift"));
    EXPECT_EQ((std::vector<std::string>{"7:put Note yes", "7:put Note no"}), checkScripts());
    // An own command for checking only: checking runs it, unchecking the
    // object's off part.
    {
        InputBoxRec* b = ibLockBox(view, n);
        b->entryCommands = gmFromStr("put Note own");
        ibUnlockList(view);
    }
    checkScripts().clear();
    ibToggleCheckBox(view, n);
    ibToggleCheckBox(view, n);
    EXPECT_EQ((std::vector<std::string>{"7:put Note own", "7:put Note no"}), checkScripts());
    // A radio button is no check box.
    EXPECT_EQ(0, ibToggleCheckBox(view, boxNamed("Sea")));
}

TEST_F(IbCheck, CheckBoxWithoutCommandsRunsNothing)
{
    showOrderPage();
    EXPECT_TRUE(ibRunCheckCommands(view, boxNamed("Gift")));
    ibToggleCheckBox(view, boxNamed("Gift"));
    EXPECT_TRUE(checkScripts().empty());
}

TEST_F(IbCheck, StateTexts)
{
    const struct {
        int16_t v;
        const char* text;
    } cases[] = {{1, "1"}, {0, "0"}, {-12, "-12"}};
    for (const auto& c : cases) {
        GmHandle h = shortValue(c.v);
        char text[8];
        EXPECT_EQ(static_cast<int>(strlen(c.text)), ibStateText(h, text));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(static_cast<int>(strlen(c.text)), ibStateTextLength(h));
        gmFree(h);
    }
    char text[8] = "x";
    EXPECT_EQ(0, ibStateText(nullptr, text));
    EXPECT_STREQ("", text);
    InputBoxRec box = {};
    box.dataType = 101;
    EXPECT_TRUE(ibIsStateType(&box));
    box.dataType = 3;
    EXPECT_FALSE(ibIsStateType(&box));
    EXPECT_FALSE(ibIsStateType(nullptr));
}

TEST_F(IbCheck, PressPostsTheCommandWithTheBoxUnlessDisplayOnly)
{
    showOrderPage();
    MSG m;
    while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    // The button is up already: the press ends at once, wherever it is.
    EXPECT_EQ(1, ibTrackCheckBox(view, 7));
    EXPECT_EQ(1, ibTrackRadio(view, 1));
    ASSERT_TRUE(PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(9010u, m.wParam);
    EXPECT_EQ(7, m.lParam);
    ASSERT_TRUE(PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(9011u, m.wParam);
    EXPECT_EQ(1, m.lParam);
    EXPECT_NE(view, GetCapture());
    setDataFlags(wsGetForm(view), kFdoDisplayCopy);
    EXPECT_EQ(1, ibTrackCheckBox(view, 7));
    EXPECT_FALSE(PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}
