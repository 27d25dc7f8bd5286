// Field references over the current page, the other pages and the drawn
// objects, the command state record and the fill-in hooks over it.
#include <gtest/gtest.h>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/ibfind.h"
#include "fillin/fisstate.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhooks.h"
#include "rtcommands/rcmdstate.h"
#include "tests/fillin/ibtest_util.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Checks how a field reference in a command argument is resolved to a page and a box, and how the
// command state record is made, changed and freed. Tests that look up references call
// installForm() first; its three pages let a name be found on the current page 0, on another page
// or nowhere. The lookups go through rcmdGetFieldRef directly or through the fill-in hooks. The
// last two tests use the state without that form and compare gmLiveBlocks() before and after, so a
// block left behind shows up.
struct RcmdField : PageBoxesTest {
    // Page 0: A, B; page 1: C; page 2: a 2 x 1 table T and "Total".
    void installForm()
    {
        // Box 0 is the table itself, 1 and 2 are its cells and 3 is Total. The first three share
        // the name T, so only column and row tell the cells apart.
        GmHandle table = boxes({{0, "T", nullptr, kObtTable}, {3, "T", nullptr, kObtTable},
                                {3, "T", nullptr, kObtTable}, {4, "Total", shortValue(9)}});
        {
            GmLock<InputBoxRec> x(table);
            // Read downwards: box 1 is column 0, row 0 and box 2 is column 1, row 0, while the two
            // boxes that are no cells carry 254. T(b1) therefore means column 1, row 0 and finds
            // box 2.
            const int16_t cols[] = {254, 0, 1, 254}, rows[] = {254, 0, 0, 254};
            for (int i = 0; i < 4; ++i) {
                x.get()[i].column = cols[i];
                x.get()[i].row = rows[i];
            }
        }
        installPages({{boxes({{3, "A", nullptr}, {3, "B", textValue("b")}}), 2},
                      {boxes({{3, "C", nullptr}}), 1}, {table, 4}});
    }
};
}  // namespace

TEST_F(RcmdField, ReferencesTable)
{
    installForm();
    struct Case {
        const char* arg;
        int page;
        int index;
        const char* rest;  // null: nothing follows
        int dataType;
    };
    const std::string name32(32, 'A');
    const std::string long32 = name32 + " 5";
    // Case and leading blanks do not matter, and a space or comma ends the name. The rest is
    // returned even for an unknown name ("nosuch 1" gives "1"), so a caller must judge success by
    // the page and not by the returned pointer. T(C1) asks for a third column the table lacks.
    const Case cases[] = {
        {"b", 0, 1, nullptr, 3},
        {" A, 12", 0, 0, "12", 3},
        {"C rest of it", 1, 0, "rest of it", 3},
        {"Total 5", 2, 3, "5", 4},
        {"T(b1)", 2, 2, nullptr, 3},
        {"T(A1) x", 2, 1, "x", 3},
        {"T(C1)", -1, -1, nullptr, 0},
        {"nosuch 1", -1, -1, "1", 0},
        {long32.c_str(), -1, -1, "5", 0},
        {"", -1, -1, nullptr, 0},
        {"  ", -1, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a failed lookup passes only if it writes -1
        // itself.
        int16_t page = 77;
        InputBoxRec box;
        const char* rest = rcmdGetFieldRef(view, c.arg, &page, &box);
        EXPECT_EQ(page, c.page) << c.arg;
        EXPECT_EQ(box.index, c.index) << c.arg;
        if (c.rest) {
            ASSERT_NE(rest, nullptr) << c.arg;
            EXPECT_STREQ(rest, c.rest) << c.arg;
        } else {
            EXPECT_EQ(rest, nullptr) << c.arg;
        }
        if (c.index >= 0) {
            EXPECT_EQ(box.dataType, c.dataType) << c.arg;
        }
    }
    // The copy of a box on another page carries its value handle.
    int16_t page = -1;
    InputBoxRec box;
    rcmdGetFieldRef(view, "total", &page, &box);
    EXPECT_EQ(page, 2);
    EXPECT_STREQ(box.name, "Total");
    EXPECT_NE(box.value, nullptr);
}

TEST_F(RcmdField, DrawnObjectOfTheCurrentPage)
{
    installForm();
    int16_t page = -1;
    InputBoxRec box;
    EXPECT_EQ(rcmdGetFieldRef(view, "r0", &page, &box), nullptr);
    EXPECT_EQ(page, 0);
    // A drawn object is found with a valid page but no box index, so index -1 alone does not mean
    // failure; object has to be looked at too.
    EXPECT_EQ(box.index, -1);
    ASSERT_NE(box.object, nullptr);
    // R1 is drawn on the second page only.
    rcmdGetFieldRef(view, "R1", &page, &box);
    // Both outputs still held the R0 result, so this also shows that a miss clears them.
    EXPECT_EQ(page, -1);
    EXPECT_EQ(box.object, nullptr);
    int16_t p = 5, n = 5;
    // This lookup knows boxes only: the drawn R0 that was found above is a miss here, and both
    // outputs go from 5 to -1.
    EXPECT_FALSE(rcmdFindFieldBox(view, "R0", &p, &n));
    EXPECT_EQ(p, -1);
    EXPECT_EQ(n, -1);
}

TEST_F(RcmdField, FillInHookResolvesThroughTheCommands)
{
    installForm();
    // Starts from the design hooks and lets the command module put its own functions over them.
    FisHooks h = fisDesignHooks();
    rcmdInstallFillInHooks(&h);
    fisSetHooks(&h);
    int16_t p = -1, n = -1;
    EXPECT_TRUE(fisHooks().rcmdGetFieldRef(view, "T(B1)", &p, &n));
    EXPECT_EQ(p, 2);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(fisHooks().rcmdGetFieldRef(view, "nosuch", &p, &n));

    EXPECT_EQ(fisHooks().rcmdLastResult(view), 0);
    ASSERT_TRUE(rcmdCreateState(view));
    rcmdSetLastResult(view, 3);
    EXPECT_EQ(fisHooks().rcmdLastResult(view), 3);
    fisHooks().rcmdClearResult(view);
    EXPECT_EQ(fisHooks().rcmdLastResult(view), 0);
    EXPECT_EQ(rcmdFocusAllowed(view), 1);
    fisHooks().rcmdAllowFocus(view, 0);
    EXPECT_EQ(rcmdFocusAllowed(view), 0);
}

TEST_F(RcmdField, StateStartsAndFreesItsTarget)
{
    const int32_t before = gmLiveBlocks();
    EXPECT_FALSE(rcmdCreateState(nullptr));
    EXPECT_EQ(rcmdGetFocusBox(view), -1);
    ASSERT_TRUE(rcmdCreateState(view));
    EXPECT_EQ(rcmdGetFocusBox(view), -1);
    EXPECT_EQ(rcmdGetEditedBox(view), -1);
    EXPECT_EQ(rcmdFocusAllowed(view), 1);
    EXPECT_EQ(rcmdGetDepth(view), 0);
    // Entering and leaving both return the new depth, here 1, 2 and back to 1.
    EXPECT_EQ(rcmdEnterScript(view), 1);
    EXPECT_EQ(rcmdEnterScript(view), 2);
    EXPECT_EQ(rcmdLeaveScript(view), 1);
    rcmdSetFocusBox(view, 4);
    EXPECT_EQ(rcmdGetFocusBox(view), 4);
    // The focus box and the loaded mark exclude each other: marking resets the box to -1, and
    // setting a box clears the mark.
    rcmdMarkRecordLoaded(view);
    EXPECT_EQ(rcmdGetFocusBox(view), -1);
    EXPECT_EQ(rcmdGetRecordLoaded(view), 1);
    rcmdSetFocusBox(view, 2);
    EXPECT_EQ(rcmdGetRecordLoaded(view), 0);
    EXPECT_EQ(rcmdGetFocusBox(view), 2);
    rcmdSetEditedBoxToCurrent(view);
    EXPECT_EQ(rcmdGetEditedBox(view), fisCurBox(view));
    rcmdSetValueChanged(view, 1);
    EXPECT_EQ(rcmdGetValueChanged(view), 1);
    rcmdSetTargetFile(view, "C:\\forms\\order.qz");
    char name[8];
    EXPECT_TRUE(rcmdGetTargetFile(view, name, sizeof name));
    // Seven characters and the terminator fill the 8 bytes; a path cut short still counts as
    // success.
    EXPECT_STREQ(name, "C:\\form");
    // A new state frees the old one's target file.
    ASSERT_TRUE(rcmdCreateState(view));
    EXPECT_FALSE(rcmdGetTargetFile(view, name, sizeof name));
    rcmdSetTargetFile(view, "x.qz");
    rcmdFreeState(view);
    EXPECT_EQ(fisGetCmdWork(view), nullptr);
    // Holds only if the second state and its own target file were freed as well.
    EXPECT_EQ(gmLiveBlocks(), before);
}

TEST_F(RcmdField, StateWithoutMemory)
{
    const int32_t before = gmLiveBlocks();
    gmFailAfter(1);
    EXPECT_FALSE(rcmdCreateState(view));
    gmFailAfter(0);
    // Without a fill-in state nothing is made; with one the record comes on
    // first use.
    EXPECT_EQ(rcmdLockState(nullptr), nullptr);
    // With no window the getters answer with the defaults of a fresh state: no box, and focus
    // allowed.
    EXPECT_EQ(rcmdGetFocusBox(nullptr), -1);
    EXPECT_EQ(rcmdGetEditedBox(nullptr), -1);
    EXPECT_EQ(rcmdFocusAllowed(nullptr), 1);
    EXPECT_EQ(rcmdGetFocusBox(view), -1);
    rcmdSetTargetFile(view, "x.qz");
    char name[8];
    EXPECT_TRUE(rcmdGetTargetFile(view, name, sizeof name));
    rcmdFreeState(view);
    EXPECT_EQ(gmLiveBlocks(), before);
}
