// transferdata: the values a hand-over brought from the form that opened
// this one, named fields or the whole record, into the fields of the same
// name; a form of the same layout takes the record whole.
#include <gtest/gtest.h>
#include <string>
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "fillin/fisstate.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdhost.h"
#include "rtdatabase/rcdstore.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"

using namespace rdbtest;

namespace {
// The hand-over the fake frame holds.
struct HeldRecord {
    GmHandle image = nullptr, formId = nullptr;
};
HeldRecord g_held;

// Hands out copies, so g_held keeps its own handles for TearDown to free. With nothing held, both
// the result and the form id are null, which is the state the first test runs in.
GmHandle heldRecord(HWND, GmHandle* formId)
{
    if (formId) *formId = g_held.formId ? gmDup(g_held.formId) : nullptr;
    return g_held.image ? gmDup(g_held.image) : nullptr;
}

std::string boxText(HWND v, int16_t page, int16_t n)
{
    InputBoxRec* b = ibLockPageBox(v, page, n);
    if (!b) return "<no box>";
    std::string s = "<none>";
    if (valKind(b->value) == kValText) {
        if (char* t = valText(b->value)) {
            s = t;
            // Pairs with the lock valText took, and has to come before the page's boxes are
            // unlocked.
            gmUnlock(b->value);
        }
    } else if (b->value) {
        s = "#" + std::to_string(valKind(b->value));
    }
    ibUnlockPageBoxes(v, page);
    return s;
}

void put(HWND v, int16_t page, int16_t n, const char* s)
{
    InputBoxRec* b = ibLockPageBox(v, page, n);
    ASSERT_NE(nullptr, b);
    // The length passed counts the terminating zero, so "ACME" goes in as 5.
    ibStoreValue(b, valNewText(s, static_cast<int32_t>(strlen(s)) + 1));
    ibUnlockPageBoxes(v, page);
}

int16_t run(HWND v, const char* line)
{
    // The dispatcher gets a writable buffer, so the literal is copied first.
    std::string copy = line;
    return rcmdDispatch(v, -1, &copy[0], "C:\\");
}

struct Transfer : testing::Test {
    DbHooks hooks;
    RdbDir dir;
    HWND host = nullptr, source = nullptr;
    void SetUp() override
    {
        host = ::newHost();
        source = orderWindow(host, dir + "order.qz");
        put(source, 0, 0, "ACME");
        put(source, 0, 2, "rush");
        RcmdHost h = {};
        h.getHandOverRecord = heldRecord;
        rcmdSetHost(&h);
    }
    // Called by the tests and not by SetUp, so that one test can run with no record held. A failed
    // assertion here leaves only this method, not the test.
    void hold()
    {
        g_held.image = rcdMakeImage(source);
        g_held.formId = fisDupFormId(source);
        ASSERT_NE(nullptr, g_held.image);
        ASSERT_NE(nullptr, g_held.formId);
    }
    void TearDown() override
    {
        rcmdSetHost(nullptr);
        gmFree(g_held.image);
        gmFree(g_held.formId);
        // g_held outlives the fixture; without the reset the next test would copy handles already
        // freed.
        g_held = HeldRecord{};
        DestroyWindow(host);
    }
};
}  // namespace

TEST_F(Transfer, WithoutAHandOverNothingHappens)
{
    HWND target = orderWindow(host, dir + "other.qz", "Quantity");
    EXPECT_EQ(1, run(target, "transferdata"));
    EXPECT_EQ(1, run(target, "transferdata Customer"));
    EXPECT_EQ("<none>", boxText(target, 0, 0));
    // A transfer that brought nothing must not mark the form as changed.
    EXPECT_FALSE(wsIsModified(target));
}

TEST_F(Transfer, NamedFieldsOnly)
{
    hold();
    HWND target = orderWindow(host, dir + "other.qz", "Quantity");
    // The unknown name neither fails the command nor stops Note from being filled, and box 0 stays
    // empty although the record holds "ACME" for it.
    EXPECT_EQ(1, run(target, "transferdata Note, nosuch"));
    EXPECT_EQ("<none>", boxText(target, 0, 0));
    EXPECT_EQ("rush", boxText(target, 0, 2));
    EXPECT_TRUE(wsIsModified(target));
}

TEST_F(Transfer, AnotherLayoutTakesTheRecordByName)
{
    hold();
    HWND target = orderWindow(host, dir + "other.qz", "Quantity");
    // Shows that a box without a match is left alone, not cleared.
    put(target, 0, 1, "keep");
    EXPECT_EQ(1, run(target, "transferdata"));
    EXPECT_EQ("ACME", boxText(target, 0, 0));
    EXPECT_EQ("keep", boxText(target, 0, 1));   // Quantity has no namesake
    EXPECT_EQ("rush", boxText(target, 0, 2));
    EXPECT_TRUE(wsIsModified(target));
}

TEST_F(Transfer, TheSameLayoutTakesTheRecordWhole)
{
    hold();
    HWND target = orderWindow(host, dir + "order.qz");
    // Filled beforehand to show that the record replaces a value already in the box.
    put(target, 0, 2, "old");
    EXPECT_EQ(1, run(target, "transferdata"));
    EXPECT_EQ("ACME", boxText(target, 0, 0));
    EXPECT_EQ("rush", boxText(target, 0, 2));
    EXPECT_TRUE(wsIsModified(target));
}
