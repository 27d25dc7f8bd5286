// Setting boxes up from their objects: the tab-stop rule, the data type of
// computed fields, hidden fields, counters, the getters of a box, and the
// printable objects made from box values.
#include <gtest/gtest.h>
#include "fillin/fisbuild.h"
#include "fillin/fisaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibgroup.h"
#include "fillin/ibquery.h"
#include "fillin/ibsetup.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "model/objtree.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

// Checks the setup rules first as plain functions over tables of cases, then as they show on built
// pages. The tab-stop and data type rules need no window; the later tests build pages and read the
// results through the box getters, or turn the box values into printable objects. Both page tests
// also expect that no message was recorded along the way.
TEST(IbSetup, TabStopRule)
{
    // Modes 1 and 3 can give a stop, 0 and 2 do not. Mask bit 4 rules it out even in mode 1, while
    // 0x400 does not. Types 8, 9, 15, 16, 18 and 19 are refused, but 17 is accepted although it
    // lies between them.
    const struct {
        bool hiddenEnabled, hidden;
        int32_t mask;
        int16_t type, mode;
        bool want;
    } cases[] = {
        {false, false, 0, 3, 1, true},  {false, false, 0, 3, 3, true},  {false, false, 0, 3, 2, false},
        {false, false, 0, 3, 0, false}, {false, false, 4, 3, 1, false},  // an equation takes no typing
        {false, true, 0, 3, 1, false},  {true, true, 0, 3, 1, true},     // hidden only with flag 0x20
        {false, false, 0, 8, 1, false}, {false, false, 0, 9, 1, false},  {false, false, 0, 15, 1, false},
        {false, false, 0, 16, 1, false}, {false, false, 0, 18, 1, false}, {false, false, 0, 19, 1, false},
        {false, false, 0, 17, 1, true}, {false, false, 0x400, 7, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, ibTabStopRule(c.hiddenEnabled, c.hidden, c.mask, c.type, c.mode))
            << c.hidden << " " << c.mask << " " << c.type << " " << c.mode;
}

// With mask bit 4 set, types 4, 5, 6 and 110 stay as they are, while 3 and 31 become 7. Without
// that bit the type is left alone, so 0x400 with type 9 remains 9.
TEST(IbSetup, ComputedFieldsKeepANumericTypeOrBecomeDouble)
{
    const struct {
        int32_t mask;
        int16_t type, want;
    } cases[] = {{4, 3, 7}, {4, 31, 7}, {4, 4, 4}, {4, 5, 5}, {4, 6, 6}, {4, 110, 110}, {0, 3, 3}, {0x400, 9, 9}};
    for (const auto& c : cases) EXPECT_EQ(c.want, ibBoxDataType(c.mask, c.type)) << c.mask << " " << c.type;
}

TEST(IbSetup, FieldsCountersAndHiddenBoxesAsBuilt)
{
    MsgRecorder rec;
    HWND host = newHost();
    GmHandle total = withProp(field("Total", 3, at(720, 720)), kFpEquation, "#A*2");
    GmHandle hidden = field("Secret", 3, at(720, 1440));
    obSetHidden(hidden, true);
    GmHandle date = field("When", 9, at(720, 2160));
    GmHandle counter = named(makeCounter(1, 0, at(720, 2880)), "No");
    for (bool hiddenEnabled : {false, true}) {
        // Each round gets its own copies because the form takes them over; the originals serve
        // both rounds and are freed at the end.
        GmHandle form = formOf({{obCopyTree(total, nullptr), obCopyTree(hidden, nullptr), obCopyTree(date, nullptr),
                                 obCopyTree(counter, nullptr)}});
        if (hiddenEnabled) setDataFlags(form, kFdoHiddenBoxes);
        HWND v = pageWindow(host, form);
        fisBuildPage(v, -1, false);
        ASSERT_EQ(4, ibCount(v));
        EXPECT_EQ(7, ibGetDataType(v, 0));   // text with an equation
        EXPECT_FALSE(ibIsTabStop(v, 0));
        EXPECT_EQ(hiddenEnabled, ibIsTabStop(v, 1));
        EXPECT_FALSE(ibIsTabStop(v, 2));
        int32_t format = 0;
        EXPECT_EQ(5, ibGetTypeFormat(v, 3, &format));
        EXPECT_EQ(1, format);
        EXPECT_EQ(kObtCounter, ibGetKind(v, 3));
        EXPECT_FALSE(ibIsTabStop(v, 3));
        // The equation, the date and the counter are no stops in either round, so only the hidden
        // field can be first: box 1 when the form allows hidden stops, otherwise -1.
        EXPECT_EQ(hiddenEnabled ? 1 : -1, ibFirstTabStop(v));
        EXPECT_EQ(2, ibFindByObject(v, ibGetObject(v, 2)));
        // The page holds a copy of total, and the search goes by handle rather than content, so
        // the original is not found.
        EXPECT_EQ(-1, ibFindByObject(v, total));
        PageRect r;
        EXPECT_TRUE(ibGetRect(v, 2, &r));
        EXPECT_EQ(2160, r.top);
        // Boxes run from 0 to 3, so 4 is just past the end.
        EXPECT_FALSE(ibGetRect(v, 4, &r));
        EXPECT_EQ(0, ibGetKind(v, -1));
        // The counter's description is noted from the first counter.
        EXPECT_EQ(1, fis::get(v, &FillStateRec::counterFound, static_cast<uint8_t>(0)));
        EXPECT_EQ(1000, fis::get(v, &FillStateRec::counterStart, 0));
        EXPECT_EQ(5, fis::get(v, &FillStateRec::counterStep, 0));
        ibSetChanged(v, 0, 1);
        EXPECT_EQ(1, ibLockBox(v, 0)->changed);
        // Releases the lock taken inside the check above.
        ibUnlockList(v);
        DestroyWindow(v);
    }
    for (GmHandle h : {total, hidden, date, counter}) obFreeTree(h);
    DestroyWindow(host);
    EXPECT_EQ(0u, rec.count());
}

TEST(IbSetup, PrintableObjectsOfTheValues)
{
    MsgRecorder rec;
    HWND host = newHost();
    GmHandle check = control(kObtCheckbox, "C", at(720, 2160));
    GmHandle qty = field("Qty", 4, at(720, 1440));
    dataIn<EntryFieldData>(qty)->displayFormat = 1;
    HWND v = pageWindow(host, formOf({{field("Name", 3, at(720, 720)), qty, check,
                                       entryTable("T", 2, 1, 720, 2880)}}));
    fisBuildPage(v, -1, false);
    // Name, Qty, C, the table's head and its two cells make six.
    ASSERT_EQ(6, ibCount(v));
    EXPECT_EQ(1, ibSetValueTextAt(v, 0, "Ann", 4));
    EXPECT_EQ(1, ibSetValueTextAt(v, 1, "12", 3));
    {
        InputBoxRec* b = ibLockBox(v, 2);
        ibSetState(b, 1);
        ibUnlockList(v);
    }
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(v, &count);
    int16_t changed = 0;
    GmHandle list = ibMakeObjects(v, boxes, count, &changed);
    // The check box is the one change: its state is written into its existing object, and no new
    // object is added to the list for it.
    EXPECT_EQ(1, changed);
    EXPECT_TRUE(ctlIsChecked(check));
    int n = 0;
    for (GmHandle o = list; o; o = obGetNext(o)) {
        EXPECT_EQ(kObtText, obGetType(o));
        ++n;
    }
    // Only Name and Qty yield text objects, as the table's cells are empty.
    EXPECT_EQ(2, n);
    // The list follows box order, so the second object is the one for Qty.
    GmHandle second = obGetNext(list);
    GmHandle t = valFromTextObject(second);
    EXPECT_EQ("12", textOf(t));
    gmFree(t);
    obFreeList(list);
    DestroyWindow(host);
    EXPECT_EQ(0u, rec.count());
}
