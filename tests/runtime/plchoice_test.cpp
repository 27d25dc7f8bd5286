// A pick list's choice applied to the current box: the item's commands, the
// box's exit commands, moving on; and the arrow keys stepping through a
// list box's items.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibvalue.h"
#include "foundation/valtext.h"
#include "model/objtree.h"
#include "runtime/plist.h"
#include "runtime/rtlisthooks.h"
#include "tests/fillin/ibtest_util.h"
#include "workspace/wsview.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Script texts in the order they were run, which lets the tests compare the whole sequence and not
// just its members.
std::vector<std::string> g_scripts;
// What recordScript returns to its caller: 1 lets the run go on, 0 plays a command that failed.
int16_t g_answer = 1;
int g_moves = 0;
WNDPROC g_oldProc = nullptr;

// Takes over the text handle and frees it. The inner block ends the lock before gmFree is called.
int16_t recordScript(HWND, int16_t, GmHandle text)
{
    {
        GmLock<char> p(text);
        g_scripts.push_back(p ? std::string(p.get()) : std::string());
    }
    gmFree(text);
    return g_answer;
}

// Counts the WM_COMMAND messages with id 1, which stand for moving on to the next box, and still
// passes every message to the window's own procedure.
LRESULT CALLBACK countMoves(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == 1) ++g_moves;
    return CallWindowProcA(g_oldProc, w, msg, wp, lp);
}

// Returns the handle it was given so that calls can be nested in build(). An object without entry
// field data is left unchanged.
GmHandle withOptions(GmHandle h, int32_t options)
{
    GmLock<ObjRec> r(h);
    if (EntryFieldData* d = fldDataOf(r.get())) d->linkOptions = options;
    return h;
}

// A missing box, a box without a value and a value that is not text all read as "". The list is
// unlocked in each of these cases.
std::string choiceValueOf(HWND v, int16_t n)
{
    char text[256] = "";
    InputBoxRec* b = ibLockBox(v, n);
    if (b && b->value && valKind(b->value) == kValText) valCopyText(b->value, text, sizeof text);
    ibUnlockList(v);
    return text;
}

struct PlChoice : PageBoxesTest {
    HWND v = nullptr;
    FisHooks saved = {};
    void SetUp() override
    {
        PageBoxesTest::SetUp();
        g_scripts.clear();
        g_answer = 1;
        g_moves = 0;
        // The whole table is copied first and only the entries under test are replaced, so the
        // other hooks keep working. The saved copy is put back in TearDown.
        saved = fisHooks();
        FisHooks h = saved;
        h.rcmdRunScript = recordScript;
        h.ibListOnly = rtListOnly;
        h.ibEntryInList = rtEntryInList;
        h.fisRequestList = rtRequestList;
        h.fisClearListRequest = rtClearListRequest;
        fisSetHooks(&h);
    }
    // A page of a list-only box "Colour" whose items carry commands and whose
    // exit commands are "exit", and a plain box after it.
    void build(const char* items, int32_t options)
    {
        GmHandle colour = withProp(withProp(withOptions(field("Colour", 3, at(720, 0), kObtListField), options),
                                            kFpListItems, items),
                                   kFpExitCmds, "exit");
        GmHandle next = field("Next", 3, at(720, 480), kObtEntry);
        v = pageWindow(host, formOf({{colour, next}}));
        fisBuildPage(v, -1, false);
        // The window is subclassed once the page is built and before a box is entered, so
        // g_oldProc is set when countMoves first needs it.
        g_oldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countMoves)));
        // Box 0, Colour, becomes the current one, which is the box plApplyChoice works on.
        // Entering it also turns the arrow key stepping on.
        ASSERT_TRUE(ibActivate(v, 0, PagePoint{0, 0}));
    }
    void TearDown() override
    {
        if (IsWindow(v)) DestroyWindow(v);
        PageBoxesTest::TearDown();
        // The program's own hooks again.
        fisSetHooks(&saved);
    }
};
}  // namespace

// Blanks around value and commands are dropped, and lines may end in CR LF or LF. The first of two
// equal values wins, so Red gives "setcolor red" and never "second". Case counts, so "red" finds
// nothing, and neither does an item without "::" such as Green.
TEST(PlItemCommands, TheCommandsAfterTheMatchingValue)
{
    const char* items = "Red::setcolor red\r\n Blue :: beep\nGreen\nRed::second";
    const struct { const char* value; const char* commands; } cases[] = {
        {"Red", "setcolor red"}, {"Blue", "beep"}, {"Green", ""}, {"red", ""}, {"Black", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.commands, plItemCommands(items, c.value)) << c.value;
    EXPECT_EQ("", plItemCommands("", "Red"));
}

TEST_F(PlChoice, AChoiceRunsTheItemsCommandsThenTheExitCommandsAndMovesOn)
{
    build("Red::setcolor red\nBlue::beep", kFloListOnly | kFloListCommands);
    EXPECT_EQ(1, plApplyChoice(v, "Red", true));
    EXPECT_EQ("Red", choiceValueOf(v, 0));
    EXPECT_EQ((std::vector<std::string>{"setcolor red", "exit"}), g_scripts);
    EXPECT_EQ(1, g_moves);
    EXPECT_TRUE(wsIsModified(v));
}

// The value is set before the commands run and is not taken back: the box holds Blue although its
// command failed and the call returned 0.
TEST_F(PlChoice, AFailingItemCommandStopsTheExitCommandsAndTheMove)
{
    build("Red::setcolor red\nBlue::beep", kFloListOnly | kFloListCommands);
    g_answer = 0;
    EXPECT_EQ(0, plApplyChoice(v, "Blue", true));
    EXPECT_EQ("Blue", choiceValueOf(v, 0));
    EXPECT_EQ((std::vector<std::string>{"beep"}), g_scripts);
    EXPECT_EQ(0, g_moves);
}

// Without kFloListCommands the item's command text is not run, even though the choice passed in
// contains it.
TEST_F(PlChoice, WithoutItemCommandsOnlyTheExitCommandsRun)
{
    build("Red::setcolor red\nBlue", kFloListOnly);
    EXPECT_EQ(1, plApplyChoice(v, "Red::setcolor red", true));
    EXPECT_EQ((std::vector<std::string>{"exit"}), g_scripts);
    EXPECT_EQ(1, g_moves);
}

// The position starts at -1, before the first item. Down gives 0 Red, two more give 1 Blue and 2
// Green, a further Down is refused, and Up returns to 1 Blue. A refused key leaves the value
// alone.
TEST_F(PlChoice, ArrowKeysStepThroughTheItems)
{
    build(" Red ::setcolor red\r\nBlue::beep\nGreen::go", kFloListOnly | kFloListCommands);
    int32_t position = 0;
    ASSERT_TRUE(fisGetListStep(v, &position));   // on, from entering the list box
    EXPECT_EQ(-1, position);
    EXPECT_FALSE(plKeyStep(v, 0, VK_UP));   // nothing before the first
    EXPECT_EQ("", choiceValueOf(v, 0));
    EXPECT_TRUE(plKeyStep(v, 0, VK_DOWN));   // the first item on entering
    EXPECT_EQ("Red", choiceValueOf(v, 0));
    // A step runs the same commands in the same order as a choice from the list; only the move to
    // the next box is left out.
    EXPECT_EQ((std::vector<std::string>{"setcolor red", "exit"}), g_scripts);
    EXPECT_EQ(0, g_moves);   // the box stays current
    EXPECT_EQ(0, fisCurBox(v));
    EXPECT_FALSE(plKeyStep(v, 0, VK_UP));   // Up at the first does nothing
    EXPECT_EQ("Red", choiceValueOf(v, 0));
    EXPECT_TRUE(plKeyStep(v, 0, VK_DOWN));
    EXPECT_TRUE(plKeyStep(v, 0, VK_DOWN));
    EXPECT_EQ("Green", choiceValueOf(v, 0));
    EXPECT_FALSE(plKeyStep(v, 0, VK_DOWN));   // none after the last
    EXPECT_TRUE(plKeyStep(v, 0, VK_UP));
    EXPECT_EQ("Blue", choiceValueOf(v, 0));
    ASSERT_TRUE(fisGetListStep(v, &position));
    EXPECT_EQ(1, position);
    // Off: the keys do nothing.
    EXPECT_EQ(1, plStepOff(v));
    EXPECT_FALSE(plKeyStep(v, 0, VK_DOWN));
    EXPECT_EQ("Blue", choiceValueOf(v, 0));
    // Turning the stepping on again starts over at -1 and does not resume at 1, although the box
    // still holds Blue.
    EXPECT_EQ(1, plStepOn(v));
    EXPECT_TRUE(fisGetListStep(v, &position));
    EXPECT_EQ(-1, position);
}
