// The runtime's list hooks: list-only fields, entries checked against the
// items their field offers, and the drop-down request.
#include <gtest/gtest.h>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "model/objtree.h"
#include "runtime/rtlisthooks.h"
#include "tests/fillin/ibtest_util.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Returns the handle it was given so that calls can be nested around field(). The options replace
// the whole word rather than adding to it, and an object without field data is left as it is.
GmHandle withListOptions(GmHandle h, int32_t options)
{
    GmLock<ObjRec> r(h);
    if (EntryFieldData* d = fldDataOf(r.get())) d->linkOptions = options;
    return h;
}

struct RtListHooks : PageBoxesTest {};
}  // namespace

TEST(RtListOnly, OnlyListFieldsWithTheFlag)
{
    // Both the type and the flag are needed: other option bits do not disturb the answer, and the
    // flag on a plain entry field counts for nothing.
    const struct {
        int16_t type;
        int32_t options;
        bool only;
    } cases[] = {
        {kObtListField, kFloListOnly, true},
        {kObtListField, kFloListOnly | kFloListSort, true},
        {kObtListField, kFloListSort, false},
        {kObtEntry, kFloListOnly, false},
    };
    for (const auto& c : cases) {
        GmHandle f = withListOptions(field("L", 3, at(720, 720), c.type), c.options);
        EXPECT_EQ(c.only, rtListOnly(f)) << c.type << " " << c.options;
        obFreeTree(f);
    }
    EXPECT_FALSE(rtListOnly(nullptr));
}

TEST_F(RtListHooks, AnEntryMustBeOneOfTheItems)
{
    // The blanks around "Red" and the mixed line ends are deliberate: "red" must still match, so
    // blanks, case and a carriage return do not count.
    GmHandle plain = withProp(field("Plain", 3, at(720, 0), kObtListField), kFpListItems, " Red \r\nGreen\r\nBlue");
    // For a command list the part before "::" is the entry, so "open" is in the list while "open
    // file" is not.
    GmHandle cmds = withProp(withListOptions(field("Cmds", 3, at(720, 480), kObtListField), kFloListCommands),
                             kFpListItems, "Open::open file\nClose::close");
    GmHandle none = field("None", 3, at(720, 960), kObtListField);
    GmHandle number = withProp(field("Num", 4, at(720, 1440), kObtListField), kFpListItems, "1\n2");
    HWND v = pageWindow(host, formOf({{plain, cmds, none, number}}));
    // Builds the boxes the cases address by index; 0 to 3 follow the fields down the page.
    fisBuildPage(v, -1, false);
    // An item must match as a whole, so "Blu" fails against "Blue". An empty entry passes, and so
    // does 7 in the number field although its items are 1 and 2.
    const struct {
        int16_t box;
        const char* text;
        bool in;
    } cases[] = {
        {0, "red", true},     {0, "GREEN", true},    {0, "Blu", false}, {0, "", true},
        {1, "open", true},    {1, "open file", false}, {1, "Close::close", false},
        {2, "anything", true},   // no items
        {3, "7", true},          // a number is no text
    };
    for (const auto& c : cases) {
        ibSetValueTextAt(v, c.box, c.text, static_cast<int32_t>(strlen(c.text)) + 1);
        // The box pointer is used under this lock, which is released before the next round sets
        // another value.
        InputBoxRec* b = ibLockBox(v, c.box);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(c.in, rtEntryInList(v, b)) << c.box << " " << c.text;
        ibUnlockList(v);
    }
    // A request shows as pick state 1 with no value picked yet (-1); clearing it returns the state
    // to 0 and leaves the value at -1.
    rtRequestList(v);
    EXPECT_EQ(1, fisGetPickState(v));
    EXPECT_EQ(-1, fisGetPickValue(v));
    rtClearListRequest(v, 0);
    EXPECT_EQ(0, fisGetPickState(v));
    EXPECT_EQ(-1, fisGetPickValue(v));
    DestroyWindow(v);
}
